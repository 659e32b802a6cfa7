/*
 * Draws the numbered figures of a sample page straight onto the caller's QPainter, sizing the
 * shapes mostly from the rectangle given and varying them with the caller's SampleRandom.
 * DrawFigure reserves a caption strip, clips to the rest, picks one kind of art and then captions
 * and logs it. DrawPhoto sets a DrawPanel into its scene, and DrawHalftonePhoto screens a
 * DrawPhoto scene into black and white. The art, the caption and whatever the page draws next
 * share one generator, so an added or removed random call changes everything after it. Apart from
 * DrawFigure's art, pens, brushes and fonts are left as last set.
 */
#include "sample_figures.h"

#include "sample_page_painter.h"

#include "sample_text_log.h"

#include "sample_page_text.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Zigzag of seven peaks from `a` to a point `len` to its right, both ends on the wire's height.
// With len 80 the step is 10: peaks lie 18 above at 10, 30, 50 and 70, and 18 below at 20, 40 and
// 60. The brush must be empty, as drawPath would otherwise fill the zigzag.
void DrawResistor(QPainter &p, QPointF a, double len)
{
    QPainterPath path(a);
    const double step = len / 8;
    for (int i = 1; i < 8; ++i)
        path.lineTo(a.x() + i * step, a.y() + (i % 2 ? -18 : 18));
    path.lineTo(a.x() + len, a.y());
    p.drawPath(path);
}

// Lays three horizontal wires at a quarter, half and three quarters of the height and fills each
// from left to right with random parts. Each part draws its own stretch of wire across its
// segment.
void DrawSchematic(QPainter &p, const QRect &r, SampleRandom &rnd)
{
    p.setPen(QPen(Qt::black, 5));
    p.setBrush(Qt::NoBrush);
    const int rows = 3;
    const double rowH = r.height() / double(rows + 1);
    p.setFont(SampleSans(30));
    // One counter serves resistors, capacitors and transistors in all rows, so labels run like R1,
    // C2, Q3. The ground symbol has no label and uses no number.
    int part = 1;
    for (int row = 1; row <= rows; ++row) {
        const double y = r.top() + row * rowH;
        double x = r.left() + 40;
        const double end = r.right() - 40;
        while (x < end - 120) {
            // The last segment is cut to the wire that is left. The loop condition keeps it above
            // 120 pixels, so a part is never squeezed into less.
            const double seg = std::min(end - x, double(rnd.Between(140, 260)));
            switch (rnd.Below(4)) {
            case 0:
                p.drawLine(QPointF(x, y), QPointF(x + seg * 0.25, y));
                DrawResistor(p, QPointF(x + seg * 0.25, y), seg * 0.5);
                p.drawLine(QPointF(x + seg * 0.75, y), QPointF(x + seg, y));
                p.drawText(QPointF(x + seg * 0.3, y - 30), QStringLiteral("R%1").arg(part++));
                break;
            case 1:
                p.drawLine(QPointF(x, y), QPointF(x + seg / 2 - 10, y));
                p.drawLine(QPointF(x + seg / 2 - 10, y - 35), QPointF(x + seg / 2 - 10, y + 35));
                p.drawLine(QPointF(x + seg / 2 + 10, y - 35), QPointF(x + seg / 2 + 10, y + 35));
                p.drawLine(QPointF(x + seg / 2 + 10, y), QPointF(x + seg, y));
                p.drawText(QPointF(x + seg / 2 + 20, y - 40), QStringLiteral("C%1").arg(part++));
                break;
            case 2: {
                p.drawLine(QPointF(x, y), QPointF(x + seg, y));
                const double cx = x + seg / 2;
                p.drawLine(QPointF(cx, y), QPointF(cx, y + rowH * 0.35));
                p.drawLine(QPointF(cx - 30, y + rowH * 0.35), QPointF(cx + 30, y + rowH * 0.35));
                p.drawLine(QPointF(cx - 18, y + rowH * 0.35 + 12), QPointF(cx + 18, y + rowH * 0.35 + 12));
                p.drawLine(QPointF(cx - 6, y + rowH * 0.35 + 24), QPointF(cx + 6, y + rowH * 0.35 + 24));
                break;
            }
            default: {
                const double cx = x + seg / 2;
                p.drawLine(QPointF(x, y), QPointF(cx - 20, y));
                p.drawEllipse(QPointF(cx + 10, y), 48, 48);
                p.drawLine(QPointF(cx - 20, y - 30), QPointF(cx - 20, y + 30));
                p.drawLine(QPointF(cx - 20, y - 12), QPointF(cx + 30, y - 40));
                p.drawLine(QPointF(cx - 20, y + 12), QPointF(cx + 30, y + 40));
                p.drawLine(QPointF(cx + 30, y + 40), QPointF(x + seg, y + 40));
                p.drawText(QPointF(cx + 40, y - 50), QStringLiteral("Q%1").arg(part++));
                break;
            }
            }
            x += seg;
        }
        // Plain wire closes the remainder of at most 120 pixels, up to the terminal circle.
        p.drawLine(QPointF(x, y), QPointF(end, y));
        p.drawEllipse(QPointF(end, y), 8, 8);
    }
}

