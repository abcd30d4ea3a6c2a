/*
 * Keeps one WebSocket in step with the stored session and turns its text messages into signals.
 * Preference changes, the retry timer and attach() lead to follow(), which compares the connection
 * with the session and opens or closes it. A lost socket passes through dropped(), which ends in
 * retryLater() or, for a refused token, in reauthorize(). open() and target() read m_context
 * unchecked, so wanted() must hold before they are called.
 */
#include "services/server_push.h"

#include "config/preference_keys.h"
#include "config/preferences.h"
#include "core/console.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "services/services.h"
#include "services/service_request.h"
#include "services/session.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QUuid>
#include <QWebSocket>
#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr int kRemembered = 1000; // message ids and shown notifications kept
constexpr qint64 kMaxMessageBytes = 64 * 1024;

const QString kEventsPath = QStringLiteral("/user/events");

bool isKnownType(const QString &type)
{
    return type == QLatin1String("Report_By_Day") || type == QLatin1String("Tracking_Arrived");
}

// Flattens a JSON value to text: 12.7 becomes "12", because toInteger() falls back to the
// truncated default for a number with a fraction; null, arrays and objects become an empty string.
QString text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger(qint64(value.toDouble())));
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

} // namespace

ServerPush::ServerPush(QObject *parent)
{
    setParent(parent);
    connect(&m_retry, &DelayTimer::timeout, this, [this] { follow(); });
    connect(&m_connectLimit, &DelayTimer::timeout, this, [this] {
        console(QStringLiteral("Event channel: the server did not answer within %1 s").arg(kConnectLimit.count() / 1000));
        if (m_socket)
            m_socket->abort();
    });
    connect(&m_ping, &DelayTimer::timeout, this, [this] { ping(); });
}

ServerPush::~ServerPush()
{
    close();
}

void ServerPush::attach(AppContext &context)
{
    m_context = &context;
    // Signing in writes several keys one after another, so follow() may run while the session is
    // half stored; wanted() holds it back until record, token and address are all there.
    connect(context.preferences, &Preferences::changed, this, [this](const QString &key) {
        if (key == PrefKeys::user || key == PrefKeys::apiKey || key == PrefKeys::urlAPI)
            follow();
    });
    connect(&context, &QObject::destroyed, this, [this] { close(); });
    if (LocalNotifications *notifications = context.platform.notifications) {
        connect(notifications, &LocalNotifications::clicked, this, [this](int id, const QString &) {
            const auto it = m_shown.constFind(id);
            if (it != m_shown.constEnd())
                Q_EMIT messageOpened(*it);
        });
    }
    follow();
}

QCoro::Task<QString> ServerPush::initialize()
{
    co_return QString();
}

QCoro::Task<QString> ServerPush::requestPermission()
{
    // Desktop notifications need no permission of their own.
    co_return m_context ? QString() : QStringLiteral("the event channel is not attached to the program");
}

QCoro::Task<PushToken> ServerPush::token()
{
    if (!m_context)
        co_return PushToken{QString(), QStringLiteral("the event channel is not attached to the program")};
    Preferences &preferences = *m_context->preferences;
    QString id = preferences.string(PrefKeys::installationId);
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        preferences.setString(PrefKeys::installationId, id);
    }
    co_return PushToken{id, QString()};
}

QString ServerPush::setBackgroundHandler(BackgroundHandler handler)
{
    // Kept for the interface's sake: while the program runs every message arrives here in
    // front, and when it does not run nothing arrives.
    m_background = std::move(handler);
    return QString();
}

QCoro::Task<InitialMessage> ServerPush::initialMessage()
{
    co_return InitialMessage{};
}

std::chrono::milliseconds ServerPush::backoff(int failures)
{
    // 1, 2, 4, ... seconds, at most a minute.
    const int doublings = std::clamp(failures - 1, 0, 6);
    // One failure gives 0 doublings and 1 s, six give 32 s, seven give 64 s cut to 60 s. The clamp
    // also keeps the shift small however long the failures go on.
    return std::min<std::chrono::milliseconds>(1s * (1 << doublings), 60s);
}

bool ServerPush::wanted() const
{
    return m_context && Session::hasRecord(*m_context->preferences) && !m_context->preferences->string(PrefKeys::apiKey).isEmpty()
        && !m_context->preferences->string(PrefKeys::urlAPI).isEmpty();
}

