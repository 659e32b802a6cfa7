/*
 * Supplies the text for an empty page area and draws it with the painter's current font.
 */
#include "no_page_hint.h"

#include <QPainter>
#include <QPalette>
#include <QRect>

QString NoPageHintText()
{
    return QStringLiteral("Search or browse, then double-click an article to read it.\n\n"
                          "Alt+S  the Search tab\nAlt+B  the Browse tab\nCtrl+R  the Search Results window\n"
                          "PgUp, PgDn  turn the pages");
}

void PaintNoPageHint(QPainter &painter, const QRect &area, const QPalette &palette)
{
    // Inside a margin, so the text never touches the frame.
    const int margin = painter.fontMetrics().height() * 2;
    // A font height of 16 gives a margin of 32, so an area 200 wide leaves 136 for text; one of
    // 128 or less draws nothing.
    const QRect room = area.adjusted(margin, margin, -margin, -margin);
    if (room.width() <= 0 || room.height() <= 0)
        return;
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, NoPageHintText());
}
