#pragma once
// SingleInstance: one running copy of the viewer per user. The first copy listens on a local
// socket named after the main window class VELD_SCRIB_WIN and the user id, in the user's runtime
// directory and reachable by that user only. A later copy connects, asks the first to show and
// raise its main window (and to open a page file given on its command line) and exits 0 before
// it touches any settings or disc.
//
// What arrives on the socket is untrusted: at most kMaxMessageBytes and kMaxMessageLines per
// connection (the server hangs up beyond), lines of the form "show" or "open <absolute path>",
// everything else ignored.

#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxMessageBytes = 8192;
    static constexpr int kMaxMessageLines = 8;
    static constexpr int kMaxConnections = 8;

    /// The default socket: <runtime dir>/VELD_SCRIB_WIN-<uid>.
    static QString DefaultServerName();

    explicit SingleInstance(QString serverName = DefaultServerName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    /// Looks for a running copy. When one answers, hands it "show" (and "open <path>" when
    /// `pageFile` is given; made absolute here) and returns true: the caller exits 0.
    bool HandOverToRunningCopy(const std::optional<QString> &pageFile = std::nullopt);

    /// Becomes the running copy: listens on the socket, removing a stale one left by a crash.
    /// False when another copy answers on it (it started in between) or listening fails;
    /// ErrorText() then tells why.
    bool Listen();
    bool IsListening() const;
    const QString &ServerName() const { return m_serverName; }
    const QString &ErrorText() const { return m_errorText; }

signals:
    /// A later copy asked to show and raise the main window.
    void ShowRequested();
    /// A later copy was started with a page file.
    void OpenRequested(const QString &pageFile);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket *socket);
    void HandleLine(const QByteArray &line);
    bool AnotherCopyAnswers() const;

    QString m_serverName;
    QString m_errorText;
    QLocalServer *m_server = nullptr;
    int m_connections = 0;
};
