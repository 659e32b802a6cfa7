#pragma once
// A bilevel page halved both ways, straight from its bits: each output pixel tells how many
// of the 2 x 2 page pixels it covers are white. A display reduced at least twofold is made from
// this quarter-size image instead of the full-size gray one: the 2 x 2 average softens as much
// as the scale-to-gray filter's 3 x 3 weights (a variance of 1/3 against 0.27 pixels squared
// along each axis) at a small part of its cost.

#include "scale_to_gray.h"

#include <cstddef>
#include <cstdint>

/// Levels of 0 to 4 white pixels out of four: 0, 64, 128, 192, 255.
inline constexpr std::uint8_t kHalfLevels[5] = { 0, 64, 128, 192, 255 };

/// Writes the (width + 1) / 2 x (height + 1) / 2 image to dest (top-down rows of destPitch
/// bytes). Beyond an odd last column or row the page counts as white.
void HalveBilevel(const BilevelImage &image, std::uint8_t *dest, std::size_t destPitch);
