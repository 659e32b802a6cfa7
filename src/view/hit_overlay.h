#pragma once
// The marks of the words a text search found on a page, drawn over the page's display bitmap.
// The window (or each page of a spread) hands over where its bitmap is placed; the boxes are
// mapped through HitBoxOnBitmap, the same mapping the bitmap's sampling follows, so they cover
// their words at every fit, zoom, rotation and device pixel ratio. The marks are painted over
// the window only: the bitmap, and so printing and thumbnails, never see them.

#include "page_text.h"
#include "view_geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

/// The hit words to mark on a page: their boxes in pixels of the `imageWidth` x `imageHeight`
/// image they were recognised on, and the current hit (drawn distinctly), if any.
struct HitMarks {
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    std::vector<WordBox> boxes;
    std::optional<std::size_t> current;
    friend bool operator==(const HitMarks &, const HitMarks &) = default;
};

/// Where a display bitmap is drawn: the window position (logical pixels) of its top-left
/// corner (outside the window when scrolled), its size in device pixels, the rotation it was
/// made with and the device pixel ratio it is painted at.
struct PagePlacement {
    double left = 0;
    double top = 0;
    ViewSize bitmap;
    std::int32_t rotation = 0;
    double ratio = 1;
};

/// A rectangle in logical window pixels.
struct MarkRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const MarkRect &, const MarkRect &) = default;
};

/// The window rectangle covering `box` (image pixels of `marks`) as the placed bitmap shows it.
MarkRect MarkRectInWindow(const WordBox &box, const HitMarks &marks, const PagePlacement &placement);

/// Scroll offsets of a bitmap, in device pixels.
struct ScrollOffsets {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ScrollOffsets &, const ScrollOffsets &) = default;
};
/// The offsets that bring `target` (bitmap pixels) into view in a client of `client` showing
/// the bitmap from `scroll`: kept along an axis where the target is wholly shown already,
/// otherwise centred on it; always cut to the bitmap.
ScrollOffsets ScrollToShow(const WordBox &target, ViewSize bitmap, ViewSize client, ScrollOffsets scroll);

/// Paints `marks` over the placed bitmap: every hit as a highlighter stroke (the paper takes the
/// colour, the print stays dark), the current one in a stronger colour and framed. Over an
/// inverted page the strokes lighten the dark paper instead, leaving the light print as it is.
void PaintHitMarks(QPainter &painter, const HitMarks &marks, const PagePlacement &placement, bool inverted);
