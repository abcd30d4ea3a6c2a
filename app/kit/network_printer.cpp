#include "kit/network_printer.h"

#include "core/clock.h"
#include "core/endable_wait.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// The most this machine holds of a job that the printer has not taken yet. Small, so that a
// printer which stops reading is noticed as a stalled job instead of swallowing megabytes into
// the system's buffers.
constexpr int sendBuffer = 32 * 1024;

// Wakes a coroutine at each event of a socket, and when the running time limit runs out.
class SocketWatch : public QObject
{
public:
    explicit SocketWatch(QTcpSocket &socket)
    {
        m_wake.setSingleShot(true);
        const auto poke = [this] { m_wake.start(0); };
        connect(&socket, &QAbstractSocket::connected, this, poke);
        connect(&socket, &QAbstractSocket::bytesWritten, this, poke);
        connect(&socket, &QAbstractSocket::errorOccurred, this, poke);
        connect(&socket, &QAbstractSocket::disconnected, this, poke);
        connect(&m_limit, &DelayTimer::timeout, this, [this] {
            m_expired = true;
            m_wake.start(0);
        });
    }

    void restart(std::chrono::milliseconds limit)
    {
        m_expired = false;
        m_limit.start(limit);
    }
    bool expired() const { return m_expired; }
    // Until something changes on the socket; false when the program is ending instead.
    QCoro::Task<bool> next()
    {
        EndableWait wake(&m_wake, &QTimer::timeout);
        const bool changed = co_await std::move(wake);
        co_return changed;
    }

private:
    QTimer m_wake;
    DelayTimer m_limit;
    bool m_expired = false;
};

NetworkPrinter::Result failure(const QString &why)
{
    return {false, why};
}

// Connects `socket` within the limit; "" on success, else why not.
QCoro::Task<QString> connectWithin(QTcpSocket &socket, SocketWatch &watch, const QString &host, quint16 port,
                                   std::chrono::milliseconds limit)
{
    if (host.trimmed().isEmpty() || port == 0)
        co_return QStringLiteral("no printer address");
    watch.restart(limit);
    socket.connectToHost(host, port);
    while (socket.state() != QAbstractSocket::ConnectedState) {
        if (socket.state() == QAbstractSocket::UnconnectedState)
            co_return socket.errorString();
        if (watch.expired()) {
            socket.abort();
            co_return QStringLiteral("no answer within %1 ms").arg(limit.count());
        }
        const bool changed = co_await watch.next();
        if (!changed) {
            socket.abort();
            co_return QStringLiteral("the program ended");
        }
    }
    co_return QString();
}

} // namespace

namespace NetworkPrinter {

QCoro::Task<Result> probe(QString host, quint16 port, Limits limits)
{
    QTcpSocket socket;
    SocketWatch watch(socket);
    const QString error = co_await connectWithin(socket, watch, host, port, limits.connect);
    if (!error.isEmpty())
        co_return failure(error);
    socket.abort();
    co_return Result{true, {}};
}

QCoro::Task<Result> send(QString host, quint16 port, QByteArray job, Limits limits)
{
    if (job.isEmpty())
        co_return failure(QStringLiteral("nothing to print"));
    QTcpSocket socket;
    SocketWatch watch(socket);
    const QString error = co_await connectWithin(socket, watch, host, port, limits.connect);
    if (!error.isEmpty())
        co_return failure(error);
    socket.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, sendBuffer);
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (socket.write(job) != job.size()) {
        socket.abort();
        co_return failure(socket.errorString());
    }
    // Each stretch in which nothing leaves has its own limit: a long job to a slow printer goes
    // on as long as it moves.
    watch.restart(limits.stall);
    while (socket.bytesToWrite() > 0) {
        if (socket.state() != QAbstractSocket::ConnectedState)
            co_return failure(QStringLiteral("the printer closed the connection mid-job: ") + socket.errorString());
        if (watch.expired()) {
            const qint64 left = socket.bytesToWrite();
            socket.abort();
            co_return failure(QStringLiteral("the printer took nothing for %1 ms, %2 of %3 bytes unsent")
                                  .arg(limits.stall.count())
                                  .arg(left)
                                  .arg(job.size()));
        }
        const qint64 before = socket.bytesToWrite();
        const bool changed = co_await watch.next();
        if (!changed) {
            socket.abort();
            co_return failure(QStringLiteral("the program ended mid-job"));
        }
        if (socket.bytesToWrite() < before)
            watch.restart(limits.stall);
    }
    if (socket.state() != QAbstractSocket::ConnectedState || socket.error() != QAbstractSocket::UnknownSocketError)
        co_return failure(QStringLiteral("the printer closed the connection mid-job: ") + socket.errorString());
    socket.disconnectFromHost();
    co_return Result{true, {}};
}

} // namespace NetworkPrinter
