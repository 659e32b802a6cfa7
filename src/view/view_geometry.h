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

// --- device pixels, centring, scroll bars, zoom about a point and key scrolling ------------

/// A logical extent in device pixels at `ratio` (the screen's device pixel ratio), rounded to
/// the nearest pixel as Qt rounds a widget's device size; never negative.
std::int32_t DeviceExtent(std::int32_t logical, double ratio);
ViewSize DeviceSize(ViewSize logical, double ratio);

/// Where a bitmap starts inside the client along one axis: centred when it is smaller,
/// otherwise at the client's start (the scroll offset then says which part shows).
constexpr std::int32_t CentredOrigin(std::int32_t bitmapExtent, std::int32_t clientExtent)
{
    return bitmapExtent < clientExtent ? (clientExtent - bitmapExtent) / 2 : 0;
}

/// The largest scroll offset that leaves no gap after the bitmap's end; 0 when it fits.
constexpr std::int32_t MaxScroll(std::int32_t bitmapExtent, std::int32_t clientExtent)
{
    return bitmapExtent > clientExtent ? bitmapExtent - clientExtent : 0;
}
constexpr std::int32_t ClampScroll(std::int32_t bitmapExtent, std::int32_t clientExtent, std::int32_t scroll)
{
    const std::int32_t most = MaxScroll(bitmapExtent, clientExtent);
    return scroll < 0 ? 0 : (scroll > most ? most : scroll);
}

/// The scroll offset along one axis after a zoom, keeping the bitmap point under `anchor` (a
/// client coordinate) under it, cut so that no gap opens; 0 when the new bitmap fits (it is
/// then centred). The client may differ before and after (a scroll bar came or went).
struct ZoomExtent {
    std::int32_t bitmap = 0;
    std::int32_t client = 0;
};
std::int32_t ScrollAfterZoom(ZoomExtent before, ZoomExtent after, std::int32_t oldScroll, std::int32_t anchor);

/// Which scroll bars a view needs. `area` is the space inside the frame, `bars` the width of
/// the vertical bar and the height of the horizontal one, `overflow(client)` along which axes
/// the page's bitmap would exceed a client of that size. A bar is shown when the bitmap does
/// not fit the space the other bar leaves; a shown bar is never taken back in the same
/// decision, so the answer is stable (no bar that comes and goes as the page's size follows).
struct ScrollBarNeed {
    bool horizontal = false;
    bool vertical = false;
    friend bool operator==(const ScrollBarNeed &, const ScrollBarNeed &) = default;
};
template <typename Overflow> ScrollBarNeed NeededScrollBars(ViewSize area, ViewSize bars, Overflow &&overflow)
{
    ScrollBarNeed need;
    for (int round = 0; round < 2; ++round) {
        const ViewSize client { area.width - (need.vertical ? bars.width : 0),
            area.height - (need.horizontal ? bars.height : 0) };
        if (client.width <= 0 || client.height <= 0)
            return {};
        const ScrollBarNeed over = overflow(client);
        const ScrollBarNeed next { need.horizontal || over.horizontal, need.vertical || over.vertical };
        if (next == need)
            break;
        need = next;
    }
    if (area.width - (need.vertical ? bars.width : 0) <= 0 || area.height - (need.horizontal ? bars.height : 0) <= 0)
        return {};
    return need;
}

/// The reading keys of the page view.
enum class ScrollKey { LineUp, LineDown, LineLeft, LineRight, PageDown, PageUp, Home, End };
/// Where a key moves the view: new offsets, and whether it asked to go past the bitmap's end
/// (PageDown at the bottom) or before its start (PageUp at the top): the reader then goes on
/// to the next or previous page. `line` is one arrow step in bitmap pixels; a page step is the
/// client height less one line, so a line of text stays in view.
struct KeyScroll {
    std::int32_t scrollX = 0;
    std::int32_t scrollY = 0;
    bool pastEnd = false;
    bool beforeStart = false;
    friend bool operator==(const KeyScroll &, const KeyScroll &) = default;
};
KeyScroll ScrollForKey(
    ScrollKey key, ViewSize bitmap, ViewSize client, std::int32_t scrollX, std::int32_t scrollY, std::int32_t line);
