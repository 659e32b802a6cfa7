/*
 * Treats text as bytes, without a locale: letter case is folded for a-z only, and a byte such as
 * 0xE9 compares as itself. The case-insensitive tests rest on CompareNoCase, and ParseInt32 on
 * ParseLeadingInt. TrimLine returns a view into its argument, so the caller's text must outlive
 * the result.
 */
#include "text_line.h"

#include <algorithm>

#include <limits>

// Trailing blanks stay: a tab, "AB ", CR and LF give "AB " with its blank.
std::string_view TrimLine(std::string_view text)
{
    if (auto lf = text.find('\n'); lf != std::string_view::npos)
        text = text.substr(0, lf);
    if (auto cr = text.find('\r'); cr != std::string_view::npos)
        text = text.substr(0, cr);
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    return text.substr(start);
}

std::string ToUpperAscii(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = ToUpperAscii(c);
    return out;
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Compared unsigned, so bytes from 0x80 up sort after the letters; folding to upper case
        // also puts '_' after 'Z'.
        const auto ca = static_cast<unsigned char>(ToUpperAscii(a[i]));
        const auto cb = static_cast<unsigned char>(ToUpperAscii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

std::int64_t ParseLeadingInt(std::string_view text)
{
    std::size_t i = 0;
    // atol skips white space as isspace() knows it.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Up to this bound, value * 10 + 9 cannot overflow. A saturated value stays above it, so the
    // remaining digits are passed over.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10 - 1;
    std::int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (value > limit) {
            value = std::numeric_limits<std::int64_t>::max();
            continue;
        }
        value = value * 10 + (text[i] - '0');
    }
    // The magnitude never exceeds the 64-bit maximum, so the negation cannot overflow.
    return negative ? -value : value;
}

std::int32_t ParseInt32(std::string_view text)
{
    // "3000000000" becomes 2147483647 instead of wrapping to a negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        ParseLeadingInt(text), std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
