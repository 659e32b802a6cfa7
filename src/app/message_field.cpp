/*
 * Stores message and hint separately, so a message set while a hint shows appears once the hint
 * ends.
 */
#include "message_field.h"

MessageField::MessageField(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("messageField"));
    setTextFormat(Qt::PlainText);
    // Long messages are cut rather than widening the window.
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setContentsMargins(4, 0, 4, 0);
}

void MessageField::SetMessage(const QString &text)
{
    m_message = text;
    Refresh();
}

void MessageField::SetHint(const std::optional<QString> &hint)
{
    m_hint = hint;
    Refresh();
}

void MessageField::Refresh()
{
    // An empty hint still hides the message; only nullopt brings it back.
    setText(m_hint ? *m_hint : m_message);
}
