#pragma once
// ResultDialog: the "&Item" page (dialog 3). It shows the current result (title, column,
// author, issue, pages) with the sort caption above, steps through the result set with
// Previous and Next and asks for the article's pages with Load. It follows the current result
// through the result-list notifications and moves it by broadcasting, so the results list, the
// page field and this page show the same result. The dialog object outlives its window, which
// is made each time the tab is selected; its search and record survive that.

#include "search_list_notify.h"
#include "tab_dialog.h"

#include <memory>

class Publication;
class QWidget;
class Rec;
class RecSearch;

class ResultDialog : public TabDialog, public SearchListNotify {
public:
    static constexpr int kHelpContext = 1201;
    enum Control : int {
        SortCaption = 121,
        TitleField = 104,
        ColumnField = 105,
        AuthorField = 101,
        IssueField = 102,
        PagesLabel = 106,
        PagesField = 103,
        PreviousButton = 108,
        NextButton = 107,
        LoadButton = 109,
    };

    ResultDialog();
    ~ResultDialog() override;

    void Notify(int code) override;
    /// The buttons (also with no window).
    void Next();
    void Previous();
    void Load();

    /// The help context of the control (0 for one without help).
    static int ControlHelpContext(int controlId);
    int HelpContext() const override { return kHelpContext; }

    /// The record shown (an empty record before anything was read).
    const Rec &Record() const { return *m_rec; }
    Publication *RecordPublication() const { return m_publication; }

protected:
    QWidget *MakeWindow(QWidget *parent) override;
    QSize DesignSize(const QWidget *window) const override;

private:
    /// The search of the last code 1 while it is still the current one, else null.
    RecSearch *Search() const;
    void Reload();
    void Show(QWidget *window);
    void ShowControlHelp(QWidget *window, const QPoint &pos);

    const RecSearch *m_search = nullptr; ///< compared only: the search may be gone
    std::unique_ptr<Rec> m_rec;
    Publication *m_publication = nullptr;
};
