#pragma once
// Prompt: every message box and beep of the program goes through one interface, so that tests
// answer prompts from a queue instead of blocking. The program installs a message-box prompt at
// start-up (MessageBoxPrompt); until then, and in tools, a console prompt writes the text to
// stderr and answers with the escape button.

#include <QString>

class QWidget;

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry };

struct PromptRequest {
    QString caption; ///< "Scrib", "Scrib Error", "Scrib Fatal Error", "Scrib plugin error"
    QString text; ///< shown as plain text; "\r\n" line breaks are kept as line breaks
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::None;
    /// The owner window; null for a task-modal box without owner (application-modal here).
    QWidget *owner = nullptr;
};

class Prompt {
public:
    virtual ~Prompt() = default;
    /// Shows the message and waits for the answer.
    virtual PromptAnswer Ask(const PromptRequest &request) = 0;
    /// The system sound for `icon` (None: the plain beep, MessageBeep(-1)).
    virtual void Beep(PromptIcon icon = PromptIcon::None) = 0;
};

/// The answer of a box closed with Escape: Cancel, No, or Ok for a box with only OK.
PromptAnswer EscapeAnswer(PromptButtons buttons);

/// The program-wide prompt. Never null: falls back to the console prompt.
Prompt &AppPrompt();
/// Installs `prompt` (not owned; null restores the console prompt). Returns the previous one.
Prompt *SetAppPrompt(Prompt *prompt);

/// Shorthands through AppPrompt().
PromptAnswer ShowMessage(const QString &caption, const QString &text, PromptButtons buttons = PromptButtons::Ok,
    PromptIcon icon = PromptIcon::None, QWidget *owner = nullptr);
void Beep(PromptIcon icon = PromptIcon::None);
/// A warning of a lower layer (such as the word-root table's "Warning: Short of memory") in a
/// "Scrib" box with OK and no owner. Called on another thread, the box is shown from the main
/// thread's event loop and the caller goes on at once.
void ShowScribWarning(const QString &text);

/// Installs a prompt for the lifetime of the scope (the program, tests), then restores the
/// previous one, so the global never outlives the prompt it points at.
class ScopedAppPrompt {
public:
    explicit ScopedAppPrompt(Prompt &prompt)
        : m_previous(SetAppPrompt(&prompt))
    {
    }
    ~ScopedAppPrompt() { SetAppPrompt(m_previous); }
    ScopedAppPrompt(const ScopedAppPrompt &) = delete;
    ScopedAppPrompt &operator=(const ScopedAppPrompt &) = delete;

private:
    Prompt *m_previous;
};
