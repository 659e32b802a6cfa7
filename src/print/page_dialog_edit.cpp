/*
 * Passes the user's edits of the field through the label rule and carries out the reaction: a
 * beep, a replacement text, a signal.
 */
#include "page_dialog_edit.h"

#include "prompt.h"

#include <QLineEdit>

PageDialogEdit::PageDialogEdit(QLineEdit *edit, const Part *issue, QObject *parent)
    : QObject(parent)
    , m_edit(edit)
    , m_rule(issue)
{
    m_edit->setMaxLength(PageLabelEdit::kMaxLength);
    // Letters may be typed: no input mask or validator stays on the field.
    m_edit->setValidator(nullptr);
    // Runs before the connection, and before anyone can listen to Changed.
    Apply(m_rule.Construct(m_edit->text()));
    connect(m_edit, &QLineEdit::textEdited, this, &PageDialogEdit::OnTextEdited);
}

void PageDialogEdit::SetTextQuietly(const QString &text)
{
    m_updating = true;
    m_edit->setText(text);
    m_updating = false;
}

void PageDialogEdit::OnTextEdited(const QString &text)
{
    if (m_updating)
        return;
    Apply(m_rule.Changed(text));
}

void PageDialogEdit::Apply(const PageLabelEdit::Reaction &reaction)
{
    if (reaction.beep)
        Beep();
    if (reaction.replaceWith && *reaction.replaceWith != m_edit->text()) {
        const int cursor = m_edit->cursorPosition();
        SetTextQuietly(*reaction.replaceWith);
        // setText moves the cursor to the end; the old position is restored, cut to the new
        // length: 5 becomes 3 for a 3-letter text.
        m_edit->setCursorPosition(std::min(cursor, int(reaction.replaceWith->size())));
    }
    if (reaction.choosePages)
        emit Changed();
}
