#pragma once
// SearchBusy: the main window's state while a search runs, for the lifetime of the object: the
// wait cursor, the window disabled, and an application-level event filter. A disabled window
// gets no keys, so Escape would never reach the form: the filter catches it before delivery
// and calls `onEscape`. Other keys and mouse presses meant for the main window, and a request
// to close it, are swallowed too (the accelerators would otherwise still run commands, such as
// leaving the Search tab, in the middle of the search). The focus comes back to the control
// that had it when the window is enabled again.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class SearchBusy : public QObject {
public:
    SearchBusy(QWidget *mainWindow, std::function<void()> onEscape);
    ~SearchBusy() override;
    SearchBusy(const SearchBusy &) = delete;
    SearchBusy &operator=(const SearchBusy &) = delete;

    /// Ends the busy state now (arrow cursor, window enabled); the destructor does nothing more.
    void End();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
    std::function<void()> m_onEscape;
    bool m_active = false;
};
