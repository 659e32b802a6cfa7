/*
 * Puts the printed label of the current page in place of the dialog's own line; without a label
 * the text ends after "page".
 */
#include "pagenum_static.h"

#include "a_printout.h"
#include "part.h"

PagenumStatic::PagenumStatic(const APrintout &printout, QLabel *framework, QWidget *parent)
    : QLabel(parent)
    , m_printout(printout)
    , m_framework(framework)
{
    hide();
}

void PagenumStatic::SetNumber(int n)
{
    if (n == 0)
        return;
    const std::string label = m_printout.Issue().PageLabel(m_printout.MapPage(n)).value_or(std::string());
    setText(QStringLiteral("Now printing page %1").arg(QString::fromLatin1(label.c_str())));
    show();
    raise();
    if (m_framework)
        m_framework->hide();
    // Paints at once instead of waiting for the event loop.
    repaint();
}
