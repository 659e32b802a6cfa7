#include "gray_level_table.h"

namespace {

constexpr int kWeights[3][3] = {{1, 2, 1}, {2, 10, 2}, {1, 2, 1}};
constexpr int kWeightSum = 22;

GrayLevelTableType Build()
{
    GrayLevelTableType table{};
    for (unsigned a = 0; a < 32; ++a)
        for (unsigned c = 0; c < 32; ++c)
            for (unsigned b = 0; b < 32; ++b) {
                const unsigned rows[3] = {a, c, b};
                GrayLevelEntry &entry = table[GrayLevelIndex(a, c, b)];
                for (int pos = 1; pos <= 3; ++pos) {
                    int w = 0;
                    for (int r = 0; r < 3; ++r)
                        for (int dx = -1; dx <= 1; ++dx)
                            if ((rows[r] >> (4 - (pos + dx))) & 1u) // window column 0 is bit 4
                                w += kWeights[r][dx + 1];
                    entry.level[pos - 1] = static_cast<std::uint8_t>(255 * w / kWeightSum);
                }
            }
    return table;
}

} // namespace

const GrayLevelTableType &GrayLevelTable()
{
    static const GrayLevelTableType table = Build();
    return table;
}
