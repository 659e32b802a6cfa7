#include "gray_level_table.h"
#include "gray_reference.h"

#include <gtest/gtest.h>

#include <set>

// Every entry against the rule: the three patterns are laid out as a 3 x 5 picture and the
// reference computes the three middle pixels from it (a fault in the bit order, the weights,
// the rounding or the window positions shows in some entry).
TEST(GrayLevelTable, EveryEntryFollowsTheWeightedNeighbourhoodRule)
{
    const auto &table = GrayLevelTable();
    int mismatches = 0;
    for (unsigned above = 0; above < 32; ++above)
        for (unsigned current = 0; current < 32; ++current)
            for (unsigned below = 0; below < 32; ++below) {
                const unsigned rows[3] = { above, current, below };
                // Pixel (x, y) of the 5 x 3 window; column 0 is bit 4.
                auto white = [&](int x, int y) { return ((rows[y] >> (4 - x)) & 1u) != 0; };
                for (int pos = 1; pos <= 3; ++pos) {
                    int w = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (white(pos + dx, 1 + dy))
                                w += GrayWeightAt(dx, dy);
                    const std::uint8_t got = table[GrayLevelIndex(above, current, below)].level[pos - 1];
                    if (got != GrayLevelFor(w) && ++mismatches <= 10)
                        ADD_FAILURE() << "entry (" << above << "," << current << "," << below << ") position " << pos
                                      << ": " << int(got) << " instead of " << int(GrayLevelFor(w));
                }
            }
    EXPECT_EQ(mismatches, 0);
}

TEST(GrayLevelTable, HoldsExactlyTheTwentyThreeLevels)
{
    std::set<int> levels;
    for (const auto &entry : GrayLevelTable())
        for (auto level : entry.level)
            levels.insert(level);
    const std::set<int> expected { 0, 11, 23, 34, 46, 57, 69, 81, 92, 104, 115, 127, 139, 150, 162, 173, 185, 197, 208,
        220, 231, 243, 255 };
    EXPECT_EQ(levels, expected);
}
