// The arrival check, the pick-up check and the long-pending notices: how they are opened and
// what they ask for, the notice and its buttons, the age in days, the status menu, the
// carrier's page and the way home.
#include "quick_helpers.h"
#include "test_app.h"

#include "config/config.h"
#include "home/home.h"
#include "kit/dialogs.h"
#include "kit/route_names.h"
#include "tracking/check_tracking_arrived.h"
#include "tracking/list_notification_tracking_long.h"
#include "tracking/row_actions.h"

#include <QFile>
#include <QJsonArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <functional>

using namespace std::chrono_literals;

namespace {

// The arrival check and the pick-up check read this same path. Their queries tell them apart, so
// one scripted answer serves both screens, and the home screen's two counts as well.
const QString kChecks = QStringLiteral("/logistics/list-notification-tracking");
const QString kLong = QStringLiteral("/tracking/list-notification-tracking-long");
const QString kNotify = QStringLiteral("/logistics/update-notify");
// The carrier entry() puts on each shipment. forwardArrow() relies on the program knowing it, and
// swaps in another name for the unknown case.
const QString kHal = QStringLiteral("ຮຸ່ງອາລູນ");

// Builds one element of the list answer: the shipment under "Tracking" beside a null "Order". The
// payment code is made from the id, so entry(9) carries "PM-9", which the clipboard checks compare
// against. Left out, the number still goes in as an empty string; a test that needs a key to be
// absent removes it from the object itself.
QJsonObject entry(int id, const QString &number = QString(), const QString &dateOrder = QStringLiteral("2024-05-01T14:30:00.000"))
{
    const QJsonObject tracking{
        {QStringLiteral("id"), id},
        {QStringLiteral("payment_code"), QStringLiteral("PM-%1").arg(id)},
        {QStringLiteral("sale_price"), QStringLiteral("150000")},
        {QStringLiteral("client_name"), QStringLiteral("ນາງ ແກ້ວ")},
        {QStringLiteral("client_phone"), QStringLiteral("2055551234")},
        {QStringLiteral("client_address"), QStringLiteral("ສາຂາ ໂພນຕ້ອງ")},
        {QStringLiteral("company_logistic"), kHal},
        {QStringLiteral("date_order"), dateOrder},
        {QStringLiteral("pay_option"), QStringLiteral("ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)")},
        {QStringLiteral("tracking_status"), QStringLiteral("ຮອດໄປທາງແລ້ວ")},
        {QStringLiteral("tracking_number"), number},
    };
    return QJsonObject{{QStringLiteral("Tracking"), tracking}, {QStringLiteral("Order"), QJsonValue()}};
}

// Lets the program act on what just happened and waits for every request that follows.
bool answered()
{
    // Work still queued in the event loop may not have sent its request yet, so the loop turns
    // once before the wait. The turn after the wait delivers what the answers queued, so a caller
    // can check the screen straight away.
    QCoreApplication::processEvents();
    const bool done = TestApp::waitForServer();
    QCoreApplication::processEvents();
    return done;
}

// Gives null both when nothing is open and when the top screen is of another type. The caller
// verifies the result before using it, which also proves that the right kind of screen was opened.
template<typename T>
T *topScreen(TestApp &t)
{
    return t.nav().topScreen() ? qobject_cast<T *>(t.nav().topScreen()->screen()) : nullptr;
}

// Opens a notice screen as the home screen does, with the statuses it passes, and waits for
// its list.
template<typename T>
T *open(TestApp &t, const QString &route, const QString &path, const QJsonValue &answer, int status = 200)
{
    // The order matters: the user is signed in and the answer is scripted before the route is
    // opened, because opening the screen is what makes it ask. Scripted later, the request could
    // arrive with no answer ready.
    t.signIn();
    t.server.onJson("GET", path, status, answer);
    const QStringList statuses = t.app->config().trackingStatuses;
    // The long-pending list asks for two statuses, finished and returned, where a check asks for a
    // single one. They are taken from the program's own configuration by index, so the test
    // follows the configured texts instead of repeating them.
    const QStringList listed = route == RouteNames::ListNotificationTrackingLong ? QStringList{statuses.at(Config::Done), statuses.at(Config::ReturnDone)}
                                                                                   : QStringList{statuses.at(Config::Arrived)};
    t.nav().replaceAllWith(route, NoticeList::Args{listed}.toArgs());
    auto *screen = topScreen<T>(t);
    // A wrong screen type or a list still loading when the wait runs out comes back as null.
    // QVERIFY cannot be used here, since it leaves the function with a bare return; each caller
    // therefore verifies the pointer.
    if (!screen || !QTest::qWaitFor([screen] { return !screen->loading(); }))
        return nullptr;
    return screen;
}

CheckTrackingArrived *openArrivals(TestApp &t, const QJsonArray &entries)
{
    return open<CheckTrackingArrived>(t, RouteNames::CheckTrackingArrived, kChecks, entries);
}

ListNotificationTrackingLong *openLong(TestApp &t, const QJsonArray &entries)
{
    return open<ListNotificationTrackingLong>(t, RouteNames::ListNotificationTrackingLong, kLong, entries);
}

// Reads one value the way a delegate does, through the model's index and a role number, so the
// tests see what the list would show and not some inner field of the record.
QVariant role(NoticeList *screen, int row, int role)
{
    return screen->rows()->data(screen->rows()->index(row), role);
}

// Stands in for the web view, recording the arguments it was opened with.
struct Stand
{
    // The arguments of the latest opening; an earlier one is overwritten, so a test that cares
    // about repeats reads the count too.
    QVariantMap args;
    int opened = 0;
};

// Registers a factory under the name that returns a route with a bare QObject and an empty URL, so
// no web page and no QML is loaded. The name is copied into the factory but the Stand is held by
// reference: it must stay alive for as long as that name may be opened.
void standIn(TestApp &t, const QString &name, Stand &stand)
{
    t.nav().registerScreen(name, [name, &stand](const QVariantMap &args) {
        stand.args = args;
        ++stand.opened;
        return new Route(name, Route::Kind::Screen, new QObject, QUrl());
    });
}

// The home screen with counts to open the notices from.
Home *openHome(TestApp &t)
{
    t.signIn();
    // Both checks read this path, so the one-entry answer sets the arrived count and the collected
    // count to 1 each. Together with the long-pending answer below this gives the three ones that
    // the wait further down looks for.
    t.server.handle("GET", kChecks, [](const RecordedRequest &) { return ScriptedAnswer::json(200, QJsonArray{entry(1)}); });
    t.server.onJson("GET", kLong, 200, QJsonArray{entry(2)});
    t.server.onJson("GET", QStringLiteral("/user/protected"), 200, QJsonObject{{QStringLiteral("ok"), true}});
    t.server.onJson("GET", QStringLiteral("/user/update-version-curent"), 200, QJsonObject{{QStringLiteral("result"), true}});
    t.server.onJson("POST", QStringLiteral("/user/save-firebase-token"), 200, QJsonObject{{QStringLiteral("status"), true}});
    t.nav().replaceAllWith(RouteNames::Home);
    auto *home = topScreen<Home>(t);
    if (!home || !QTest::qWaitFor([home] { return home->arrivedCount() == 1 && home->collectedCount() == 1 && home->longPendingCount() == 1; }))
        return nullptr;
    // Requests beyond the three counts may still be running. They are waited for and then wiped
    // from the record, so whatever a test finds there was sent after the home screen had settled.
    TestApp::waitForServer();
    t.server.clearRequests();
    return home;
}

using Opener = std::function<void(TestApp &, Home &)>;

} // namespace

