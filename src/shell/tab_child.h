#pragma once
// TabChild: one tab of the tab host: the page's dialog (not owned), the tab text and whether
// the dialog is stretched to the page height.

#include <QString>

class TabDialog;

class TabChild {
public:
    TabChild(TabDialog *dialog, QString tabText, bool stretch);
    virtual ~TabChild() = default;

    TabDialog *Dialog() const { return m_dialog; }
    bool Stretch() const { return m_stretch; }

    virtual QString TabText() const { return m_text; }
    /// True when the dialog has no window; otherwise asks the dialog and destroys its window
    /// when it agrees.
    virtual bool CanLeave();
    /// Height and width of the dialog's window rectangle; 0 without a dialog or window.
    virtual int PageHeight() const;
    virtual int PageWidth() const;

private:
    TabDialog *m_dialog;
    bool m_stretch;
    QString m_text;
};
