#include "single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
// A copy that connects and then says nothing is dropped after this long.
constexpr int kIdleConnectionMs = 5000;

const QByteArray kShow = "show";
const QByteArray kOpen = "open ";
// The last line of a hand-over; the running copy answers it with kTaken once it has queued the
// request.
const QByteArray kEnd = "end";
const QByteArray kTaken = "ok";

// A path handed over by another process: valid UTF-8, absolute, no control characters.
std::optional<QString> PathFromLine(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString path = decoder.decode(bytes);
    if (decoder.hasError() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    }
    return path;
}

} // namespace

QString SingleInstance::SessionKey(const QString &display)
{
    QString key = display;
    static const QRegularExpression screen(QStringLiteral("^(.*:[0-9]+)\\.[0-9]+$"));
    if (const auto m = screen.match(key); m.hasMatch())
        key = m.captured(1);
    for (QChar &c : key) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!plain)
            c = QLatin1Char('_');
    }
    return key;
}

QString SingleInstance::DefaultServerName()
{
    // The runtime directory belongs to the user alone (mode 0700); without one, the socket goes
    // to the temporary directory and is protected by its own permissions. The runtime directory
    // may be shared by all of the user's sessions, so the display is part of the name as well:
    // one copy per desktop, as a window search on the desktop found one.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    QString name = QStringLiteral("VELD_SCRIB_WIN-%1").arg(::getuid());
    if (const QString key = SessionKey(display); !key.isEmpty())
        name += QLatin1Char('-') + key;
    return QDir(dir).filePath(name);
}

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

SingleInstance::HandOver SingleInstance::HandOverToRunningCopy(const std::optional<QString> &pageFile)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return HandOver::NoRunningCopy;
    QByteArray message = kShow + '\n';
    if (pageFile && !pageFile->isEmpty())
        message += kOpen + QFileInfo(*pageFile).absoluteFilePath().toUtf8() + '\n';
    message += kEnd + '\n';
    if (message.size() > kMaxMessageBytes) {
        m_errorText = tr("the page file name is too long to hand over to the running copy");
        return HandOver::NotTaken;
    }
    socket.write(message);
    socket.waitForBytesWritten(kWriteTimeoutMs);
    // Only an acknowledgement shows that the request was taken: a copy that is busy, or that
    // has all its connections held by others, leaves this one unanswered or hangs up.
    const QDeadlineTimer deadline(kAckTimeoutMs);
    HandOver result = HandOver::NotTaken;
    for (;;) {
        // The answer may arrive together with the hang-up: what was read is looked at first.
        while (result == HandOver::NotTaken && socket.canReadLine())
            if (socket.readLine(64).trimmed() == kTaken)
                result = HandOver::Taken;
        if (result == HandOver::Taken || socket.state() != QLocalSocket::ConnectedState || deadline.hasExpired())
            break;
        socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    socket.abort();
    if (result == HandOver::NotTaken)
        m_errorText = tr("the running copy did not take the request (%1)").arg(m_serverName);
    return result;
}

bool SingleInstance::AnotherCopyAnswers() const
{
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    const bool answers = probe.waitForConnected(kConnectTimeoutMs);
    probe.abort();
    return answers;
}

bool SingleInstance::IsListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::Listen()
{
    if (IsListening())
        return true;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        m_server->setMaxPendingConnections(kMaxConnections);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    }
    // Listening with access options replaces whatever file has the name, so look first: a copy
    // that answers is running; a socket nobody answers on was left by a crash.
    if (AnotherCopyAnswers()) {
        m_errorText = tr("Another copy is running on %1").arg(m_serverName);
        return false;
    }
    QLocalServer::removeServer(m_serverName);
    if (m_server->listen(m_serverName))
        return true;
    m_errorText = m_server->errorString();
    return false;
}

void SingleInstance::OnNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_connections >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_connections;
        // One byte more than a message may hold, so that a full buffer shows an overlong one.
        socket->setReadBufferSize(kMaxMessageBytes + 1);
        socket->setProperty("received", 0);
        socket->setProperty("lines", 0);
        connect(socket, &QObject::destroyed, this, [this] { --m_connections; });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kIdleConnectionMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void SingleInstance::OnReadyRead(QLocalSocket *socket)
{
    int received = socket->property("received").toInt();
    int lines = socket->property("lines").toInt();
    bool ended = false;
    while (!ended && socket->canReadLine() && received <= kMaxMessageBytes && lines < kMaxMessageLines) {
        const QByteArray line = socket->readLine(kMaxMessageBytes + 1);
        received += static_cast<int>(line.size());
        if (received > kMaxMessageBytes)
            break;
        ++lines;
        ended = HandleLine(line);
    }
    socket->setProperty("received", received);
    socket->setProperty("lines", lines);
    if (ended) {
        // Taken: the requests wait in the queue, the sender may go.
        socket->write(kTaken + '\n');
        socket->disconnectFromServer();
        return;
    }
    // Too much in all, or a line longer than any message: the sender is not one of ours.
    const bool more = socket->bytesAvailable() > 0;
    if (received > kMaxMessageBytes || received + socket->bytesAvailable() > kMaxMessageBytes
        || (lines >= kMaxMessageLines && more)) {
        socket->abort();
        socket->deleteLater();
    }
}

bool SingleInstance::HandleLine(const QByteArray &raw)
{
    QByteArray line = raw;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line == kEnd)
        return true;
    if (line == kShow) {
        m_pending.push_back({ true, {} });
    } else if (line.startsWith(kOpen)) {
        if (const auto path = PathFromLine(line.mid(kOpen.size())))
            m_pending.push_back({ false, *path });
        else
            return false;
    } else {
        return false;
    }
    // Acted on later, from the event loop: showing a page may run a modal box, whose event
    // loop would otherwise delete this connection under the reader's feet.
    if (!m_deliveryQueued) {
        m_deliveryQueued = true;
        QMetaObject::invokeMethod(this, &SingleInstance::DeliverPending, Qt::QueuedConnection);
    }
    return false;
}

void SingleInstance::DeliverPending()
{
    m_deliveryQueued = false;
    // A request that arrives while a box of an earlier one is open waits until it is closed.
    if (m_delivering)
        return;
    m_delivering = true;
    const QPointer<SingleInstance> alive(this);
    while (!m_pending.empty()) {
        const Request request = m_pending.front();
        m_pending.pop_front();
        if (request.show)
            emit ShowRequested();
        else
            emit OpenRequested(request.path);
        if (!alive)
            return;
    }
    m_delivering = false;
}
