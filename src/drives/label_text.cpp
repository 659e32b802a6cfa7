/*
 * Compares, trims, converts, cuts and splits text held as plain bytes. TrimSpace and LeftUtf16
 * walk UTF-8 through CodePointAt, which returns a code point and reports in `length` how far to
 * step. A malformed byte counts as one unknown character of length 1, so the walk still moves
 * forward. The other functions need no decoding and work byte by byte.
 */
#include "label_text.h"

#include <cstdint>

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the UTF-8 sequence that starts with `lead` (1 for a byte that starts none).
std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// The code point of the well-formed sequence at `at`, or none (-1) for a byte that starts none.
std::int32_t CodePointAt(std::string_view text, std::size_t at, std::size_t &length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    length = SequenceLength(lead);
    if (length == 1 || at + length > text.size()) {
        length = 1;
        return lead < 0x80 ? lead : -1;
    }
    // The mask leaves the payload bits of the lead byte: C2 A0 gives 0x02, then 0x02 << 6 | 0x20 =
    // 0xA0, the no-break space.
    std::int32_t point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            length = 1;
            return -1;
        }
        point = (point << 6) | (next & 0x3F);
    }
    return point;
}

// QChar::isSpace: the ASCII blanks, NEL, and the Unicode categories Zs, Zl and Zp.
bool IsSpace(std::int32_t c)
{
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680)
        return true;
    return (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

} // namespace

bool SameLabel(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

std::string TrimSpace(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t length = 0;
    while (begin < text.size() && IsSpace(CodePointAt(text, begin, length)))
        begin += length;
    // A blank may be several bytes long, so one forward pass moves `end` past each non-blank: " a
    // b " finishes with begin 1 and end 4. Text of blanks alone leaves both equal and gives "".
    std::size_t end = begin;
    for (std::size_t at = begin; at < text.size(); at += length) {
        if (!IsSpace(CodePointAt(text, at, length)))
            end = at + length;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string out;
    out.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            // Two bytes hold the 8 bits: 0xE9 becomes 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return out;
}

std::string LeftUtf16(std::string_view text, std::size_t units)
{
    std::size_t used = 0;
    std::size_t at = 0;
    std::size_t length = 0;
    while (at < text.size()) {
        const std::size_t needed = CodePointAt(text, at, length) >= 0x10000 ? 2 : 1;
        // Stops at the first character that does not fit, so the result stays a prefix: with
        // `units` 2, "a" and then a character above U+FFFF would need 3, and only "a" is kept.
        if (used + needed > units)
            break;
        used += needed;
        at += length;
    }
    return std::string(text.substr(0, at));
}

// The parts are views into `text`, which must outlive them. "a;" gives "a" and "", as each
// separator starts a new part.
std::vector<std::string_view> SplitText(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos)
            return parts;
        at = end + 1;
    }
}
