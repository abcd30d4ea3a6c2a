// The home screen, the side menu and the bottom bar against the fake server.
#include "test_app.h"

#include "config/config.h"
#include "home/home.h"
#include "kit/image_store.h"
#include "menu/menu_left.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Makes a list of the given length with ids from 1 up, so shipments(3) holds 1, 2 and 3. The tests
// look at how many there are, so the rest of each entry is kept to a minimum; 0 gives an empty
// list.
QJsonArray shipments(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{QStringLiteral("Tracking"), QJsonObject{{QStringLiteral("id"), i + 1}}}, {QStringLiteral("Order"), QJsonValue::Null}});
    return list;
}

// Answers the counters: `arrived` shipments for the arrival query, `collected` for the
// pick-up query, `pending` for the long-pending list.
void scriptCounters(TestApp &t, int arrived, int collected, int pending)
{
    // Both counters ask the same path, so the handler tells them apart by the query. The numbers
    // are captured by value because the handler runs long after this function has returned.
    t.server.handle("GET", QStringLiteral("/logistics/list-notification-tracking"), [arrived, collected](const RecordedRequest &request) {
        // A request without notify_arrived=1 counts as the pick-up query, including one that lacks
        // the key altogether.
        const bool arrival = request.queryValues(QStringLiteral("notify_arrived")) == QStringList{QStringLiteral("1")};
        return ScriptedAnswer::json(200, shipments(arrival ? arrived : collected));
    });
    t.server.onJson("GET", QStringLiteral("/tracking/list-notification-tracking-long"), 200, shipments(pending));
    // These three answer the requests home makes at startup besides the counters.
    t.server.onJson("GET", QStringLiteral("/user/protected"), 200, QJsonObject{{QStringLiteral("ok"), true}});
    t.server.onJson("GET", QStringLiteral("/user/update-version-curent"), 200, QJsonObject{{QStringLiteral("result"), true}});
    t.server.onJson("POST", QStringLiteral("/user/save-firebase-token"), 200, QJsonObject{{QStringLiteral("status"), true}});
}

// Gives the Home now on show, or null when there is no screen or it is of another type. Navigation
// can replace the object while the route stays the same, so the tests ask again instead of keeping
// the pointer.
Home *home(TestApp &t)
{
    return t.nav().topScreen() ? qobject_cast<Home *>(t.nav().topScreen()->screen()) : nullptr;
}

} // namespace

