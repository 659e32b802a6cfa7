#include "gray_level_table.h"

namespace {

// The weights of a row of the neighbourhood: 1 2 1 above and below, 2 10 2 in the pixel's row.
constexpr int kOuterRow[3] = { 1, 2, 1 };
constexpr int kMiddleRow[3] = { 2, 10, 2 };
constexpr int kWeightSum = 22;

GrayLevelTableType Build()
{
    // The weight sum is a sum over the three rows, so each row's share is worked out once per
    // 5-bit pattern and position, and an entry is three additions and a level lookup.
    int outer[32][3] = {};
    int middle[32][3] = {};
    for (unsigned pattern = 0; pattern < 32; ++pattern)
        for (int pos = 1; pos <= 3; ++pos)
            for (int dx = -1; dx <= 1; ++dx)
                if ((pattern >> (4 - (pos + dx))) & 1u) { // window column 0 is bit 4
                    outer[pattern][pos - 1] += kOuterRow[dx + 1];
                    middle[pattern][pos - 1] += kMiddleRow[dx + 1];
                }
    std::uint8_t level[kWeightSum + 1];
    for (int w = 0; w <= kWeightSum; ++w)
        level[w] = static_cast<std::uint8_t>(255 * w / kWeightSum);

    GrayLevelTableType table {};
    for (unsigned a = 0; a < 32; ++a)
        for (unsigned c = 0; c < 32; ++c)
            for (unsigned b = 0; b < 32; ++b) {
                GrayLevelEntry &entry = table[GrayLevelIndex(a, c, b)];
                for (int p = 0; p < 3; ++p)
                    entry.level[p] = level[outer[a][p] + middle[c][p] + outer[b][p]];
            }
    return table;
}

} // namespace

const GrayLevelTableType &GrayLevelTable()
{
    static const GrayLevelTableType table = Build();
    return table;
}
