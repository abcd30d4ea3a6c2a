// Push messages: the root's tasks driven by a fake push service (the foreground rule, the
// routing of opened and launching messages, the console lines when there is no service), and
// the desktop event channel against a scripted WebSocket server.
#include "test_app.h"

#include "config/config.h"
#include "core/console.h"
#include "core/detached.h"
#include "kit/route_names.h"
#include "services/server_push.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QUuid>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Tests push messages from two sides. The first tests emit or preset a message on the push fake
// inside TestApp and look at the notifications, routes and console lines that follow. The channel
// tests replace that fake with a real ServerPush connected to EventServer, a WebSocket server on
// this machine; ChannelApp ties the two together. Delays run on a clock that moves only when a
// test advances it, so they are checked to the millisecond, whereas socket traffic takes real time
// and has to be polled.
class ConsoleLines
{
public:
    QStringList lines;
    ConsoleLines()
    {
        // The sink holds `this`, so it must not outlive the object; the destructor takes it away
        // while `lines` still exists.
        setConsoleSink([this](const QString &line) { lines << line; });
    }
    ~ConsoleLines() { setConsoleSink({}); }
};

// A null `id` leaves the key out of the data altogether, while an empty but non-null one would be
// inserted. The message id is built from the type, for example "m-Report_By_Day", which the
// background test expects in its line.
PushMessage message(const QString &type, bool withNotification = true, const QString &id = QStringLiteral("41"))
{
    PushMessage m;
    m.messageId = QStringLiteral("m-") + type;
    m.hasNotification = withNotification;
    m.title = QStringLiteral("ເຄື່ອງຮອດສາຂາແລ້ວ");
    m.body = QStringLiteral("AN-1 ຮອດສາຂາປາຍທາງແລ້ວ");
    m.data.insert(QStringLiteral("type"), type);
    if (!id.isNull())
        m.data.insert(QStringLiteral("id"), id);
    return m;
}

// The two screens messages lead to, standing in for their areas: each records the route's
// arguments.
void registerTargets(TestApp &t)
{
    for (const QString &name : {RouteNames::CheckTrackingArrived, RouteNames::ReportSummarySale}) {
        // `name` is captured by copy because the function is kept and called when a message opens
        // the route, long after this loop.
        t.nav().registerScreen(name, [name](const QVariantMap &args) {
            // A bare object is enough as the screen: it only carries the arguments in its "args"
            // property, where statusesOfTop finds them. The empty URL means there is no layout to
            // load.
            auto *state = new QObject;
            state->setProperty("args", args);
            return new Route(name, Route::Kind::Screen, state, QUrl());
        });
    }
}

// Needs a route on top. A screen opened without "statuses" gives an empty list, which fails the
// caller's comparison.
QStringList statusesOfTop(TestApp &t)
{
    return t.nav().top()->screen()->property("args").toMap().value(QStringLiteral("statuses")).toStringList();
}

// A stand-in for the shop server's event channel: accepts connections with the token it is
// told, and sends what the test says.
class EventServer : public QObject
{
public:
    QWebSocketServer server{QStringLiteral("events"), QWebSocketServer::NonSecureMode};
    // Sockets are only added, never taken out, so the size counts the connections made so far: 2
    // after one reconnect.
    QList<QWebSocket *> sockets;
    QList<QByteArray> authorizations;
    QStringList paths;
    // Sent in the ready message. It is 7 to match the signed-in shop, and has to be set before a
    // client connects.
    int shopId = 7;

    EventServer()
    {
        // With no port given the system picks a free one, so tests do not collide; baseUrl() reads
        // it back.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QWebSocketServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so take them until there are
            // none left.
            while (QWebSocket *socket = server.nextPendingConnection()) {
                socket->setParent(this);
                // Header, path and socket are recorded together, so the same index in the three
                // lists means the same connection.
                authorizations << socket->request().rawHeader("Authorization");
                paths << socket->requestUrl().path();
                sockets << socket;
                // Goes out as soon as the connection is taken, for example
                // {"ready":true,"user_id":7}. ChannelApp::start waits for the client to become
                // ready.
                socket->sendTextMessage(QStringLiteral(R"({"ready":true,"user_id":%1})").arg(shopId));
            }
        });
    }
    // An http address, since it goes into the "urlAPI" preference like that of the shop server.
    // The channel makes its own socket address from it, ending in /user/events.
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()); }
    // Null before the first connection, and the newest one after a reconnect. The send methods use
    // it unchecked, so call them only after start() has succeeded.
    QWebSocket *last() const { return sockets.isEmpty() ? nullptr : sockets.last(); }
    void send(const QJsonObject &object) { last()->sendTextMessage(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))); }
    // Sends the text as it stands, so a test can send something that is not JSON.
    void sendText(const QString &text) { last()->sendTextMessage(text); }
};

