/*
 * Turns a TAB-separated record line into the fields of a Rec and expands its page texts into a
 * list of labels. Parse checks the number of fields before storing them, and uses the setters for
 * month and pages so that the month name and the page numbers agree with what was read. The label
 * list is a cache: Parse and the page setters drop it, and PageLabels rebuilds it on the next
 * request. Because that happens in const methods, two threads must not ask the same Rec for labels
 * without a lock.
 */
#include "rec.h"

#include "text_line.h"

#include <array>

namespace {
constexpr std::array<const char *, 12> kMonthNames = { "January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December" };

// Keeps the low 16 bits, so 40000 becomes -25536 and 70000 becomes 4464; nothing is clamped.
std::int16_t To16(std::int64_t v)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}
} // namespace

std::string_view CutRecordLine(std::string_view line)
{
    if (auto lf = line.find('\n'); lf != std::string_view::npos)
        line = line.substr(0, lf);
    if (auto cr = line.find('\r'); cr != std::string_view::npos)
        line = line.substr(0, cr);
    return line;
}

std::vector<std::string_view> SplitRecordFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Stopping one piece past the limit is enough to show that a line has too many fields; the
    // rest of such a line is dropped. An empty line gives one empty field.
    while (fields.size() < Rec::kFieldCount + 1) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    return fields;
}

std::string Rec::MonthNameOf(std::int32_t month)
{
    if (month >= 1 && month <= 12)
        return kMonthNames[static_cast<std::size_t>(month - 1)];
    return std::to_string(month);
}

bool Rec::Parse(std::int32_t offset, std::string_view line)
{
    m_pageLabels.reset();
    const auto fields = SplitRecordFields(CutRecordLine(line));
    if (fields.size() != kFieldCount)
        return false;
    m_number = ParseInt32(fields[0]);
    m_year = ParseInt32(fields[1]);
    SetMonth(To16(ParseInt32(fields[2])));
    SetStartPage(std::string(fields[3]));
    SetPageList(std::string(fields[4]));
    // The fields are views into `line`; these assignments copy them, so the caller's buffer need
    // not outlive the call.
    m_title = fields[5];
    m_column = fields[6];
    m_lastName = fields[7];
    m_firstName = fields[8];
    m_callSign = ToUpperAscii(fields[9]);
    m_keywords = fields[10];
    m_recordOffset = offset;
    return true;
}

void Rec::SetMonth(std::int16_t month)
{
    m_month = month;
    m_monthName = MonthNameOf(month);
}

void Rec::SetStartPage(std::string text)
{
    // The number has to be read before the text is moved away.
    m_startPageNumber = To16(ParseInt32(text));
    m_startPageText = std::move(text);
    m_pageLabels.reset();
}

void Rec::SetStartPageNumber(std::int32_t n)
{
    m_startPageText = std::to_string(static_cast<std::int16_t>(n));
    m_pageLabels.reset();
}

void Rec::SetPageList(std::string text)
{
    m_pageLabels.reset();
    m_pageListNumber = To16(ParseInt32(text));
    m_pageListText = std::move(text);
}

// Digits after the first run are ignored: "C12A3" gives prefix "C" and 12. A text without digits
// is all prefix.
std::int32_t Rec::SplitPageLabel(std::string_view text, std::string *prefix)
{
    std::size_t i = 0;
    while (i < text.size() && !IsDigit(text[i]))
        ++i;
    if (prefix)
        prefix->assign(text.substr(0, i));
    // 64 bits leave room for one more digit after saturation, so the multiplication cannot
    // overflow.
    std::int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 0x7fffffff)
            value = 0x7fffffff; // saturate: labels this large are damage, not pages
    }
    return static_cast<std::int32_t>(value);
}

// Start page "45" with list "45-47,52" gives 45, 46, 47, 52: the first token repeats the start
// page, "47" closes a range begun at 45, and "52" follows a comma and is added alone.
void Rec::BuildPageLabels() const
{
    std::vector<std::string> labels;
    std::string firstPrefix;
    std::int64_t cur = SplitPageLabel(m_startPageText, &firstPrefix);
    if (cur != 0)
        labels.push_back(m_startPageText);

    std::string rest;
    // Spaces go first, so "45 - 47" reads like "45-47".
    for (char c : m_pageListText)
        if (c != ' ')
            rest += c;

    constexpr char kEnd = '\0';
    // The list is treated as if a "-" stood before it, so its first token can continue from the
    // start page: start "45" with list "47" gives 45, 46, 47.
    char separator = '-';
    std::size_t pos = 0;
    while (separator != kEnd && labels.size() < kMaxPageLabels) {
        // `previous` stands before the token and `separator` after it; only a "-" before the token
        // can make a range.
        const char previous = separator;
        const std::size_t stop = rest.find_first_of("-, ", pos);
        std::string_view token;
        if (stop != std::string::npos) {
            separator = rest[stop];
            token = std::string_view(rest).substr(pos, stop - pos);
            pos = stop + 1;
        } else {
            separator = kEnd;
            token = std::string_view(rest).substr(pos);
        }
        std::string tokenPrefix;
        const std::int64_t end = SplitPageLabel(token, &tokenPrefix);
        if (end == cur && EqualsNoCase(tokenPrefix, firstPrefix)) {
            // The token repeats the current page.
        } else if (previous == '-' && cur < end) {
            // The numbers begin after cur, which is already listed, and take the prefix of the
            // closing token: "C1-C3" adds C2 and C3 after C1.
            for (std::int64_t n = cur + 1; n <= end && labels.size() < kMaxPageLabels; ++n)
                labels.push_back(tokenPrefix + std::to_string(n));
        } else {
            // A falling range is not expanded: after 47, "-45" adds just "45".
            labels.emplace_back(token);
        }
        cur = end;
    }
    m_pageLabels = std::move(labels);
}

// The reference is good until the next Parse or page setter, which discards the list.
const std::vector<std::string> &Rec::PageLabels() const
{
    if (!m_pageLabels)
        BuildPageLabels();
    return *m_pageLabels;
}

int Rec::PageCount() const
{
    return static_cast<int>(PageLabels().size());
}

std::optional<std::string> Rec::PageLabel(int i) const
{
    const auto &labels = PageLabels();
    if (i < 0 || static_cast<std::size_t>(i) >= labels.size())
        return std::nullopt;
    return labels[static_cast<std::size_t>(i)];
}
