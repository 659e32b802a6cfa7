/*
 * Follows the help keys and decides whether a command runs or opens its help topic. Filter turns
 * key and mouse events into two states, help mode on and F1 held, and HelpInsteadOfCommand reads
 * both when a command is about to run. The help cursor is tracked separately, so that it is set
 * and restored in pairs.
 */
#include "help_mode.h"

#include "help.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <utility>

namespace {
// Climbs from the widget itself through its parents, so a widget inside a menu counts too.
bool InsideMenu(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QMenu *>(w) || qobject_cast<const QMenuBar *>(w))
            return true;
    return false;
}
} // namespace

HelpMode::HelpMode(std::function<bool(QObject *watched)> inScope, std::function<int(const QWidget *focus)> pageTopic)
    : m_inScope(std::move(inScope))
    , m_pageTopic(std::move(pageTopic))
{
}

// The override cursor belongs to the application and would outlast this object.
HelpMode::~HelpMode()
{
    Leave();
}

void HelpMode::Enter()
{
    m_on = true;
    // Qt stacks override cursors, so entering twice must push just one for Leave to restore.
    if (!m_cursor) {
        QApplication::setOverrideCursor(QCursor(Qt::WhatsThisCursor));
        m_cursor = true;
    }
}

void HelpMode::Leave()
{
    m_on = false;
    if (m_cursor) {
        QApplication::restoreOverrideCursor();
        m_cursor = false;
    }
}

bool HelpMode::HelpInsteadOfCommand(int context)
{
    if (!AsksForHelp())
        return false;
    // Ends the mode but not a held F1, which goes on asking for help until released.
    Leave();
    AppHelp().ShowContext(context);
    return true;
}

bool HelpMode::Filter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress instead of a shortcut;
        // acting on the press alone avoids doing it twice.
        const bool press = event->type() == QEvent::KeyPress;
        // "F1 held down" counts wherever the key went, an open menu included.
        if (key->key() == Qt::Key_F1 && press)
            m_f1Down = true;
        if (!m_inScope(watched))
            return false;
        if (key->key() == Qt::Key_F1) {
            if (press && !key->isAutoRepeat()) {
                if (key->modifiers() & Qt::ShiftModifier)
                    Enter();
                else if (const int topic = m_pageTopic(QApplication::focusWidget()))
                    AppHelp().ShowContext(topic); // a page's help request
                else
                    AppHelp().ShowContents();
            }
            event->accept();
            return true;
        }
        if (key->key() == Qt::Key_Escape && m_on) {
            if (press)
                Leave();
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1 && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_f1Down = false;
        return false;
    case QEvent::MouseMove:
        // No window reacts to the mouse in help mode; the menus still follow it.
        if (m_on) {
            const auto *w = qobject_cast<QWidget *>(watched);
            return w && !InsideMenu(w);
        }
        return false;
    case QEvent::ApplicationDeactivate:
        // F1 may be released while another application is active, and that release would not
        // arrive here.
        m_f1Down = false;
        return false;
    default:
        return false;
    }
}
