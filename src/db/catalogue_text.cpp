/*
 * Converts between catalogue text and a MasterSpec, in both directions. The parser goes through
 * the text once, line by line: first lines of a key and a value, then, after a "records" line, one
 * record per line up to the end. Pages belong to the issue above them, so line order matters
 * there. The first bad line ends the parse with an error naming the source and line. The formatter
 * writes the same keys in an order the parser accepts.
 */
#include "catalogue_text.h"

#include "rec.h"
#include "text_line.h"
#include "xmsg.h"

#include <charconv>
#include <vector>

namespace {

// Carries the "source:line: " prefix, so each check supplies only its reason. The call never
// returns, and the code after a check relies on that.
class LineError {
public:
    LineError(const std::string &source, std::size_t line)
        : m_where(source + ":" + std::to_string(line) + ": ")
    {
    }
    [[noreturn]] void operator()(const std::string &reason) const { throw xmsg(m_where + reason); }

private:
    std::string m_where;
};

std::int32_t ToInt(std::string_view text, const LineError &fail, const char *what)
{
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so the end is compared too: "12x" is
    // refused, as are "+5" and values outside 32 bits, while "-5" passes.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        fail(std::string(what) + " is not a number: " + std::string(text));
    return v;
}

// Splits at runs of blanks, at most `max` words (the last one takes the rest of the line).
std::vector<std::string_view> Words(std::string_view text, std::size_t max)
{
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos >= text.size())
            break;
        // With max 2, "1998 MY DISC" gives "1998" and "MY DISC": the last word keeps its inner
        // blanks and loses the trailing ones.
        if (words.size() + 1 == max) {
            std::string_view rest = text.substr(pos);
            while (!rest.empty() && rest.back() == ' ')
                rest.remove_suffix(1);
            words.push_back(rest);
            break;
        }
        const std::size_t end = text.find(' ', pos);
        words.push_back(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        pos = end == std::string_view::npos ? text.size() : end;
    }
    return words;
}

} // namespace

MasterSpec ParseCatalogueText(std::string_view text, const std::string &source, std::string *fileName)
{
    MasterSpec spec;
    bool inRecords = false;
    bool haveShort = false;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    // With <=, a final LF is followed by one more, empty line, which is skipped. Setting pos to
    // end + 1 then moves it past the size and ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const LineError fail(source, lineNo);

        // Nothing switches this mode off, so words such as "issue" are no longer keys from here
        // on. Lines are not trimmed either: one holding only blanks is not skipped as empty.
        if (inRecords) {
            if (line.empty() || line.front() == '#')
                continue;
            const auto fields = SplitRecordFields(line);
            if (fields.size() != Rec::kFieldCount)
                fail("a record needs exactly 11 TAB-separated fields, this line has " + std::to_string(fields.size())
                    + (fields.size() > Rec::kFieldCount ? " or more" : ""));
            // The split only served to count the fields; the record is stored as the whole line.
            spec.records.emplace_back(line);
            continue;
        }

        const std::string_view trimmed = TrimLine(line);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        // Without a blank, find returns npos: substr then takes the whole line as the key, and the
        // value stays empty.
        const auto space = trimmed.find(' ');
        const std::string_view key = trimmed.substr(0, space);
        const std::string_view value
            = space == std::string_view::npos ? std::string_view() : TrimLine(trimmed.substr(space + 1));

        if (key == "records") {
            inRecords = true;
        } else if (key == "format") {
            spec.version = ToInt(value, fail, "format");
            if (spec.version != 1 && spec.version != 2)
                fail("format must be 1 or 2");
        } else if (key == "file") {
            if (fileName)
                *fileName = std::string(value);
        } else if (key == "short") {
            // For the keys that hold one value, a repeated line replaces the earlier one; disc,
            // column, issue and pages lines add up.
            spec.shortName = value;
            haveShort = true;
        } else if (key == "title") {
            spec.title = value;
        } else if (key == "publisher") {
            spec.publisher = value;
        } else if (key == "disc" || key == "disk") {
            const auto w = Words(value, 2);
            if (w.size() != 2)
                fail("disc needs a year (or all) and a label");
            DiskSpec d;
            // Year 0 stands for "all"; FormatCatalogueText turns it back into that word.
            d.year = w[0] == "all" ? 0 : ToInt(w[0], fail, "disc year");
            d.label = w[1];
            if (d.label.size() > 11)
                fail("disc label longer than 11 characters");
            spec.disks.push_back(std::move(d));
        } else if (key == "column") {
            if (value.empty())
                fail("column needs a name");
            spec.columns.emplace_back(value);
        } else if (key == "issue") {
            const auto w = Words(value, 3);
            if (w.size() != 3)
                fail("issue needs a year, a month and a directory");
            IssueSpec issue;
            issue.year = ToInt(w[0], fail, "issue year");
            issue.month = ToInt(w[1], fail, "issue month");
            issue.directory = w[2];
            spec.issues.push_back(std::move(issue));
        } else if (key == "pages") {
            // Pages are added to the latest issue, and back() on an empty vector would be
            // undefined.
            if (spec.issues.empty())
                fail("pages before the first issue");
            const auto w = Words(value, 4);
            // The prefix is optional, so three words are enough. "12 1 300 A B" gives count 12,
            // first label 1, file base 300 and prefix "A B".
            if (w.size() < 3)
                fail("pages needs a count, a first label number and a file base");
            SequenceSpec s;
            s.count = ToInt(w[0], fail, "page count");
            s.firstLabelNumber = ToInt(w[1], fail, "first label number");
            s.fileBase = ToInt(w[2], fail, "file base");
            if (s.count < 0)
                fail("page count must not be negative");
            if (w.size() == 4)
                s.prefix = w[3];
            spec.issues.back().sequences.push_back(std::move(s));
        } else {
            fail("unknown line: " + std::string(key));
        }
    }
    // An absent line has no number, so this error names the source alone.
    if (!haveShort)
        throw xmsg(source + ": no short name (a \"short\" line)");
    return spec;
}

std::string FormatCatalogueText(const MasterSpec &spec, const std::string &fileName)
{
    std::string out = "# Scrib catalogue: scrib-tool mkdb turns it into a master file.\n";
    out += "format " + std::to_string(spec.version) + "\n";
    if (!fileName.empty())
        out += "file " + fileName + "\n";
    out += "short " + spec.shortName + "\ntitle " + spec.title + "\n";
    // The publisher is written only from format 2 on, though the parser takes the line in either
    // format.
    if (spec.version >= 2)
        out += "publisher " + spec.publisher + "\n";
    for (const auto &d : spec.disks)
        out += "disc " + (d.year == 0 ? std::string("all") : std::to_string(d.year)) + " " + d.label + "\n";
    for (const auto &c : spec.columns)
        out += "column " + c + "\n";
    for (const auto &issue : spec.issues) {
        // The pages lines must follow their own issue before the next one is written, or the
        // parser would attach them to the wrong issue.
        out += "issue " + std::to_string(issue.year) + " " + std::to_string(issue.month) + " " + issue.directory + "\n";
        for (const auto &s : issue.sequences) {
            out += "pages " + std::to_string(s.count) + " " + std::to_string(s.firstLabelNumber) + " "
                + std::to_string(s.fileBase);
            if (!s.prefix.empty())
                out += " " + s.prefix;
            out += "\n";
        }
    }
    // This has to come after all other keys, because the parser takes everything below it as
    // records.
    out += "records\n";
    for (const auto &r : spec.records)
        out += r + "\n";
    return out;
}
