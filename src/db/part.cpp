/*
 * Maps an issue's page ordinals to image file names and page labels, and labels back to ordinals.
 * The pages form a chain of runs: AppendSequence places each run directly behind the previous one,
 * so runs must be added in page order. The lookups go through the runs from the first and rely on
 * the range checks made there.
 */
#include "part.h"

#include "text_line.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {
bool FitsInt32(std::int64_t v)
{
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}
} // namespace

Part::Part(std::int32_t year, std::int32_t month, std::string directory)
    : m_year(year)
    , m_month(month)
    , m_directory(std::move(directory))
{
    char digits[32];
    // Year 1995 and month 3 give 9503; year 2001 gives 10103, because the year part may grow
    // beyond two digits.
    std::snprintf(digits, sizeof digits, "%02lld%02d", static_cast<long long>(year) - 1900, month);
    m_stem = m_directory + "/" + digits;
}

std::string Part::Pattern() const
{
    return m_stem + "%03d.TIF";
}

bool Part::AppendSequence(std::int32_t count, std::int32_t firstLabelNumber, std::int32_t fileBase, std::string prefix)
{
    std::int64_t firstOrdinal = 1;
    std::int64_t base = fileBase;
    if (!m_sequences.empty()) {
        const PageSequence &prev = m_sequences.back();
        firstOrdinal = std::int64_t(prev.firstOrdinal) + prev.count;
        // Base 0 continues the previous run: if that has 10 pages from file 1, base becomes 10 and
        // the new run starts at file 11.
        if (fileBase == 0)
            base = std::int64_t(prev.firstFileNumber) + prev.count - 1;
    }
    const std::int64_t firstFile = base + 1;
    // The end of the run, one past its last page, must fit as well, since the next run starts from
    // it. A refused run leaves the list unchanged.
    if (count < 0 || !FitsInt32(firstOrdinal) || !FitsInt32(firstOrdinal + count) || !FitsInt32(firstFile)
        || !FitsInt32(firstFile + count))
        return false;
    PageSequence seq;
    seq.prefix = std::move(prefix);
    seq.count = count;
    seq.firstLabelNumber = firstLabelNumber;
    seq.firstOrdinal = static_cast<std::int32_t>(firstOrdinal);
    seq.firstFileNumber = static_cast<std::int32_t>(firstFile);
    m_sequences.push_back(std::move(seq));
    return true;
}

std::int32_t Part::PageCount() const
{
    std::int64_t total = 0;
    for (const auto &s : m_sequences)
        total += s.count;
    return FitsInt32(total) ? static_cast<std::int32_t>(total) : std::numeric_limits<std::int32_t>::max();
}

const PageSequence *Part::SequenceOf(std::int64_t n) const
{
    for (const auto &s : m_sequences)
        if (s.Holds(n))
            return &s;
    return nullptr;
}

std::string Part::ImageFileName(std::int32_t n) const
{
    // A page that no run holds uses its ordinal as the file number. Otherwise ordinal 12 in a run
    // with first ordinal 11 and first file 101 gives 102.
    std::int64_t file = n;
    if (const PageSequence *s = SequenceOf(n))
        file = std::int64_t(n) - s->firstOrdinal + s->firstFileNumber;
    char number[32];
    std::snprintf(number, sizeof number, "%03lld", static_cast<long long>(static_cast<std::int32_t>(file)));
    return m_stem + number + ".TIF";
}

std::optional<std::string> Part::PageLabel(std::int32_t n) const
{
    if (n <= 0)
        return std::nullopt;
    const PageSequence *s = SequenceOf(n);
    if (!s)
        return std::nullopt;
    // A single page with label number 0 shows the bare prefix; two pages starting at 0 would be
    // numbered 0 and 1.
    if (s->count == 1 && s->firstLabelNumber == 0)
        return s->prefix;
    const std::int64_t number = std::int64_t(n) - s->firstOrdinal + s->firstLabelNumber;
    return s->prefix + std::to_string(number);
}

// Only the digits at the very end form the number: "A12-7" gives 4, and a text of digits alone
// gives 0.
std::int32_t Part::LabelPrefixLength(std::string_view text)
{
    std::size_t len = text.size();
    while (len > 0 && IsDigit(text[len - 1]))
        --len;
    return static_cast<std::int32_t>(len);
}

std::int32_t Part::OrdinalOfLabel(std::string_view text) const
{
    const auto len = static_cast<std::size_t>(LabelPrefixLength(text));
    const std::string_view prefix = text.substr(0, len);
    // No sequence holds a number beyond 2^32 (first label and count are 32-bit), so a longer
    // number, which the conversion saturates, is cut to one that still matches none and leaves
    // the subtraction below far from overflowing.
    const std::int64_t number = std::min<std::int64_t>(ParseLeadingInt(text.substr(len)), std::int64_t(1) << 40);
    for (const auto &s : m_sequences) {
        const bool prefixMatches = len == 0 ? s.prefix.empty() : StartsWithNoCase(s.prefix, prefix);
        if (!prefixMatches)
            continue;
        const std::int64_t d = number - s.firstLabelNumber;
        // With first label 5, first ordinal 11 and 10 pages, number 7 gives ordinal 13, while 15
        // falls outside and the next run is tried.
        if (d >= 0 && d < s.count)
            return static_cast<std::int32_t>(s.firstOrdinal + d);
    }
    return -1;
}

bool Part::IsLabelPrefix(std::string_view text) const
{
    const auto len = static_cast<std::size_t>(LabelPrefixLength(text));
    // An empty text or one of digits alone has no prefix to test and is accepted, even without
    // runs.
    if (len == 0)
        return true;
    const std::string_view prefix = text.substr(0, len);
    for (const auto &s : m_sequences)
        if (StartsWithNoCase(s.prefix, prefix))
            return true;
    return false;
}
