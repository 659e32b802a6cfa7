/*
 * Paints the state images with QPainter instead of loading them. Each picture is a disc, a tick,
 * or a tick over a disc, and its measures are fractions of the box, so one set of routines serves
 * every size. StateImagePixmap cuts a single picture out of a freshly drawn strip.
 */
#include "state_image_strip.h"

#include "state_image.h"

#include <QPainter>
#include <QPainterPath>

namespace {
void DrawDisc(QPainter &p, const QRectF &box, bool faded)
{
    const QPointF c = box.center();
    // A 20-pixel box gives a radius of 9, which leaves one pixel on each side for the outline.
    const qreal r = box.width() * 0.45;
    QRadialGradient face(c, r);
    face.setColorAt(0.0, faded ? QColor(235, 235, 240) : QColor(250, 250, 255));
    face.setColorAt(0.6, faded ? QColor(215, 220, 230) : QColor(150, 175, 215));
    face.setColorAt(1.0, faded ? QColor(200, 200, 210) : QColor(80, 100, 160));
    p.setPen(QPen(faded ? QColor(170, 170, 180) : QColor(40, 50, 90), std::max(1.0, box.width() / 14)));
    p.setBrush(face);
    p.drawEllipse(c, r, r);
    // The hole in the middle.
    p.setPen(QPen(faded ? QColor(180, 180, 190) : QColor(60, 70, 110), 1));
    p.setBrush(Qt::white);
    // The hole's radius is 2.52 at size 20 and 1.26 at size 10; it never goes below one pixel.
    const qreal hole = std::max(1.0, r * 0.28);
    p.drawEllipse(c, hole, hole);
}

void DrawTick(QPainter &p, const QRectF &box)
{
    const qreal s = box.width();
    QPainterPath tick;
    tick.moveTo(box.left() + s * 0.18, box.top() + s * 0.52);
    tick.lineTo(box.left() + s * 0.42, box.top() + s * 0.78);
    tick.lineTo(box.left() + s * 0.86, box.top() + s * 0.20);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 140, 0), std::max(1.5, s / 6.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

void DrawImage(QPainter &p, const QRectF &box, int index)
{
    switch (index) {
    case StateImage::kInDrive:
        DrawDisc(p, box, false);
        break;
    case StateImage::kPresent:
        DrawDisc(p, box, true);
        break;
    case StateImage::kInDriveCurrent:
        DrawDisc(p, box, false);
        DrawTick(p, box);
        break;
    case StateImage::kPresentCurrent:
        DrawDisc(p, box, true);
        DrawTick(p, box);
        break;
    case StateImage::kCurrent:
        DrawTick(p, box);
        break;
    default:
        break; // empty
    }
}
} // namespace

QPixmap StateImageStrip(int size)
{
    QPixmap strip(size * StateImage::kCount, size);
    // A new pixmap's contents are undefined, so it must be cleared before painting.
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int n = 1; n <= StateImage::kCount; ++n)
        DrawImage(p, QRectF((n - 1) * size, 0, size, size), n);
    return strip;
}

QPixmap StateImagePixmap(int size, int index)
{
    if (index < 1 || index > StateImage::kCount || size < 1)
        return {};
    // Index 3 at size 16 copies the square that starts at x = 32.
    return StateImageStrip(size).copy((index - 1) * size, 0, size, size);
}