// A resonance curve over a dotted grid. The brush must be empty on entry: a solid one would make
// drawRect paint over the grid lines already drawn.
void DrawGraph(QPainter &p, const QRect &r, SampleRandom &rnd)
{
    // The wide left and bottom margins hold the axis titles, which are placed relative to `r`
    // outside the plot.
    const QRect plot = r.adjusted(90, 40, -40, -80);
    p.setPen(QPen(Qt::black, 2, Qt::DotLine));
    for (int i = 1; i < 5; ++i) {
        const int x = plot.left() + plot.width() * i / 5;
        const int y = plot.top() + plot.height() * i / 5;
        p.drawLine(x, plot.top(), x, plot.bottom());
        p.drawLine(plot.left(), y, plot.right(), y);
    }
    p.setPen(QPen(Qt::black, 5));
    p.drawRect(plot);
    const double centre = 0.3 + rnd.Below(40) / 100.0;
    const double q = 6 + rnd.Below(20);
    QPainterPath curve;
    for (int i = 0; i <= 200; ++i) {
        const double t = i / 200.0;
        const double d = (t - centre) * q;
        // Peaks at 1 where t equals centre and falls to one half at a distance of 1/q. With centre
        // 0.5 and q 10, t = 0.6 gives d = 1 and v = 0.5. The factor 0.9 below keeps the peak a
        // tenth of the plot's height under the frame.
        const double v = 1.0 / (1.0 + d * d);
        const QPointF pt(plot.left() + t * plot.width(), plot.bottom() - v * plot.height() * 0.9);
        if (i == 0)
            curve.moveTo(pt);
        else
            curve.lineTo(pt);
    }
    p.setPen(QPen(Qt::black, 7));
    p.drawPath(curve);
    p.setFont(SampleSans(30));
    p.drawText(QPointF(plot.center().x() - 100, r.bottom() - 25), QStringLiteral("Frequency, MHz"));
    // The turned coordinate system is needed for this one label, which reads upwards; without the
    // restore all later drawing would be rotated too.
    p.save();
    p.translate(r.left() + 50, plot.center().y() + 60);
    p.rotate(-90);
    p.drawText(QPointF(0, 0), QStringLiteral("Response, dB"));
    p.restore();
}

