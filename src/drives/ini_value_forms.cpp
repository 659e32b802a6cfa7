#include "ini_value_forms.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

int OctalDigit(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One escaped code unit as a byte: ASCII stays itself, anything beyond stands as 0x01, which
// no typed form begins with.
char AsByte(unsigned value)
{
    return value < 0x80 ? static_cast<char>(value) : '\x01';
}

// The elements of a value as QSettings' INI reader unescapes them: blanks skipped at the start
// of each element, quotes toggling, commas outside quotes separating list elements, and the C
// escapes (named, \x hex and octal; any other escaped character is dropped). Trailing blanks
// do not matter here, since only how an element begins decides its form.
std::vector<std::string> UnescapedElements(std::string_view raw)
{
    constexpr std::array<std::array<char, 2>, 11> kNamed { { { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' }, { 'n', '\n' },
        { 'r', '\r' }, { 't', '\t' }, { 'v', '\v' }, { '"', '"' }, { '?', '?' }, { '\'', '\'' }, { '\\', '\\' } } };
    std::vector<std::string> elements(1);
    bool quoted = false;
    bool skipBlanks = true;
    std::size_t i = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (skipBlanks && (c == ' ' || c == '\t')) {
            ++i;
            continue;
        }
        skipBlanks = false;
        if (c == '"') {
            quoted = !quoted;
            skipBlanks = !quoted;
            ++i;
        } else if (c == ',' && !quoted) {
            elements.emplace_back();
            skipBlanks = true;
            ++i;
        } else if (c != '\\') {
            elements.back() += c;
            ++i;
        } else if (++i < raw.size()) {
            const char e = raw[i++];
            bool named = false;
            for (const auto &[code, value] : kNamed) {
                if (e == code) {
                    elements.back() += value;
                    named = true;
                    break;
                }
            }
            if (named)
                continue;
            const bool hex = e == 'x' && i < raw.size() && HexDigit(raw[i]) >= 0;
            if (!hex && OctalDigit(e) < 0)
                continue; // dropped, as QSettings drops it (a line break after it included)
            unsigned value = hex ? 0u : static_cast<unsigned>(OctalDigit(e));
            const unsigned base = hex ? 16u : 8u;
            while (i < raw.size()) {
                const int digit = hex ? HexDigit(raw[i]) : OctalDigit(raw[i]);
                if (digit < 0)
                    break;
                value = (value * base + static_cast<unsigned>(digit)) & 0xffffu; // one UTF-16 unit
                ++i;
            }
            elements.back() += AsByte(value);
        }
    }
    return elements;
}

bool IsTypedForm(std::string_view element)
{
    // "@@" is an escaped "@" and "@Invalid()" an empty value: both read as no data.
    constexpr std::array<std::string_view, 7> kTyped { "@ByteArray(", "@String(", "@Variant(", "@DateTime(", "@Rect(",
        "@Size(", "@Point(" };
    for (const std::string_view form : kTyped) {
        if (element.substr(0, form.size()) == form)
            return true;
    }
    return false;
}

} // namespace

bool HoldsTypedIniValue(std::string_view raw)
{
    if (raw.find('@') == std::string_view::npos && raw.find('\\') == std::string_view::npos)
        return false; // the common case: nothing to unescape into a typed form
    for (const std::string &element : UnescapedElements(raw)) {
        if (IsTypedForm(element))
            return true;
    }
    return false;
}

bool ContinuesOnNextLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::size_t backslashes = 0;
    while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}
