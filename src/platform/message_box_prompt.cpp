/*
 * Each request becomes a temporary QMessageBox: icon and buttons are translated to Qt's values,
 * the box runs, and the button that closed it is translated back. The request's buttons are needed
 * again on the way back, because a result that names none of the known buttons is answered as
 * Escape would be for that set.
 */
#include "message_box_prompt.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon IconOf(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

PromptAnswer AnswerOf(int button, PromptButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Retry:
        return PromptAnswer::Retry;
    // For a Yes/No box this gives No rather than Cancel, so the caller gets an answer its box
    // offered.
    default:
        return EscapeAnswer(buttons);
    }
}

} // namespace

PromptAnswer MessageBoxPrompt::Ask(const PromptRequest &request)
{
    QString text = request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(IconOf(request.icon), request.caption, text, ButtonsOf(request.buttons), request.owner);
    // Left to itself, QMessageBox guesses the format and could render text that looks like HTML as
    // markup.
    box.setTextFormat(Qt::PlainText);
    // Boxes without an owner stop the whole program, as task-modal boxes did.
    box.setWindowModality(request.owner ? Qt::WindowModal : Qt::ApplicationModal);
    // exec() runs a nested event loop, so timers and queued calls still run while the caller waits
    // here.
    return AnswerOf(box.exec(), request.buttons);
}

void MessageBoxPrompt::Beep(PromptIcon)
{
    QApplication::beep();
}
