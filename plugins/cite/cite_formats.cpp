/*
 * Turns one article record into RIS or BibTeX text. The small helpers first bring a field onto one
 * trimmed line and combine related fields, such as the two author names or the call sign and
 * column. RisLine and BibField then append the result to the output and skip it when it is empty,
 * so the two public text functions can list their fields without testing each one. Nothing is kept
 * between calls.
 */
#include "cite_formats.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace {
// A field value on one line: line breaks would end the field early in both formats.
std::string OneLine(const std::string &text)
{
    // Each break or tab becomes one space, so a CR LF inside the text leaves two; only the ends
    // are trimmed.
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        out += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
    const auto first = out.find_first_not_of(' ');
    // Text of blanks alone becomes empty, which makes the field writers leave the field out.
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// Gives "Smith, John", or the one name present without a comma.
std::string Author(const CiteRecord &r)
{
    const std::string last = OneLine(r.authorLastName), first = OneLine(r.authorFirstName);
    if (last.empty())
        return first;
    return first.empty() ? last : last + ", " + first;
}

std::string Note(const CiteRecord &r)
{
    // With both parts present this gives "Call sign: W1ABC; Column: Antennas"; the separator
    // appears only after a call sign.
    std::string note;
    if (!OneLine(r.callSign).empty())
        note = "Call sign: " + OneLine(r.callSign);
    if (!OneLine(r.column).empty())
        note += (note.empty() ? "" : "; ") + std::string("Column: ") + OneLine(r.column);
    return note;
}

// The first and the last page of a page text such as "12-14, 20" (12 and 20).
std::pair<std::string, std::string> PageBounds(const std::string &pages)
{
    const std::string text = OneLine(pages);
    const auto cut = text.find_first_of("-,");
    if (cut == std::string::npos)
        return { text, {} };
    // In "12-14, 20" the first separator is the dash after 12 and the last is the comma, so the
    // middle page 14 is dropped. A single page has no separator and returns an empty second value.
    const auto lastCut = text.find_last_of("-,");
    return { OneLine(text.substr(0, cut)), OneLine(text.substr(lastCut + 1)) };
}

void RisLine(std::string &out, const char *tag, const std::string &value)
{
    if (value.empty())
        return;
    out += tag;
    out += "  - ";
    out += value;
    out += "\r\n";
}

std::string BibEscape(const std::string &text)
{
    // One pass over the characters keeps the braces of an inserted command such as
    // \textbackslash{} from being escaped in turn. Those braces also end the command name, so a
    // letter that follows is not read as part of it.
    std::string out;
    for (char c : OneLine(text)) {
        switch (c) {
        case '&':
        case '%':
        case '$':
        case '#':
        case '_':
        case '{':
        case '}':
            out += '\\';
            out += c;
            break;
        case '\\':
            out += "\\textbackslash{}";
            break;
        case '^':
            out += "\\textasciicircum{}";
            break;
        case '~':
            out += "\\textasciitilde{}";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// BibTeX writes page ranges with an en dash, "--".
std::string BibPages(const std::string &pages)
{
    std::string out;
    for (char c : OneLine(pages))
        out += c == '-' ? std::string("--") : std::string(1, c);
    return out;
}

// Pass braced as false for a BibTeX macro name, which must stand bare to be expanded.
void BibField(std::string &out, const char *name, const std::string &value, bool braced = true)
{
    if (value.empty())
        return;
    out += "  ";
    out += name;
    out += " = ";
    out += braced ? "{" + value + "}" : value;
    out += ",\n";
}
} // namespace

std::string RisText(const CiteRecord &r)
{
    std::string out = "TY  - MGZN\r\n";
    RisLine(out, "TI", OneLine(r.title));
    RisLine(out, "AU", Author(r));
    RisLine(out, "T2", OneLine(r.publication));
    RisLine(out, "PB", OneLine(r.publisher));
    // Without a year both PY and DA are left out, even if the month is known.
    if (r.year > 0) {
        RisLine(out, "PY", std::to_string(r.year));
        // March 1995 gives "1995/03//" and a special issue "1995///"; the slashes stay because RIS
        // dates have fixed positions.
        char date[32];
        if (r.month >= 1 && r.month <= 12)
            std::snprintf(date, sizeof date, "%04d/%02d//", r.year, r.month);
        else
            std::snprintf(date, sizeof date, "%04d///", r.year);
        RisLine(out, "DA", date);
    }
    const auto [first, last] = PageBounds(r.pages);
    RisLine(out, "SP", first);
    // For a single page last is empty and RisLine drops it; for "45-45" this test does.
    if (last != first)
        RisLine(out, "EP", last);
    RisLine(out, "N1", Note(r));
    out += "ER  - \r\n";
    return out;
}

std::string BibTeXKey(const CiteRecord &r)
{
    // Only letters and digits of the short name are kept, as other characters could break the
    // entry. Without a year the key is like "MAG-123".
    std::string key;
    for (char c : r.shortName)
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += c;
    if (key.empty())
        key = "article";
    if (r.year > 0)
        key += std::to_string(r.year);
    key += "-" + std::to_string(r.number);
    return key;
}

std::string BibTeXText(const CiteRecord &r)
{
    static constexpr std::array<const char *, 12> kMonths
        = { "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec" };
    std::string out = "@article{" + BibTeXKey(r) + ",\n";
    BibField(out, "title", BibEscape(r.title));
    BibField(out, "author", BibEscape(Author(r)));
    BibField(out, "journal", BibEscape(r.publication));
    BibField(out, "publisher", BibEscape(r.publisher));
    if (r.year > 0)
        BibField(out, "year", std::to_string(r.year));
    // Months 1 to 12 use the macros, with index month - 1; any other number falls back to the
    // escaped month name.
    if (r.month >= 1 && r.month <= 12)
        BibField(out, "month", kMonths[static_cast<std::size_t>(r.month - 1)], false);
    else
        BibField(out, "month", BibEscape(r.monthName));
    BibField(out, "pages", BibEscape(BibPages(r.pages)));
    BibField(out, "note", BibEscape(Note(r)));
    out += "}\n";
    return out;
}