// The id inside "data" is 88 whatever the type, which is why the tests expect 88 as the
// notification's payload. `messageId` is what tells repeated messages apart, and `shop` whom the
// message is for.
QJsonObject arrival(const QString &messageId, int shop = 7, const QString &type = QStringLiteral("Tracking_Arrived"))
{
    return {{QStringLiteral("message_id"), messageId},
            {QStringLiteral("user_id"), shop},
            {QStringLiteral("notification"), QJsonObject{{QStringLiteral("title"), QStringLiteral("ເຄື່ອງຮອດສາຂາແລ້ວ")}, {QStringLiteral("body"), QStringLiteral("ນາງ ແກ້ວ")}}},
            {QStringLiteral("data"), QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("id"), QStringLiteral("88")}}}};
}

// A signed-in program whose push messages come over `events` from `server`.
struct ChannelApp
{
    // The order of these members matters: `t` is given a pointer to `events`, so `events` must be
    // built before it and destroyed after it.
    EventServer server;
    ServerPush events;
    TestApp t{false, TestApp::Time::Manual, &events};

    bool start()
    {
        registerTargets(t);
        // Left running instead of being awaited, so that sign-in can follow while the listeners
        // are already in place.
        startDetached(t.app->firebaseMessagingForegroundListener(), "push listeners");
        t.signIn();
        // Nothing here calls for a connection: the channel has to come up from the sign-in and
        // this address alone.
        t.prefs().setString(QStringLiteral("urlAPI"), server.baseUrl());
        // The connection uses a real socket, so this waits in real time and gives false after five
        // seconds.
        return QTest::qWaitFor([this] { return events.isReady(); }, 5000);
    }
};

} // namespace

