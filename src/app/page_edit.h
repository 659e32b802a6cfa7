#pragma once
// PageEdit: the toolbar's page-number field (control 15001) over the page state. It shows the
// label of the current page, takes labels typed by the user (each keystroke checked, Enter
// turns to the page, leaving the field restores the page's label), is enabled exactly while an
// issue is loaded, and carries the page commands for the application. The issue line and the
// navigator pane are found through the toolbar and the application; the state does the rest.

#include "page_commands.h"
#include "page_state.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
struct PagePlace;
class TScribWindow;

class PageEdit : public QLineEdit, public PageView, public PageCommands {
    Q_OBJECT
public:
    /// `issueLine` may be null (no issue line); `pane` gives the navigator pane, or null.
    PageEdit(PageServices services, QLabel *issueLine, std::function<TScribWindow *()> pane, QWidget *parent = nullptr);
    ~PageEdit() override;

    PageState &State() { return *m_state; }

    // PageCommands (enable queries call HasIssue, which enables or disables the field)
    bool HasIssue() override;
    bool CanGoBack() override { return m_state->CanGoBack(); }
    bool CanGoForward() override { return m_state->CanGoForward(); }
    void FirstPage() override { m_state->FirstPage(); }
    void PrevPage() override { m_state->PrevPage(); }
    void NextPage() override { m_state->NextPage(); }
    void LastPage() override { m_state->LastPage(); }
    // What printing reads (PageCommands)
    Publication *PagePublication() override { return m_state->HasIssue() ? m_state->CurrentPublication() : nullptr; }
    const Part *PageIssue() override { return m_state->HasIssue() ? m_state->CurrentIssue() : nullptr; }
    std::int32_t PageOrdinal() override { return m_state->CurrentOrdinal(); }
    const Rec *PageArticle() override { return &m_state->CurrentArticle(); }

    // PageView
    void SetFieldText(const QString &text) override;
    QString FieldText() const override { return text(); }
    bool HasIssueLine() const override { return !m_issueLine.isNull(); }
    void SetIssueLine(const QString &text) override;
    bool HasPane() const override;
    bool ShowPageFile(const QString &path) override;
    void ReadAhead(const QString &path) override;
    bool ShowSpread(const QString &path, const QString &partner, bool partnerOnLeft) override;
    void ReadAheadPartner(const QString &path) override;
    void SetPageOpening(PageOpening opening) override;
    void SetStatusText(const QString &text) override;
    void SetBusy(bool busy) override;
    void ShowPlace(
        const QString &publication, const QString &issue, const QString &label, int pageCount, int ordinal) override;

    /// Where ShowPlace goes (the application's caption, page description and page count).
    void SetPlaceSink(std::function<void(const PagePlace &)> sink) { m_placeSink = std::move(sink); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QPointer<QLabel> m_issueLine;
    std::function<TScribWindow *()> m_pane;
    std::function<void(const PagePlace &)> m_placeSink;
    std::unique_ptr<PageState> m_state;
    bool m_busy = false;
};
