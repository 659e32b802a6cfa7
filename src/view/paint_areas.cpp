/*
 * Works out, without drawing, what a repaint needs from sizes, scroll offsets and pixel ratio.
 * AreasToPaint combines the visible source rectangle with its target point, then derives two
 * regions, using BitmapOriginIn to place spread pages and InnerPixels to shrink them. Bitmap
 * quantities are device pixels and are divided by the ratio before they meet window coordinates.
 */
#include "paint_areas.h"

#include <cmath>

QRect InnerPixels(const QRectF &r)
{
    // QRect's corner points are inclusive, hence the - 1: edges 10.5 and 20.5 give pixels 11 to
    // 19.
    return QRect(QPoint(static_cast<int>(std::ceil(r.left())), static_cast<int>(std::ceil(r.top()))),
        QPoint(static_cast<int>(std::floor(r.right())) - 1, static_cast<int>(std::floor(r.bottom())) - 1));
}

QPointF BitmapOriginIn(const PaintView &view)
{
    return QPointF(view.client.topLeft())
        + QPointF((CentredOrigin(view.bitmap.width, view.deviceClient.width) - view.scrollX) / view.ratio,
            (CentredOrigin(view.bitmap.height, view.deviceClient.height) - view.scrollY) / view.ratio);
}

PaintAreas AreasToPaint(const PaintView &view)
{
    PaintAreas areas;
    const double ratio = view.ratio;
    if (view.hasBitmap)
        areas.source = VisibleSource(view.bitmap, view.deviceClient, view.scrollX, view.scrollY);
    // The source starts at the scroll offset, so only the centring moves it.
    areas.at = QPointF(view.client.topLeft())
        + QPointF(CentredOrigin(view.bitmap.width, view.deviceClient.width) / ratio,
            CentredOrigin(view.bitmap.height, view.deviceClient.height) / ratio);
    areas.pages = QRegion(view.client);
    if (areas.source.width <= 0)
        return areas;
    const QRectF client(view.client);
    if (view.spread) {
        // The window's background shows between and beside the pages of a spread.
        const QPointF origin = BitmapOriginIn(view);
        areas.pages = QRegion();
        for (const ViewRect &r : { view.spread->left, view.spread->right }) {
            if (r.width <= 0)
                continue;
            const QRectF page(origin.x() + r.x / ratio, origin.y() + r.y / ratio, r.width / ratio, r.height / ratio);
            // Rounded outward here but inward for the covered region, so a partly covered edge
            // pixel is in both the page region and the background's share.
            areas.pages += page.toAlignedRect();
            areas.covered += InnerPixels(page.intersected(client));
        }
        areas.pages &= QRegion(view.client);
    } else {
        areas.covered = InnerPixels(
            QRectF(areas.at, QSizeF(areas.source.width, areas.source.height) / ratio).intersected(client));
    }
    return areas;
}
