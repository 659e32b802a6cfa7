// The single-copy guard with two copies in one process: hand-over, stale sockets, and what a
// stranger may send.

#include "prompt.h"
#include "single_instance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <future>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A message box the user answers only after a while: its own event loop runs meanwhile, as a
// modal box's does.
class LatePrompt final : public Prompt {
public:
    PromptAnswer Ask(const PromptRequest &) override
    {
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        // Counted after the loop has ended, so a test that waits for this number waits until the
        // box has closed.
        ++answered;
        return PromptAnswer::Ok;
    }
    void Beep(PromptIcon) override { }
    int answered = 0;
};

} // namespace

// Plays both sides of the hand-over in one process, over a socket in a temporary directory. A
// SingleInstance that called Listen() is the running copy; it needs this thread's event loop to
// accept connections, and reports requests through ShowRequested and OpenRequested, which signal
// spies count. Real second copies run through HandOverFromAnotherCopy() on a thread of their own,
// while SendRaw() writes bytes straight to the socket to test the line protocol. Since requests
// arrive through the event loop, expected counts are mostly awaited with QTRY_COMPARE.
class SingleInstanceTest : public QObject {
    Q_OBJECT
private:
    // A full path inside the temporary directory, which keeps the tests apart from a copy the user
    // may have running under the default name.
    QString Name() const { return m_dir.filePath(QStringLiteral("scrib.sock")); }
    QTemporaryDir m_dir;

    // Sends raw bytes as some other program would, and waits until the server hangs up or
    // the client is done.
    static void SendRaw(const QString &name, const QByteArray &bytes)
    {
        // Connecting succeeds before the server's event loop has run, because the system queues
        // the connection; the server reads the bytes later. A failed QVERIFY here leaves this
        // helper only, and the calling test goes on.
        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(2000));
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }

    // A second copy in a thread of its own, as it would be a process of its own: it waits for
    // the running copy's answer while this thread's event loop serves the running copy.
    static SingleInstance::HandOver HandOverFromAnotherCopy(
        const QString &name, const std::optional<QString> &pageFile = std::nullopt)
    {
        // The name and page file are captured by value, so the thread has its own copies.
        auto result = std::async(std::launch::async, [name, pageFile] {
            SingleInstance second(name);
            return second.HandOverToRunningCopy(pageFile);
        });
        // Waiting on the result alone would deadlock: the second copy waits for an answer that the
        // running copy can give only while this thread processes events. So the wait is cut into
        // slices of 5 ms with event processing in between.
        while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return result.get();
    }
    using HandOver = SingleInstance::HandOver;

