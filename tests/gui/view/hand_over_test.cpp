// A page file handed over by a second copy that cannot be read: the document window's
// "Scrib Error" box runs its own event loop while the connection that brought the request goes
// away. Nothing may read that connection afterwards.

#include "document_window.h"
#include "prompt.h"
#include "single_instance.h"

#include <QEventLoop>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <future>

namespace {

// A box the user closes only after a while (longer than a connection lives after its sender
// has gone), with its own event loop meanwhile, as a modal box has.
class LatePrompt final : public Prompt {
public:
    PromptAnswer Ask(const PromptRequest &request) override
    {
        texts.append(request.caption + QStringLiteral(": ") + request.text);
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        return PromptAnswer::Ok;
    }
    void Beep(PromptIcon) override { }
    QStringList texts;
};

} // namespace

class HandOverTest : public QObject {
    Q_OBJECT
private slots:
    void aPageThatCannotBeReadShowsItsBoxAndTheCopyGoesOn()
    {
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("scrib.sock"));
        SingleInstance running(socket);
        QVERIFY(running.Listen());
        DocumentWindow window;
        window.resize(400, 300);
        connect(&running, &SingleInstance::OpenRequested, &window, &DocumentWindow::SetPage);
        LatePrompt prompt;
        ScopedAppPrompt scoped(prompt);

        const QString typo = dir.filePath(QStringLiteral("typo.TIF"));
        for (int copy = 0; copy < 2; ++copy) {
            // The second copy, as another process would: it waits for the running copy's answer.
            auto handOver = std::async(std::launch::async, [&] {
                SingleInstance second(socket);
                return second.HandOverToRunningCopy(typo);
            });
            while (handOver.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
                QCoreApplication::processEvents();
            QCOMPARE(handOver.get(), SingleInstance::HandOver::Taken);
            QTRY_COMPARE(prompt.texts.size(), copy + 1);
        }
        QCOMPARE(
            prompt.texts.front(), QStringLiteral("Scrib Error: (TIFFOpen) %1: No such file or directory").arg(typo));
        QVERIFY(running.IsListening());
    }
};

QTEST_MAIN(HandOverTest)
#include "hand_over_test.moc"
