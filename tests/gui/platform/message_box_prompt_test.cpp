// The real prompt shows a message box with the caption, text, icon and buttons asked for and
// returns the button pressed.

#include "message_box_prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// Runs MessageBoxPrompt::Ask() against real message boxes with nobody at the screen. Ask() blocks
// until a button is pressed, so a test first calls AnswerNextBox(), which queues a timer; the
// timer fires inside the box's own event loop, copies the box's properties into a Seen and clicks
// the chosen button. Ask() then returns, and the test compares the answer and the copied values
// with the request.
class MessageBoxPromptTest : public QObject {
    Q_OBJECT
private:
    // Holds copies, so the checks do not depend on the box still existing once Ask() has returned.
    struct Seen {
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        Qt::WindowModality modality = Qt::NonModal;
    };

    // Once the box is up, note what it shows and press `press`.
    static void AnswerNextBox(Seen &seen, QMessageBox::StandardButton press)
    {
        // seen is captured by reference and must live until the timer has done its work; the tests
        // keep it in scope across the blocking Ask() call.
        QTimer::singleShot(0, [&seen, press] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                AnswerNextBox(seen, press); // not shown yet: look again
                return;
            }
            seen = { box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->windowModality() };
            // press must be one of the box's own buttons, since button() returns null for others.
            // The click comes last because it closes the box.
            box->button(press)->click();
        });
    }

private slots:
    void theBoxShowsTheRequestAndAnswersWithThePressedButton()
    {
        MessageBoxPrompt prompt;
        Seen seen;
        AnswerNextBox(seen, QMessageBox::Cancel);
        const PromptAnswer answer = prompt.Ask({ "Scrib", "Insert the CD-ROM labeled:\r\nMAG_1995",
            PromptButtons::OkCancel, PromptIcon::Information, nullptr });
        QCOMPARE(answer, PromptAnswer::Cancel);
        QCOMPARE(seen.caption, QStringLiteral("Scrib"));
        // The CR LF of the request arrives as a single line feed.
        QCOMPARE(seen.text, QStringLiteral("Insert the CD-ROM labeled:\nMAG_1995"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        QCOMPARE(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        // No owner was given, so the box blocks the whole application; with an owner, as in the
        // next test, it is modal to that window.
        QCOMPARE(seen.modality, Qt::ApplicationModal);
    }

    void everyButtonSetMapsToItsAnswers_data()
    {
        // The enum values travel through the table as int and are cast back in the test.
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("ok") << int(PromptButtons::Ok) << int(QMessageBox::Ok) << int(PromptAnswer::Ok);
        QTest::newRow("ok of ok/cancel") << int(PromptButtons::OkCancel) << int(QMessageBox::Ok)
                                         << int(PromptAnswer::Ok);
        QTest::newRow("yes") << int(PromptButtons::YesNo) << int(QMessageBox::Yes) << int(PromptAnswer::Yes);
        QTest::newRow("no") << int(PromptButtons::YesNoCancel) << int(QMessageBox::No) << int(PromptAnswer::No);
        QTest::newRow("retry") << int(PromptButtons::RetryCancel) << int(QMessageBox::Retry)
                               << int(PromptAnswer::Retry);
    }
    void everyButtonSetMapsToItsAnswers()
    {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, answer);
        MessageBoxPrompt prompt;
        Seen seen;
        AnswerNextBox(seen, static_cast<QMessageBox::StandardButton>(press));
        QWidget owner;
        owner.show();
        const PromptAnswer got
            = prompt.Ask({ "Scrib Error", "text", static_cast<PromptButtons>(buttons), PromptIcon::Error, &owner });
        QCOMPARE(int(got), answer);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.modality, Qt::WindowModal);
    }

    void textIsShownAsPlainText()
    {
        MessageBoxPrompt prompt;
        Seen seen;
        AnswerNextBox(seen, QMessageBox::Ok);
        prompt.Ask({ "Scrib", "<b>not bold</b>", PromptButtons::Ok, PromptIcon::Warning, nullptr });
        // text() returns the string as it was set, so the angle brackets must have been passed on
        // unescaped.
        QCOMPARE(seen.text, QStringLiteral("<b>not bold</b>"));
        QCOMPARE(seen.icon, QMessageBox::Warning);
    }
};

QTEST_MAIN(MessageBoxPromptTest)
#include "message_box_prompt_test.moc"