// Draws three or four boxes joined by arrows, stacked in a narrow rectangle and side by side in a
// wide one.
void DrawBlockDiagram(QPainter &p, const QRect &r, SampleRandom &rnd)
{
    static const char *const stages[] = { "RF AMP", "MIXER", "IF FILTER", "DETECTOR", "AUDIO", "VFO", "AGC", "PA" };
    const int n = 3 + rnd.Below(2);
    p.setPen(QPen(Qt::black, 5));
    if (r.width() < 1200) {
        // A narrow figure stacks its stages from top to bottom.
        const int boxH = std::min(160, (r.height() - 80 - (n - 1) * 60) / n);
        // Height 700 with four stages gives (700 - 80 - 180) / 4 = 110 per box. Centring the stack
        // below then leaves 40 pixels above and below it.
        const int boxW = r.width() * 2 / 3;
        const int x = r.center().x() - boxW / 2;
        p.setFont(SampleSans(34, true));
        int y = r.top() + (r.height() - n * boxH - (n - 1) * 60) / 2;
        for (int i = 0; i < n; ++i) {
            p.drawRect(x, y, boxW, boxH);
            // The random shift of up to two moves each name only a little along the list, so the
            // stages keep a rough signal order, though neighbours may get the same name.
            p.drawText(QRect(x, y, boxW, boxH), Qt::AlignCenter, QString::fromLatin1(stages[(i + rnd.Below(3)) % 8]));
            if (i + 1 < n) {
                const int ax = x + boxW / 2, ay = y + boxH;
                p.drawLine(ax, ay, ax, ay + 60);
                p.drawLine(ax, ay + 60, ax - 14, ay + 40);
                p.drawLine(ax, ay + 60, ax + 14, ay + 40);
            }
            y += boxH + 60;
        }
        return;
    }
    // Leaves 40 pixels at each side and 70 for each arrow: width 1200 with four stages gives (1200
    // - 80 - 210) / 4 = 227.
    const int boxW = (r.width() - 80 - (n - 1) * 70) / n;
    const int boxH = std::min(200, r.height() / 3);
    const int y = r.center().y() - boxH / 2;
    // The lettering follows the box width within 22 to 34; a box of 227 gets 32.
    p.setFont(SampleSans(std::max(22, std::min(34, boxW / 7)), true));
    int x = r.left() + 40;
    for (int i = 0; i < n; ++i) {
        p.drawRect(x, y, boxW, boxH);
        p.drawText(QRect(x, y, boxW, boxH), Qt::AlignCenter, QString::fromLatin1(stages[(i + rnd.Below(3)) % 8]));
        if (i + 1 < n) {
            const int ax = x + boxW, ay = y + boxH / 2;
            p.drawLine(ax, ay, ax + 70, ay);
            p.drawLine(ax + 70, ay, ax + 50, ay - 14);
            p.drawLine(ax + 70, ay, ax + 50, ay + 14);
        }
        x += boxW + 70;
    }
}

} // namespace