class TestPush : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void foregroundRule_data()
    {
        QTest::addColumn<bool>("withNotification");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("shown");
        QTest::newRow("notification part") << true << QStringLiteral("41") << true;
        // The null id makes a message without the key. It must still be shown, with nothing as its
        // payload.
        QTest::newRow("no \"id\": empty payload") << true << QString() << true;
        QTest::newRow("no notification part") << false << QStringLiteral("41") << false;
    }

    void foregroundRule()
    {
        QFETCH(bool, withNotification);
        QFETCH(QString, id);
        QFETCH(bool, shown);
        TestApp t;
        registerTargets(t);
        t.nav().replaceAllWith(RouteNames::Login);
        QCoro::waitFor(t.app->firebaseMessagingForegroundListener());
        QCOMPARE(t.notifications.initialized, 1);
        const PushMessage m = message(QStringLiteral("Tracking_Arrived"), withNotification, id);
        // Stands for a message that arrives while the program is in front; the listener set up
        // above must already be connected to the signal.
        Q_EMIT t.push.messageReceived(m);
        t.runAll();
        // Shown, never opened: only a tap opens a screen.
        QCOMPARE(t.routes(), QStringList{RouteNames::Login});
        QCOMPARE(t.notifications.shown.size(), shown ? 1 : 0);
        if (!shown)
            return;
        const FakeNotifications::Shown &notification = t.notifications.shown.first();
        // The number comes from the message itself, so the expected value is asked of the same
        // message.
        QCOMPARE(notification.id, m.notificationId());
        QCOMPARE(notification.title, m.title);
        QCOMPARE(notification.body, m.body);
        QCOMPARE(notification.payload, id.isNull() ? QString() : id);
    }

    void openedWhileRunning_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("opened");
        QTest::newRow("arrival") << QStringLiteral("Tracking_Arrived") << RouteNames::CheckTrackingArrived;
        QTest::newRow("daily report") << QStringLiteral("Report_By_Day") << RouteNames::ReportSummarySale;
        QTest::newRow("other type") << QStringLiteral("Something_Else") << QString();
        // A message is the signed-in shop's: signed out, it opens nothing over the sign-in screen.
        QTest::newRow("signed out") << QStringLiteral("Report_By_Day") << QString();
    }

    void openedWhileRunning()
    {
        QFETCH(QString, type);
        QFETCH(QString, opened);
        TestApp t;
        registerTargets(t);
        t.nav().replaceAllWith(RouteNames::Login); // signs out
        // The row's name decides here: renaming "signed out" in the data function would sign the
        // shop in and test something else.
        if (QByteArray(QTest::currentDataTag()) != "signed out")
            t.signIn();
        QCoro::waitFor(t.app->firebaseMessagingForegroundListener());
        // Stands for a tap on a notification while the program runs, unlike messageReceived, which
        // only shows one.
        Q_EMIT t.push.messageOpened(message(type));
        t.runAll();
        // On top of the current screen.
        QStringList expected{RouteNames::Login};
        if (!opened.isEmpty())
            expected << opened;
        QCOMPARE(t.routes(), expected);
        if (opened == RouteNames::CheckTrackingArrived)
            QCOMPARE(statusesOfTop(t), QStringList{t.app->config().trackingStatuses.at(3)});
    }

    void launchingMessage_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("opened");
        QTest::newRow("arrival") << QStringLiteral("Tracking_Arrived") << RouteNames::CheckTrackingArrived;
        QTest::newRow("daily report") << QStringLiteral("Report_By_Day") << RouteNames::ReportSummarySale;
        QTest::newRow("other type") << QStringLiteral("Something_Else") << QString();
        // A message is the signed-in shop's: signed out, it opens nothing over the sign-in screen.
        QTest::newRow("signed out") << QStringLiteral("Report_By_Day") << QString();
    }

    void launchingMessage()
    {
        QFETCH(QString, type);
        QFETCH(QString, opened);
        TestApp t;
        registerTargets(t);
        t.nav().replaceAllWith(RouteNames::Login); // signs out
        if (QByteArray(QTest::currentDataTag()) != "signed out")
            t.signIn();
        // The second part is the error text; left null, it means the service answered properly.
        t.push.initial = InitialMessage{message(type), QString()};
        // Started without waiting, because it pauses on the test's clock. Awaiting it would block
        // the very line that moves the clock on.
        startDetached(t.app->checkInitialMessage(), "initial message");
        // The screen opens 500 ms after the start: nothing at 499, and the expected route one
        // millisecond later.
        t.clock->advance(499ms);
        QCOMPARE(t.routes(), QStringList{RouteNames::Login});
        t.clock->advance(1ms);
        QStringList expected{RouteNames::Login};
        if (!opened.isEmpty())
            expected << opened;
        QCOMPARE(t.routes(), expected);
        // Status position 2 here, where a tap while running opens position 3.
        if (opened == RouteNames::CheckTrackingArrived)
            QCOMPARE(statusesOfTop(t), QStringList{t.app->config().trackingStatuses.at(2)});
    }

    void noLaunchingMessage()
    {
        TestApp t;
        t.nav().replaceAllWith(RouteNames::Login);
        // An answer with neither message nor error. This differs from the fake's default, which
        // fails.
        t.push.initial = InitialMessage{};
        // With nothing to open the call must finish without the clock being moved, so it can be
        // awaited directly.
        QCoro::waitFor(t.app->checkInitialMessage());
        t.runAll();
        QCOMPARE(t.routes(), QStringList{RouteNames::Login});
    }

    void noService()
    {
        // The fake's default: every operation fails as on a machine without the service.
        ConsoleLines console;
        // Created after `console` and so destroyed before it: lines written while the program
        // shuts down still have a sink.
        TestApp t;
        t.nav().replaceAllWith(RouteNames::Login);
        // The four calls touch the service one after another. Each must come to an end in spite of
        // the failure, or the test stops here.
        QCoro::waitFor(t.app->getUser());
        QCoro::waitFor(t.app->requestNotificationPermission());
        QCoro::waitFor(t.app->firebaseMessagingForegroundListener());
        QCoro::waitFor(t.app->checkInitialMessage());
        t.runAll();
        const QString error = t.push.error;
        QVERIFY(console.lines.contains(QStringLiteral("Token error: ") + error));
        QVERIFY(console.lines.contains(QStringLiteral("Notification permission error: ") + error));
        QVERIFY(console.lines.contains(QStringLiteral("Initial message error: ") + error));
        // getUser stores this fixed text when no token can be had, so later code still finds a
        // value.
        QCOMPARE(t.prefs().string(QStringLiteral("firebase_token")), QStringLiteral("canot_get_firebase_token"));
        QCOMPARE(t.routes(), QStringList{RouteNames::Login});
        QVERIFY(t.notifications.shown.isEmpty());
    }

    void backgroundHandler()
    {
        ConsoleLines console;
        FakePush push;
        // The fake starts out failing; clearing its error makes it a working service.
        push.error.clear();
        QCoro::waitFor(Brisko::firebaseMessagingBackgroundHandler(&push, message(QStringLiteral("Report_By_Day"))));
        // The whole list is compared, so nothing else may be written either.
        QCOMPARE(console.lines, QStringList{QStringLiteral("Handling background message: m-Report_By_Day")});
    }

    // The desktop channel.

    void channelConnectsWithToken()
    {
        ChannelApp a;
        QVERIFY(a.start());
        // Comparing the complete list shows that there was a single connection and that it carried
        // the signed-in user's token.
        QCOMPARE(a.server.authorizations, QList<QByteArray>{"Bearer token-1"});
        QCOMPARE(a.server.paths, QStringList{QStringLiteral("/user/events")});
        // The token that saveFirebaseToken sends: this installation's own id, the same each time.
        const PushToken token = QCoro::waitFor(a.events.token());
        QVERIFY(token.error.isEmpty());
        // fromString gives a null id for text that is not a UUID, so this tests the token's form
        // without knowing its value.
        QCOMPARE(QUuid::fromString(token.token).isNull(), false);
        QCOMPARE(QCoro::waitFor(a.events.token()).token, token.token);
    }

    void channelShowsAndOpens()
    {
        ChannelApp a;
        QVERIFY(a.start());
        a.server.send(arrival(QStringLiteral("a-1")));
        QTRY_COMPARE(a.t.notifications.shown.size(), 1);
        QCOMPARE(a.t.notifications.shown.first().title, QStringLiteral("ເຄື່ອງຮອດສາຂາແລ້ວ"));
        QCOMPARE(a.t.notifications.shown.first().payload, QStringLiteral("88"));
        // Arrival alone opens nothing; the route below appears only through the click.
        QCOMPARE(a.t.routes(), QStringList());
        a.t.notifications.click(0);
        QCOMPARE(a.t.routes(), QStringList{RouteNames::CheckTrackingArrived});
        QCOMPARE(statusesOfTop(a.t), QStringList{a.t.app->config().trackingStatuses.at(3)});
    }

    void channelRefusesBadMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        const auto compact = [](const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); };
        // A proper message in all but its missing "data", so the refusal can have no other cause.
        QJsonObject noData = arrival(QStringLiteral("b-2"));
        noData.remove(QStringLiteral("data"));
        QTest::newRow("not JSON") << QStringLiteral("{not json") << QStringLiteral("Push message ignored: not JSON");
        QTest::newRow("no data") << compact(noData) << QStringLiteral("Push message ignored: no \"data\"");
        QTest::newRow("unknown type") << compact(arrival(QStringLiteral("b-3"), 7, QStringLiteral("Promotion")))
                                      << QStringLiteral("Push message ignored: unknown type \"Promotion\"");
        // The signed-in shop is 7, the message is for 8.
        QTest::newRow("another shop") << compact(arrival(QStringLiteral("b-4"), 8)) << QStringLiteral("Push message ignored: it is for another shop");
    }

    void channelRefusesBadMessages()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        ConsoleLines console;
        ChannelApp a;
        QVERIFY(a.start());
        a.server.sendText(text);
        // A good message after it arrives in order: the bad one was dropped before it.
        a.server.send(arrival(QStringLiteral("good")));
        // A WebSocket keeps messages in order, so once the good one is shown the bad one has
        // already been dealt with, and the count of 1 means it was not shown.
        QTRY_COMPARE(a.t.notifications.shown.size(), 1);
        QCOMPARE(a.t.notifications.shown.first().payload, QStringLiteral("88"));
        // On failure all captured lines are printed, which tells what was written instead of the
        // expected one.
        QVERIFY2(console.lines.contains(line), qPrintable(console.lines.join(QLatin1Char('\n'))));
        QCOMPARE(a.t.routes(), QStringList());
    }

    void channelShowsEachMessageOnce()
    {
        ChannelApp a;
        QVERIFY(a.start());
        // All 21 messages are alike except for their message id, so only the id can tell a repeat
        // from a new one: twenty copies give one notification, "next" gives the second.
        for (int i = 0; i < 20; ++i)
            a.server.send(arrival(QStringLiteral("same")));
        a.server.send(arrival(QStringLiteral("next")));
        QTRY_COMPARE(a.t.notifications.shown.size(), 2);
    }

    void channelReconnectsWithBackoff()
    {
        ConsoleLines console;
        ChannelApp a;
        QVERIFY(a.start());
        QSignalSpy ready(&a.events, &ServerPush::readyChanged);
        // Cuts the connection without the closing handshake, as a lost network would.
        a.server.last()->abort(); // dropped mid-way
        QTRY_VERIFY(!a.events.isReady());
        QVERIFY(a.t.clock->untilNext().has_value());
        // Reads how far off the next timer is: one second after a first failure.
        QCOMPARE(*a.t.clock->untilNext(), ServerPush::backoff(1));
        // Stops one millisecond short, at 999 ms, when no second connection may have been made.
        a.t.clock->advance(ServerPush::backoff(1) - 1ms);
        QCOMPARE(a.server.sockets.size(), 1);
        a.t.clock->advance(1ms);
        QTRY_VERIFY(a.events.isReady());
        // The dropped socket is still in the list, so 2 means exactly one new connection.
        QCOMPARE(a.server.sockets.size(), 2);
        // The program kept working meanwhile: nothing opened, no dialog.
        QCOMPARE(a.t.routes(), QStringList());
    }

    void backoffGrows_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("seconds");
        // The wait doubles with each failure, 1, 2, 4, 8, 16 seconds, so the fifth gives 16.
        // Twelve failures would give 2048 seconds and are held at 60.
        QTest::newRow("first") << 1 << 1;
        QTest::newRow("second") << 2 << 2;
        QTest::newRow("fifth") << 5 << 16;
        QTest::newRow("at most a minute") << 12 << 60;
    }

    void backoffGrows()
    {
        QFETCH(int, failures);
        QFETCH(int, seconds);
        QCOMPARE(ServerPush::backoff(failures), std::chrono::milliseconds(seconds * 1000));
    }

    // After sign-out the messages shown are forgotten: a notification still on the screen opens
    // nothing over the sign-in screen, and the same message shows again to the next session.
    void signOutForgetsTheMessages()
    {
        ChannelApp a;
        QVERIFY(a.start());
        a.server.send(arrival(QStringLiteral("s-1"), 7, QStringLiteral("Report_By_Day")));
        QTRY_COMPARE(a.t.notifications.shown.size(), 1);
        // Removing the stored user is what signs the shop out here; the channel has to notice the
        // change by itself.
        a.t.prefs().remove(QStringLiteral("user"));
        QTRY_VERIFY(!a.events.isReady());
        a.t.notifications.click(0);
        QCOMPARE(a.t.routes(), QStringList());
        a.t.signIn();
        // Set again after signing in, in the same order as in ChannelApp::start.
        a.t.prefs().setString(QStringLiteral("urlAPI"), a.server.baseUrl());
        QTRY_VERIFY(a.events.isReady());
        // The same id as before: within one session it would be dropped as a repeat, so a second
        // notification shows that the remembered ids were cleared.
        a.server.send(arrival(QStringLiteral("s-1"), 7, QStringLiteral("Report_By_Day")));
        QTRY_COMPARE(a.t.notifications.shown.size(), 2);
        // The first notification stays in the fake's list, so the new one is at index 1.
        a.t.notifications.click(1);
        QCOMPARE(a.t.routes(), QStringList{RouteNames::ReportSummarySale});
    }

    void channelClosesOnSignOut()
    {
        ChannelApp a;
        QVERIFY(a.start());
        // Watches the server's end of the connection, and is set up before the sign-out so that
        // the signal cannot be missed.
        QSignalSpy closed(a.server.last(), &QWebSocket::disconnected);
        a.t.prefs().remove(QStringLiteral("user"));
        // Not polled: the channel must stop being ready at once, before the socket has finished
        // closing.
        QVERIFY(!a.events.isReady());
        QVERIFY(closed.wait(5000));
        // No attempt to come back while signed out.
        QVERIFY(!a.t.clock->untilNext().has_value());
    }
};

QTEST_MAIN(TestPush)
#include "tst_push.moc"
