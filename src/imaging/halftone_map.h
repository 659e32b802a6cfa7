#pragma once
// Where a page holds halftone screens: the dot patterns that print a photograph. Reduced by
// area alone, a screen whose period is not a whole multiple of the reduction's beats with the
// output grid (moiré); those parts of the page are smoothed before they are reduced
// (descreen.h), the rest (text, line art) is reduced as it is, keeping its edges.
//
// The page is judged in tiles of 32 x 32 pixels from six pairs of rows in each. A screen, at
// any tone, is many small dots (or, in the shadows, many small holes) in every direction: a
// tile is taken for one when its black and white regions change often both along the rows and
// down the columns, or when it holds many more outer corners than inner ones (dots) or the other
// way round (holes). Text changes often along a row but seldom down a column (strokes are
// taller than wide, lines are far apart), and its corners pair up.

#include "scale_to_gray.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct HalftoneMap {
    static constexpr std::uint32_t kTile = 32;
    /// Tiles across and down (the last ones may stick out of the page).
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    /// 1 for a tile of halftone, row by row.
    std::vector<std::uint8_t> tiles;

    bool Any() const;
    bool At(std::uint32_t column, std::uint32_t row) const
    {
        return tiles[std::size_t { row } * columns + column] != 0;
    }
    /// Calls `f(row, first, end)` for every run of halftone tiles [first, end) along each row,
    /// rows top to bottom: a run is smoothed in one go.
    template <class F> void ForEachRun(F &&f) const
    {
        for (std::uint32_t row = 0; row < rows; ++row)
            for (std::uint32_t column = 0; column < columns;) {
                if (!At(column, row)) {
                    ++column;
                    continue;
                }
                std::uint32_t end = column;
                while (end < columns && At(end, row))
                    ++end;
                f(row, column, end);
                column = end;
            }
    }
};

/// The halftone tiles of a bilevel page.
HalftoneMap FindHalftones(const BilevelImage &image);
/// The same for a gray page, black where it is darker than half.
HalftoneMap FindHalftones(const std::uint8_t *gray, std::uint32_t width, std::uint32_t height, std::size_t pitch);

/// What one tile's judgement rests on, counted at the sampled row pairs (for tests and tuning):
/// changes along the rows, changes down the columns, 2 x 2 windows with one black pixel and with
/// three, and the pixels sampled.
struct HalftoneTileCounts {
    std::uint32_t across = 0;
    std::uint32_t down = 0;
    std::uint32_t outerCorners = 0;
    std::uint32_t innerCorners = 0;
    std::uint32_t samples = 0;
};
std::vector<HalftoneTileCounts> CountHalftoneTiles(
    const BilevelImage &image, std::uint32_t &columns, std::uint32_t &rows);
