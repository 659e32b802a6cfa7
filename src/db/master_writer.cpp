/*
 * Builds a whole master file in memory, in one string. BuildMasterFile writes the header with an
 * empty offset table, appends the sections one after another while noting where each starts, and
 * fills in the table at the end, when every offset is known. The record offsets gathered on the
 * way feed both the key indexes and the word index, so the records must be written before them.
 * The input checks throw before the caller's layout is touched.
 */
#include "master_writer.h"

#include "rec.h"
#include "text_line.h"
#include "xmsg.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

void AppendInt32(std::string &out, std::int32_t value)
{
    // Shifting the unsigned value gives the same byte order on every machine; -2 becomes the bytes
    // FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(value);
    out += static_cast<char>(u & 0xff);
    out += static_cast<char>((u >> 8) & 0xff);
    out += static_cast<char>((u >> 16) & 0xff);
    out += static_cast<char>((u >> 24) & 0xff);
}

std::string RecordSpec::Line() const
{
    std::string line;
    const std::string *texts[]
        = { &startPage, &pageList, &title, &column, &lastName, &firstName, &callSign, &keywords };
    // The three numbers bring two tabs and each of the eight texts puts one in front of itself,
    // which makes 11 fields with 10 tabs.
    line += std::to_string(number) + '\t' + std::to_string(year) + '\t' + std::to_string(month);
    for (const std::string *t : texts) {
        line += '\t';
        line += *t;
    }
    return line;
}

