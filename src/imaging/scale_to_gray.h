#pragma once
// The scale-to-gray filter: turns a bilevel image into an 8-bit gray image of the same size in
// which every pixel is the weighted average of its 3 x 3 neighbourhood (GrayLevelTable), so
// that thin strokes stay visible when the page is shown reduced. Outside the image is white.

#include <cstddef>
#include <cstdint>

/// A packed bilevel raster: rows of `pitch` bytes, 8 pixels a byte, most significant bit first.
struct BilevelImage {
    const std::uint8_t *bits = nullptr;
    std::size_t pitch = 0; // at least (width + 7) / 8
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// Photometric 0: a 0 bit is white. Otherwise a 1 bit is white.
    bool whiteIsZero = true;
};

/// Writes the gray image to dest (top-down rows of destPitch >= width bytes). Three output
/// pixels per table lookup. Has no state and throws nothing; large images are split into bands
/// of rows filtered on worker threads, which changes no result.
void ScaleToGray(const BilevelImage &image, std::uint8_t *dest, std::size_t destPitch);

/// Plain conversion: a white bit becomes 255, a black bit 0.
void ExpandBilevel(const BilevelImage &image, std::uint8_t *dest, std::size_t destPitch);
