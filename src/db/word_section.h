#pragma once
// The two word-keyed sections of a master file, the frequency section and the word index:
// a count N and a width W, then N entries of a 32-bit number and a word of W bytes, sorted by
// word. The words are stored zero-padded (a word of the full width has no terminator).

#include <cstddef>
#include <cstdint>
#include <string_view>

class MasterFile;

/// Where a word-keyed section's entries lie, checked against the file.
struct WordSection {
    std::int32_t count = 0;
    std::int32_t width = 0;
    std::int64_t entryStart = 0; ///< byte offset of entry 0
    /// The byte offset of entry i (0 <= i < count).
    std::int64_t EntryAt(std::int32_t i) const { return entryStart + std::int64_t(i) * (std::int64_t(width) + 4); }
};

/// Reads the count and width of the section at `offset`; throws dbxmsg, naming `section`,
/// when they are negative or the entries do not fit in the file. The file must be open.
WordSection ReadWordSection(MasterFile &master, std::string_view section, std::int64_t offset);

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
