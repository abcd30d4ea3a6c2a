#pragma once

#include "core/clock.h"
#include "core/platform.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <chrono>

class AppContext;
class QWebSocket;

// Push messages on a desktop: no push-messaging service reaches this machine, so the program
// keeps one event connection (WebSocket, "/user/events") to the shop server it signed in to,
// authenticated with the bearer token, and receives the shop's messages over it. The
// connection follows the session: it opens when a shop is signed in, reconnects with back-off
// after a refusal, a drop or a sleep (a ping that goes unanswered), refreshes an expired token
// once through the session guard like every request, and closes on sign-out.
//
// Every message is checked before it goes on: JSON, a "data" object, a known "type", the
// signed-in shop's "user_id", a message id not seen before; anything else is dropped with a
// console line. A notification of the program's own that the user opens comes back as
// messageOpened. The channel runs only while the program does: there is no background delivery
// and no message that starts the program.
class ServerPush : public PushService
{
    Q_OBJECT
public:
    explicit ServerPush(QObject *parent = nullptr);
    ~ServerPush() override;

    // Follows the session of `context`, and takes the clicks of its notification service.
    void attach(AppContext &context);

    QCoro::Task<QString> initialize() override;
    QCoro::Task<QString> requestPermission() override;
    // This installation's own random id, made once and kept in the preferences.
    QCoro::Task<PushToken> token() override;
    QString setBackgroundHandler(BackgroundHandler handler) override;
    QCoro::Task<InitialMessage> initialMessage() override;

    // Whether the server has greeted the connection (it is open and authenticated).
    bool isReady() const { return m_ready; }
    // The wait before the next attempt after `failures` failed ones in a row.
    static std::chrono::milliseconds backoff(int failures);
    static constexpr std::chrono::milliseconds kPingInterval{30000};
    static constexpr std::chrono::milliseconds kConnectLimit{30000};
    static constexpr int kCloseUnauthorized = 4401; // the server's refusal of a token

Q_SIGNALS:
    void readyChanged(bool ready);

private:
    bool wanted() const;
    QString target() const; // the address and token the connection is for
    void follow();
    void open();
    void close();
    void dropped(QWebSocket *socket);
    void retryLater();
    void onText(const QString &text);
    void ping();
    QCoro::Task<> reauthorize();
    void setReady(bool ready);

    QPointer<AppContext> m_context;
    QWebSocket *m_socket = nullptr;
    QString m_target;
    DelayTimer m_retry;
    DelayTimer m_connectLimit;
    DelayTimer m_ping;
    bool m_ready = false;
    bool m_pongPending = false;
    bool m_reauthorizing = false;
    bool m_reauthorized = false; // a refusal was already answered with a refresh since the last greeting
    int m_failures = 0;
    QSet<QString> m_seen;
    QStringList m_seenOrder;
    QHash<int, PushMessage> m_shown;
    QList<int> m_shownOrder;
    BackgroundHandler m_background;
};
