#pragma once
// MessageField: the first field of the status bar. It shows the program's message
// (SetStatusText) and, while a menu item is highlighted or the mouse is over a toolbar button,
// that command's hint in its place; when the hint ends the message comes back.

#include <QLabel>

#include <optional>

class MessageField : public QLabel {
    Q_OBJECT
public:
    explicit MessageField(QWidget *parent = nullptr);

    void SetMessage(const QString &text);
    const QString &Message() const { return m_message; }
    /// Shows `hint` instead of the message; none gives the message back.
    void SetHint(const std::optional<QString> &hint);
    bool ShowsHint() const { return m_hint.has_value(); }

private:
    void Refresh();

    QString m_message;
    std::optional<QString> m_hint;
};
