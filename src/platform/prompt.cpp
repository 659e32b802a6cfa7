/*
 * Routes messages and beeps to the installed prompt, or to a console prompt while the global
 * pointer is null. The shorthands look the prompt up on each call, so a newly installed one takes
 * effect at once.
 */
#include "prompt.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

// Until the program installs its message boxes (and in tools): the text goes to stderr and the
// box is answered as Escape would, so nothing waits for a user who cannot see it.
class ConsolePrompt final : public Prompt {
public:
    PromptAnswer Ask(const PromptRequest &request) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.caption), qUtf8Printable(request.text));
        return EscapeAnswer(request.buttons);
    }
    void Beep(PromptIcon) override { }
};

ConsolePrompt &Console()
{
    // Built on first use, so it is ready even for a message raised during static initialisation.
    static ConsolePrompt console;
    return console;
}

Prompt *g_prompt = nullptr;

} // namespace

PromptAnswer EscapeAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    // These sets all contain Cancel, which is returned below.
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel:
    case PromptButtons::RetryCancel:
        break;
    }
    return PromptAnswer::Cancel;
}

Prompt &AppPrompt()
{
    return g_prompt ? *g_prompt : Console();
}

Prompt *SetAppPrompt(Prompt *prompt)
{
    Prompt *previous = g_prompt;
    g_prompt = prompt;
    return previous;
}

PromptAnswer ShowMessage(
    const QString &caption, const QString &text, PromptButtons buttons, PromptIcon icon, QWidget *owner)
{
    return AppPrompt().Ask(PromptRequest { caption, text, buttons, icon, owner });
}

void Beep(PromptIcon icon)
{
    AppPrompt().Beep(icon);
}

void ShowScribWarning(const QString &text)
{
    QCoreApplication *app = QCoreApplication::instance();
    // The lambda copies the text because the caller may be gone when it runs. That second call is
    // on the application's thread, so it falls through to ShowMessage; without an application
    // object the message is shown directly.
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [text] { ShowScribWarning(text); }, Qt::QueuedConnection);
        return;
    }
    ShowMessage(QStringLiteral("Scrib"), text, PromptButtons::Ok, PromptIcon::None, nullptr);
}
