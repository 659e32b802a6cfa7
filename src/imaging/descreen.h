#pragma once
// Smoothing the halftone parts of a page before it is reduced: a Gaussian over each halftone
// tile (halftone_map.h), so that no screen frequency is left for the reduction's grid to beat
// with. Elsewhere the image is copied as it is.

#include "halftone_map.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// The Gaussian's standard deviation, in page pixels, for a page of `dpi` (300 when the file
/// gives none): 0.7 of the period of the coarsest screen magazines used, 85 lines per inch
/// (2.5 pixels at 300 dpi), whose response at that screen's fundamental is below 0.01 %.
double DescreenSigma(std::int32_t dpi);

/// Writes `image` (width x height, rows `pitch` apart) to `out` (rows `outPitch` apart) with
/// its halftone tiles smoothed by a Gaussian of `sigma` pixels.
void Descreen(const std::uint8_t *image, std::uint32_t width, std::uint32_t height, std::size_t pitch,
    const HalftoneMap &map, double sigma, std::uint8_t *out, std::size_t outPitch);

/// The halftone tiles of a halved page (bilevel_halve.h) made again from the full-size page:
/// smoothed there, then halved, so that halving cannot fold the screen into coarser patterns.
void DescreenHalved(
    const BilevelImage &image, const HalftoneMap &map, double sigma, std::uint8_t *halved, std::size_t halvedPitch);
