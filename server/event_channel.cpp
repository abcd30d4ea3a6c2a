/*
 * Keeps WebSocket connections grouped by shop and pushes JSON messages to them. A message reaches
 * deliver by one of three ways: queue followed by commit, send at once, or deliverRelayed for text
 * from another process. m_sockets and m_sessionOf hold the same sockets; accept fills both, and a
 * socket's disconnected signal clears it from both. The daily timer, armed by startDailyReport and
 * rearmed after each run, goes through send.
 */
#include "event_channel.h"

#include "api_error.h"

#include <QDateTime>
#include <QTimeZone>
#include <QJsonDocument>
#include <QUuid>
#include <QWebSocket>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace brisko::server {

EventChannel::EventChannel(QObject *parent) : QObject(parent)
{
    // Single shot, because each delay is worked out afresh from the clock; a fixed interval could
    // drift from the wanted time of day.
    m_daily.setSingleShot(true);
    connect(&m_daily, &QTimer::timeout, this, [this] {
        // Nothing thrown may leave the event loop's hands: the next day's report is still due.
        try {
            sendDailyReports();
        } catch (const std::exception &error) {
            qWarning("Daily report: %s", error.what());
        } catch (...) {
            qWarning("Daily report: an unexpected failure");
        }
        scheduleDaily();
    });
}

EventChannel::~EventChannel()
{
    for (const QList<QWebSocket *> &sockets : std::as_const(m_sockets))
        for (QWebSocket *socket : sockets) {
            // Cut the signals first: abort can emit disconnected, whose handler edits m_sockets
            // while this loop walks it.
            socket->disconnect(this);
            socket->abort();
            delete socket;
        }
}

void EventChannel::accept(std::unique_ptr<QWebSocket> owned, qint64 userId, qint64 sessionId, qint64 msecsLeft)
{
    QWebSocket *socket = owned.release();
    socket->setParent(this);
    // Clients only ping here: a message or frame of any size would otherwise be held in memory
    // whole. Anything larger closes the connection (1009, too much data).
    socket->setMaxAllowedIncomingFrameSize(kMaxIncoming);
    socket->setMaxAllowedIncomingMessageSize(kMaxIncoming);
    m_sockets[userId].append(socket);
    m_sessionOf.insert(socket, sessionId);
    connect(socket, &QWebSocket::disconnected, this, [this, socket, userId] {
        QList<QWebSocket *> &list = m_sockets[userId];
        list.removeAll(socket);
        // connectedShops reads the keys, so an emptied list left here would go on naming a shop
        // without a connection.
        if (list.isEmpty())
            m_sockets.remove(userId);
        m_sessionOf.remove(socket);
        // Deferred, because this runs inside a signal of the socket itself.
        socket->deleteLater();
    });
    // A child of the socket, so the timer goes with it when the client leaves early.
    auto *expiry = new QTimer(socket);
    expiry->setSingleShot(true);
    connect(expiry, &QTimer::timeout, socket, [socket] { closeEnded(socket, u"The token has expired"_s); });
    // QTimer counts in int milliseconds: a longer life is cut to 2147483647 ms, about 24.8 days,
    // and a negative one becomes 0, which closes the connection as soon as the event loop runs.
    expiry->start(std::chrono::milliseconds(std::max<qint64>(0, std::min<qint64>(msecsLeft, std::numeric_limits<int>::max()))));
    // The channel only speaks; whatever a client sends is ignored.
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{u"ready"_s, true}, {u"user_id"_s, userId}}).toJson(QJsonDocument::Compact)));
}

void EventChannel::endSession(qint64 sessionId)
{
    // Collected before closing, because a disconnect removes the socket from m_sessionOf and would
    // upset the iteration.
    QList<QWebSocket *> ended;
    for (auto it = m_sessionOf.cbegin(); it != m_sessionOf.cend(); ++it) {
        if (it.value() == sessionId)
            ended.append(it.key());
    }
    for (QWebSocket *socket : std::as_const(ended))
        closeEnded(socket, u"The session has ended"_s);
}

void EventChannel::closeEnded(QWebSocket *socket, const QString &reason)
{
    // 4401: the client asks for its next token and comes back with it.
    socket->close(static_cast<QWebSocketProtocol::CloseCode>(4401), reason);
    // With the socket as the timer's context, nothing fires if it has been deleted by then.
    QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
}

void EventChannel::refuse(std::unique_ptr<QWebSocket> owned, int code, const QString &reason)
{
    QWebSocket *socket = owned.release();
    // A refused socket never enters m_sockets and has no owner after release, so it deletes
    // itself.
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    socket->close(static_cast<QWebSocketProtocol::CloseCode>(code), reason);
    // A client that never answers the close is dropped a little later.
    QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
}