// Places everything as fractions of an inset box: meter at the left, knobs at the right, switches
// below the meter. It sets its own pen and brush, and leaves the brush empty.
void DrawPanel(QPainter &p, const QRect &r, SampleRandom &rnd, bool tones)
{
    const QRect box = r.adjusted(30, r.height() / 6, -30, -r.height() / 6);
    if (tones) {
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        g.setColorAt(0, QColor(200, 200, 200));
        g.setColorAt(1, QColor(90, 90, 90));
        p.setBrush(g);
        p.setPen(QPen(QColor(30, 30, 30), 6));
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 6));
    }
    p.drawRoundedRect(box, 30, 30);
    // Meter
    const QRect meter(box.left() + box.width() / 12, box.top() + box.height() / 8, box.width() / 3, box.height() / 2);
    p.setBrush(tones ? QBrush(QColor(235, 235, 225)) : QBrush(Qt::white));
    p.drawRect(meter);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so the scale runs from 30 to 150 degrees.
    // The ellipse reaches below the meter, but only its upper part is drawn.
    p.drawArc(meter.adjusted(20, 40, -20, meter.height() / 2), 30 * 16, 120 * 16);
    const double angle = (50 + rnd.Below(80)) * std::numbers::pi / 180.0;
    const QPointF pivot(meter.center().x(), meter.bottom() - 10);
    // Keeps the needle's tip inside the meter: its sideways reach is at most 0.45 of the width,
    // from a pivot at the middle. For a meter 300 wide and 400 high at 60 degrees, min(300, 135 /
    // 0.5) gives 270, which reaches 135 sideways. The floor of 0.3 avoids dividing by almost zero
    // when the needle is upright.
    const double needle
        = std::min(meter.height() * 0.75, meter.width() * 0.45 / std::max(0.3, std::abs(std::cos(angle))));
    p.drawLine(pivot, pivot + QPointF(std::cos(angle) * needle, -std::sin(angle) * needle));
    // Knobs
    const int knobs = 2 + rnd.Below(3);
    for (int i = 0; i < knobs; ++i) {
        // Spreads the centres from 0.55 to 0.91 of the box width, whatever the number of knobs;
        // the first is the large one.
        const double cx = box.left() + box.width() * (0.55 + 0.4 * i / std::max(1, knobs - 1) * 0.9);
        const double cy = box.top() + box.height() * 0.45;
        const double rad = std::min(box.height() * 0.22, box.width() * 0.09) * (i == 0 ? 1.0 : 0.6);
        if (tones) {
            QRadialGradient g(QPointF(cx - rad / 3, cy - rad / 3), rad * 1.3);
            g.setColorAt(0, QColor(160, 160, 160));
            g.setColorAt(1, QColor(20, 20, 20));
            p.setBrush(g);
        }
        p.drawEllipse(QPointF(cx, cy), rad, rad);
        p.drawLine(QPointF(cx, cy), QPointF(cx + rad * 0.8, cy - rad * 0.5));
        // Without this reset the switches would be filled with the last knob's gradient.
        p.setBrush(Qt::NoBrush);
    }
    // Switches along the bottom
    for (int i = 0; i < 5; ++i) {
        const int sx = box.left() + box.width() / 12 + i * box.width() / 14;
        p.drawRect(sx, box.bottom() - box.height() / 5, box.width() / 28, box.height() / 10);
    }
}

/// A photograph-like scene for JPEG pages: gradients and soft shapes.
void DrawPhoto(QPainter &p, const QRect &r, SampleRandom &rnd)
{
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(230, 230, 230));
    sky.setColorAt(0.6, QColor(150, 150, 150));
    sky.setColorAt(1, QColor(60, 60, 60));
    p.fillRect(r, sky);
    // The soft shapes fade to full transparency at their rim, which an outline would spoil.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        const QPointF c(r.left() + rnd.Below(r.width()), r.top() + r.height() * 0.3 + rnd.Below(r.height() / 2));
        const double rad = r.width() * (0.05 + rnd.Below(15) / 100.0);
        QRadialGradient g(c, rad);
        g.setColorAt(0, QColor(250, 250, 250, 200));
        g.setColorAt(1, QColor(100, 100, 100, 0));
        p.setBrush(g);
        p.drawEllipse(c, rad, rad);
    }
    // A tower with a beam antenna against the sky.
    p.setPen(QPen(QColor(25, 25, 25), 10));
    const double tx = r.left() + r.width() * (0.6 + rnd.Below(25) / 100.0);
    p.drawLine(QPointF(tx, r.bottom()), QPointF(tx, r.top() + r.height() * 0.2));
    for (int i = 0; i < 3; ++i) {
        const double y = r.top() + r.height() * (0.2 + i * 0.05);
        // The bars shorten downwards. The top one can pass the right edge of `r` slightly when the
        // tower stands far right, so the caller's clip or the image's border has to cut it.
        const double half = r.width() * (0.18 - i * 0.03);
        p.drawLine(QPointF(tx - half, y), QPointF(tx + half, y));
    }
    DrawPanel(p, QRect(r.left(), r.top() + r.height() / 2, r.width() / 2, r.height() / 2), rnd, true);
}

