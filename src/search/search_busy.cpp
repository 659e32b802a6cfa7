/*
 * Blocks the main window during a search by disabling it and filtering the application's events.
 * The constructor sets the state up, and End undoes it once, whether called directly or by the
 * destructor.
 */
#include "search_busy.h"

#include <QApplication>
#include <QKeyEvent>

SearchBusy::SearchBusy(QWidget *mainWindow, std::function<void()> onEscape)
    : m_window(mainWindow)
    , m_focus(QApplication::focusWidget())
    , m_onEscape(std::move(onEscape))
    , m_active(true)
{
    if (m_window) {
        m_window->setCursor(Qt::WaitCursor);
        // The focus widget was noted in the initialiser list, before this call, because disabling
        // the window takes the focus away.
        m_window->setEnabled(false);
    }
    qApp->installEventFilter(this);
}

SearchBusy::~SearchBusy()
{
    End();
}

void SearchBusy::End()
{
    if (!m_active)
        return;
    m_active = false;
    qApp->removeEventFilter(this);
    if (m_window) {
        m_window->unsetCursor();
        m_window->setEnabled(true);
    }
    if (m_focus && m_focus->isEnabled() && m_focus->isVisible())
        m_focus->setFocus(Qt::OtherFocusReason);
}

bool SearchBusy::eventFilter(QObject *watched, QEvent *event)
{
    const auto *w = qobject_cast<QWidget *>(watched);
    // Events for other top-level windows, such as a message box, pass through untouched.
    if (!w || !m_window || w->window() != m_window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_onEscape)
            m_onEscape();
        // Every key press is consumed, but only Escape has an effect.
        return true;
    case QEvent::ShortcutOverride:
        event->accept(); // taken as the window's own key: no shortcut runs
        return true;
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    case QEvent::Close:
        if (w == m_window) {
            event->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}