// Address and token are joined by a line break, so that one text comparison notices a change in
// either.
QString ServerPush::target() const
{
    return m_context->preferences->string(PrefKeys::urlAPI) + QLatin1Char('\n') + m_context->preferences->string(PrefKeys::apiKey);
}

void ServerPush::follow()
{
    if (!wanted()) {
        close();
        m_failures = 0;
        // Signed out: what the shop was shown is the shop's own; a notification still on the
        // screen opens nothing, and the next session starts with nothing remembered.
        m_seen.clear();
        // Each order list decides what is evicted from its set or hash, so the two are cleared
        // together.
        m_seenOrder.clear();
        m_shown.clear();
        m_shownOrder.clear();
        return;
    }
    // Another server or another token: the connection belongs to the old one.
    if (m_socket && m_target != target())
        close();
    // A running retry or token refresh is left to finish, since open() reads the preferences
    // afresh when it connects. Opening here as well would make a second socket.
    if (!m_socket && !m_retry.isActive() && !m_reauthorizing)
        open();
}

void ServerPush::open()
{
    const QUrl base(m_context->preferences->string(PrefKeys::urlAPI));
    QUrl url = base;
    if (base.scheme() == QLatin1String("https"))
        url.setScheme(QStringLiteral("wss"));
    else if (base.scheme() == QLatin1String("http"))
        url.setScheme(QStringLiteral("ws"));
    QString path = base.path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // A base path of "/api/" has lost its last slash by now and gives "/api/user/events", not a
    // double slash.
    url.setPath(path + kEventsPath);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != QLatin1String("ws") && url.scheme() != QLatin1String("wss"))) {
        console(QStringLiteral("Event channel: no usable server address: ") + base.toString());
        return;
    }

    m_target = target();
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + m_context->preferences->string(PrefKeys::apiKey).toUtf8());
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    m_socket = socket;
    connect(socket, &QWebSocket::connected, this, [this] {
        m_connectLimit.stop();
        // The previous connection may have ended with a ping unanswered; left true, the flag would
        // make the first ping() abort this new one.
        m_pongPending = false;
        m_ping.start(kPingInterval);
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &message) {
        if (socket == m_socket)
            onText(message);
    });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [](const QByteArray &) { console(QStringLiteral("Push message ignored: not JSON")); });
    connect(socket, &QWebSocket::pong, this, [this] { m_pongPending = false; });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { dropped(socket); });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, socket](QAbstractSocket::SocketError) {
        // An error that leaves the socket connected is not a drop. When disconnected() and an
        // error both report one loss, it is counted once, because dropped() cuts the socket's
        // signals.
        if (socket->state() == QAbstractSocket::UnconnectedState)
            dropped(socket);
    });
    m_connectLimit.start(kConnectLimit);
    socket->open(request);
}

