/*
 * A tab's leave request and page size are answered by forwarding to its dialog, which may be null
 * or have no window at the moment.
 */
#include "tab_child.h"

#include "tab_dialog.h"

TabChild::TabChild(TabDialog *dialog, QString tabText, bool stretch)
    : m_dialog(dialog)
    , m_stretch(stretch)
    , m_text(std::move(tabText))
{
}

// A true answer from an open dialog means its window is already destroyed.
bool TabChild::CanLeave()
{
    return !m_dialog || m_dialog->CloseWindow();
}

int TabChild::PageHeight() const
{
    return m_dialog && m_dialog->Window() ? m_dialog->Window()->frameGeometry().height() : 0;
}

int TabChild::PageWidth() const
{
    return m_dialog && m_dialog->Window() ? m_dialog->Window()->frameGeometry().width() : 0;
}