// Lets a std::function travel as a test data column, through addColumn and QFETCH. The macro has
// to stand at global scope, which is why it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Opener)

class TestNoticeLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each screen, opened where the program opens it, asks for its list exactly so.
    void openings_data()
    {
        QTest::addColumn<Opener>("opener");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("query");
        // One expected query for two rows: opening from the home screen and opening from a tapped
        // message must ask the same thing, in the same order. The flag notify_arrived=1 is what
        // marks the arrival check.
        const QStringList arrivals{QStringLiteral("user_id=7"), QStringLiteral("tracking_status=ຮອດໄປທາງແລ້ວ"), QStringLiteral("notify_arrived=1"),
                                   QStringLiteral("notify_delivered=0")};
        QTest::newRow("arrivals from home") << Opener([](TestApp &, Home &home) { home.openArrived(); }) << RouteNames::CheckTrackingArrived << kChecks << arrivals;
        QTest::newRow("arrivals from a tapped message") << Opener([](TestApp &t, Home &) {
            // The listener has to be running before the message is emitted, or nobody would hear
            // the signal. waitFor holds the test here until the listener's coroutine has finished
            // setting up.
            QCoro::waitFor(t.app->firebaseMessagingForegroundListener());
            PushMessage message;
            message.data.insert(QStringLiteral("type"), QStringLiteral("Tracking_Arrived"));
            Q_EMIT t.push.messageOpened(message);
        }) << RouteNames::CheckTrackingArrived << kChecks << arrivals;
        // Same path as the arrivals, with the status changed and the two flags swapped:
        // notify_arrived=0 and notify_delivered=1.
        QTest::newRow("pick-ups from home") << Opener([](TestApp &, Home &home) { home.openCollected(); }) << RouteNames::CheckTrackingReceived << kChecks
                                            << QStringList{QStringLiteral("user_id=7"), QStringLiteral("tracking_status=ລູກຄ້າເອົາເຄື່ອງແລ້ວ"),
                                                           QStringLiteral("notify_arrived=0"), QStringLiteral("notify_delivered=1")};
        // Two statuses are sent by repeating the tracking_status key, once for each, and not by
        // joining them into one value. This list carries no notify flags.
        QTest::newRow("long-pending from home")
            << Opener([](TestApp &, Home &home) { home.openLongPending(); }) << RouteNames::ListNotificationTrackingLong << kLong
            << QStringList{QStringLiteral("user_id=7"), QStringLiteral("tracking_status=ສໍາເລັດ"), QStringLiteral("tracking_status=ເຄື່ອງຕີກັບສໍາເລັດ")};
    }

    void openings()
    {
        QFETCH(Opener, opener);
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        TestApp t;
        Home *home = openHome(t);
        QVERIFY(home);
        opener(t, *home);
        QVERIFY(answered());
        QCOMPARE(t.routes(), (QStringList{RouteNames::Home, route}));
        // The home screen reads its counts from these same paths. A single request is found here
        // because openHome() cleared the record; without that the home screen's own readings would
        // be counted too.
        const QList<RecordedRequest> sent = t.server.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("GET"));
        QCOMPARE(sent.first().queryLines(), query);
        auto *screen = topScreen<NoticeList>(t);
        QCOMPARE(screen->rows()->count(), 1);
        QVERIFY(!screen->loading());
    }

    // A list that fails or comes back empty or malformed shows the empty text.
    void failedListIsEmpty_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("answer");
        // The checks share a path but are separate routes, so each is run on its own. With two
        // kinds of bad answer for three routes this makes six rows.
        for (const auto &[route, path] : {std::pair{RouteNames::CheckTrackingArrived, kChecks}, std::pair{RouteNames::CheckTrackingReceived, kChecks},
                                          std::pair{RouteNames::ListNotificationTrackingLong, kLong}}) {
            // The answer is wrapped in QJsonValue because a data row must supply exactly the type
            // its column was declared with; a plain QJsonObject here would stop the test run with
            // a type mismatch.
            QTest::addRow("%s: server error", qPrintable(route)) << route << path << 500 << QJsonValue(QJsonObject{{QStringLiteral("detail"), QStringLiteral("down")}});
            QTest::addRow("%s: not a list", qPrintable(route)) << route << path << 200 << QJsonValue(QJsonObject{{QStringLiteral("Tracking"), 1}});
        }
    }

    void failedListIsEmpty()
    {
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QJsonValue, answer);
        QQmlEngine engine; // outlives the program and its window
        TestApp t;
        // The window is made before the screen is opened, since this test looks at the drawn item
        // and not just at the model. An empty model alone would not show that the text appears.
        QQuickWindow *window = t.app->createWindow(engine);
        QVERIFY(window);
        auto *screen = open<NoticeList>(t, route, path, answer, status);
        QVERIFY(screen);
        QCOMPARE(screen->rows()->count(), 0);
        QQuickItem *empty = nullptr;
        // The page's items may be created a few event loop turns after the list has finished
        // loading, so the search is repeated until the item turns up. The pointer is assigned
        // inside the condition and kept for the checks that follow.
        QTRY_VERIFY((empty = findItem(window->contentItem(), QStringLiteral("emptyText"))) != nullptr);
        QTRY_VERIFY(empty->isVisible());
        const QString expected = route == RouteNames::ListNotificationTrackingLong ? QStringLiteral("ຍັງບໍ່ມີການແຈ້ງ.!") : QStringLiteral("ຍັງບໍ່ມີເຄື່ອງຮອດສາຂາ.!");
        QCOMPARE(empty->property("text").toString(), expected);
        t.runAll(); // the error dialog closes
    }

    // The notice button turns green only when the server accepted the notice.
    void noticeButton_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("answer");
        QTest::addColumn<bool>("notified");
        QTest::newRow("accepted") << 200 << QJsonValue(QJsonObject{{QStringLiteral("status"), true}}) << true;
        // The body does not decide: an empty array sent with status 200 counts as accepted just as
        // {"status": true} does.
        QTest::newRow("accepted with nothing to say") << 200 << QJsonValue(QJsonArray{}) << true;
        QTest::newRow("not found") << 404 << QJsonValue(QJsonObject{{QStringLiteral("detail"), QStringLiteral("no")}}) << false;
        QTest::newRow("server error") << 500 << QJsonValue(QJsonObject{{QStringLiteral("detail"), QStringLiteral("down")}}) << false;
    }

    void noticeButton()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, answer);
        QFETCH(bool, notified);
        QQmlEngine engine;
        TestApp t;
        QQuickWindow *window = t.app->createWindow(engine);
        QVERIFY(window);
        window->resize(480, 800);
        // The QML engine starts its warnings with the address of the file, so a message that
        // begins with "qrc:" is a binding or script error in a packaged page. From here on such a
        // warning fails the test, even when the values compared below are right.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:")));
        CheckTrackingArrived *arrivals = openArrivals(t, QJsonArray{entry(5, QStringLiteral("HAL-5")), entry(6)});
        QVERIFY(arrivals);
        QQuickItem *button = nullptr;
        // Both rows have a button with this name and findItem() returns one of them. The colour
        // checks below follow row 0, so they hold as long as the one found belongs to the first
        // row.
        QTRY_VERIFY((button = findItem(window->contentItem(), QStringLiteral("noticeButton"))) != nullptr);
        QCOMPARE(button->property("color").value<QColor>(), QColor(QStringLiteral("#F44336")));

        t.server.onJson("POST", kNotify, status, answer);
        arrivals->notify(0);
        QVERIFY(!role(arrivals, 0, TrackingModel::NotifiedRole).toBool()); // not before the answer
        QVERIFY(answered());
        // The bytes are compared whole, so key order and value types count: the id goes out as the
        // string "5", whereas a status change sends it as a number. Taking value(0) instead of
        // first() makes a missing request a failed comparison and not a crash.
        QCOMPARE(t.server.requestsTo(kNotify).value(0).body, QByteArray(R"({"tracking_id":"5","notify_arrived":0,"notify_delivered":0})"));
        QCOMPARE(role(arrivals, 0, TrackingModel::NotifiedRole).toBool(), notified);
        // Row 1 was not pressed. An answer applied to the whole list, or to the wrong row, would
        // show up here.
        QCOMPARE(role(arrivals, 1, TrackingModel::NotifiedRole).toBool(), false);
        QCOMPARE(button->property("color").value<QColor>(), QColor(notified ? QStringLiteral("#4CAF50") : QStringLiteral("#F44336")));
        // It stays pressable: each press asks again.
        arrivals->notify(0);
        QVERIFY(answered());
        QCOMPARE(t.server.countTo(kNotify), 2);
        t.runAll();
    }

    // Each button tells the customer, with or without a tracking number: one notice request,
    // the order code copied, the page opened.
    void tellCustomer_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("opened");
        QTest::newRow("Facebook") << int(RowActions::Facebook) << QStringLiteral("https://business.facebook.com/");
        // The expected address is the prefix 85620 followed by the customer's number just as
        // entry() stores it: 85620 and 2055551234 give 856202055551234. The message is
        // percent-encoded, since Lao letters and spaces cannot stand raw in a query.
        QTest::newRow("WhatsApp") << int(RowActions::WhatsApp)
                                  << QStringLiteral("https://wa.me/856202055551234?text=")
                + QString::fromUtf8(QUrl::toPercentEncoding(QStringLiteral("ເຄຶ່ອງຮອດສາຂາແລ້ວເດີເຈົ້າ, ໄປເອົາເຄຶ່ອງໄດ້ເລີຍເດີເຈົ້າ.")));
        QTest::newRow("TikTok") << int(RowActions::TikTok) << QStringLiteral("https://www.tiktok.com/");
    }

    void tellCustomer()
    {
        QFETCH(int, page);
        QFETCH(QString, opened);
        TestApp t;
        // Two shipments, with the second one used: row 1 has id 9 and code PM-9, so a mix-up
        // between row and id, or falling back to the first row, is noticed.
        CheckTrackingArrived *arrivals = openArrivals(t, QJsonArray{entry(8), entry(9)});
        QVERIFY(arrivals);
        const QVariantMap button = arrivals->notifyPages().value(page).toMap();
        // The image is given relative to the QML folder. Resolving it yields a qrc address, path()
        // drops the scheme and leaves "/qt/qml/…", and the colon put in front turns that into the
        // ":/qt/qml/…" form which QFile understands. A picture missing from the resources fails
        // here instead of showing as a blank button.
        QVERIFY(QFile::exists(QUrl(QStringLiteral("qrc:/qt/qml/Brisko/tracking/")).resolved(button.value(QStringLiteral("image")).toString()).path().prepend(QLatin1Char(':'))));
        Stand web;
        standIn(t, RouteNames::WebViewURL, web);
        // Opening and closing the carrier's page serves to highlight row 1. Without a highlight in
        // place beforehand, the last check, that telling the customer clears it, would pass with
        // nothing done.
        arrivals->openWebView(1);
        t.nav().closeTop();
        QCOMPARE(arrivals->highlightedRow(), 1);
        t.server.onJson("POST", kNotify, 200, QJsonObject{{QStringLiteral("status"), true}});
        arrivals->notifyCustomer(1, page);
        // Checked before any waiting: the code is copied and the page opened at once, without
        // depending on what the server says about the notice.
        QCOMPARE(t.clipboard.text, QStringLiteral("PM-9"));
        QCOMPARE(t.links.opened.size(), 1);
        // Both sides are brought to the fully encoded form, so the comparison does not hinge on
        // how each QUrl happens to keep the Lao text.
        QCOMPARE(t.links.opened.value(0).toString(QUrl::FullyEncoded), QUrl(opened).toString(QUrl::FullyEncoded));
        QVERIFY(answered());
        QCOMPARE(t.server.requestsTo(kNotify).size(), 1);
        QCOMPARE(t.server.requestsTo(kNotify).value(0).json().toObject().value(QStringLiteral("tracking_id")), QJsonValue(QStringLiteral("9")));
        QVERIFY(role(arrivals, 1, TrackingModel::NotifiedRole).toBool());
        QCOMPARE(arrivals->highlightedRow(), -1);
    }

    // A tap on the order code or the tracking number copies it under a two-second bar.
    void copyBars_data()
    {
        QTest::addColumn<bool>("trackingNumber");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("text");
        QTest::newRow("order code") << false << QStringLiteral("PM-3") << QStringLiteral("Copy ລະຫັດສັ່ງຊື້ແລ້ວ");
        QTest::newRow("tracking number") << true << QStringLiteral("HAL-3") << QStringLiteral("Copy ລະຫັດຂົນສົ່ງແລ້ວ");
    }

    void copyBars()
    {
        QFETCH(bool, trackingNumber);
        QFETCH(QString, copied);
        QFETCH(QString, text);
        TestApp t;
        ListNotificationTrackingLong *pending = openLong(t, QJsonArray{entry(3, QStringLiteral("HAL-3"))});
        QVERIFY(pending);
        if (trackingNumber)
            pending->copyTrackingNumber(0);
        else
            pending->copyOrderCode(0);
        QCOMPARE(t.clipboard.text, copied);
        QCOMPARE(t.barTexts(), QStringList{text});
        QCOMPARE(t.nav().messageBars().value(0)->title, QStringLiteral("ສຳເລັດ"));
        QVERIFY(t.nav().messageBars().value(0)->top);
        // The clock is moved by hand, so the limit can be checked to the millisecond: the bar is
        // still there at 1999 ms and gone at 2000 ms.
        t.clock->advance(1999ms);
        QCOMPARE(t.barTexts().size(), 1);
        t.clock->advance(1ms);
        QCOMPARE(t.barTexts().size(), 0);
    }

    // Whole days from the order to now on the program's clock, truncated toward zero.
    void age_data()
    {
        QTest::addColumn<qint64>("secondsAgo"); // from now back to the order
        // A date pattern for QDateTime::toString. Text within single quotes is written as it
        // stands, which is how the unreadable row gets the word yesterday for its date; an empty
        // pattern means the key is removed altogether.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("age");
        QTest::addColumn<QVariant>("anHourLater");
        const qint64 day = 86400;
        const qint64 hour = 3600;
        const QString iso = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
        // 3 days 23 hours is 342000 seconds, and divided by 86400 that is 3.96, cut to 3. One hour
        // later it is exactly 4.
        QTest::newRow("3 days 23 hours ago") << 3 * day + 23 * hour << iso << QVariant(qint64(3)) << QVariant(qint64(4));
        QTest::newRow("written with a space") << 2 * day << QStringLiteral("yyyy-MM-dd HH:mm:ss") << QVariant(qint64(2)) << QVariant(qint64(2));
        // Minus 23 hours is -0.96 days, which truncation makes 0; rounding down would give -1. The
        // next row, 26 hours ahead, is -1.08 days and gives -1, and an hour later at 25 hours
        // ahead it is still -1.
        QTest::newRow("less than a day ahead") << -23 * hour << iso << QVariant(qint64(0)) << QVariant(qint64(0));
        QTest::newRow("more than a day ahead") << -(day + 2 * hour) << iso << QVariant(qint64(-1)) << QVariant(qint64(-1));
        QTest::newRow("unreadable") << qint64(0) << QStringLiteral("'yesterday'") << QVariant() << QVariant();
        QTest::newRow("missing") << qint64(0) << QString() << QVariant() << QVariant();
    }

    void age()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, format);
        QFETCH(QVariant, age);
        QFETCH(QVariant, anHourLater);
        TestApp t;
        QJsonObject shipment = entry(4);
        // value() returns a copy of the inner object, so changing it leaves the shipment as it
        // was. The changed copy has to be inserted again under "Tracking" below.
        QJsonObject tracking = shipment.value(QStringLiteral("Tracking")).toObject();
        if (format.isEmpty())
            tracking.remove(QStringLiteral("date_order"));
        else
            tracking.insert(QStringLiteral("date_order"), Clock::now().addSecs(-secondsAgo).toString(format));
        shipment.insert(QStringLiteral("Tracking"), tracking);
        ListNotificationTrackingLong *pending = openLong(t, QJsonArray{shipment});
        QVERIFY(pending);
        QCOMPARE(role(pending, 0, TrackingModel::AgeRole), age);
        // The title keeps its opening and closing words whether or not the age is known. A known
        // age stands between two spaces, so 3 is not mistaken for part of 13; with an unknown age
        // the title must hold no digit at all.
        const QString title = role(pending, 0, TrackingModel::AgeTitleRole).toString();
        QVERIFY(title.startsWith(QStringLiteral("ລາຍການນີ້ໃຊ້ເວລາຈັດສົ່ງ ")));
        QVERIFY(title.endsWith(QStringLiteral(" ມຶ້ແລ້ວ.!")));
        if (age.isValid())
            QVERIFY(title.contains(QLatin1Char(' ') + age.toString() + QLatin1Char(' ')));
        else
            QVERIFY(!title.contains(QRegularExpression(QStringLiteral("[0-9]"))));
        t.clock->advance(1h);
        // The same row is read again after the clock has moved. An age worked out once at loading
        // and then stored would still say 3 where 4 is expected.
        QCOMPARE(role(pending, 0, TrackingModel::AgeRole), anHourLater);
    }

    // The menu offers the statuses from index 2 to 8; a choice sends the change and reads the
    // list again, without the loading indicator, whether the change was accepted or not.
    void statusChange_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::newRow("accepted") << 200 << QStringLiteral("ສຳເລັດການແກ້ໄຂສະຖານະແລ້ວ");
        QTest::newRow("refused") << 400 << QString();
    }

    void statusChange()
    {
        QFETCH(int, status);
        QFETCH(QString, notice);
        TestApp t;
        ListNotificationTrackingLong *pending = openLong(t, QJsonArray{entry(12, QString()), entry(13)});
        QVERIFY(pending);
        const QStringList statuses = t.app->config().trackingStatuses;
        // The configuration holds nine statuses. Dropping the first two leaves seven, so a
        // position in the menu is two less than the index in the configuration.
        QCOMPARE(pending->statusChoices(), statuses.mid(2));
        QCOMPARE(pending->statusChoices().size(), 7);
        Stand web;
        standIn(t, RouteNames::WebViewURL, web);
        // As in tellCustomer(), this puts a highlight on row 1 so that there is something for the
        // status choice to clear.
        pending->openWebView(1);
        t.nav().closeTop();
        t.server.clearRequests();
        // open() scripted a list with both shipments. That script is dropped, and the new answer
        // holds shipment 13 alone, so the row count shows whether the list was really read again.
        t.server.clearScript();
        t.server.onJson("POST", QStringLiteral("/tracking/tracking_status"), status, QJsonObject{{QStringLiteral("status"), status == 200}});
        t.server.onJson("GET", kLong, 200, QJsonArray{entry(13)});
        QList<bool> loadingSeen;
        // Notes the loading state at each change signal. Looking once at the end would miss an
        // indicator that came on and went off during the second reading.
        connect(pending, &NoticeList::changed, pending, [&loadingSeen, pending] { loadingSeen << pending->loading(); });
        pending->chooseStatus(0, 4); // the status at index 6; no tracking number needed
        QCOMPARE(pending->highlightedRow(), -1);
        QVERIFY(answered());
        // Needed next to the check below it: with no signal at all, the list of states would be
        // empty and "contains no true" would hold without proving anything.
        QVERIFY(!loadingSeen.isEmpty());
        QVERIFY(!loadingSeen.contains(true));
        // Exactly two requests, in this order: first the change, then the reading. The other way
        // round, the list would still show the status from before the change.
        QCOMPARE(t.server.requests().size(), 2);
        QCOMPARE(t.server.requests().at(0).path, QStringLiteral("/tracking/tracking_status"));
        // Menu position 4 is index 6 of the configuration, whose text is expected here. The id
        // goes out as the number 12, unlike in the notice request, where it is a string.
        QCOMPARE(t.server.requests().at(0).body, QByteArray(R"({"tracking_id":12,"tracking_status":"ສໍາເລັດ"})"));
        QCOMPARE(t.server.requests().at(1).path, kLong);
        QCOMPARE(pending->rows()->count(), 1);
        QCOMPARE(pending->rows()->record(0).id(), 13);
        // The reading came while the confirmation was up.
        if (notice.isEmpty())
            QVERIFY(t.nav().top()->kind() != Route::Kind::Dialog || t.nav().top()->name() == QStringLiteral("ErrorDialog"));
        else
            QCOMPARE(qobject_cast<DialogContent *>(t.nav().top()->screen())->text, notice);
        // Runs the remaining timers, after which the confirmation or error dialog has closed and
        // the list is the one route left.
        t.runAll();
        QCOMPARE(t.routes(), QStringList{RouteNames::ListNotificationTrackingLong});
    }

    // The forward arrow marks the row and opens the carrier's tracking page, without waiting;
    // nothing for a carrier the program does not know.
    void forwardArrow_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("carrier");
        for (const auto &[route, path] : {std::pair{RouteNames::CheckTrackingArrived, kChecks}, std::pair{RouteNames::CheckTrackingReceived, kChecks},
                                          std::pair{RouteNames::ListNotificationTrackingLong, kLong}}) {
            QTest::addRow("%s", qPrintable(route)) << route << path << kHal;
            QTest::addRow("%s: unknown carrier", qPrintable(route)) << route << path << QStringLiteral("DHL");
        }
    }

    void forwardArrow()
    {
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(QString, carrier);
        TestApp t;
        QJsonObject shipment = entry(5, QStringLiteral("HAL-5"));
        QJsonObject tracking = shipment.value(QStringLiteral("Tracking")).toObject();
        tracking.insert(QStringLiteral("company_logistic"), carrier);
        shipment.insert(QStringLiteral("Tracking"), tracking);
        // The shipment under test is placed second, so a highlight on row 1 cannot be mistaken for
        // a default of 0.
        auto *screen = open<NoticeList>(t, route, path, QJsonArray{entry(4), shipment});
        QVERIFY(screen);
        Stand web;
        standIn(t, RouteNames::WebViewURL, web);
        screen->openWebView(1);
        // For an unknown carrier the call must do nothing at all: no page, and no highlight
        // either, since a marked row would suggest that its page had been opened.
        if (carrier != kHal) {
            QCOMPARE(web.opened, 0);
            QCOMPARE(screen->highlightedRow(), -1);
            return;
        }
        QCOMPARE(web.opened, 1);
        QCOMPARE(screen->highlightedRow(), 1);
        // The whole map is compared, so an argument added, dropped or given another type fails as
        // well. The address ends in the shipment's own tracking number, HAL-5, and the title is a
        // fixed word joined to the carrier's name.
        QCOMPARE(web.args, (QVariantMap{{QStringLiteral("url"), QStringLiteral("https://hal.hal-logistics.la/tracking/HAL-5")},
                                        {QStringLiteral("title"), QString(QStringLiteral("ຂົນສົ່ງ") + kHal)},
                                        {QStringLiteral("logisticIndex"), 1},
                                        {QStringLiteral("tracking"), true},
                                        {QStringLiteral("clientPhone"), QString()},
                                        {QStringLiteral("id"), 0},
                                        {QStringLiteral("saving"), false}}));
        QCOMPARE(t.routes(), (QStringList{route, RouteNames::WebViewURL}));
    }

    // The back arrow leaves nothing but the home screen.
    void backLeadsHome()
    {
        TestApp t;
        Home *home = openHome(t);
        QVERIFY(home);
        home->openArrived();
        auto *arrivals = topScreen<CheckTrackingArrived>(t);
        QVERIFY(arrivals);
        // The list's answer is awaited before going back, so the screen is not left with its
        // request still running.
        QVERIFY(answered());
        arrivals->back();
        // The route list is checked straight after back(), before events are processed: the way
        // home does not wait for the server.
        QCOMPARE(t.routes(), QStringList{RouteNames::Home});
        QVERIFY(answered());
    }

    // A shipment without its id is shown but named in no request; the rest of it still works.
    void rowWithoutIdSendsNothing()
    {
        TestApp t;
        QJsonObject tracking = entry(0).value(QStringLiteral("Tracking")).toObject();
        tracking.remove(QStringLiteral("id"));
        tracking.remove(QStringLiteral("tracking_number"));
        // A number where a date text is expected. The age must then be unknown, an invalid
        // QVariant, and not 0 or a date made out of the 5.
        tracking.insert(QStringLiteral("date_order"), 5);
        // The second element is a bare string with no fields to read. It still takes a row, so row
        // numbers stay in step with the server's list; its client text is then just the separator
        // between two blank parts.
        const QJsonArray entries{QJsonObject{{QStringLiteral("Tracking"), tracking}}, QStringLiteral("not an entry")};
        CheckTrackingArrived *arrivals = openArrivals(t, entries);
        QVERIFY(arrivals);
        QCOMPARE(arrivals->rows()->count(), 2);
        QCOMPARE(role(arrivals, 0, TrackingModel::PaymentCodeRole).toString(), QStringLiteral("PM-0"));
        QCOMPARE(role(arrivals, 0, TrackingModel::AgeRole), QVariant());
        QCOMPARE(role(arrivals, 1, TrackingModel::ClientRole).toString(), QStringLiteral(", "));
        t.server.clearRequests();
        arrivals->notify(0);
        arrivals->notifyCustomer(1, RowActions::WhatsApp);
        QCOMPARE(t.links.opened.size(), 1); // the chat opens all the same
        t.runAll();
        QVERIFY(!role(arrivals, 0, TrackingModel::NotifiedRole).toBool());
        // Opens the other screen in the same program. This replaces every open route, so the
        // arrivals pointer must not be used from here on.
        ListNotificationTrackingLong *pending = openLong(t, entries);
        QVERIFY(pending);
        // Opening the list has itself sent a request. It is wiped here, so the final count of zero
        // speaks for the status choice alone.
        t.server.clearRequests();
        pending->chooseStatus(0, 0);
        t.runAll();
        QCOMPARE(t.server.requests().size(), 0);
    }
};

// The test class is declared in this source file, so the moc output has to be included after it;
// without that include the class's meta-object is missing and the program does not link.
QTEST_MAIN(TestNoticeLists)
#include "tst_notice_lists.moc"
