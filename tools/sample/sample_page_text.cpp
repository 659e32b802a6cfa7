/*
 * Sets text on a page in two ways: WrapWords measures and returns lines without drawing, while
 * TextFlow draws words through a list of rectangles and logs what it sets. The flow keeps one
 * cursor, m_region and m_y, which NextLine checks and moves before a line is drawn. The end mark
 * and the leftover space are worked out from that cursor, so ask for them after the text is in.
 */
#include "sample_page_text.h"

#include "sample_text_log.h"

#include <QStringList>

namespace {

QFont Font(const char *family, int pixels, bool bold, bool italic)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

QFont SampleSerif(int pixels, bool bold, bool italic)
{
    return Font("DejaVu Serif", pixels, bold, italic);
}
QFont SampleSans(int pixels, bool bold, bool italic)
{
    return Font("DejaVu Sans", pixels, bold, italic);
}

// A word joins the line while the whole candidate still fits. A word wider than `width` is not
// split but gets a line to itself, and text without words gives an empty vector.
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

TextFlow::TextFlow(QPainter &p, std::vector<QRect> regions, const QFont &font)
    : m_p(p)
    , m_regions(std::move(regions))
    , m_font(font)
    , m_lineHeight(QFontMetrics(font).height() + 9)
{
    if (!m_regions.empty())
        m_y = m_regions.front().top();
}

bool TextFlow::Paragraph(const QString &text, bool indent, const QFont *font)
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
            // The `j > i` test accepts the first word even when it is too wide; without it the
            // outer loop would not advance.
            if (needed > width && j > i)
                break;
            used = needed;
            ++j;
        }
        const bool last = j >= words.size();
        const qsizetype count = j - i;
        // Spare width is shared between the words: with width 1000, used 940, a space of 10 and 4
        // words, each gap becomes 10 + 60 / 3 = 30.
        double gap = space;
        if (!last && count > 1)
            gap = space + double(width - used) / double(count - 1);
        double x = left;
        m_p.setFont(f);
        for (qsizetype k = i; k < j; ++k) {
            m_p.drawText(QPointF(x, m_y + fm.ascent()), words[k]);
            x += fm.horizontalAdvance(words[k]) + gap;
        }
        LogSampleText(
            SampleTextKind::Body, QRect(left, m_y, width, m_lineHeight), words.mid(i, j - i).join(QLatin1Char(' ')));
        m_y += m_lineHeight;
        i = j;
        first = false;
    }
    m_y += m_lineHeight / 3;
    return true;
}

bool TextFlow::Heading(const QString &text, const QFont &font)
{
    // Asks for two lines though it draws one, so that a heading moves on rather than take the last
    // line of a segment.
    if (!NextLine(2))
        return false;
    const QFontMetrics fm(font);
    m_p.setFont(font);
    m_p.drawText(QPointF(m_regions[m_region].left(), m_y + fm.ascent()), text);
    LogSampleText(SampleTextKind::Heading,
        QRect(m_regions[m_region].left(), m_y, m_regions[m_region].width(), m_lineHeight), text);
    m_y += m_lineHeight + 4;
    return true;
}

void TextFlow::EndMark()
{
    if (m_region >= m_regions.size())
        return;
    const QRect &r = m_regions[m_region];
    // Takes back the paragraph gap and the last line step to reach the last line drawn, which fits
    // right after Paragraph but not after Heading.
    const int y = m_y - m_lineHeight / 3 - m_lineHeight + 8;
    m_p.fillRect(QRect(r.right() - 26, y + 6, 24, 24), Qt::black);
}

std::vector<QRect> TextFlow::Unused() const
{
    std::vector<QRect> rest;
    for (std::size_t i = m_region; i < m_regions.size(); ++i) {
        QRect r = m_regions[i];
        // The segment in use gives up one more line below the cursor as a gap; later segments come
        // back whole.
        if (i == m_region)
            r.setTop(m_y + m_lineHeight);
        if (r.height() > 0)
            rest.push_back(r);
    }
    return rest;
}

// Moves to the next segment when fewer than `lines` lines fit in the current one.
bool TextFlow::NextLine(int lines)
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
