#pragma once
// TabDialog: a page of the navigator pane's tab host, seen as the modeless dialog it is. The
// dialog object lives as long as the pane and keeps its state; its window exists only while
// its tab is selected (and briefly while it is measured) and is made again each time.

#include <QPointer>
#include <QSize>
#include <QWidget>

class TabDialog {
public:
    virtual ~TabDialog();

    /// The dialog's window, or null when it has none.
    QWidget *Window() const { return m_window; }
    /// Creates the window as a hidden child of `parent` when it has none; sets it up and gives
    /// it its designed size.
    void Create(QWidget *parent);
    /// The close request of the framework: when CanClose() agrees, the window is destroyed.
    /// Returns the answer (true when there is no window).
    bool CloseWindow();
    /// Destroys the window without asking.
    void DestroyWindow();

    /// The close query: may the window go now? Pages that remember something on leaving do it
    /// here.
    virtual bool CanClose() { return true; }
    /// The page's own help topic (F1 while the focus is inside it); 0: none.
    virtual int HelpContext() const { return 0; }

protected:
    /// Builds the window with its controls (the dialog template and its setup).
    virtual QWidget *MakeWindow(QWidget *parent) = 0;
    /// The size of the window's rectangle when created; the window's size hint by default.
    virtual QSize DesignSize(const QWidget *window) const;

private:
    QPointer<QWidget> m_window;
};

/// Gives the focus to the first control of `page` that takes the focus by Tab (in tab order),
/// as a dialog does when it is shown; to the page itself when it has none.
void FocusFirstControl(QWidget *page);