private slots:
    // Qt Test calls this before each test function and data row, so a socket file left by the
    // previous one cannot affect the next.
    void init() { QFile::remove(Name()); }

    void defaultNameIsTheWindowClassTheUserAndTheSession()
    {
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        // With this unset, the name can depend on DISPLAY alone, which the following lines vary.
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("DISPLAY", ":23.0");
        const QString onDisplay23 = SingleInstance::DefaultServerName();
        qputenv("DISPLAY", ":24");
        const QString onDisplay24 = SingleInstance::DefaultServerName();
        qunsetenv("DISPLAY");
        const QString withoutDisplay = SingleInstance::DefaultServerName();
        // Restored before the checks, since a failed check returns at once and would leave the
        // changed environment to later tests.
        qputenv("DISPLAY", display);
        if (!wayland.isEmpty())
            qputenv("WAYLAND_DISPLAY", wayland);

        QVERIFY(onDisplay23.startsWith(QLatin1Char('/')));
        // The display :23.0 becomes the suffix _23: the colon is replaced and the screen number
        // dropped. The user id keeps the names of different users apart.
        QCOMPARE(QFileInfo(onDisplay23).fileName(), QStringLiteral("VELD_SCRIB_WIN-%1-_23").arg(::getuid()));
        // Two desktops of one user never find each other's window.
        QVERIFY(onDisplay23 != onDisplay24);
        QCOMPARE(QFileInfo(withoutDisplay).fileName(), QStringLiteral("VELD_SCRIB_WIN-%1").arg(::getuid()));
    }

    void sessionKeysAreFileNamesOfOneSessionEach_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("key");
        QTest::newRow("x display") << ":0"
                                   << "_0";
        // Screens of one display share a session, so :0.1 gives the same key as :0.
        QTest::newRow("screen of it") << ":0.1"
                                      << "_0";
        // Only the screen number after the display is cut off; the dot in the host name stays.
        QTest::newRow("remote") << "host.example:12.0"
                                << "host.example_12";
        QTest::newRow("wayland") << "wayland-0"
                                 << "wayland-0";
        // Slashes are replaced too, so the key remains a single file name and cannot point into
        // another directory.
        QTest::newRow("slashes") << "/tmp/launch-x/org:0"
                                 << "_tmp_launch-x_org_0";
        QTest::newRow("none") << ""
                              << "";
    }
    void sessionKeysAreFileNamesOfOneSessionEach()
    {
        QFETCH(QString, display);
        QFETCH(QString, key);
        QCOMPARE(SingleInstance::SessionKey(display), key);
    }

    void withoutARunningCopyNothingIsHandedOver()
    {
        SingleInstance second(Name());
        QCOMPARE(second.HandOverToRunningCopy(), HandOver::NoRunningCopy);
    }

    void aPageFileNameTooLongForAMessageIsNotHandedOver()
    {
        SingleInstance first(Name());
        QVERIFY(first.Listen());
        QSignalSpy open(&first, &SingleInstance::OpenRequested);
        SingleInstance second(Name());
        // The slash and kMaxMessageBytes further characters exceed the limit by one even before
        // the command word is added. The call can run on this thread, as the refusal does not wait
        // for an answer from the running copy.
        QCOMPARE(second.HandOverToRunningCopy(
                     QLatin1Char('/') + QString(SingleInstance::kMaxMessageBytes, QLatin1Char('x'))),
            HandOver::NotTaken);
        QCOMPARE(second.ErrorText(), QStringLiteral("the page file name is too long to hand over to the running copy"));
        // Gives the running copy a chance to act on anything that was sent after all; without it a
        // count of 0 would prove nothing.
        QCoreApplication::processEvents();
        QCOMPARE(open.count(), 0);
    }

    void aCopyWhoseConnectionsAreAllHeldSaysItWasNotTaken()
    {
        SingleInstance first(Name());
        QVERIFY(first.Listen());
        QSignalSpy open(&first, &SingleInstance::OpenRequested);
        std::vector<std::unique_ptr<QLocalSocket>> idle;
        // Silent clients take up the full number of connections and hold them until idle is
        // cleared.
        for (int i = 0; i < SingleInstance::kMaxConnections; ++i) {
            idle.push_back(std::make_unique<QLocalSocket>());
            idle.back()->connectToServer(Name());
            QVERIFY(idle.back()->waitForConnected(2000));
        }
        // Lets the running copy accept the waiting clients before one more arrives.
        QCoreApplication::processEvents();
        QCOMPARE(HandOverFromAnotherCopy(Name(), QStringLiteral("/pages/9501005.TIF")), HandOver::NotTaken);
        QCOMPARE(open.count(), 0);
        idle.clear();
        // Once they are gone (the running copy notices in its own time), a copy is served again.
        HandOver again = HandOver::NotTaken;
        // Attempts made before the running copy has noticed the closed sockets may still fail.
        // They emit nothing, so exactly one OpenRequested is expected after the loop.
        for (int i = 0; i < 100 && again != HandOver::Taken; ++i)
            again = HandOverFromAnotherCopy(Name(), QStringLiteral("/pages/9501005.TIF"));
        QCOMPARE(again, HandOver::Taken);
        QTRY_COMPARE(open.count(), 1);
    }

    void aSecondCopyFindsTheFirstAndAsksItToShow()
    {
        SingleInstance first(Name());
        QVERIFY(first.Listen());
        QSignalSpy show(&first, &SingleInstance::ShowRequested);
        QSignalSpy open(&first, &SingleInstance::OpenRequested);

        QCOMPARE(HandOverFromAnotherCopy(Name()), HandOver::Taken);
        QTRY_COMPARE(show.count(), 1);
        QCOMPARE(open.count(), 0);
        SingleInstance second(Name());
        // The second copy cannot become the running one.
        QVERIFY(!second.Listen());
        QVERIFY(!second.ErrorText().isEmpty());
        // The failed Listen() of the second copy must not have taken the socket away from the
        // first.
        QVERIFY(first.IsListening());
    }

    void aPageFileIsHandedOverAsAnAbsolutePath()
    {
        SingleInstance first(Name());
        QVERIFY(first.Listen());
        QSignalSpy show(&first, &SingleInstance::ShowRequested);
        QSignalSpy open(&first, &SingleInstance::OpenRequested);
        QCOMPARE(HandOverFromAnotherCopy(Name(), QStringLiteral("pages/MAG 9501005.TIF")), HandOver::Taken);
        QTRY_COMPARE(open.count(), 1);
        // The sending copy makes the path absolute, since a relative one would depend on the
        // working directory of the process that reads it; the running copy ignores relative paths,
        // as garbageFromAStrangerIsIgnored() shows.
        QCOMPARE(open.at(0).at(0).toString(), QFileInfo(QStringLiteral("pages/MAG 9501005.TIF")).absoluteFilePath());
        QCOMPARE(show.count(), 1);
    }

    void aBoxShownForAHandedOverPageDoesNotPullTheConnectionAway()
    {
        SingleInstance first(Name());
        QVERIFY(first.Listen());
        LatePrompt prompt;
        // Declared after prompt, so it is destroyed before the prompt it refers to.
        ScopedAppPrompt scoped(prompt);
        // A page that cannot be read: the running copy shows its error box.
        connect(&first, &SingleInstance::OpenRequested, this, [](const QString &path) {
            // Runs inside the signal's emission. The nested loop in LatePrompt can process the
            // client's hang-up while the running copy is still in the middle of that connection's
            // lines.
            ShowMessage(QStringLiteral("Scrib Error"), path + QStringLiteral(": cannot read"));
        });

        SendRaw(Name(), "show\nopen /nowhere/typo.TIF\nshow\n");
        QTRY_COMPARE(prompt.answered, 1);
        SendRaw(Name(), "open /nowhere/other.TIF\n");
        QTRY_COMPARE(prompt.answered, 2);
        // A second copy is answered at once, before the box its page brings is closed.
        QCOMPARE(HandOverFromAnotherCopy(Name(), QStringLiteral("/nowhere/third.TIF")), HandOver::Taken);
        QTRY_COMPARE(prompt.answered, 3);
    }

    void theSocketIsReachableByItsOwnerOnly()
    {
        SingleInstance first(Name());
        QVERIFY(first.Listen());
        const QFileInfo socket(Name());
        QVERIFY(socket.exists());
        // On Linux, connecting to a socket file needs write permission on it, so without these
        // bits other users are kept out.
        QVERIFY(!(socket.permissions()
            & (QFileDevice::WriteGroup | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::ReadOther)));
    }

    void aStaleSocketLeftByACrashIsReplaced()
    {
        // A socket file nobody listens on, as a killed copy leaves behind.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(Name());
        // Strictly less, because the zeroed sun_path must keep at least one zero byte after the
        // path.
        QVERIFY(static_cast<std::size_t>(path.size()) < sizeof address.sun_path);
        std::copy(path.begin(), path.end(), address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
        // bind() created the file, and closing the descriptor does not remove it.
        QVERIFY(QFileInfo::exists(Name()));

        SingleInstance starting(Name());
        // The file exists but connecting to it is refused, which has to count as no running copy.
        QCOMPARE(starting.HandOverToRunningCopy(), HandOver::NoRunningCopy);
        // Binding to a path that already exists fails, so Listen() has to get rid of the dead file
        // first.
        QVERIFY2(starting.Listen(), qPrintable(starting.ErrorText()));
        QSignalSpy show(&starting, &SingleInstance::ShowRequested);
        QCOMPARE(HandOverFromAnotherCopy(Name()), HandOver::Taken);
        QTRY_COMPARE(show.count(), 1);
    }

    void garbageFromAStrangerIsIgnored()
    {
        SingleInstance first(Name());
        QVERIFY(first.Listen());
        QSignalSpy show(&first, &SingleInstance::ShowRequested);
        QSignalSpy open(&first, &SingleInstance::OpenRequested);

        // Rejected in turn: an unknown word, a command in capitals, a command with extra text, a
        // relative path, a control character and bytes that are not valid UTF-8. The last two
        // lines are accepted, the first of them with its carriage return removed, which gives the
        // one open and the one show counted below.
        SendRaw(Name(),
            QByteArray("hello\n"
                       "SHOW\n"
                       "show now\n"
                       "open relative/page.tif\n"
                       "open /bad/\x01control.tif\n"
                       "open /bad/\xff\xfe.tif\n"
                       "open /good/page.tif\r\n"
                       "show\n"));
        SendRaw(Name(), QByteArray("open \n\n\x00\x01\x02\n"));
        QTRY_COMPARE(show.count(), 1);
        QTRY_COMPARE(open.count(), 1);
        QCOMPARE(open.at(0).at(0).toString(), QStringLiteral("/good/page.tif"));
    }

    void anOverlongMessageIsCutOffAndTheGuardGoesOn()
    {
        SingleInstance first(Name());
        QVERIFY(first.Listen());
        QSignalSpy show(&first, &SingleInstance::ShowRequested);
        QSignalSpy open(&first, &SingleInstance::OpenRequested);

        QLocalSocket flood;
        flood.connectToServer(Name());
        QVERIFY(flood.waitForConnected(2000));
        // One endless line: the server hangs up instead of buffering it.
        const QByteArray chunk(4096, 'x');
        // Each round adds 6 + 4096 = 4102 bytes without a line end. The bound of 64 rounds keeps
        // the test from running on if the server does not hang up, and processing events lets the
        // server read in between.
        for (int i = 0; i < 64 && flood.state() == QLocalSocket::ConnectedState; ++i) {
            flood.write("open /" + chunk);
            flood.waitForBytesWritten(100);
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(flood.state(), QLocalSocket::UnconnectedState);
        // The data begins like an open command, but its line is never finished, so nothing is
        // acted on.
        QCOMPARE(open.count(), 0);

        // Too many lines: the ones past the limit are not acted on.
        QByteArray many;
        for (int i = 0; i < 100; ++i)
            many += "show\n";
        SendRaw(Name(), many);
        QTRY_COMPARE(show.count(), SingleInstance::kMaxMessageLines);

        // And the guard still serves a real copy.
        QCOMPARE(HandOverFromAnotherCopy(Name()), HandOver::Taken);
        // Counting on from the limit also shows that none of the surplus lines was acted on late.
        QTRY_COMPARE(show.count(), SingleInstance::kMaxMessageLines + 1);
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
