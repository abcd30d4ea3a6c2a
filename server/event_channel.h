#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QTime>
#include <QTimer>
#include <functional>
#include <memory>

class QWebSocket;

namespace brisko::server {

// The shops' event connections (WebSocket, "/user/events") and the messages sent over them.
// Every connection belongs to the one shop whose bearer token opened it, and a message goes
// only to the connections of the shop it names. Messages raised inside a request are held
// until its transaction commits, and dropped when it rolls back.
class EventChannel : public QObject
{
    Q_OBJECT
public:
    // The largest message or frame a client may send on the channel.
    static constexpr quint64 kMaxIncoming = 64 * 1024;

    explicit EventChannel(QObject *parent = nullptr);
    ~EventChannel() override;

    // Takes over an authenticated connection of `userId` and greets it. The connection lasts as
    // long as the token that opened it: it is closed (4401) after `msecsLeft`, or when its session
    // ends (endSession), and the client comes back with its next token.
    void accept(std::unique_ptr<QWebSocket> socket, qint64 userId, qint64 sessionId, qint64 msecsLeft);
    void endSession(qint64 sessionId);
    // Closes a connection that may not stay, with a code from 4000 up and the reason.
    static void refuse(std::unique_ptr<QWebSocket> socket, int code, const QString &reason);

    // A message for `userId` once the current transaction commits.
    void queue(qint64 userId, const QString &type, const QString &id, const QString &title, const QString &body);
    void commit();
    void rollback();

    // The messages of the current transaction as text for other server processes (PostgreSQL's
    // NOTIFY), and such a text received from one, delivered to this process's connections. A
    // text that is not such a message is dropped with a warning.
    QStringList pendingRelays() const;
    void deliverRelayed(const QString &text);

    // Sends the message to the shop's connections now; returns how many received it.
    int send(qint64 userId, const QString &type, const QString &id, const QString &title, const QString &body);
    QList<qint64> connectedShops() const { return m_sockets.keys(); }
    int connectionCount() const;

    // The daily report: `shopsToReport` is asked for the message body of each connected shop at
    // `time` (server clock `now`) every day; a shop whose body is empty is skipped.
    using DailyBody = std::function<QString(qint64 userId)>;
    void startDailyReport(QTime time, std::function<QDateTime()> now, DailyBody body);
    // Sends the daily report to every connected shop now; returns how many shops got it.
    int sendDailyReports();
    // How long from `now` until the next `time` of day (a time already past today: tomorrow).
    static qint64 millisecondsUntil(const QDateTime &now, QTime time);

private:
    struct Pending
    {
        qint64 userId;
        QJsonObject message;
    };
    static QJsonObject message(qint64 userId, const QString &type, const QString &id, const QString &title, const QString &body);
    void deliver(qint64 userId, const QJsonObject &message, int *count);
    static void closeEnded(QWebSocket *socket, const QString &reason);
    void scheduleDaily();

    QHash<qint64, QList<QWebSocket *>> m_sockets;
    QHash<QWebSocket *, qint64> m_sessionOf;
    QList<Pending> m_pending;
    QTimer m_daily;
    QTime m_dailyTime;
    std::function<QDateTime()> m_now;
    DailyBody m_dailyBody;
};

} // namespace brisko::server
