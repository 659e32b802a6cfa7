#include "tab_dialog.h"

TabDialog::~TabDialog()
{
    DestroyWindow();
}

void TabDialog::Create(QWidget *parent)
{
    if (m_window)
        return;
    QWidget *w = MakeWindow(parent);
    if (!w)
        return;
    w->hide();
    if (w->parentWidget() != parent)
        w->setParent(parent);
    w->resize(DesignSize(w));
    m_window = w;
}

bool TabDialog::CloseWindow()
{
    if (!m_window)
        return true;
    if (!CanClose())
        return false;
    DestroyWindow();
    return true;
}

void TabDialog::DestroyWindow()
{
    // Deleted at once: the next Create must not find the old window.
    delete m_window.data();
    m_window = nullptr;
}

QSize TabDialog::DesignSize(const QWidget *window) const
{
    return window->sizeHint();
}

void FocusFirstControl(QWidget *page)
{
    if (!page)
        return;
    // The page's controls follow it in the window's focus chain, in tab order.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    page->setFocus(Qt::OtherFocusReason);
}
