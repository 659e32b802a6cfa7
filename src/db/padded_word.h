#pragma once
// The words of the frequency and word index sections are stored in fixed-width fields,
// zero-padded (a word of the full width has no terminator).

#include <cstddef>
#include <string_view>

/// Compares the word in the `width`-byte field at `field` (up to its first zero byte) with
/// `key` in byte order, as std::string_view::compare would, without measuring the field first.
inline int ComparePaddedWord(const char *field, std::size_t width, std::string_view key)
{
    const std::size_t n = width < key.size() ? width : key.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        const auto k = static_cast<unsigned char>(key[i]);
        if (c == 0)
            return -1; // the field's word is a proper prefix of the key
        if (c != k)
            return c < k ? -1 : 1;
    }
    if (key.size() >= width)
        return key.size() == width ? 0 : -1;
    return field[key.size()] != '\0' ? 1 : 0;
}
