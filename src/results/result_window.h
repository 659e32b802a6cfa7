#pragma once
// ResultWindow: the separate top-level window of the results list ("Search Results - Scrib"),
// with menu 200 (Print, Close, Copy, Help), a status bar showing "%d items" and the menu hints,
// and its placement in "ResultWin". There is at most one; "View Search Results" (3003) opens
// it, or restores and raises the open one. Every close saves the column widths and the
// placement and releases the window once the message or notification under way is handled.

#include <QMainWindow>
#include <QPointer>

#include <optional>

class QLabel;
class ResultListWindow;

class ResultWindow : public QMainWindow {
    Q_OBJECT
public:
    /// The window class name: the object name of the one results window.
    static constexpr char kWindowClass[] = "VELD_SCRIB_RES";
    static constexpr int kCloseCommand = 702;
    static constexpr int kHelpCommand = 703;
    static constexpr int kHelpContext = 1204;

    /// Command 3003: restores and raises the open results window; otherwise, when the current
    /// search has results, makes one and shows it. Returns the window, or null.
    static ResultWindow *Open();
    /// The open results window, or null.
    static ResultWindow *Find();
    /// Closes the open results window (program end); it goes at once.
    static void CloseOpen();

    ResultListWindow *List() const { return m_list; }
    QLabel *StatusText() const { return m_status; }
    /// A command of menu 200, after the help check of the menus.
    void ChooseCommand(int id);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ResultWindow();
    ~ResultWindow() override;
    void BuildMenu();
    void SetHint(const std::optional<QString> &hint);
    void ShowItemCount();
    void SavePlacement();

    ResultListWindow *m_list;
    QLabel *m_status;
    QString m_message;
    bool m_maximized = false;
};
