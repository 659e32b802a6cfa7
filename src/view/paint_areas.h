#pragma once
// Where the document window paints, worked out without the widget: the part of the bitmap in
// view and where it goes, the region the bitmap is drawn in (the page's part of the window, or
// the two pages of a spread in it) and the pixels the pages paint over entirely, so that the
// window's background goes only where no page does. Window coordinates are logical pixels,
// the bitmap's device pixels.

#include "spread_layout.h"
#include "view_geometry.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRegion>

#include <optional>

struct PaintView {
    QRect client; ///< the page's part of the window
    bool hasBitmap = false;
    ViewSize bitmap;
    ViewSize deviceClient;
    std::int32_t scrollX = 0;
    std::int32_t scrollY = 0;
    double ratio = 1.0;
    /// The two-page view: where the pages lie in the bitmap.
    std::optional<SpreadLayout> spread;
};

struct PaintAreas {
    ViewRect source; ///< the part of the bitmap in view; empty: nothing to paint
    QPointF at; ///< where the source's top-left corner is painted
    QRegion pages; ///< where the bitmap is drawn
    QRegion covered; ///< the pixels the pages paint over entirely
};

PaintAreas AreasToPaint(const PaintView &view);

/// The window pixels that `r` covers entirely.
QRect InnerPixels(const QRectF &r);

/// Where the bitmap's origin lies in the window: a bitmap smaller than the client sits in its
/// middle, a larger one starts at the client's corner less the scroll offsets.
QPointF BitmapOriginIn(const PaintView &view);
