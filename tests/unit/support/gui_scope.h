#pragma once
// A QGuiApplication on the offscreen platform for the length of a scope, for tests that draw
// text (fonts need one). Scoped rather than static, so Qt's font caches go with it and a leak
// checker sees nothing left at exit. Header-only: the including test links Qt6::Gui.

#include <QGuiApplication>

class GuiScope {
public:
    GuiScope()
        : m_app(m_argc, m_argv)
    {
    }
    GuiScope(const GuiScope &) = delete;
    GuiScope &operator=(const GuiScope &) = delete;

private:
    int m_argc = 3;
    char m_name[11] = "scrib-test";
    char m_option[10] = "-platform";
    char m_platform[10] = "offscreen";
    char *m_argv[4] = { m_name, m_option, m_platform, nullptr };
    QGuiApplication m_app;
};