namespace {

// A line end inside a text would make a line reader see two lines and misread everything behind
// them.
void CheckText(std::string_view what, std::string_view text)
{
    if (text.find_first_of("\r\n") != std::string_view::npos)
        throw xmsg(std::string(what) + " contains a line end: " + std::string(TrimLine(text)));
}

void AppendLine(std::string &out, std::string_view what, std::string_view text)
{
    CheckText(what, text);
    out += text;
    out += '\n';
}

// Section starts and record positions pass through here, so the size limit is tested as the file
// grows and a position cannot turn into a negative offset.
std::int32_t Offset(const std::string &out)
{
    if (out.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw xmsg("master file larger than 2 GiB");
    return static_cast<std::int32_t>(out.size());
}

// Replaces four bytes by four, so the length and the positions already noted stay valid.
void PatchInt32(std::string &out, std::size_t at, std::int32_t value)
{
    std::string bytes;
    AppendInt32(bytes, value);
    out.replace(at, 4, bytes);
}

// Ties a parsed record to its index in the full record list, which sorting and left-out lines
// would otherwise lose.
struct Keyed {
    std::size_t record;
    Rec rec;
};

// Stable sort of a copy in record order keeps equal keys in record order, which makes the writer's output
// deterministic.
std::vector<std::int32_t> SortedOffsets(
    std::vector<Keyed> recs, const std::vector<std::int32_t> &offsets, int (*compare)(const Rec &, const Rec &))
{
    std::stable_sort(
        recs.begin(), recs.end(), [compare](const Keyed &a, const Keyed &b) { return compare(a.rec, b.rec) < 0; });
    std::vector<std::int32_t> out;
    out.reserve(recs.size());
    // The stored index goes into the full offset list, which also has entries for lines that did
    // not parse.
    for (const auto &k : recs)
        out.push_back(offsets[k.record]);
    return out;
}

int CompareAuthor(const Rec &a, const Rec &b)
{
    if (int c = CompareNoCase(a.LastName(), b.LastName()))
        return c;
    return CompareNoCase(a.FirstName(), b.FirstName());
}
int CompareCallSign(const Rec &a, const Rec &b)
{
    return CompareNoCase(a.CallSign(), b.CallSign());
}
// Records of the same year and month compare equal and so stay in record order.
int CompareDate(const Rec &a, const Rec &b)
{
    if (a.Year() != b.Year())
        return a.Year() < b.Year() ? -1 : 1;
    if (a.Month() != b.Month())
        return a.Month() < b.Month() ? -1 : 1;
    return 0;
}

// No words give width 0, so an empty section is just two zero integers.
std::size_t WidthOf(const std::vector<std::string_view> &words)
{
    std::size_t w = 0;
    for (auto word : words)
        w = std::max(w, word.size());
    return w;
}

// The width must not be less than the word's length, or the unsigned subtraction wraps round.
// Callers pass the length of the longest word, which itself gets no terminating zero.
void AppendPadded(std::string &out, std::string_view word, std::size_t width)
{
    out += word;
    out.append(width - word.size(), '\0');
}

} // namespace

std::string BuildMasterFile(const MasterSpec &spec, MasterLayout *layoutOut)
{
    if (spec.version != 1 && spec.version != 2)
        throw xmsg("master file version must be 1 or 2");
    MasterLayout layout;
    std::string out = "VDB " + std::to_string(spec.version) + "\n";
    out.append(2, '\0'); // reserved bytes
    AppendInt32(out, 0); // reserved value
    const std::size_t directoryAt = out.size();
    out.append(8 * 4, '\0'); // section offsets, patched below
    AppendLine(out, "short name", spec.shortName);
    AppendLine(out, "title", spec.title);
    if (spec.version >= 2)
        AppendLine(out, "publisher", spec.publisher);

    // Contents.
    layout.contents = Offset(out);
    AppendInt32(out, static_cast<std::int32_t>(spec.disks.size()));
    for (const auto &d : spec.disks) {
        // The field is 12 bytes wide, so the limit of 11 leaves at least one zero behind the
        // label; a label of 8 characters gets four.
        if (d.label.size() > 11)
            throw xmsg("disc label longer than 11 characters: " + d.label);
        AppendInt32(out, d.year);
        out += d.label;
        out.append(12 - d.label.size(), '\0');
    }
    AppendInt32(out, static_cast<std::int32_t>(spec.issues.size()));
    for (const auto &issue : spec.issues) {
        AppendInt32(out, issue.year);
        AppendInt32(out, issue.month);
        AppendInt32(out, static_cast<std::int32_t>(issue.sequences.size()));
        AppendLine(out, "issue directory", issue.directory);
        for (const auto &s : issue.sequences) {
            AppendInt32(out, s.count);
            AppendInt32(out, s.firstLabelNumber);
            AppendInt32(out, s.fileBase);
            AppendLine(out, "label prefix", s.prefix);
        }
    }

    // Columns.
    layout.columns = Offset(out);
    AppendInt32(out, static_cast<std::int32_t>(spec.columns.size()));
    for (const auto &c : spec.columns)
        AppendLine(out, "column name", c);

    // Records.
    layout.records = Offset(out);
    std::vector<Keyed> keyed;
    for (std::size_t i = 0; i < spec.records.size(); ++i) {
        // Noted before the line is appended, and relative to the section: the first record has
        // offset 0, and after a line of 60 bytes the second has 61.
        layout.recordOffsets.push_back(Offset(out) - layout.records);
        AppendLine(out, "record", spec.records[i]);
        Rec rec;
        // A line that does not parse keeps its offset entry, so the indexes of later records stay
        // right and the word index can still refer to it.
        if (rec.Parse(layout.recordOffsets.back(), spec.records[i]))
            keyed.push_back({ i, std::move(rec) });
    }

    // Key indexes.
    auto appendIndex = [&out](const std::vector<std::int32_t> &offsets) {
        const std::int32_t at = Offset(out);
        AppendInt32(out, static_cast<std::int32_t>(offsets.size()));
        for (auto o : offsets)
            AppendInt32(out, o);
        return at;
    };
    layout.authorIndex = appendIndex(SortedOffsets(keyed, layout.recordOffsets, CompareAuthor));
    layout.callSignIndex = appendIndex(SortedOffsets(keyed, layout.recordOffsets, CompareCallSign));
    layout.dateIndex = appendIndex(SortedOffsets(keyed, layout.recordOffsets, CompareDate));

    // Frequency section: count, width, then (frequency, word) sorted by word bytes.
    {
        std::vector<std::size_t> order(spec.frequencies.size());
        std::iota(order.begin(), order.end(), std::size_t { 0 });
        // Sorts indexes because the spec is const. The string comparison orders bytes as unsigned
        // values, as ComparePaddedWord does; a different order would make binary search miss
        // words.
        std::stable_sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return spec.frequencies[a].word < spec.frequencies[b].word; });
        std::vector<std::string_view> words;
        for (const auto &f : spec.frequencies)
            words.push_back(f.word);
        const std::size_t width = WidthOf(words);
        layout.frequency = Offset(out);
        AppendInt32(out, static_cast<std::int32_t>(order.size()));
        AppendInt32(out, static_cast<std::int32_t>(width));
        for (auto i : order) {
            AppendInt32(out, spec.frequencies[i].frequency);
            AppendPadded(out, spec.frequencies[i].word, width);
        }
    }

    // Word index: count, width, then (record offset, word) sorted by word bytes.
    {
        std::vector<std::size_t> order(spec.wordIndex.size());
        std::iota(order.begin(), order.end(), std::size_t { 0 });
        std::stable_sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return spec.wordIndex[a].word < spec.wordIndex[b].word; });
        std::vector<std::string_view> words;
        for (const auto &w : spec.wordIndex) {
            // Checked before the index is used to fetch an offset below; with 3 records, 0 to 2
            // are accepted and 3 is refused.
            if (w.record >= layout.recordOffsets.size())
                throw xmsg("word index entry names a record that does not exist");
            words.push_back(w.word);
        }
        const std::size_t width = WidthOf(words);
        layout.wordIndex = Offset(out);
        AppendInt32(out, static_cast<std::int32_t>(order.size()));
        AppendInt32(out, static_cast<std::int32_t>(width));
        for (auto i : order) {
            AppendInt32(out, layout.recordOffsets[spec.wordIndex[i].record]);
            AppendPadded(out, spec.wordIndex[i].word, width);
        }
    }

    // Also the last size check, as nothing before it covers the entries of the word index.
    layout.size = Offset(out);
    // This is the order ReadHeader expects, not the order of writing: frequency stands second here
    // although its section follows the date index.
    const std::int32_t offsets[] = { layout.contents, layout.frequency, layout.columns, layout.records,
        layout.authorIndex, layout.callSignIndex, layout.dateIndex, layout.wordIndex };
    std::size_t at = directoryAt;
    for (auto o : offsets) {
        PatchInt32(out, at, o);
        at += 4;
    }
    if (layoutOut)
        *layoutOut = std::move(layout);
    return out;
}
