// The single-copy guard with two copies in one process: hand-over, stale sockets, and what a
// stranger may send.

#include "single_instance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class SingleInstanceTest : public QObject {
    Q_OBJECT
private:
    QString Name() const { return m_dir.filePath(QStringLiteral("scrib.sock")); }
    QTemporaryDir m_dir;

    // Sends raw bytes as some other program would, and waits until the server hangs up or
    // the client is done.
    static void SendRaw(const QString &name, const QByteArray &bytes)
    {
        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(2000));
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }

private slots:
    void init() { QFile::remove(Name()); }

    void defaultNameIsTheWindowClassAndTheUser()
    {
        const QString name = SingleInstance::DefaultServerName();
        QVERIFY(name.startsWith(QLatin1Char('/')));
        QCOMPARE(QFileInfo(name).fileName(), QStringLiteral("VELD_SCRIB_WIN-%1").arg(::getuid()));
    }

    void withoutARunningCopyNothingIsHandedOver()
    {
        SingleInstance second(Name());
        QVERIFY(!second.HandOverToRunningCopy());
    }

    void aSecondCopyFindsTheFirstAndAsksItToShow()
    {
        SingleInstance first(Name());
        QVERIFY(first.Listen());
        QSignalSpy show(&first, &SingleInstance::ShowRequested);
        QSignalSpy open(&first, &SingleInstance::OpenRequested);

        SingleInstance second(Name());
        QVERIFY(second.HandOverToRunningCopy());
        QTRY_COMPARE(show.count(), 1);
        QCOMPARE(open.count(), 0);
        // The second copy cannot become the running one.
        QVERIFY(!second.Listen());
        QVERIFY(!second.ErrorText().isEmpty());
        QVERIFY(first.IsListening());
    }

    void aPageFileIsHandedOverAsAnAbsolutePath()
    {
        SingleInstance first(Name());
        QVERIFY(first.Listen());
        QSignalSpy show(&first, &SingleInstance::ShowRequested);
        QSignalSpy open(&first, &SingleInstance::OpenRequested);
        SingleInstance second(Name());
        QVERIFY(second.HandOverToRunningCopy(QStringLiteral("pages/MAG 9501005.TIF")));
        QTRY_COMPARE(open.count(), 1);
        QCOMPARE(open.at(0).at(0).toString(), QFileInfo(QStringLiteral("pages/MAG 9501005.TIF")).absoluteFilePath());
        QCOMPARE(show.count(), 1);
    }

    void theSocketIsReachableByItsOwnerOnly()
    {
        SingleInstance first(Name());
        QVERIFY(first.Listen());
        const QFileInfo socket(Name());
        QVERIFY(socket.exists());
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
        QVERIFY(static_cast<std::size_t>(path.size()) < sizeof address.sun_path);
        std::copy(path.begin(), path.end(), address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(Name()));

        SingleInstance starting(Name());
        QVERIFY(!starting.HandOverToRunningCopy());
        QVERIFY2(starting.Listen(), qPrintable(starting.ErrorText()));
        QSignalSpy show(&starting, &SingleInstance::ShowRequested);
        SingleInstance later(Name());
        QVERIFY(later.HandOverToRunningCopy());
        QTRY_COMPARE(show.count(), 1);
    }

    void garbageFromAStrangerIsIgnored()
    {
        SingleInstance first(Name());
        QVERIFY(first.Listen());
        QSignalSpy show(&first, &SingleInstance::ShowRequested);
        QSignalSpy open(&first, &SingleInstance::OpenRequested);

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
        for (int i = 0; i < 64 && flood.state() == QLocalSocket::ConnectedState; ++i) {
            flood.write("open /" + chunk);
            flood.waitForBytesWritten(100);
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(flood.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(open.count(), 0);

        // Too many lines: the ones past the limit are not acted on.
        QByteArray many;
        for (int i = 0; i < 100; ++i)
            many += "show\n";
        SendRaw(Name(), many);
        QTRY_COMPARE(show.count(), SingleInstance::kMaxMessageLines);

        // And the guard still serves a real copy.
        SingleInstance second(Name());
        QVERIFY(second.HandOverToRunningCopy());
        QTRY_COMPARE(show.count(), SingleInstance::kMaxMessageLines + 1);
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
