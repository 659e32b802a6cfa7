#include "single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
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

QString SingleInstance::DefaultServerName()
{
    // The runtime directory belongs to the user alone (mode 0700); without one, the socket goes
    // to the temporary directory and is protected by its own permissions.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("VELD_SCRIB_WIN-%1").arg(::getuid()));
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

bool SingleInstance::HandOverToRunningCopy(const std::optional<QString> &pageFile)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    QByteArray message = kShow + '\n';
    if (pageFile && !pageFile->isEmpty())
        message += kOpen + QFileInfo(*pageFile).absoluteFilePath().toUtf8() + '\n';
    socket.write(message.left(kMaxMessageBytes));
    socket.waitForBytesWritten(kWriteTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWriteTimeoutMs);
    return true;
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
    while (socket->canReadLine() && received <= kMaxMessageBytes && lines < kMaxMessageLines) {
        const QByteArray line = socket->readLine(kMaxMessageBytes + 1);
        received += static_cast<int>(line.size());
        if (received > kMaxMessageBytes)
            break;
        ++lines;
        HandleLine(line);
    }
    socket->setProperty("received", received);
    socket->setProperty("lines", lines);
    // Too much in all, or a line longer than any message: the sender is not one of ours.
    const bool more = socket->bytesAvailable() > 0;
    if (received > kMaxMessageBytes || received + socket->bytesAvailable() > kMaxMessageBytes
        || (lines >= kMaxMessageLines && more)) {
        socket->abort();
        socket->deleteLater();
    }
}

void SingleInstance::HandleLine(const QByteArray &raw)
{
    QByteArray line = raw;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line == kShow) {
        emit ShowRequested();
    } else if (line.startsWith(kOpen)) {
        if (const auto path = PathFromLine(line.mid(kOpen.size())))
            emit OpenRequested(*path);
    }
}
