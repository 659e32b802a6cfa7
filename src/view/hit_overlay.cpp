/*
 * Maps word boxes from image pixels to the window, paints them as coloured strokes and works out
 * the scrolling that brings one into view. Painting goes through MarkRectInWindow for each box, so
 * marks follow the placement they are given. ScrollToShow stays in device pixels of the bitmap and
 * treats the two axes separately. Nothing is kept between calls.
 */
#include "hit_overlay.h"

#include "hit_box_geometry.h"

#include <QPainter>

namespace {

// Highlighter colours, multiplied into light paper; over inverted (dark) paper screened in.
const QColor kHitPaper(255, 232, 90);
const QColor kCurrentPaper(255, 168, 40);
const QColor kCurrentFrame(214, 84, 0);
const QColor kHitDark(135, 112, 0);
const QColor kCurrentDark(170, 95, 0);
const QColor kCurrentFrameDark(255, 160, 60);
// The current hit's frame, outside its box (logical pixels), so it covers no print.
constexpr double kFrameWidth = 2.0;

// One axis of ScrollToShow. A target at 900, 100 long, in a client of 400 scrolled to 0 gives 900
// + 50 - 200 = 750, before the cut to the bitmap. A target longer than the client never counts as
// wholly shown, so it is centred.
std::int32_t CentredScroll(
    std::int32_t start, std::int32_t extent, std::int32_t client, std::int32_t bitmap, std::int32_t scroll)
{
    if (start >= scroll && start + extent <= scroll + client)
        return ClampScroll(bitmap, client, scroll);
    return ClampScroll(bitmap, client, start + extent / 2 - client / 2);
}

} // namespace

MarkRect MarkRectInWindow(const WordBox &box, const HitMarks &marks, const PagePlacement &placement)
{
    const WordBox b = HitBoxOnBitmap(
        box, marks.imageWidth, marks.imageHeight, placement.bitmap.width, placement.bitmap.height, placement.rotation);
    // A ratio of zero or less counts as 1, which keeps the divisions below valid.
    const double r = placement.ratio > 0 ? placement.ratio : 1;
    return { placement.left + b.x / r, placement.top + b.y / r, b.width / r, b.height / r };
}

ScrollOffsets ScrollToShow(const WordBox &target, ViewSize bitmap, ViewSize client, ScrollOffsets scroll)
{
    return { CentredScroll(target.x, target.width, client.width, bitmap.width, scroll.x),
        CentredScroll(target.y, target.height, client.height, bitmap.height, scroll.y) };
}

void PaintHitMarks(QPainter &painter, const HitMarks &marks, const PagePlacement &placement, bool inverted)
{
    if (marks.boxes.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(inverted ? QPainter::CompositionMode_Screen : QPainter::CompositionMode_Multiply);
    std::optional<QRectF> current;
    for (std::size_t i = 0; i < marks.boxes.size(); ++i) {
        const MarkRect m = MarkRectInWindow(marks.boxes[i], marks, placement);
        // An empty box is skipped before the current hit is noted, so it gets no frame either.
        if (m.width <= 0 || m.height <= 0)
            continue;
        const QRectF rect(m.x, m.y, m.width, m.height);
        const bool isCurrent = marks.current == i;
        if (isCurrent)
            current = rect;
        painter.fillRect(
            rect, isCurrent ? (inverted ? kCurrentDark : kCurrentPaper) : (inverted ? kHitDark : kHitPaper));
    }
    // The frame waits until all strokes are down, so no later stroke tints it, and is painted
    // opaque.
    if (current) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const double w = kFrameWidth;
        const QColor frame = inverted ? kCurrentFrameDark : kCurrentFrame;
        const QRectF outer = current->adjusted(-w, -w, w, w);
        painter.fillRect(QRectF(outer.left(), outer.top(), outer.width(), w), frame);
        painter.fillRect(QRectF(outer.left(), current->bottom(), outer.width(), w), frame);
        // The side strips span only the box's height; the top and bottom strips already cover the
        // corners.
        painter.fillRect(QRectF(outer.left(), current->top(), w, current->height()), frame);
        painter.fillRect(QRectF(current->right(), current->top(), w, current->height()), frame);
    }
    painter.restore();
}
