/*
 * Makes a checkable action whose tool tip follows its state only when UpdateToolTip is called
 * after a change.
 */
#include "width_button.h"

WidthButton::WidthButton(QObject *parent)
    : QAction(parent)
{
    setCheckable(true);
    setToolTip(ToolTipFor(false));
}

QString WidthButton::ToolTipFor(bool down)
{
    return down ? QStringLiteral("Show dialog window") : QStringLiteral("Full-width image");
}

void WidthButton::UpdateToolTip()
{
    const QString tip = ToolTipFor(isChecked());
    if (toolTip() != tip)
        setToolTip(tip);
}
