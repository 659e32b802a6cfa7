#pragma once
// HelpWindow: the help system of the program, a top-level window with a QTextBrowser over the
// help pages compiled in as resources. One window is reused for every request.

#include "help.h"

#include <QUrl>
#include <QWidget>

class QTextBrowser;

class HelpWindow final : public QWidget, public Help {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);
    ~HelpWindow() override;

    void ShowContext(int context) override;
    void ShowContents() override;
    void ShowHelpOnHelp() override;
    void ShowControlHelp(int context, const QPoint &globalPos) override;
    void ShowFile(const QString &path) override;
    void Quit() override;

    /// The page shown, for tests.
    QUrl CurrentUrl() const;
    QTextBrowser *Browser() const { return m_browser; }

private:
    void Open(const QUrl &url);
    /// Sizes and places the window inside the free area of the screen of the active window,
    /// beside that window when there is room.
    void PlaceOnScreen();

    static constexpr int kWidth = 560;
    static constexpr int kHeight = 600;
    // Before the window manager framed the window: its borders per side and its title bar.
    static constexpr int kFrameAllowance = 8;
    static constexpr int kTitleAllowance = 32;

    QTextBrowser *m_browser = nullptr;
};
