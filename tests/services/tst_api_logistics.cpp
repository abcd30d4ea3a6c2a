// Carrier account requests: paths, query, bodies, the results of failures, and the notices.
#include "test_app.h"

#include "kit/dialogs.h"
#include "services/api_logistics.h"

#include <QJsonArray>
#include <QtTest>
#include <functional>

namespace {

// Holds exactly one account, so a listed count of 1 can't be mistaken for the 0 expected when the
// body is not a list.
QJsonArray accounts()
{
    return QJsonArray{QJsonObject{{QStringLiteral("id"), 3}, {QStringLiteral("logistics_name"), QStringLiteral("ອານຸສິດ")}}};
}

} // namespace

// Qt Test runs each private slot as a test, with reads_data() feeding rows to reads(). Every test
// builds its own TestApp, so scripted replies and recorded requests don't leak between tests.
// QCoro::waitFor runs an event loop until the service coroutine finishes, which lets a test read
// as straight-line code.
class TestApiLogistics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("query");
        // The two calls return different types, one a result with list() and the other a
        // container, so each row wraps its call down to a plain count.
        QTest::addColumn<std::function<int(Services &)>>("call"); // the number of accounts listed
        // The signed-in user is 7; another user's id is asked for by the profile screen.
        QTest::newRow("connected: id in the path and as user_id")
            << QStringLiteral("/logistics/7") << QStringList{QStringLiteral("user_id=7")}
            << std::function<int(Services &)>([](Services &services) { return int(QCoro::waitFor(services.logistics.getListLogicsConnected()).list().size()); });
        QTest::newRow("by user: the path only") << QStringLiteral("/logistics/12") << QStringList{}
                                               << std::function<int(Services &)>([](Services &services) { return int(QCoro::waitFor(services.logistics.getLogisticsByUser(12)).size()); });
    }

    void reads()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        QFETCH(std::function<int(Services &)>, call);
        TestApp t;
        t.signIn();
        // Replies to one method and path are used up in the order they are added: the first call
        // gets the array, the second the object. Swapping these lines would swap the expected
        // counts.
        t.server.onJson("GET", path, 200, accounts());
        t.server.onJson("GET", path, 200, QJsonObject{{QStringLiteral("id"), 3}}); // not a list
        QCOMPARE(call(t.services()), 1);
        QCOMPARE(t.server.requestsTo(path).value(0).method, QByteArray("GET"));
        // For the by-user row this compares with an empty list, so a stray user_id there fails the
        // test.
        QCOMPARE(t.server.requestsTo(path).value(0).queryLines(), query);
        QCOMPARE(call(t.services()), 0);
    }

    // A failure counts as no account; the error hook's dialog is the only one it brings (the
    // synchronisation shows its own under the loading dialog).
    void connectedFailureCountsAsNone()
    {
        TestApp t;
        t.signIn();
        t.nav().replaceAllWith(QStringLiteral("Login"));
        t.server.onJson("GET", QStringLiteral("/logistics/7"), 500, QJsonObject{{QStringLiteral("detail"), QStringLiteral("down")}});
        const ServiceResult result = QCoro::waitFor(t.services().logistics.getListLogicsConnected());
        QVERIFY(!result.ok);
        QVERIFY(result.response.failed());
        QCOMPARE(result.list().size(), 0);
        // Lets pending events run before the dialogs are counted. The exact count of 1 also
        // catches a second dialog.
        QCoreApplication::processEvents();
        QCOMPARE(t.routes().count(QStringLiteral("ErrorDialog")), 1);
        t.runAll();
    }

    void syncAsksTheServerAndIgnoresTheBody()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("GET", QStringLiteral("/logistics/all-logistics-processing"), 200, QJsonObject{{QStringLiteral("updated"), 4}});
        QVERIFY(QCoro::waitFor(t.services().logistics.saveAllTrackingID()).ok);
        QCOMPARE(t.server.requestsTo(QStringLiteral("/logistics/all-logistics-processing")).value(0).queryLines(), QStringList{QStringLiteral("user_id=7")});
    }

    void updateNotifyClearsBothFlags()
    {
        TestApp t;
        t.signIn();
        // One reply for each of the three calls below, in order: 200 with an object gives that
        // object, 404 gives no value, 200 with an array gives an empty object.
        t.server.onJson("POST", QStringLiteral("/logistics/update-notify"), 200, QJsonObject{{QStringLiteral("status"), true}});
        t.server.onJson("POST", QStringLiteral("/logistics/update-notify"), 404, QJsonObject{{QStringLiteral("detail"), QStringLiteral("no")}});
        t.server.onJson("POST", QStringLiteral("/logistics/update-notify"), 200, QJsonArray{}); // accepted, not an object
        QCOMPARE(QCoro::waitFor(t.services().logistics.updateNotify(QStringLiteral("42"))), std::optional(QJsonObject{{QStringLiteral("status"), true}}));
        // Compared byte for byte: the tracking id stays a quoted string, while both flags are the
        // number 0.
        QCOMPARE(t.server.requestsTo(QStringLiteral("/logistics/update-notify")).value(0).body,
                 QByteArray(R"({"tracking_id":"42","notify_arrived":0,"notify_delivered":0})"));
        // A failure is told apart from an accepted request with nothing to say.
        QCOMPARE(QCoro::waitFor(t.services().logistics.updateNotify(QStringLiteral("42"))), std::optional<QJsonObject>());
        QCOMPARE(QCoro::waitFor(t.services().logistics.updateNotify(QStringLiteral("42"))), std::optional(QJsonObject()));
        t.runAll();
    }

    void connectKeepsKeyOrder()
    {
        TestApp t;
        t.signIn();
        // A QJsonObject would sort its keys and put logistics_name first and user_id fourth.
        // OrderedJson keeps the order of the add() calls, which the body check below relies on.
        OrderedJson account;
        account.add(QStringLiteral("user_id"), 7)
            .add(QStringLiteral("user_lg"), QStringLiteral("020"))
            .add(QStringLiteral("password_lg"), QStringLiteral("pw"))
            .add(QStringLiteral("logistics_name"), QStringLiteral("ອານຸສິດ"))
            .add(QStringLiteral("token"), QJsonValue());
        t.server.onJson("POST", QStringLiteral("/logistics/"), 500, QJsonObject{{QStringLiteral("detail"), QStringLiteral("down")}});
        t.server.onJson("POST", QStringLiteral("/logistics/"), 200, QJsonObject{{QStringLiteral("id"), 9}});
        QVERIFY(!QCoro::waitFor(t.services().logistics.saveLogistics(account)).ok);
        const ServiceResult saved = QCoro::waitFor(t.services().logistics.saveLogistics(account));
        QVERIFY(saved.ok);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(saved.object(), (QJsonObject{{QStringLiteral("id"), 9}}));
        // last() is the request sent after the failed one, so this also shows that the same
        // account can be sent again in full. The default QJsonValue is written as an explicit
        // null, not left out.
        QCOMPARE(t.server.requestsTo(QStringLiteral("/logistics/")).last().body,
                 QByteArray(R"({"user_id":7,"user_lg":"020","password_lg":"pw","logistics_name":"ອານຸສິດ","token":null})"));
        t.runAll();
    }

    // Inside this class the name hides QObject::disconnect, so a call to that one would have to be
    // qualified.
    void disconnect()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("DELETE", QStringLiteral("/logistics/3"), 404, QJsonObject{{QStringLiteral("detail"), QStringLiteral("no")}});
        t.server.onJson("DELETE", QStringLiteral("/logistics/3"), 200, QJsonObject{{QStringLiteral("status"), true}});
        QCOMPARE(QCoro::waitFor(t.services().logistics.deleteLogistics(3)), false);
        QCOMPARE(QCoro::waitFor(t.services().logistics.deleteLogistics(3)), true);
        // Both deletes go to the same path; last() picks the accepted one. The account id travels
        // in the path alone, with query and body empty.
        const RecordedRequest sent = t.server.requestsTo(QStringLiteral("/logistics/3")).last();
        QCOMPARE(sent.method, QByteArray("DELETE"));
        QVERIFY(sent.query.isEmpty());
        QVERIFY(sent.body.isEmpty());
        t.runAll();
    }
};

// The moc include has to stay below the class, because the generated code needs its full
// definition.
QTEST_MAIN(TestApiLogistics)
#include "tst_api_logistics.moc"
