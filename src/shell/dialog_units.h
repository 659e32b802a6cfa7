#pragma once
// Dialog units: the pages were designed in units of the dialog font (a quarter of the average
// character width across, an eighth of the font height down). Sizes given in them follow the
// font, so a page keeps its proportions at any font size and scale.

#include <QSize>

class QFont;
class QWidget;

QSize DialogUnitsToPixels(const QFont &font, int widthUnits, int heightUnits);

/// Marks `control` with its control id (property "controlId", object name "id<N>").
void SetControlId(QWidget *control, int id);
/// The descendant of `window` with that control id, or null.
QWidget *FindControl(const QWidget *window, int id);