void DrawHalftonePhoto(QPainter &p, const QRect &r, SampleRandom &rnd)
{
    static constexpr double kLines[] = { 85, 100, 110, 120, 133 };
    static constexpr double kAngles[] = { 45, 45, 45, 15, 75 };
    const double lines = kLines[rnd.Below(5)], angle = kAngles[rnd.Below(5)];
    // The scene in gray at the page's own pixels, then screened cell by cell: round dots
    // (the cosine spot) that grow from each cell's centre as the tone darkens.
    QImage tones(r.size(), QImage::Format_Grayscale8);
    tones.fill(255);
    {
        QPainter scene(&tones);
        scene.setRenderHint(QPainter::Antialiasing, true);
        // The scene image has its own origin, so the picture is drawn at (0, 0) and moved to its
        // place only by the final drawImage. The scene's painter ends with this block, before the
        // pixels are read.
        DrawPhoto(scene, QRect(QPoint(0, 0), r.size()), rnd);
    }
    // Cells per pixel: 100 lines at 300 dpi is a third of a cell, so a dot repeats every 3 pixels.
    // Scaling the rotation by it makes u and v count cells along the turned screen, with a dot
    // centre at each pair of whole numbers.
    const double turn = angle * std::numbers::pi / 180, cells = lines / kSamplePageDpi;
    const double c = std::cos(turn) * cells, s = std::sin(turn) * cells;
    QImage dots(r.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < tones.height(); ++y) {
        const uchar *in = tones.constScanLine(y);
        uchar *out = dots.scanLine(y);
        // Page coordinates, so that the screen lies the same whatever the picture's place.
        const double py = r.top() + y + 0.5;
        for (int x = 0; x < tones.width(); ++x) {
            const double px = r.left() + x + 0.5;
            const double u = px * c + py * s, v = -px * s + py * c;
            const double spot = (std::cos(2 * std::numbers::pi * u) + std::cos(2 * std::numbers::pi * v)) / 2;
            const double darkness = 1 - in[x] / 255.0;
            // The spot runs from 1 at a dot's centre to -1 between dots. White has darkness 0 and
            // a threshold of 1, which is never exceeded, so no dot appears; at darkness 0.5 the
            // threshold is 0 and half of the cell turns black.
            out[x] = spot > 1 - 2 * darkness ? 0 : 255;
        }
    }
    p.drawImage(r.topLeft(), dots);
}

// The bottom 110 pixels of `r` belong to the caption, so `r` has to be clearly taller than that.
void DrawFigure(QPainter &p, const QRect &r, SampleRandom &rnd, bool tones, SampleSubject subject, int number)
{
    const int captionH = 110;
    const QRect art = r.adjusted(0, 0, 0, -captionH);
    p.save();
    p.setClipRect(art);
    SampleFigure kind = SampleFigure::Photo;
    // Without `tones` the Chance call is skipped and a photograph cannot be chosen. `kind` records
    // the choice so that the caption matches the art.
    if (tones && rnd.Chance(60)) {
        DrawPhoto(p, art, rnd);
    } else {
        switch (rnd.Below(4)) {
        case 0:
            kind = SampleFigure::Schematic;
            DrawSchematic(p, art, rnd);
            break;
        case 1:
            kind = SampleFigure::Graph;
            DrawGraph(p, art, rnd);
            break;
        case 2:
            kind = SampleFigure::BlockDiagram;
            DrawBlockDiagram(p, art, rnd);
            break;
        default:
            kind = SampleFigure::Panel;
            DrawPanel(p, art, rnd, tones);
            break;
        }
    }
    // Lifts the clip before the frame and caption: the caption lies outside the art, and half of
    // the frame's line width does too.
    p.restore();
    p.setPen(QPen(Qt::black, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(art);
    const QString caption = QStringLiteral("Fig. %1. ").arg(number) + Q(MakeCaption(rnd, subject, kind));
    p.setFont(SampleSans(32, false, true));
    p.drawText(QRect(r.left(), art.bottom() + 12, r.width(), captionH - 12), Qt::AlignLeft | Qt::TextWordWrap, caption);
    // Takes the same rectangle and string as drawText, so the logged text agrees with the page;
    // change both together. Lettering inside the art is not logged here.
    LogSampleText(SampleTextKind::Caption, QRect(r.left(), art.bottom() + 12, r.width(), captionH - 12), caption);
}
