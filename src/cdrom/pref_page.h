#pragma once
// PrefPage: one page of the preferences sheet: its help context for the Help button, the
// context help of its controls (right click, and F1 on a control), and the confirmation the
// sheet runs when the user presses OK or Apply.

#include <QWidget>

struct ContextHelpMap;

class PrefPage : public QWidget {
    Q_OBJECT
public:
    PrefPage(int helpContext, QWidget *parent);

    int HelpContext() const { return m_helpContext; }
    /// Stores the page's settings; false keeps the sheet open.
    virtual bool Confirm() = 0;

signals:
    /// The user changed something (enables Apply).
    void Changed();

protected:
    /// Installs the control help of the page (call once its controls exist).
    void SetControlHelp(const ContextHelpMap &map);

private:
    int m_helpContext;
};
