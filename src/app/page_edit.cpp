/*
 * Adapts a Qt line edit to the page state: the user's keystrokes, Enter and loss of focus go to
 * the state, and the state answers through the view calls that set the text, show files or change
 * the cursor. The navigator pane is asked for afresh on each call, so a pane that is absent makes
 * the call do nothing or return false.
 */
#include "page_edit.h"

#include "scrib_window.h"
#include "shell_services.h"

#include "document_window.h"
#include "page_caption.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

PageEdit::PageEdit(PageServices services, QLabel *issueLine, std::function<TScribWindow *()> pane, QWidget *parent)
    : QLineEdit(parent)
    , m_issueLine(issueLine)
    , m_pane(std::move(pane))
    , m_state(std::make_unique<PageState>(services, *this))
{
    setObjectName(QStringLiteral("15001"));
    setAccessibleName(QStringLiteral("Page"));
    setMaxLength(PageState::kMaxLabelLength);
    setAlignment(Qt::AlignCenter);
    setEnabled(false);
    // setText emits textChanged too, so the state's own updates come back through here; it ignores
    // them while it is writing the field.
    connect(this, &QLineEdit::textChanged, this, [this] { m_state->TextChanged(); });
}

// The override cursor belongs to the whole application, so a field destroyed while busy must take
// its own off.
PageEdit::~PageEdit()
{
    SetBusy(false);
}

bool PageEdit::HasIssue()
{
    const bool loaded = m_state->HasIssue();
    if (isEnabled() != loaded)
        setEnabled(loaded);
    return loaded;
}

void PageEdit::SetFieldText(const QString &text)
{
    setText(text);
}

void PageEdit::SetIssueLine(const QString &text)
{
    if (m_issueLine)
        m_issueLine->setText(text);
}

bool PageEdit::HasPane() const
{
    return m_pane && m_pane();
}

bool PageEdit::ShowPageFile(const QString &path)
{
    TScribWindow *pane = m_pane ? m_pane() : nullptr;
    if (!pane)
        return false;
    return pane->ShowPageFile(path);
}

// Without a document in the pane the partner is dropped and the page goes the single-page way.
bool PageEdit::ShowSpread(const QString &path, const QString &partner, bool partnerOnLeft)
{
    TScribWindow *pane = m_pane ? m_pane() : nullptr;
    if (!pane || !pane->Document())
        return ShowPageFile(path);
    return pane->Document()->SetSpread(path, partner, partnerOnLeft);
}

void PageEdit::SetPageOpening(PageOpening opening)
{
    TScribWindow *pane = m_pane ? m_pane() : nullptr;
    if (pane && pane->Document())
        pane->Document()->SetNextPageStart(
            opening == PageOpening::Turn ? DocumentWindow::PageStart::Top : DocumentWindow::PageStart::Corner);
}

void PageEdit::SetStatusText(const QString &text)
{
    if (ShellServices *shell = Shell())
        shell->SetStatusText(text);
}

void PageEdit::ReadAheadPartner(const QString &path)
{
    TScribWindow *pane = m_pane ? m_pane() : nullptr;
    if (pane && pane->Document())
        pane->Document()->ReadAheadPartner(path);
}

void PageEdit::ReadAhead(const QString &path)
{
    TScribWindow *pane = m_pane ? m_pane() : nullptr;
    if (pane && pane->Document())
        pane->Document()->ReadAhead(path);
}

// Qt stacks override cursors, so repeated calls with the same value are dropped: one push is
// matched by one pop.
void PageEdit::SetBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void PageEdit::keyPressEvent(QKeyEvent *event)
{
    // With an issue loaded the key is consumed even when the label is unknown; otherwise the line
    // edit handles it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_state->EnterPressed()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PageEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_state->FocusLost();
}

void PageEdit::ShowPlace(
    const QString &publication, const QString &issue, const QString &label, int pageCount, int ordinal)
{
    if (m_placeSink)
        m_placeSink(
            PagePlace { publication.toStdString(), issue.toStdString(), label.toStdString(), pageCount, ordinal });
}
