#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <memory>

class QTcpSocket;

namespace brisko::server {

// What one connection may cost the server before it is refused or closed.
struct ConnectionLimits
{
    qint64 maxBodyBytes = 16 * 1024 * 1024;
    int maxHeadBytes = 32 * 1024;  // request line and headers together
    int headSeconds = 20;          // from a request's first byte to the end of its headers
    int idleSeconds = 30;          // nothing received or sent (a body that stops arriving included)
    int maxPerAddress = 64;        // open connections from one address
    int maxConnections = 768;      // open connections in all, well under the descriptor limit
};

// One HTTP/1.1 answer as it goes on the wire, in a single write.
QByteArray httpAnswer(int status, const QList<std::pair<QByteArray, QByteArray>> &headers, const QByteArray &body);
// A JSON {"detail": …} answer that also closes the connection.
QByteArray closingAnswer(int status, const QString &detail);
// The Lao refusal of a body above the limit.
QString tooLargeText(qint64 maxBodyBytes);

// Watches one accepted connection on behalf of the HTTP server that reads it. Before the server's
// parser reads new bytes, the guard frames them itself (request line, headers, declared body
// length), so a request is refused from its headers alone: a body declared larger than the limit
// (413), a body without a declared length (411), headers that never end (431) or arrive too slowly
// (408). It answers "Expect: 100-continue", closes a connection that stays idle, and writes the
// server's answers in the order the requests came.
class ConnectionGuard : public QObject
{
    Q_OBJECT
public:
    ConnectionGuard(QTcpSocket *socket, const ConnectionLimits &limits, std::function<void()> released);
    ~ConnectionGuard() override;

    static ConnectionGuard *of(QTcpSocket *socket);

    // The guard answered this connection itself and is closing it; nothing more is written.
    bool refused() const { return m_phase == Phase::Refused; }

    // Called before and after the server's parser on every readyRead (see GuardedTcpServer).
    void beforeParserReads();
    void afterParserReads();

    // A ticket for the request being handled now; its answer is written once the answers of the
    // requests before it are out.
    quint64 ticket() { return m_nextTicket++; }
    void answer(quint64 ticket, const QByteArray &bytes);

private:
    enum class Phase { Head, Body, Upgraded, Refused };

    void feed(const char *data, qint64 size);
    void headComplete();
    // `detail` is answered to the client; `log`, in English, goes to the console.
    void refuse(int status, const QString &detail, const QString &log);
    void drain();
    void timedOut();
    void touch();

    QTcpSocket *m_socket;
    ConnectionLimits m_limits;
    std::function<void()> m_released;
    Phase m_phase = Phase::Head;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    qint64 m_parsed = 0;    // stream bytes the guard has framed
    qint64 m_consumed = 0;  // stream bytes the server's parser has taken out of the socket
    qint64 m_availableBefore = -1;
    QTimer m_idle;
    QTimer m_headTimer;
    quint64 m_nextTicket = 0;
    quint64 m_nextToWrite = 0;
    QMap<quint64, QByteArray> m_waiting;
};

// The listening socket of the shop server: sets low delay on every connection (an answer goes
// out at once, not after the peer's delayed acknowledgement), refuses connections past the
// per-address and total limits, and puts a ConnectionGuard on each one it accepts.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    GuardedTcpServer(const ConnectionLimits &limits, QObject *parent = nullptr);

    // Must be connected to pendingConnectionAvailable after the HTTP server has been bound to
    // this listener, so that the guard's second look comes after the parser.
    void hookAfterParser();

    int openConnections() const { return m_counts->total; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Counts
    {
        QHash<QHostAddress, int> perAddress;
        int total = 0;
    };
    ConnectionLimits m_limits;
    std::shared_ptr<Counts> m_counts = std::make_shared<Counts>();
    QList<QPointer<QTcpSocket>> m_fresh;
};

} // namespace brisko::server
