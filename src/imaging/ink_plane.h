#pragma once
// InkPlane: a bilevel page as one byte a pixel (1 ink, 0 paper), the form the clean-up of
// scanned pages works on before recognition, and the filters of that clean-up: the 3x3 mean in
// gray (for noise that was thresholded into the page), the 3x3 median (whose changes measure
// that noise), the removal of small isolated specks and scaling.

#include <cstddef>
#include <cstdint>
#include <vector>

struct InkPlane {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> ink; ///< width x height, row by row from the top

    std::uint8_t At(std::int32_t x, std::int32_t y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0
                                                           : ink[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

/// Unpacks 1-bit rows (most significant bit first, rows `stride` bytes apart); `oneIsInk`
/// says what a set bit means.
InkPlane InkFromBits(
    const std::uint8_t *bits, std::int32_t width, std::int32_t height, std::size_t stride, bool oneIsInk);

/// Packs `plane` into 1-bit rows of `stride` bytes, a set bit meaning ink when `oneIsInk`
/// (the padding bits of a row are paper).
std::vector<std::uint8_t> InkToBits(const InkPlane &plane, std::size_t stride, bool oneIsInk);

/// The 3x3 median: a pixel becomes ink when at least 5 of the 9 pixels around and on it are
/// ink (outside the page is paper). Returns the number of pixels changed.
std::size_t MedianFilter3x3(InkPlane &plane);

/// The plane as 8-bit gray (0 black, 255 white, rows `stride` >= width bytes apart), each pixel
/// the mean of the 9 around and on it (outside the page is paper): noise thresholded into a page
/// averages out, and the engine thresholds the page again itself.
std::vector<std::uint8_t> GrayMean3x3(const InkPlane &plane, std::size_t stride);

/// The number of pixels MedianFilter3x3 would change, and the plane left as it is.
std::size_t MedianChanges3x3(const InkPlane &plane);

/// One 8-connected group of ink pixels.
struct InkBlob {
    std::int32_t x = 0; ///< bounding box
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t area = 0; ///< ink pixels
    bool isolated = false; ///< no other ink within the ring given to FindBlobs
};

/// Every blob of `plane`, in the order of its first pixel (row by row). `isolated` is computed
/// for blobs of fewer than `smallArea` pixels only (others are never isolated), looking `ring`
/// pixels around the blob's bounding box.
std::vector<InkBlob> FindBlobs(const InkPlane &plane, std::size_t smallArea, std::int32_t ring);

/// Turns to paper every isolated blob (nothing else within `ring` pixels) of fewer than
/// `minArea` pixels. Returns the number of blobs removed.
std::size_t RemoveSpecks(InkPlane &plane, std::size_t minArea, std::int32_t ring);

/// `plane` scaled by `factor` (0.25 to 4): each pixel of the result is ink when the linear
/// interpolation of the four nearest pixels of `plane` is at least half ink (outside is paper).
InkPlane ScaledInk(const InkPlane &plane, double factor);
