#pragma once
// What the page area says while no page is shown: how to get one, with the keys.

#include <QString>

class QPainter;
class QPalette;
class QRect;

/// "Search or browse, then double-click an article to read it", then the keys, one a line.
QString NoPageHintText();
/// Paints the hint centred in `area` in the palette's text colour, wrapped to fit.
void PaintNoPageHint(QPainter &painter, const QRect &area, const QPalette &palette);
