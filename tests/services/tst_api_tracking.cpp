// Shipment requests: what is sent (query order, repeated keys, body key order, integer ids),
// what comes back, and the confirmations.
#include "test_app.h"

#include "kit/dialogs.h"
#include "services/api_tracking.h"

#include <QJsonArray>
#include <QtTest>
#include <functional>

namespace {

// Builds a list with one record whose Order is an explicit JSON null. The services have to count
// such a record like any other, so a good answer gives size 1.
QJsonArray entries()
{
    return QJsonArray{QJsonObject{{QStringLiteral("Tracking"), QJsonObject{{QStringLiteral("id"), 1}}}, {QStringLiteral("Order"), QJsonValue()}}};
}

} // namespace

// Reads and writes are driven by tables: a row holds the path, the expected request and the call,
// and the matching slot runs it against a new TestApp. Creating a shipment has its own test
// because it also checks a header.
class TestApiTracking : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lists_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("query"); // key=value in the order sent
        QTest::addColumn<std::function<QJsonArray(Services &)>>("call");
        // The empty keyword is still sent, as "keyword=". The user's id is not among the arguments
        // and has to be put first by the service.
        QTest::newRow("first page, empty keyword") << QStringLiteral("/tracking/list")
                                                   << QStringList{QStringLiteral("user_id=7"), QStringLiteral("offset=0"), QStringLiteral("limit=10"), QStringLiteral("keyword=")}
                                                   << std::function<QJsonArray(Services &)>([](Services &services) { return QCoro::waitFor(services.tracking.listTracking(0, 10, QString())); });
        // Offset and limit pass through as given. The keyword is written here in readable Lao, so
        // the comparison is made on decoded values and not on the percent-encoded form that a URL
        // carries.
        QTest::newRow("reload of thirty with a keyword")
            << QStringLiteral("/tracking/list")
            << QStringList{QStringLiteral("user_id=7"), QStringLiteral("offset=0"), QStringLiteral("limit=30"), QStringLiteral("keyword=ສໍາເລັດ")}
            << std::function<QJsonArray(Services &)>([](Services &services) { return QCoro::waitFor(services.tracking.listTracking(0, 30, QStringLiteral("ສໍາເລັດ"))); });
        // Two statuses become two tracking_status entries, in the caller's order. Joining them
        // into a single value would give two query lines instead of three and fail.
        QTest::newRow("long pending, two statuses in order")
            << QStringLiteral("/tracking/list-notification-tracking-long")
            << QStringList{QStringLiteral("user_id=7"), QStringLiteral("tracking_status=ສໍາເລັດ"), QStringLiteral("tracking_status=ເຄື່ອງຕີກັບສໍາເລັດ")}
            << std::function<QJsonArray(Services &)>([](Services &services) {
                   return QCoro::waitFor(services.tracking.listNotificationTrackingLong({QStringLiteral("ສໍາເລັດ"), QStringLiteral("ເຄື່ອງຕີກັບສໍາເລັດ")}));
               });
        // The trailing 1 and 0 arrive as notify_arrived and notify_delivered, in that order, after
        // the statuses. Distinct values make a swap of the two show up.
        QTest::newRow("arrival check") << QStringLiteral("/logistics/list-notification-tracking")
                                       << QStringList{QStringLiteral("user_id=7"), QStringLiteral("tracking_status=ຮອດໄປທາງແລ້ວ"), QStringLiteral("notify_arrived=1"),
                                                      QStringLiteral("notify_delivered=0")}
                                       << std::function<QJsonArray(Services &)>([](Services &services) { return QCoro::waitFor(services.tracking.listTrackingCheckingStatus({QStringLiteral("ຮອດໄປທາງແລ້ວ")}, 1, 0)); });
        QTest::newRow("addresses") << QStringLiteral("/tracking/address") << QStringList{QStringLiteral("user_id=7")}
                                   << std::function<QJsonArray(Services &)>([](Services &services) { return QCoro::waitFor(services.tracking.getAddress()); });
    }

    // Calls the service twice per row: the first answer is a real list, the second an object. The
    // second must give an empty array, so that screens can go through the result without checking
    // its type.
    void lists()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        QFETCH(std::function<QJsonArray(Services &)>, call);
        TestApp t;
        t.signIn();
        t.server.onJson("GET", path, 200, entries());
        t.server.onJson("GET", path, 200, QJsonObject{{QStringLiteral("Tracking"), 1}}); // not a list
        QCOMPARE(call(t.services()).size(), 1);
        // value(0) is the request of the first call. The query is compared as an ordered list of
        // lines, so a changed parameter order fails as well as a changed value.
        QCOMPARE(t.server.requestsTo(path).value(0).queryLines(), query);
        QCOMPARE(call(t.services()).size(), 0);
    }

    void writes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // These methods return a result that holds more than the JSON, so the rows take .answer
        // from it and share one function type.
        QTest::addColumn<std::function<QJsonObject(Services &)>>("call");
        // The id is passed as an integer and must appear as 42 without quotes.
        QTest::newRow("status") << QStringLiteral("/tracking/tracking_status") << QByteArray(R"({"tracking_id":42,"tracking_status":"ສໍາເລັດ"})")
                                << std::function<QJsonObject(Services &)>([](Services &services) { return QCoro::waitFor(services.tracking.updateTrackingStatus(42, QStringLiteral("ສໍາເລັດ"))).answer; });
        QTest::newRow("number") << QStringLiteral("/tracking/tracking_number") << QByteArray(R"({"tracking_id":42,"tracking_number":"AN-123"})")
                                << std::function<QJsonObject(Services &)>([](Services &services) { return QCoro::waitFor(services.tracking.updateTrackingNumber(42, QStringLiteral("AN-123"))).answer; });
        // This deletion goes by the sale's code alone; no shipment id is sent.
        QTest::newRow("delete by sale") << QStringLiteral("/tracking/delete-by-payment-code") << QByteArray(R"({"payment_code":"PM-9"})")
                                                << std::function<QJsonObject(Services &)>([](Services &services) { return QCoro::waitFor(services.tracking.deleteTrackingByPaymentCode(QStringLiteral("PM-9"))).answer; });
    }

    // Sends the same write twice, refused and then accepted. The order matters: the route check at
    // the end covers both outcomes at once.
    void writes()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(std::function<QJsonObject(Services &)>, call);
        TestApp t;
        t.signIn();
        t.nav().replaceAllWith(QStringLiteral("Login"));
        // A refused write gives the failure default and no confirmation.
        t.server.onJson("POST", path, 400, QJsonObject{{QStringLiteral("detail"), QStringLiteral("no")}});
        t.server.onJson("POST", path, 200, QJsonObject{{QStringLiteral("status"), true}});
        // The server answered with a detail text and no status, so this object is made by the
        // service in place of the server's body.
        QCOMPARE(call(t.services()), (QJsonObject{{QStringLiteral("status"), false}}));
        t.runAll(); // the error dialog closes
        QVERIFY(!t.nav().isDialogOpen());
        QCOMPARE(call(t.services()), (QJsonObject{{QStringLiteral("status"), true}}));
        QCOMPARE(t.server.requestsTo(path).last().body, body);
        // The service only answers: the screens show the notice.
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});
    }

    void createSendsTheRecordAndItsKey()
    {
        TestApp t;
        t.signIn();
        t.nav().replaceAllWith(QStringLiteral("Login"));
        OrderedJson record;
        // Two kinds of nothing are sent: a default QJsonValue must go out as null and a null
        // QString as "". The server can tell them apart, so neither may be dropped or turned into
        // the other.
        record.add(QStringLiteral("user_id"), 7).add(QStringLiteral("payment_code"), QJsonValue()).add(QStringLiteral("tracking_number"), QString());
        // The 500 is given to the first attempt and the 200 below to the second, which plays a
        // failed save followed by a retry.
        t.server.onJson("POST", QStringLiteral("/tracking/create"), 500, QJsonObject{{QStringLiteral("detail"), QStringLiteral("down")}});
        t.server.onJson("POST", QStringLiteral("/tracking/create"), 200, QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("id"), 5}});
        QCOMPARE(QCoro::waitFor(t.services().tracking.createTracking(record, QStringLiteral("key-1"))).answer, (QJsonObject{{QStringLiteral("status"), false}}));
        t.runAll(); // the error dialog closes
        QVERIFY(!t.nav().isDialogOpen());
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")}); // no confirmation, nothing navigated

        // The retry passes the same key as the failed attempt. The key comes from the caller, so
        // repeating it for the same record is up to the caller.
        QCOMPARE(QCoro::waitFor(t.services().tracking.createTracking(record, QStringLiteral("key-1"))).answer.value(QStringLiteral("id")).toInt(), 5);
        const RecordedRequest sent = t.server.requestsTo(QStringLiteral("/tracking/create")).last();
        // The body holds just the three record fields; the key is kept out of it and travels in
        // the header checked next.
        QCOMPARE(sent.body, QByteArray(R"({"user_id":7,"payment_code":null,"tracking_number":""})"));
        QCOMPARE(sent.headers.value("idempotency-key"), QByteArray("key-1"));
        // The service only answers: the form shows the notice and moves on (tst_form_tracking).
        t.runAll();
        // Checked after runAll(), so that a notice or a route change put off until later would be
        // caught too.
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});
    }
};

// The generated main() runs the slots in the order they are declared.
QTEST_MAIN(TestApiTracking)
#include "tst_api_tracking.moc"
