#include "sample_page_painter.h"

#include "rec.h"
#include "sample_random.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kMarginX = 170;
constexpr int kTop = 250;       // below the running head
constexpr int kBottom = 3110;   // above the folio
constexpr int kGutter = 60;

QString Q(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

QFont Font(const char *family, int pixels, bool bold = false, bool italic = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont Serif(int pixels, bool bold = false, bool italic = false) { return Font("DejaVu Serif", pixels, bold, italic); }
QFont Sans(int pixels, bool bold = false, bool italic = false) { return Font("DejaVu Sans", pixels, bold, italic); }

std::string IssueDate(const IssueSpec &spec) { return Rec::MonthNameOf(spec.month) + " " + std::to_string(spec.year); }

std::string Byline(const RecordSpec &r)
{
    if (r.lastName.empty())
        return {};
    std::string s = "by ";
    if (!r.firstName.empty())
        s += r.firstName + " ";
    s += r.lastName;
    if (!r.callSign.empty())
        s += ", " + r.callSign;
    return s;
}

/// Wraps text into lines no wider than `width`.
std::vector<QString> WrapWords(const QString &text, const QFontMetrics &fm, int width)
{
    std::vector<QString> lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty())
        lines.push_back(line);
    return lines;
}

/// Body text flowing through a list of rectangles (column segments) in reading order.
class TextFlow {
public:
    TextFlow(QPainter &p, std::vector<QRect> regions, const QFont &font)
        : m_p(p), m_regions(std::move(regions)), m_font(font), m_fm(font), m_lineHeight(m_fm.height() + 9)
    {
        if (!m_regions.empty())
            m_y = m_regions.front().top();
    }

    bool Full() const { return m_region >= m_regions.size(); }

    /// Lays out a paragraph; lines are justified except the last. Returns false when the
    /// space ran out (the paragraph may be cut).
    bool Paragraph(const QString &text, bool indent = true, const QFont *font = nullptr)
    {
        const QFont &f = font ? *font : m_font;
        const QFontMetrics fm(f);
        const int indentPx = indent ? fm.horizontalAdvance(QStringLiteral("MM")) : 0;
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        qsizetype i = 0;
        bool first = true;
        while (i < words.size()) {
            if (!NextLine())
                return false;
            const QRect &r = m_regions[m_region];
            const int left = r.left() + (first ? indentPx : 0);
            const int width = r.right() - left;
            // Take as many words as fit.
            qsizetype j = i;
            int used = 0;
            const int space = fm.horizontalAdvance(QLatin1Char(' '));
            while (j < words.size()) {
                const int w = fm.horizontalAdvance(words[j]);
                const int needed = used == 0 ? w : used + space + w;
                if (needed > width && j > i)
                    break;
                used = needed;
                ++j;
            }
            const bool last = j >= words.size();
            const qsizetype count = j - i;
            double gap = space;
            if (!last && count > 1)
                gap = space + double(width - used) / double(count - 1);
            double x = left;
            m_p.setFont(f);
            for (qsizetype k = i; k < j; ++k) {
                m_p.drawText(QPointF(x, m_y + fm.ascent()), words[k]);
                x += fm.horizontalAdvance(words[k]) + gap;
            }
            m_y += m_lineHeight;
            i = j;
            first = false;
        }
        m_y += m_lineHeight / 3;
        return true;
    }

    /// A bold subheading on its own line.
    bool Heading(const QString &text, const QFont &font)
    {
        if (!NextLine(2))
            return false;
        const QFontMetrics fm(font);
        m_p.setFont(font);
        m_p.drawText(QPointF(m_regions[m_region].left(), m_y + fm.ascent()), text);
        m_y += m_lineHeight + 4;
        return true;
    }

    /// The end mark of an article after the last line written.
    void EndMark()
    {
        if (m_region >= m_regions.size())
            return;
        const QRect &r = m_regions[m_region];
        const int y = m_y - m_lineHeight / 3 - m_lineHeight + 8;
        m_p.fillRect(QRect(r.right() - 26, y + 6, 24, 24), Qt::black);
    }

private:
    // Moves to the next segment when fewer than `lines` lines fit in the current one.
    bool NextLine(int lines = 1)
    {
        while (m_region < m_regions.size()) {
            if (m_y + lines * m_lineHeight <= m_regions[m_region].bottom())
                return true;
            ++m_region;
            if (m_region < m_regions.size())
                m_y = m_regions[m_region].top();
        }
        return false;
    }

    QPainter &m_p;
    std::vector<QRect> m_regions;
    QFont m_font;
    QFontMetrics m_fm;
    int m_lineHeight;
    std::size_t m_region = 0;
    int m_y = 0;
};

// ---- Figures: line art for bilevel pages, tones for photographs ----

void DrawResistor(QPainter &p, QPointF a, double len)
{
    QPainterPath path(a);
    const double step = len / 8;
    for (int i = 1; i < 8; ++i)
        path.lineTo(a.x() + i * step, a.y() + (i % 2 ? -18 : 18));
    path.lineTo(a.x() + len, a.y());
    p.drawPath(path);
}

void DrawSchematic(QPainter &p, const QRect &r, SampleRandom &rnd)
{
    p.setPen(QPen(Qt::black, 5));
    p.setBrush(Qt::NoBrush);
    const int rows = 3;
    const double rowH = r.height() / double(rows + 1);
    p.setFont(Sans(30));
    int part = 1;
    for (int row = 1; row <= rows; ++row) {
        const double y = r.top() + row * rowH;
        double x = r.left() + 40;
        const double end = r.right() - 40;
        while (x < end - 120) {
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
        p.drawLine(QPointF(x, y), QPointF(end, y));
        p.drawEllipse(QPointF(end, y), 8, 8);
    }
}

void DrawGraph(QPainter &p, const QRect &r, SampleRandom &rnd)
{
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
        const double v = 1.0 / (1.0 + d * d);
        const QPointF pt(plot.left() + t * plot.width(), plot.bottom() - v * plot.height() * 0.9);
        if (i == 0)
            curve.moveTo(pt);
        else
            curve.lineTo(pt);
    }
    p.setPen(QPen(Qt::black, 7));
    p.drawPath(curve);
    p.setFont(Sans(30));
    p.drawText(QPointF(plot.center().x() - 100, r.bottom() - 25), QStringLiteral("Frequency, MHz"));
    p.save();
    p.translate(r.left() + 50, plot.center().y() + 60);
    p.rotate(-90);
    p.drawText(QPointF(0, 0), QStringLiteral("Response, dB"));
    p.restore();
}

void DrawBlockDiagram(QPainter &p, const QRect &r, SampleRandom &rnd)
{
    static const char *const stages[] = {"RF AMP", "MIXER", "IF FILTER", "DETECTOR", "AUDIO", "VFO", "AGC", "PA"};
    const int n = 3 + rnd.Below(2);
    const int boxW = (r.width() - 80 - (n - 1) * 70) / n;
    const int boxH = std::min(200, r.height() / 3);
    const int y = r.center().y() - boxH / 2;
    p.setPen(QPen(Qt::black, 5));
    p.setFont(Sans(std::max(22, std::min(34, boxW / 7)), true));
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
    p.drawArc(meter.adjusted(20, 40, -20, meter.height() / 2), 30 * 16, 120 * 16);
    const double angle = (50 + rnd.Below(80)) * std::numbers::pi / 180.0;
    const QPointF pivot(meter.center().x(), meter.bottom() - 10);
    const double needle = std::min(meter.height() * 0.75, meter.width() * 0.45 / std::max(0.3, std::abs(std::cos(angle))));
    p.drawLine(pivot, pivot + QPointF(std::cos(angle) * needle, -std::sin(angle) * needle));
    // Knobs
    const int knobs = 2 + rnd.Below(3);
    for (int i = 0; i < knobs; ++i) {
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
        const double half = r.width() * (0.18 - i * 0.03);
        p.drawLine(QPointF(tx - half, y), QPointF(tx + half, y));
    }
    DrawPanel(p, QRect(r.left(), r.top() + r.height() / 2, r.width() / 2, r.height() / 2), rnd, true);
}

void DrawFigure(QPainter &p, const QRect &r, SampleRandom &rnd, bool tones, const SampleTitle &title, int number)
{
    const int captionH = 110;
    const QRect art = r.adjusted(0, 0, 0, -captionH);
    p.save();
    p.setClipRect(art);
    if (tones && rnd.Chance(60)) {
        DrawPhoto(p, art, rnd);
    } else {
        switch (rnd.Below(4)) {
        case 0: DrawSchematic(p, art, rnd); break;
        case 1: DrawGraph(p, art, rnd); break;
        case 2: DrawBlockDiagram(p, art, rnd); break;
        default: DrawPanel(p, art, rnd, tones); break;
        }
    }
    p.restore();
    p.setPen(QPen(Qt::black, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(art);
    const QString caption = QStringLiteral("Fig. %1. ").arg(number) + Q(MakeCaption(rnd, title.subject));
    p.setFont(Sans(32, false, true));
    p.drawText(QRect(r.left(), art.bottom() + 12, r.width(), captionH - 12), Qt::AlignLeft | Qt::TextWordWrap, caption);
}

// ---- Page furniture ----

void RunningHead(QPainter &p, const SampleTitle &title, const IssueSpec &spec)
{
    p.setPen(Qt::black);
    p.setFont(Sans(34, true));
    p.drawText(QPointF(kMarginX, 190), Q(title.spec.title).toUpper());
    p.setFont(Sans(34));
    const QString date = Q(IssueDate(spec));
    p.drawText(QPointF(kSamplePageWidth - kMarginX - QFontMetrics(p.font()).horizontalAdvance(date), 190), date);
    p.fillRect(QRect(kMarginX, 210, kSamplePageWidth - 2 * kMarginX, 5), Qt::black);
}

void Folio(QPainter &p, const SamplePage &page)
{
    p.fillRect(QRect(kMarginX, 3150, kSamplePageWidth - 2 * kMarginX, 3), Qt::black);
    p.setFont(Sans(40, true));
    const QString label = Q(page.label);
    const int w = QFontMetrics(p.font()).horizontalAdvance(label);
    const bool right = page.ordinal % 2 == 1;
    p.drawText(QPointF(right ? kSamplePageWidth - kMarginX - w : kMarginX, 3215), label);
}

std::vector<QRect> Columns(const QRect &area, int count)
{
    std::vector<QRect> cols;
    const int w = (area.width() - (count - 1) * kGutter) / count;
    for (int i = 0; i < count; ++i)
        cols.emplace_back(area.left() + i * (w + kGutter), area.top(), w, area.height());
    return cols;
}

// ---- Page kinds ----

void PaintCover(QPainter &p, const SampleTitle &title, const SampleIssue &issue, const SamplePage &page, SampleRandom &rnd)
{
    const IssueSpec &spec = title.spec.issues[issue.spec];
    const int w = kSamplePageWidth;
    // Masthead
    p.fillRect(QRect(0, 0, w, 520), page.jpeg ? QColor(40, 40, 40) : QColor(Qt::black));
    p.setPen(Qt::white);
    QFont mast = Serif(250, true);
    const QString name = Q(title.spec.title);
    while (QFontMetrics(mast).horizontalAdvance(name) > w - 240 && mast.pixelSize() > 60)
        mast.setPixelSize(mast.pixelSize() - 10);
    p.setFont(mast);
    p.drawText(QRect(0, 40, w, 400), Qt::AlignCenter, name);
    p.setFont(Sans(46, true));
    p.drawText(QRect(120, 430, w - 240, 70), Qt::AlignLeft | Qt::AlignVCenter, Q(IssueDate(spec)).toUpper());
    p.drawText(QRect(120, 430, w - 240, 70), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromLatin1(title.subject == SampleSubject::Radio ? "$2.95" : "$3.50"));
    // Picture
    const QRect pic(120, 1350, w - 240, 1750);
    p.save();
    p.setClipRect(pic);
    if (page.jpeg)
        DrawPhoto(p, pic, rnd);
    else
        DrawPanel(p, pic, rnd, false);
    p.restore();
    p.setPen(QPen(Qt::black, 8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(pic);
    // Cover lines: the issue's features
    p.setPen(Qt::black);
    int y = 620;
    int lines = 0;
    for (const auto &pg : issue.pages)
        for (const auto &b : pg.blocks) {
            const RecordSpec &r = title.articles[b.article];
            if (b.pageOfArticle != 0 || !r.column.empty() || r.title.empty() || lines >= 4)
                continue;
            p.setFont(Sans(70, true));
            const QRect box(140, y, w - 740, 170);
            p.drawText(box, Qt::AlignLeft | Qt::TextWordWrap, Q(r.title));
            p.setFont(Serif(48, false, true));
            p.drawText(QPointF(w - 520, y + 60), QStringLiteral("page ") + Q(pg.label));
            y += 180;
            ++lines;
        }
}

void PaintContents(QPainter &p, const SampleTitle &title, const SampleIssue &issue)
{
    const IssueSpec &spec = title.spec.issues[issue.spec];
    p.setPen(Qt::black);
    p.setFont(Serif(130, true));
    p.drawText(QPointF(kMarginX, 420), QStringLiteral("In This Issue"));
    p.fillRect(QRect(kMarginX, 460, kSamplePageWidth - 2 * kMarginX, 10), Qt::black);
    const int listRight = 1650;
    int y = 580;
    auto entry = [&](const RecordSpec &r, const std::string &label) {
        if (y > 2900)
            return;
        const QString t = r.title.empty() ? Q(r.column) : Q(r.title);
        p.setFont(Serif(50, true));
        p.drawText(QPointF(kMarginX, y), t);
        p.setFont(Sans(46, true));
        p.drawText(QPointF(listRight, y), Q(label));
        y += 60;
        const std::string by = Byline(r);
        const std::string second = r.column.empty() || r.title.empty() ? by : r.column + (by.empty() ? "" : "  " + by);
        if (!second.empty()) {
            p.setFont(Serif(38, false, true));
            p.drawText(QPointF(kMarginX + 40, y), Q(second));
            y += 50;
        }
        y += 22;
    };
    p.setFont(Sans(48, true));
    p.drawText(QPointF(kMarginX, y), QStringLiteral("FEATURES"));
    y += 80;
    for (const auto &pg : issue.pages)
        for (const auto &b : pg.blocks)
            if (b.pageOfArticle == 0 && title.articles[b.article].column.empty())
                entry(title.articles[b.article], pg.label);
    y += 40;
    p.setFont(Sans(48, true));
    p.drawText(QPointF(kMarginX, y), QStringLiteral("DEPARTMENTS"));
    y += 80;
    std::string lastColumn;
    for (const auto &pg : issue.pages)
        for (const auto &b : pg.blocks) {
            const RecordSpec &r = title.articles[b.article];
            if (b.pageOfArticle == 0 && !r.column.empty() && r.column != lastColumn) {
                entry(r, pg.label);
                lastColumn = r.column;
            }
        }
    // Staff box
    const QRect staff(1900, 580, kSamplePageWidth - kMarginX - 1900, 1200);
    p.setPen(QPen(Qt::black, 4));
    p.drawRect(staff);
    p.setFont(Sans(36, true));
    const QRect inner = staff.adjusted(30, 30, -30, -30);
    const QString text = Q(title.spec.title) + QStringLiteral("\n\nPublished by\n") + Q(title.spec.publisher) +
                         QStringLiteral("\n\nVolume ") + QString::number(spec.year - 1980) + QStringLiteral(", Number ") +
                         QString::number(spec.month) + QStringLiteral("\n\nEditorial and advertising offices: ") +
                         QStringLiteral("1200 Harbor Road, Fairview") + QStringLiteral("\n\nSubscriptions: one year, $24.00");
    p.setFont(Sans(34));
    p.drawText(inner, Qt::AlignLeft | Qt::TextWordWrap, text);
}

void PaintAdvert(QPainter &p, const SampleTitle &title, const QRect &r, SampleRandom &rnd, bool tones)
{
    const SampleAdvert ad = MakeAdvert(rnd, title.subject);
    p.setPen(QPen(Qt::black, 14));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    const QRect in = r.adjusted(60, 60, -60, -60);
    p.setPen(Qt::black);
    QFont big = Sans(130, true);
    const QString company = Q(ad.company);
    while (QFontMetrics(big).horizontalAdvance(company) > in.width() && big.pixelSize() > 40)
        big.setPixelSize(big.pixelSize() - 8);
    p.setFont(big);
    p.drawText(QRect(in.left(), in.top(), in.width(), 200), Qt::AlignHCenter | Qt::AlignTop, company);
    p.setFont(Serif(70, true, true));
    p.drawText(QRect(in.left(), in.top() + 220, in.width(), 200), Qt::AlignHCenter | Qt::TextWordWrap, Q(ad.lines[0]));
    const int picTop = in.top() + 430;
    const int picH = std::max(200, in.height() - 430 - 420);
    DrawPanel(p, QRect(in.left() + in.width() / 8, picTop, in.width() * 3 / 4, picH), rnd, tones);
    p.setPen(Qt::black);
    p.setFont(Sans(60, true));
    p.drawText(QRect(in.left(), picTop + picH + 20, in.width(), 160), Qt::AlignHCenter | Qt::TextWordWrap,
               Q(ad.lines[1] + " - " + ad.lines[2]));
    p.setFont(Sans(44));
    p.drawText(QRect(in.left(), in.bottom() - 120, in.width(), 120), Qt::AlignHCenter | Qt::AlignBottom, Q(ad.address));
}

/// One article's share of a page inside `area`.
void PaintBlock(QPainter &p, const SampleTitle &title, const SamplePageBlock &block, const QRect &area, SampleRandom &rnd,
                bool tones, int columns, bool compact, bool banner)
{
    const RecordSpec &r = title.articles[block.article];
    int top = area.top();
    const int width = area.width();
    if (block.pageOfArticle == 0) {
        if (!r.column.empty() && banner) {
            p.fillRect(QRect(area.left(), top, width, 80), Qt::black);
            p.setPen(Qt::white);
            p.setFont(Sans(50, true));
            p.drawText(QRect(area.left() + 30, top, width - 60, 80), Qt::AlignLeft | Qt::AlignVCenter, Q(r.column).toUpper());
            p.setPen(Qt::black);
            top += 110;
        }
        if (!r.title.empty()) {
            QFont tf = Serif(compact ? 80 : 115, true);
            const auto lines = WrapWords(Q(r.title), QFontMetrics(tf), width);
            p.setFont(tf);
            const QFontMetrics fm(tf);
            for (const auto &l : lines) {
                p.drawText(QPointF(area.left(), top + fm.ascent()), l);
                top += fm.height();
            }
            top += 20;
        }
        // Letters and questions are signed at their end instead.
        const bool signedAtEnd = r.column == "Letters" || r.column == "Q&A";
        const std::string by = signedAtEnd ? std::string() : Byline(r);
        if (!by.empty()) {
            p.setFont(Serif(compact ? 40 : 48, false, true));
            p.drawText(QPointF(area.left(), top + 45), Q(by));
            top += 80;
        }
        if (top > area.top()) {
            p.fillRect(QRect(area.left(), top, width, 4), Qt::black);
            top += 40;
        }
    }
    QRect body(area.left(), top, width, area.bottom() - top);
    std::vector<QRect> cols = Columns(body, columns);
    // A figure on most pages: across two columns at the top of a first page, else in one column.
    std::vector<QRect> regions;
    int figure = 0;
    const bool withFigure = !compact && body.height() > 1200 && rnd.Chance(block.pageOfArticle == 0 ? 80 : 55);
    QRect fig;
    if (withFigure) {
        const int figH = body.height() * (35 + rnd.Below(15)) / 100;
        if (block.pageOfArticle == 0 && columns >= 3) {
            fig = QRect(cols[1].left(), body.top(), cols[2].right() - cols[1].left(), figH);
        } else {
            const QRect &c = cols[static_cast<std::size_t>(rnd.Below(columns))];
            const bool atBottom = rnd.Chance(50);
            fig = QRect(c.left(), atBottom ? body.bottom() - figH : body.top(), c.width(), figH);
        }
        figure = 1 + rnd.Below(4);
    }
    for (const QRect &c : cols) {
        if (withFigure && fig.intersects(c)) {
            if (fig.top() > c.top() + 100)
                regions.emplace_back(c.left(), c.top(), c.width(), fig.top() - 40 - c.top());
            if (fig.bottom() < c.bottom() - 100)
                regions.emplace_back(c.left(), fig.bottom() + 40, c.width(), c.bottom() - fig.bottom() - 40);
        } else {
            regions.push_back(c);
        }
    }
    if (withFigure)
        DrawFigure(p, fig, rnd, tones, title, figure);
    p.setPen(Qt::black);
    const QFont bodyFont = Serif(36);
    const QFont italic = Serif(36, false, true);
    const QFont head = Sans(40, true);
    TextFlow flow(p, regions, bodyFont);
    if (!block.continuedFrom.empty())
        flow.Paragraph(QStringLiteral("(Continued from page ") + Q(block.continuedFrom) + QStringLiteral(")"), false, &italic);
    const bool lastPage = block.pageOfArticle + 1 == block.pagesOfArticle;
    if (r.title.empty() && block.pageOfArticle == 0 && (r.column == "Letters" || r.column == "Q&A"))
        flow.Paragraph(QString::fromLatin1(r.column == "Letters" ? "Dear Editor," : "Q. A reader asks:"), false, &italic);
    // Leave room for the closing lines on an article's last page.
    int paragraphs = 0;
    const int budget = !lastPage ? 1000 : compact ? rnd.Between(4, 7) : rnd.Between(4, 9);
    while (!flow.Full() && paragraphs < budget) {
        if (paragraphs > 0 && rnd.Chance(12) && !flow.Heading(Q(MakeSubheading(rnd)), head))
            break;
        if (!flow.Paragraph(Q(MakeParagraph(rnd, title.subject))))
            break;
        ++paragraphs;
    }
    if (!block.continuedOn.empty())
        flow.Paragraph(QStringLiteral("(Continued on page ") + Q(block.continuedOn) + QStringLiteral(")"), false, &italic);
    else if (lastPage) {
        const std::string by = r.lastName.empty() ? std::string()
                                                  : (r.firstName.empty() ? r.lastName : r.firstName + " " + r.lastName) +
                                                        (r.callSign.empty() ? "" : ", " + r.callSign);
        if (!by.empty() && (r.column == "Letters" || r.column == "Q&A"))
            flow.Paragraph(Q("- " + by), false, &italic);
        else
            flow.EndMark();
    }
}

void PaintArticlePage(QPainter &p, const SampleTitle &title, const SamplePage &page, SampleRandom &rnd)
{
    const QRect area(kMarginX, kTop + 30, kSamplePageWidth - 2 * kMarginX, kBottom - kTop - 30);
    const int columns = title.subject == SampleSubject::Radio ? 3 : 2;
    const std::size_t n = page.blocks.size();
    if (n == 0)
        return;
    const bool compact = n > 1;
    const int h = area.height() / static_cast<int>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QRect part(area.left(), area.top() + static_cast<int>(i) * h, area.width(), h - (i + 1 < n ? 60 : 0));
        // Pieces of one column sharing a page sit under a single banner.
        const bool banner = i == 0 || title.articles[page.blocks[i - 1].article].column != title.articles[page.blocks[i].article].column;
        PaintBlock(p, title, page.blocks[i], part, rnd, page.jpeg, columns, compact, banner);
        if (i + 1 < n)
            p.fillRect(QRect(area.left(), part.bottom() + 28, area.width(), 6), Qt::black);
    }
}

} // namespace

void PaintSamplePage(QImage &image, const SampleTitle &title, const SampleIssue &issue, const SamplePage &page)
{
    if (image.width() != kSamplePageWidth || image.height() != kSamplePageHeight ||
        image.format() != QImage::Format_Grayscale8)
        image = QImage(kSamplePageWidth, kSamplePageHeight, QImage::Format_Grayscale8);
    image.fill(255);
    image.setDotsPerMeterX(static_cast<int>(std::lround(kSamplePageDpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(kSamplePageDpi / 0.0254)));
    SampleRandom rnd(page.seed);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, page.jpeg);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const IssueSpec &spec = title.spec.issues[issue.spec];
    switch (page.kind) {
    case SamplePageKind::FrontCover:
        PaintCover(p, title, issue, page, rnd);
        return;
    case SamplePageKind::Contents:
        RunningHead(p, title, spec);
        PaintContents(p, title, issue);
        break;
    case SamplePageKind::Article:
        RunningHead(p, title, spec);
        PaintArticlePage(p, title, page, rnd);
        break;
    case SamplePageKind::Advertisement:
        if (page.label.starts_with("C")) {
            PaintAdvert(p, title, QRect(120, 120, kSamplePageWidth - 240, kSamplePageHeight - 240), rnd, page.jpeg);
            return;
        }
        RunningHead(p, title, spec);
        if (rnd.Chance(40)) {
            const int h = (kBottom - kTop - 60) / 2;
            PaintAdvert(p, title, QRect(kMarginX, kTop + 20, kSamplePageWidth - 2 * kMarginX, h - 20), rnd, page.jpeg);
            PaintAdvert(p, title, QRect(kMarginX, kTop + 40 + h, kSamplePageWidth - 2 * kMarginX, h - 20), rnd, page.jpeg);
        } else {
            PaintAdvert(p, title, QRect(kMarginX, kTop + 20, kSamplePageWidth - 2 * kMarginX, kBottom - kTop - 40), rnd, page.jpeg);
        }
        break;
    }
    Folio(p, page);
}
