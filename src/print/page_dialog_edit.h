#pragma once
// PageDialogEdit: a from/to field of the print dialog that takes printed page labels (A12,
// C2) instead of ordinals. The number the dialog puts there first becomes its page's label;
// letters that are no page-label prefix of the issue are refused with a beep; any other change
// the user makes chooses "Pa&ges" (through Changed). The rules are PageLabelEdit's.

#include "print_range.h"

#include <QObject>

class QLineEdit;

class PageDialogEdit : public QObject {
    Q_OBJECT
public:
    /// Takes over `edit` (not owned; it is a child of the dialog): its limit, its first text.
    PageDialogEdit(QLineEdit *edit, const Part *issue, QObject *parent = nullptr);

    QLineEdit *Edit() const { return m_edit; }
    /// Sets the text without running the rules (the dialog putting numbers back for OK).
    void SetTextQuietly(const QString &text);

signals:
    /// The user changed the range: the dialog checks "Pa&ges".
    void Changed();

private:
    void OnTextEdited(const QString &text);
    void Apply(const PageLabelEdit::Reaction &reaction);

    QLineEdit *m_edit;
    PageLabelEdit m_rule;
    bool m_updating = false;
};
