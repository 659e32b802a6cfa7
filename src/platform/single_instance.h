#pragma once
// SingleInstance: one running copy of the viewer per user and desktop session. The first copy
// listens on a local socket named after the main window class VELD_SCRIB_WIN, the user id and
// the display, in the user's runtime directory and reachable by that user only. A later copy
// connects, asks the first to show and raise its main window (and to open a page file given on
// its command line), waits for the first to take the request, and exits 0 before it touches any
// settings or disc.
//
// What arrives on the socket is untrusted: at most kMaxMessageBytes and kMaxMessageLines per
// connection (the server hangs up beyond), lines of the form "show", "open <absolute path>" or
// "end" (answered with "ok"), everything else ignored. Requests are acted on from a queued call,
// after the connection that brought them has been read and let go: acting may run a modal box.

#include <QObject>
#include <QString>

#include <deque>
#include <optional>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxMessageBytes = 8192;
    static constexpr int kMaxMessageLines = 8;
    static constexpr int kMaxConnections = 8;

    /// What became of a hand-over.
    enum class HandOver {
        NoRunningCopy, ///< nobody listens: this copy becomes the running one
        Taken, ///< the running copy acknowledged the request
        NotTaken, ///< a copy listens but did not acknowledge in time
    };

    /// The default socket: <runtime dir>/VELD_SCRIB_WIN-<uid>-<display>, the display being
    /// $WAYLAND_DISPLAY or $DISPLAY (left out when neither is set). Without a runtime directory
    /// the temporary directory holds it.
    static QString DefaultServerName();
    /// The display part of the name: the display name with every character that is not a
    /// letter, digit, '.', '_' or '-' replaced by '_' (":23" gives "_23"); a screen number after
    /// the display number is dropped (":0.1" and ":0" are one session).
    static QString SessionKey(const QString &display);

    explicit SingleInstance(QString serverName = DefaultServerName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    /// Looks for a running copy. When one answers, hands it "show" (and "open <path>" when
    /// `pageFile` is given; made absolute here) and waits up to kAckTimeoutMs for it to take
    /// the request. Blocks; the running copy must be another thread or process. NotTaken sets
    /// ErrorText().
    HandOver HandOverToRunningCopy(const std::optional<QString> &pageFile = std::nullopt);
    static constexpr int kAckTimeoutMs = 3000;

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
    /// True when the line was "end" (the sender waits for the acknowledgement).
    bool HandleLine(const QByteArray &line);
    void DeliverPending();
    bool AnotherCopyAnswers() const;

    QString m_serverName;
    QString m_errorText;
    QLocalServer *m_server = nullptr;
    int m_connections = 0;
    struct Request {
        bool show;
        QString path;
    };
    std::deque<Request> m_pending;
    bool m_deliveryQueued = false;
    bool m_delivering = false;
};
