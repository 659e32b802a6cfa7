/*
 * Sizes in dialog units are turned into pixels from the metrics of a font, and controls are tagged
 * with ids by which they are found again.
 */
#include "dialog_units.h"

#include <QFontMetrics>
#include <QWidget>

QSize DialogUnitsToPixels(const QFont &font, int widthUnits, int heightUnits)
{
    const QFontMetrics fm(font);
    // The average width over the alphabet, as dialog base units were always taken.
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Halves the 26-letter quotient, rounding up: an advance of 364 gives (14 + 1) / 2 = 7, and 50
    // units then become 87 pixels.
    const int baseX = (fm.horizontalAdvance(alphabet) / 26 + 1) / 2;
    const int baseY = fm.height();
    return { widthUnits * baseX / 4, heightUnits * baseY / 8 };
}

void SetControlId(QWidget *control, int id)
{
    control->setProperty("controlId", id);
    control->setObjectName(QStringLiteral("id%1").arg(id));
}

QWidget *FindControl(const QWidget *window, int id)
{
    return window ? window->findChild<QWidget *>(QStringLiteral("id%1").arg(id)) : nullptr;
}
