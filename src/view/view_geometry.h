#pragma once
// The arithmetic of the document window that needs no page and no widget: the bitmap size for
// a rotation, the zoom steps and their limits, and the pan and scroll clamping. The fit sizes
// themselves are the page's own (page::ComputeDisplaySize).

#include <cstdint>

struct ViewSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ViewSize &, const ViewSize &) = default;
};

/// Rotations in quarter turns counter-clockwise, 0..3.
constexpr std::int32_t RotatedLeft(std::int32_t rotation)
{
    return (rotation + 1) % 4;
}
constexpr std::int32_t RotatedRight(std::int32_t rotation)
{
    return (rotation + 3) % 4;
}

/// The display bitmap for a picture whose unrotated size is `unrotated`: a quarter turn (1 or 3)
/// exchanges width and height.
constexpr ViewSize RotatedSize(ViewSize unrotated, std::int32_t rotation)
{
    if (rotation == 1 || rotation == 3)
        return { unrotated.height, unrotated.width };
    return unrotated;
}

/// The smallest displayed width zooming out reaches.
inline constexpr std::int32_t kMinZoomWidth = 20;

/// Zooming in stops at one bitmap pixel per image pixel.
constexpr bool CanZoomInWidth(std::int32_t zoomWidth, std::int32_t imageWidth)
{
    return imageWidth > zoomWidth;
}
constexpr bool CanZoomOutWidth(std::int32_t zoomWidth)
{
    return zoomWidth > kMinZoomWidth;
}

/// One zoom step: a factor 1.2 on the displayed width in integer arithmetic, clamped to the
/// image width (in) or to kMinZoomWidth (out). Formed in 64 bits so no width can overflow.
std::int32_t ZoomedInWidth(std::int32_t zoomWidth, std::int32_t imageWidth);
std::int32_t ZoomedOutWidth(std::int32_t zoomWidth);

/// The amount by which a drag of `delta` pixels moves the scroll offset along one axis (the
/// offset becomes scroll - step). A bitmap smaller than the client goes back to offset 0; a
/// larger one never leaves a gap before its start or after its end.
std::int32_t PanStep(std::int32_t bitmapExtent, std::int32_t clientExtent, std::int32_t scroll, std::int32_t delta);

/// After a resize: an offset along an axis where the bitmap is now smaller than the client
/// goes back to 0; otherwise it stays.
constexpr std::int32_t ScrollAfterResize(std::int32_t bitmapExtent, std::int32_t clientExtent, std::int32_t scroll)
{
    return bitmapExtent < clientExtent ? 0 : scroll;
}

/// The part of the bitmap painted at the client's top-left corner: the rectangle starting at
/// the scroll offset, as wide and high as the client, cut to the bitmap. Empty when nothing of
/// the bitmap lies there.
struct ViewRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ViewRect &, const ViewRect &) = default;
};
ViewRect VisibleSource(ViewSize bitmap, ViewSize client, std::int32_t scrollX, std::int32_t scrollY);
