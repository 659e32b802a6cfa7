#pragma once
// SearchDialog: the "&Search" page (dialog 2). Its window holds the title words, the text in
// pages (our addition: words searched in the page-text indexes), year and month, the Columns
// group (Any, None, the column list and its selection count), the Author group and the Search
// and Clear buttons, in that order, which is also the tab order. The dialog object outlives its
// window: the saved query (SearchForm) is shown again whenever the window is made anew.
//
// Search (the button, or Enter in any field) builds the query from the controls and runs it
// over the enabled publications with the main window disabled, "Found %d" in the status bar
// and Escape to stop; a database error is shown in a "Scrib" box, a query that cannot be
// searched gets a beep, and a search that ran becomes the current result set (code 1), after
// which the results window is opened unless "NoAutoResults" is set. With text in pages the
// result set is the articles covering the pages that hold every word, each with its hit page.

#include "search_form.h"
#include "tab_dialog.h"

#include <QPoint>

#include <memory>
#include <vector>

class ScribProgress;
class QWidget;

class SearchDialog : public TabDialog {
public:
    SearchDialog();
    ~SearchDialog() override;

    /// Runs the search of the controls now (button 113, Enter); nothing while one runs.
    void RunSearch();
    /// Clears the saved query and shows it (button 109).
    void ClearForm();
    /// Escape: stops a running search (the continue flag) with the information sound.
    void CancelSearch();
    bool Busy() const { return m_busy; }
    int HelpContext() const override { return 1202; }

    /// The short help of the control under `globalPos` (right click), when it has one.
    void ContextHelp(QWidget *control, const QPoint &globalPos) const;

protected:
    QWidget *MakeWindow(QWidget *parent) override;
    QSize DesignSize(const QWidget *window) const override;

private:
    SearchControls ReadControls(const QWidget *window) const;
    void ShowControls(QWidget *window, const SearchControls &controls);
    /// Any, None, the selection and its count.
    void ShowColumns(QWidget *window, const SearchControls &controls);
    /// Runs a rule of the Columns group on the controls (not while they are being set).
    void ApplyColumnRule(void (*rule)(SearchControls &));

    SearchForm m_form;
    std::vector<std::string> m_entries; // the Columns list of the current window, in list order
    std::unique_ptr<ScribProgress> m_progress;
    bool m_busy = false;
    bool m_showing = false; // the controls are being set: no rule runs
};

/// The help context of a Search tab control by its id (right click), 0 for none.
int SearchControlHelp(int controlId);