// Each test builds its own TestApp, so routes, preferences and scripted answers do not carry over.
// Tests that open home signed in script the counters first, because opening it already sends the
// requests.
class TestHome : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Nobody is signed in here. Asking for Home must leave Login as the sole route, with no Home
    // beneath it to go back to.
    void visitorGoesToLogin()
    {
        TestApp t;
        t.nav().replaceAllWith(QStringLiteral("Home"));
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});
    }

    void startupTasksAndCounters()
    {
        TestApp t;
        t.signIn();
        scriptCounters(t, 3, 1, 2);
        t.nav().replaceAllWith(QStringLiteral("Home"));
        Home *h = home(t);
        // The screen is ready at once, while the counts are waited for below: they arrive in the
        // background and must not hold up the screen.
        QVERIFY(!h->loading());
        QTRY_COMPARE(h->arrivedCount(), 3);
        QTRY_COMPARE(h->collectedCount(), 1);
        QTRY_COMPARE(h->longPendingCount(), 2);

        const Config &config = t.app->config();
        const auto checks = t.server.requestsTo(QStringLiteral("/logistics/list-notification-tracking"));
        // One request per counter, the arrival query first and the pick-up query second; the
        // checks by index below depend on that order.
        QCOMPARE(checks.size(), 2);
        QCOMPARE(checks.at(0).queryValues(QStringLiteral("tracking_status")), QStringList{config.trackingStatuses.at(3)});
        QCOMPARE(checks.at(1).queryValues(QStringLiteral("tracking_status")), QStringList{config.trackingStatuses.at(4)});
        QCOMPARE(checks.at(1).queryValues(QStringLiteral("notify_delivered")), QStringList{QStringLiteral("1")});
        // Two statuses travel in one query, in this order. Using value(0) gives an empty request
        // when none was sent, so the test fails on the comparison instead of an index out of
        // range.
        QCOMPARE(t.server.requestsTo(QStringLiteral("/tracking/list-notification-tracking-long")).value(0).queryValues(QStringLiteral("tracking_status")),
                 (QStringList{config.trackingStatuses.at(6), config.trackingStatuses.at(8)}));
        // The startup requests have no fixed place among the counters' requests, so each is waited
        // for on its own.
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/user/protected")), 1);
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/user/update-version-curent")), 1);
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/user/save-firebase-token")), 1);
        const auto token = t.server.requestsTo(QStringLiteral("/user/save-firebase-token")).value(0).json().toObject();
        // The save goes out even when this fixed text stands in the token's place, and it must
        // match letter for letter.
        QCOMPARE(token.value(QStringLiteral("firebase_token")).toString(), QStringLiteral("canot_get_firebase_token"));
        // toInt gives 0 for a JSON string, so this also requires the id to be sent as a number.
        QCOMPARE(token.value(QStringLiteral("user_id")).toInt(), 7);
        const auto version = t.server.requestsTo(QStringLiteral("/user/update-version-curent")).value(0);
        // Only the keys are compared, since the version's value changes from build to build.
        QCOMPARE(version.queryKeys(), (QStringList{QStringLiteral("user_id"), QStringLiteral("version")}));
    }

    void emptyAnswersKeepCounts()
    {
        TestApp t;
        t.signIn();
        scriptCounters(t, 3, 1, 2);
        t.nav().replaceAllWith(QStringLiteral("Home"));
        Home *h = home(t);
        // The first answers must be in before the script is swapped, or a late first request would
        // meet the empty lists and there would be no counts to keep.
        QTRY_COMPARE(h->collectedCount(), 1);
        QTRY_COMPARE(h->longPendingCount(), 2);
        t.server.clearScript();
        scriptCounters(t, 0, 0, 0);
        // Waiting for both reloads to finish lets the checks below compare once. Without it, the 3
        // and the 1 could pass simply because no answer had come yet.
        QCoro::waitFor(h->loadListTrackingArrivedOrReceived());
        QCoro::waitFor(h->getListNotificationTracking());
        QCOMPARE(h->arrivedCount(), 3);   // an empty answer leaves the list as it was
        QCOMPARE(h->collectedCount(), 1);
        QCOMPARE(h->longPendingCount(), 0); // the long-pending list follows every answer
    }

    void tilesAndBars()
    {
        TestApp t;
        t.signIn();
        scriptCounters(t, 0, 0, 0);
        t.nav().replaceAllWith(QStringLiteral("Home"));
        Home *first = home(t);
        QCOMPARE(first->tiles().size(), 6);
        // These two tiles open home again. The route reads the same before and after, so only a
        // different object shows that something happened.
        for (int tile : {4, 5}) {
            // QPointer turns null when the old Home is deleted. A plain pointer could match by
            // chance if the new Home were given the same address.
            QPointer<Home> before = home(t);
            before->openTile(tile);
            QCOMPARE(t.routes(), QStringList{QStringLiteral("Home")});
            QVERIFY(home(t) != before.data());
        }
        // The reports tile opens the report menu over home.
        home(t)->openTile(3);
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("Home"), QStringLiteral("MenuReport")}));
        // Clears the report menu away so that the next route check starts from home alone.
        t.nav().replaceAllWith(QStringLiteral("Home"));
        // The arrived button does nothing while its list is empty.
        home(t)->openArrived();
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Home")});

        auto *footer = qobject_cast<MenuFooter *>(home(t)->menuFooter());
        QCOMPARE(footer->currentIndex(), 2);
        QPointer<Home> before = home(t);
        // Index 2 is already current, yet activating it must not be ignored: it builds home
        // afresh.
        footer->activate(2);
        QVERIFY(home(t) != before.data());
    }

    void help()
    {
        TestApp t;
        t.signIn();
        scriptCounters(t, 0, 0, 0);
        t.nav().replaceAllWith(QStringLiteral("Home"));
        home(t)->help();
        QTRY_COMPARE(t.links.opened.size(), 1);
        const QUrl link = t.links.opened.at(0);
        // Only the end of the path is checked, and the number is taken from the config, so
        // changing it there does not break the test.
        QVERIFY(link.path().endsWith(QStringLiteral("856") + t.app->config().supportPhone));
        // The greeting is percent-encoded inside the link, so it is decoded before it is compared.
        QCOMPARE(QUrlQuery(link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("ສະບາຍດີ"));
    }

    void sideMenu()
    {
        TestApp t;
        t.signIn();
        scriptCounters(t, 0, 0, 0);
        t.nav().replaceAllWith(QStringLiteral("Home"));
        auto *menu = qobject_cast<MenuLeft *>(home(t)->menuLeft());
        // The menu's user data is loaded by an explicit call, which has to come before the name
        // and logo are read.
        menu->getUser();
        QCOMPARE(menu->shopName(), QStringLiteral("ຮ້ານທົດລອງ"));
        QVERIFY(menu->logoSource().endsWith(QStringLiteral("assets/logo/logo_bg.png")));
        QVERIFY(!menu->version().isEmpty());
        // Eight entries make 7 the last index, the one used below to sign out.
        QCOMPARE(menu->entries().size(), 8);

        menu->openTerms();
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("Home"), QStringLiteral("Term")}));
        t.nav().closeTop();

        menu->openEntry(7); // sign out, once the question is answered
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("Home"), QStringLiteral("SignOutDialog")}));
        // Opening the question must clear nothing yet; the user is still stored until it is
        // answered.
        QVERIFY(t.prefs().contains(QStringLiteral("user")));
        // Closing the dialog with the result 1 stands for pressing its confirm button. Sign-out
        // then removes both the user and the key and leaves Login alone.
        t.nav().close(t.nav().top(), 1);
        QTRY_COMPARE(t.routes(), QStringList{QStringLiteral("Login")});
        QVERIFY(!t.prefs().contains(QStringLiteral("user")));
        QVERIFY(!t.prefs().contains(QStringLiteral("apiKey")));
    }

    void logoUpload()
    {
        TestApp t;
        t.signIn();
        scriptCounters(t, 0, 0, 0);
        // The picture is larger than the logo and not square, so the 200 by 200 result below can
        // come only from real resizing.
        QImage picture(1000, 800, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = t.dir.filePath(QStringLiteral("shop.png"));
        QVERIFY(picture.save(path));
        t.files.next = path;
        // The answer repeats the uploaded logo inside the user record, which lets the last check
        // follow the same text into the stored user.
        t.server.handle("POST", QStringLiteral("/user/edit-logo"), [](const RecordedRequest &request) {
            QJsonObject user = TestApp::defaultUser();
            user.insert(QStringLiteral("logo"), request.json().toObject().value(QStringLiteral("logo")));
            return ScriptedAnswer::json(200, user);
        });
        t.nav().replaceAllWith(QStringLiteral("Home"));
        auto *menu = qobject_cast<MenuLeft *>(home(t)->menuLeft());
        menu->getUser();
        QCoro::waitFor(menu->uploadImage(QStringLiteral("7")));

        QCOMPARE(t.camera.calls, 1);
        QCOMPARE(t.files.lastExtensions, (QStringList{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("gif")}));
        const QJsonObject body = t.server.requestsTo(QStringLiteral("/user/edit-logo")).value(0).json().toObject();
        QCOMPARE(body.value(QStringLiteral("user_id")).toString(), QStringLiteral("7"));
        // The logo travels as base64 text. Decoded, it must begin with the JPEG marker although
        // the chosen file was a PNG, so the picture was encoded again before sending.
        const QByteArray jpeg = QByteArray::fromBase64(body.value(QStringLiteral("logo")).toString().toLatin1());
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QCOMPARE(QImage::fromData(jpeg, "JPEG").size(), QSize(200, 200));
        // The logo now comes from the image store instead of the bundled file that the menu shows
        // without an upload.
        QVERIFY(menu->logoSource().startsWith(QStringLiteral("image://store/")));
        QVERIFY(t.prefs().string(QStringLiteral("user")).contains(body.value(QStringLiteral("logo")).toString()));
    }

    // The file has a picture's name but holds plain text, so it must be turned down for its
    // contents. No home is opened; the menu is built directly on the app's context.
    void logoUploadSkipsNonPictures()
    {
        TestApp t;
        t.signIn();
        const QString path = t.dir.filePath(QStringLiteral("fake.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is not a picture");
        file.close();
        t.files.next = path;
        MenuLeft menu(t.app->context());
        QCoro::waitFor(menu.uploadImage(QStringLiteral("7")));
        QCOMPARE(t.server.countTo(QStringLiteral("/user/edit-logo")), 0);

        t.files.next.clear(); // cancelled
        QCoro::waitFor(menu.uploadImage(QStringLiteral("7")));
        // The count covers the whole test, so 0 here means that neither the false picture nor the
        // cancelled choice was sent.
        QCOMPARE(t.server.countTo(QStringLiteral("/user/edit-logo")), 0);
    }
};

QTEST_MAIN(TestHome)
#include "tst_home.moc"
