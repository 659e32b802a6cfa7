#pragma once
// The table of the scale-to-gray filter.
//
// Index: three 5-bit patterns of normalised pixels (1 = white), five horizontally adjacent
// pixels each, leftmost in bit 4: (above << 10) | (current << 5) | below. Entry: the gray
// levels of the pixels at window positions 1, 2 and 3. A pixel's level is
// floor(255 x w / 22), w being the summed weights of the white pixels around it:
//     1  2  1
//     2 10  2
//     1  2  1

#include <array>
#include <cstddef>
#include <cstdint>

/// Three levels and a spare byte, so that an entry can be stored with one 4-byte write.
struct GrayLevelEntry {
    std::uint8_t level[4];
};

inline constexpr std::size_t GrayLevelIndex(unsigned above, unsigned current, unsigned below)
{
    return (std::size_t { above } << 10) | (std::size_t { current } << 5) | std::size_t { below };
}

using GrayLevelTableType = std::array<GrayLevelEntry, 32 * 32 * 32>;

/// The 32 x 32 x 32 entries (128 KB), built on first use (well under a millisecond) and shared.
const GrayLevelTableType &GrayLevelTable();
