#pragma once
// HelpMode: the main window's context-help mode. Shift+F1 enters it (the arrow becomes the
// help cursor), Escape or the next command leaves it; while it is on, or while F1 is held
// down, a menu command or a toolbar button opens its help topic instead of running. F1 alone
// opens the focused page's topic, else the help contents.

#include <functional>

class QEvent;
class QObject;
class QWidget;

class HelpMode {
public:
    /// `inScope` tells whether an object belongs to a window that shares the help keys (the
    /// main window, the results window); `pageTopic` gives the help topic of the page that
    /// holds `focus`, or 0.
    HelpMode(std::function<bool(QObject *watched)> inScope, std::function<int(const QWidget *focus)> pageTopic);
    ~HelpMode();
    HelpMode(const HelpMode &) = delete;
    HelpMode &operator=(const HelpMode &) = delete;

    bool On() const { return m_on; }
    /// Help mode on, or F1 held down: the next command asks for help.
    bool AsksForHelp() const { return m_on || m_f1Down; }
    void Enter();
    void Leave();
    /// When the next command asks for help: help mode ends and topic `context` opens; true.
    bool HelpInsteadOfCommand(int context);

    /// The help keys and the mouse in help mode, from the application's event filter. True:
    /// the event is taken.
    bool Filter(QObject *watched, QEvent *event);

private:
    std::function<bool(QObject *)> m_inScope;
    std::function<int(const QWidget *)> m_pageTopic;
    bool m_on = false;
    bool m_cursor = false;
    bool m_f1Down = false;
};
