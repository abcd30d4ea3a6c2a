// Push messages end to end on a desktop: the real local shop server process, its event channel,
// and the program's own connection to it.
#include "shop_server_process.h"
#include "test_app.h"

#include "config/config.h"
#include "kit/route_names.h"
#include "services/server_push.h"
#include "session_guard.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The body of a /tracking/create request. What the tests vary is the owning shop, the status that
// decides whether the parcel counts as arrived, and the client name by which a notification is
// recognised. Flags and prices go as strings, and the keys are spelled as the server is sent them.
QJsonObject shipment(qint64 shopId, const QString &status, const QString &client)
{
    return {{u"user_id"_s, shopId}, {u"product_detail"_s, u"ກາເຟ"_s}, {u"sale_price"_s, u"54000"_s},
            {u"client_name"_s, client}, {u"client_phone"_s, u"55512399"_s}, {u"client_address"_s, u"ສາຂາ ໂພນຕ້ອງ"_s},
            {u"company_logistic"_s, u"ອານຸສິດ"_s}, {u"date_order"_s, u"2024-05-01T14:30:00.000"_s},
            {u"pay_option"_s, u"ຈ່າຍເຄື່ອງປາຍທາງ (COD)"_s}, {u"pay_hipping"_s, u"false"_s},
            {u"tracking_status"_s, status}, {u"date_update"_s, u"2024-05-01T14:30:00.000"_s}, {u"tracking_number"_s, QString()}};
}

} // namespace

// Each test starts a server process of its own, so the request counts and shops of one do not
// reach the other.
class TestPushLive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void arrivalRaisesItsShopsNotificationOnly()
    {
        ShopServerProcess server;
        // The daily report is switched off because the test counts notifications and expects
        // exactly one, the parcel's.
        QVERIFY2(server.start(QStringLiteral(BRISKO_SERVER_BINARY), {u"--daily-report-time"_s, u"off"_s}), server.output().constData());
        const QString base = server.baseUrl();
        // Declared before `t`, which keeps a pointer to it: locals are destroyed in reverse order,
        // so the program goes first, then its event channel, then the server.
        ServerPush events;
        TestApp t(false, TestApp::Time::Manual, &events);
        // A plain object takes the place of the arrival screen and keeps the route arguments in a
        // property, where the end of the test can read them.
        t.nav().registerScreen(RouteNames::CheckTrackingArrived, [](const QVariantMap &args) {
            auto *state = new QObject;
            state->setProperty("args", args);
            return new Route(RouteNames::CheckTrackingArrived, Route::Kind::Screen, state, QUrl());
        });
        // The listener is in place before sign-in, so no message can come in ahead of it.
        QCoro::waitFor(t.app->firebaseMessagingForegroundListener());
        QVERIFY(t.signInToDemoShop(base));
        // Parcels are created after the channel is ready; an arrival raised earlier would have no
        // connection to travel on.
        QTRY_VERIFY_WITH_TIMEOUT(events.isReady(), 10000);
        const QStringList statuses = t.app->config().trackingStatuses;
        // The shop's id is read from the user record that sign-in stored as JSON, so the test does
        // not depend on a fixed id.
        const qint64 demoShop = QJsonDocument::fromJson(t.prefs().string(u"user"_s).toUtf8()).object().value(u"id"_s).toInteger();
        const QString demoToken = t.prefs().string(u"apiKey"_s);

        // Another shop on the same server.
        QVERIFY(callShopServer(base, "POST", u"/user/signup"_s, {{u"name"_s, u"ຮ້ານອື່ນ"_s}, {u"phone"_s, u"02099988877"_s}, {u"email"_s, u"other@shop.la"_s}, {u"password"_s, u"other-pass-1"_s}})
                    .value(u"status"_s).toBool());
        const QJsonObject other = callShopServer(base, "POST", u"/user/login"_s, {{u"email"_s, u"other@shop.la"_s}, {u"password"_s, u"other-pass-1"_s}});
        const QString otherToken = other.value(u"access_token"_s).toString();
        const qint64 otherShop = other.value(u"user"_s).toObject().value(u"id"_s).toInteger();
        QVERIFY(!otherToken.isEmpty());

        // The other shop's parcel arrives first, then ours; the first notification is ours.
        QVERIFY(callShopServer(base, "POST", u"/tracking/create"_s, shipment(otherShop, statuses.at(3), u"ທ້າວ ອື່ນ"_s), otherToken).value(u"status"_s).toBool());
        // Our parcel starts one status short of arrival, at(2), which must raise nothing. The
        // later change to at(3) is the event under test, and the id kept here must come back as
        // the notification's payload.
        const qint64 ours = callShopServer(base, "POST", u"/tracking/create"_s, shipment(demoShop, statuses.at(2), u"ນາງ ແກ້ວ"_s), demoToken).value(u"id"_s).toInteger();
        QVERIFY(ours > 0);
        QVERIFY(t.notifications.shown.isEmpty());
        QVERIFY(callShopServer(base, "POST", u"/tracking/tracking_status"_s, {{u"tracking_id"_s, ours}, {u"tracking_status"_s, statuses.at(3)}}, demoToken)
                    .value(u"status"_s).toBool());
        // The other shop's arrival was raised before ours, so if it leaked through it would be
        // expected first in the list, and the client name and payload below would not match.
        QTRY_COMPARE_WITH_TIMEOUT(t.notifications.shown.size(), 1, 10000);
        const FakeNotifications::Shown shown = t.notifications.shown.first();
        QCOMPARE(shown.title, u"ເຄື່ອງຮອດສາຂາແລ້ວ"_s);
        QVERIFY(shown.body.contains(u"ນາງ ແກ້ວ"_s));
        QCOMPARE(shown.payload, QString::number(ours));

        // Its click opens the arrival check for the arrived status.
        t.notifications.click(0);
        // The click is followed without waiting, so it has to open the route directly. The
        // arguments must name the arrived status alone.
        QCOMPARE(t.nav().top()->name(), RouteNames::CheckTrackingArrived);
        QCOMPARE(t.nav().top()->screen()->property("args").toMap().value(u"statuses"_s).toStringList(), QStringList{statuses.at(3)});
    }

    void refusedTokenIsRefreshedOnce()
    {
        ShopServerProcess server;
        QVERIFY2(server.start(QStringLiteral(BRISKO_SERVER_BINARY), {u"--daily-report-time"_s, u"off"_s}), server.output().constData());
        ServerPush events;
        TestApp t(false, TestApp::Time::Manual, &events);
        QVERIFY(t.signInToDemoShop(server.baseUrl()));
        QTRY_VERIFY_WITH_TIMEOUT(events.isReady(), 10000);

        // A token the server no longer knows (as after a long sleep): the channel is refused,
        // the session guard refreshes the token once, and the channel comes back with the new one.
        t.prefs().setString(u"apiKey"_s, u"expired-token"_s);
        // The drop has to be seen first. Without this wait the next line could pass at once on the
        // old connection, before any refresh took place.
        QTRY_VERIFY_WITH_TIMEOUT(!events.isReady(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(events.isReady(), 10000);
        // Exactly one refresh although two requests were refused: the refusals have to share it.
        QCOMPARE(t.app->sessionGuard().refreshCount(), 1);
        QVERIFY(t.prefs().string(u"apiKey"_s) != u"expired-token"_s);
        QCOMPARE(server.count(u"/user/events 4401"_s), 0);
        QCOMPARE(server.count(u"/user/events 401"_s), 2); // the refused channel and the refused probe
    }
};

QTEST_MAIN(TestPushLive)
#include "tst_push_live.moc"