int EventChannel::connectionCount() const
{
    // A closing socket still counts until its disconnected signal arrives.
    int count = 0;
    for (const QList<QWebSocket *> &sockets : m_sockets)
        count += int(sockets.size());
    return count;
}

QJsonObject EventChannel::message(qint64 userId, const QString &type, const QString &id, const QString &title, const QString &body)
{
    QJsonObject message{{u"message_id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)},
                        {u"user_id"_s, userId},
                        {u"data"_s, QJsonObject{{u"type"_s, type}, {u"id"_s, id}}}};
    if (!title.isEmpty() || !body.isEmpty())
        message.insert(u"notification"_s, QJsonObject{{u"title"_s, title}, {u"body"_s, body}});
    return message;
}

void EventChannel::queue(qint64 userId, const QString &type, const QString &id, const QString &title, const QString &body)
{
    m_pending.append({userId, message(userId, type, id, title, body)});
}

void EventChannel::commit()
{
    // The queue is emptied before sending, so a message queued meanwhile waits for the next commit
    // and none goes out twice.
    const QList<Pending> pending = std::exchange(m_pending, {});
    for (const Pending &item : pending)
        deliver(item.userId, item.message, nullptr);
}

void EventChannel::rollback()
{
    m_pending.clear();
}

QStringList EventChannel::pendingRelays() const
{
    // Has to be read before commit or rollback, which both empty the queue; reading leaves it as
    // it is.
    QStringList texts;
    for (const Pending &item : m_pending)
        texts.append(QString::fromUtf8(QJsonDocument(item.message).toJson(QJsonDocument::Compact)));
    return texts;
}

void EventChannel::deliverRelayed(const QString &text)
{
    // Text that does not parse becomes an empty object and fails the check below, as does a
    // user_id of 1.5, which toInteger turns into 0.
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonValue userId = message.value(u"user_id"_s);
    if (!userId.isDouble() || userId.toInteger() <= 0 || !message.value(u"data"_s).isObject()) {
        qWarning("An event relayed by another server process is not a message; dropped");
        return;
    }
    deliver(userId.toInteger(), message, nullptr);
}

int EventChannel::send(qint64 userId, const QString &type, const QString &id, const QString &title, const QString &body)
{
    int count = 0;
    deliver(userId, message(userId, type, id, title, body), &count);
    return count;
}

void EventChannel::deliver(qint64 userId, const QJsonObject &message, int *count)
{
    const QString text = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    // value returns a copy, so a socket dropping out during the loop does no harm, and a shop
    // without connections gains no entry.
    for (QWebSocket *socket : m_sockets.value(userId)) {
        socket->sendTextMessage(text);
        if (count)
            ++*count;
    }
}

void EventChannel::startDailyReport(QTime time, std::function<QDateTime()> now, DailyBody body)
{
    m_dailyTime = time;
    m_now = std::move(now);
    m_dailyBody = std::move(body);
    scheduleDaily();
}

void EventChannel::scheduleDaily()
{
    if (!m_dailyTime.isValid() || !m_now)
        return;
    m_daily.start(std::chrono::milliseconds(millisecondsUntil(m_now(), m_dailyTime)));
}

int EventChannel::sendDailyReports()
{
    if (!m_dailyBody)
        return 0;
    int shops = 0;
    const QString day = m_now ? m_now().date().toString(Qt::ISODate) : QString();
    // A shop is one key however many sockets it has, so its body is made once and it counts once.
    for (qint64 userId : connectedShops()) {
        // One shop's report that cannot be made leaves the others theirs.
        QString body;
        try {
            body = m_dailyBody(userId);
        } catch (const ApiError &error) {
            qWarning("Daily report of shop %lld: %s", userId, qPrintable(error.log));
            continue;
        } catch (const std::exception &error) {
            qWarning("Daily report of shop %lld: %s", userId, error.what());
            continue;
        }
        if (body.isEmpty())
            continue;
        send(userId, u"Report_By_Day"_s, day, u"ລາຍງານຍອດຂາຍປະຈຳວັນ"_s, body);
        ++shops;
    }
    return shops;
}

qint64 EventChannel::millisecondsUntil(const QDateTime &now, QTime time)
{
    QDateTime next(now.date(), time, now.timeZone());
    // At 21:30 with a time of 20:00, next moves to tomorrow: 22.5 hours, or 81,000,000 ms, if the
    // clocks do not change. An exact match also moves on a day, so a report sent on the dot is not
    // due again at once.
    if (next <= now)
        next = next.addDays(1);
    return now.msecsTo(next);
}

} // namespace brisko::server
