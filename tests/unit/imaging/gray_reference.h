#pragma once
// The scale-to-gray rule computed directly, pixel by pixel, as a reference for the filter:
// level = floor(255 x w / 22), w = the weights (1 2 1 / 2 10 2 / 1 2 1) of the white pixels
// around a pixel, everything outside the image being white.

#include <cstdint>
#include <functional>
#include <vector>

inline int GrayWeightAt(int dx, int dy)
{
    static const int weights[3][3] = { { 1, 2, 1 }, { 2, 10, 2 }, { 1, 2, 1 } };
    return weights[dy + 1][dx + 1];
}

inline std::uint8_t GrayLevelFor(int whiteWeight)
{
    return static_cast<std::uint8_t>((255 * whiteWeight) / 22);
}

/// isWhite(x, y) for 0 <= x < width, 0 <= y < height; returns width x height levels, row by row.
inline std::vector<std::uint8_t> ReferenceGray(int width, int height, const std::function<bool(int, int)> &isWhite)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int w = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int px = x + dx, py = y + dy;
                    const bool inside = px >= 0 && py >= 0 && px < width && py < height;
                    if (!inside || isWhite(px, py))
                        w += GrayWeightAt(dx, dy);
                }
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]
                = GrayLevelFor(w);
        }
    return out;
}
