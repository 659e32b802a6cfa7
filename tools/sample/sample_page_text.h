#pragma once
// Text on sample pages: the fonts, word wrapping, and body text flowing through columns.

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

#include <string>
#include <vector>

inline QString Q(const std::string &s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

/// Fonts by pixel size (the pages are 300 dpi, so 4.17 pixels make a point).
QFont SampleSerif(int pixels, bool bold = false, bool italic = false);
QFont SampleSans(int pixels, bool bold = false, bool italic = false);

/// Wraps text into lines no wider than `width`.
std::vector<QString> WrapWords(const QString &text, const QFontMetrics &fm, int width);

/// Body text flowing through a list of rectangles (column segments) in reading order.
class TextFlow {
public:
    TextFlow(QPainter &p, std::vector<QRect> regions, const QFont &font);

    bool Full() const { return m_region >= m_regions.size(); }
    /// Lays out a paragraph; lines are justified except the last. Returns false when the
    /// space ran out (the paragraph may be cut).
    bool Paragraph(const QString &text, bool indent = true, const QFont *font = nullptr);
    /// A bold subheading on its own line.
    bool Heading(const QString &text, const QFont &font);
    /// The end mark of an article after the last line written.
    void EndMark();
    /// The space no line has used yet: the rest of the current segment and the later ones.
    std::vector<QRect> Unused() const;

private:
    bool NextLine(int lines = 1);

    QPainter &m_p;
    std::vector<QRect> m_regions;
    QFont m_font;
    int m_lineHeight;
    std::size_t m_region = 0;
    int m_y = 0;
};