void ServerPush::close()
{
    m_retry.stop();
    m_connectLimit.stop();
    m_ping.stop();
    // m_socket is emptied and the signals are cut before the socket closes, so that a connection
    // closed on purpose does not reach dropped() and start a retry.
    if (QWebSocket *socket = std::exchange(m_socket, nullptr)) {
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
    setReady(false);
}

void ServerPush::dropped(QWebSocket *socket)
{
    if (socket != m_socket)
        return;
    m_socket = nullptr;
    const int code = int(socket->closeCode());
    const QString reason = socket->errorString();
    socket->disconnect(this);
    socket->deleteLater();
    m_connectLimit.stop();
    m_ping.stop();
    setReady(false);
    if (!wanted())
        return;
    // Waiting does not mend a refused token, so no back-off starts here; reauthorize() decides
    // whether to connect at once or to wait.
    if (code == kCloseUnauthorized) {
        startDetached(reauthorize(), "event channel authorisation");
        return;
    }
    // Codes from 4000 are left to applications by the WebSocket protocol, so the close reason sent
    // with them is logged; for the others it is the socket's error text.
    console(QStringLiteral("Event channel closed: ") + (code >= 4000 ? socket->closeReason() : reason));
    retryLater();
}

void ServerPush::retryLater()
{
    // Counted first, so the first failure waits backoff(1), one second. The count returns to 0 at
    // the server's greeting or when the session ends, not when the socket merely connects.
    ++m_failures;
    m_retry.start(backoff(m_failures));
}

QCoro::Task<> ServerPush::reauthorize()
{
    // The token was refused. A plain request to the channel's address goes through the session
    // guard like every request: a 401 there refreshes the token once (or signs out), and the
    // connection is tried again with the token it leaves.
    QPointer<ServerPush> self(this);
    if (!m_context || !m_context->services)
        co_return;
    // While this is true follow() opens nothing: a refreshed token stored during the request emits
    // a preference change, which would otherwise open a socket besides the one opened below.
    m_reauthorizing = true;
    const ServiceResult result = co_await ServiceRequest::get(kEventsPath).withoutUser().send(m_context->services->client);
    // The object may have been deleted during the wait, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    m_reauthorizing = false;
    if (!wanted())
        co_return;
    // One refresh per greeting: if the server refuses the next connection too, m_reauthorized is
    // still true and the attempt joins the back-off instead of looping without a pause.
    if (result.ok && !m_reauthorized) {
        m_reauthorized = true;
        open();
        co_return;
    }
    console(QStringLiteral("Event channel: the server refuses this session's token"));
    retryLater();
}

void ServerPush::ping()
{
    if (!m_socket)
        return;
    // With a ping sent at 30 s and no pong by 60 s, the connection is aborted; a pong in between
    // clears the flag and the next ping goes out.
    if (m_pongPending) {
        // No answer for a whole interval: the connection died quietly (a sleep, a lost network).
        console(QStringLiteral("Event channel: the server stopped answering; reconnecting"));
        m_socket->abort();
        return;
    }
    m_pongPending = true;
    m_socket->ping();
    m_ping.start(kPingInterval);
}

void ServerPush::setReady(bool ready)
{
    if (ready == m_ready)
        return;
    m_ready = ready;
    Q_EMIT readyChanged(ready);
}

void ServerPush::onText(const QString &message)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        console(QStringLiteral("Push message ignored: not JSON"));
        return;
    }
    const QJsonObject object = document.object();
    // The greeting, not the open socket, marks the session as accepted, so only here are the
    // failure count and the one allowed refresh reset.
    if (object.value(QStringLiteral("ready")).toBool()) {
        m_failures = 0;
        m_reauthorized = false;
        setReady(true);
        return;
    }
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (!data.isObject()) {
        console(QStringLiteral("Push message ignored: no \"data\""));
        return;
    }
    const QJsonValue shop = object.value(QStringLiteral("user_id"));
    // Compared with the record stored at this moment, so a message for a shop that has signed out
    // meanwhile is dropped.
    if (!m_context || !shop.isDouble() || shop.toInteger() != Session::userId(*m_context->preferences)) {
        console(QStringLiteral("Push message ignored: it is for another shop"));
        return;
    }
    const QString type = text(data.toObject().value(QStringLiteral("type")));
    if (!isKnownType(type)) {
        console(QStringLiteral("Push message ignored: unknown type \"") + type + QLatin1Char('"'));
        return;
    }
    const QString id = text(object.value(QStringLiteral("message_id")));
    if (id.isEmpty()) {
        console(QStringLiteral("Push message ignored: no message id"));
        return;
    }
    if (m_seen.contains(id)) {
        console(QStringLiteral("Push message ignored: message ") + id + QStringLiteral(" was already delivered"));
        return;
    }
    // Recorded only after the checks above, so a rejected message does not use up its id.
    m_seen.insert(id);
    m_seenOrder << id;
    if (m_seenOrder.size() > kRemembered)
        m_seen.remove(m_seenOrder.takeFirst());

    PushMessage push;
    push.messageId = id;
    const QJsonValue notification = object.value(QStringLiteral("notification"));
    if (notification.isObject()) {
        push.hasNotification = true;
        push.title = text(notification.toObject().value(QStringLiteral("title")));
        push.body = text(notification.toObject().value(QStringLiteral("body")));
    }
    const QJsonObject fields = data.toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        push.data.insert(it.key(), text(it.value()));
    const int shownId = push.notificationId();
    // Stored before the signal, so that a click on a notification shown by a receiver finds its
    // message.
    m_shown.insert(shownId, push);
    m_shownOrder << shownId;
    if (m_shownOrder.size() > kRemembered)
        m_shown.remove(m_shownOrder.takeFirst());
    Q_EMIT messageReceived(push);
}
