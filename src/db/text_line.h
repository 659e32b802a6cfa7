#pragma once
// Text helpers shared by every reader of database files.

#include <cstdint>
#include <string>
#include <string_view>

/// Cuts `text` at its first LF, then at its first CR, and skips leading blanks and tabs.
std::string_view TrimLine(std::string_view text);

/// The ten characters 0-9 only (no locale).
constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// a-z to A-Z; every other byte unchanged.
constexpr char ToUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
std::string ToUpperAscii(std::string_view text);

/// Compares as stricmp does: byte by byte (unsigned) after a-z -> A-Z. <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
/// True when `text` begins with `prefix`, ignoring letter case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

/// Decimal conversion as atol does it: leading blanks skipped, optional sign, digits up to the
/// first non-digit, 0 without digits. Saturates instead of overflowing.
std::int64_t ParseLeadingInt(std::string_view text);
/// Decimal conversion as a 32-bit atol does it: ParseLeadingInt saturated at the 32-bit limits.
std::int32_t ParseInt32(std::string_view text);
