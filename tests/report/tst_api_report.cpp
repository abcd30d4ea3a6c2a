// Report requests: what is sent (path, query keys in order after "user_id", no body), what
// comes back, and the empty defaults of a failure, of a 2xx other than 200 and of an answer of
// the wrong kind.
#include "test_app.h"

#include "services/api_report.h"

#include <QJsonArray>
#include <QtTest>
#include <functional>

namespace {

using Call = std::function<QJsonValue(Services &)>;

// An absent object becomes Null rather than an empty map, so a row can tell "no usable answer"
// from "an answer with nothing in it". The status row needs this: its failure gives {} but its
// answer of the other kind gives Null.
QJsonValue value(const std::optional<QJsonObject> &object)
{
    return object ? QJsonValue(*object) : QJsonValue(QJsonValue::Null);
}

// Flattens the recorded pairs to "key=text" in the order they were sent, so one list comparison
// catches a missing, extra, misplaced or wrong key. A key sent with no text still shows, as
// "date=".
QStringList sentQuery(const RecordedRequest &request)
{
    QStringList sent;
    for (const auto &[key, text] : request.query)
        sent << key + QLatin1Char('=') + text;
    return sent;
}

// The two samples swap roles: where an operation reads a list, aMap is the answer of the other
// kind, and the reverse for operations that read a map.
const QJsonArray aList{QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-12-01")}}};
const QJsonObject aMap{{QStringLiteral("total"), 3}, {QStringLiteral("total_price_sale"), 45000}};

} // namespace

// Each row of requests_data() is one operation, and requests() drives it through four answers in
// turn: a good 200, a 500, a 201 and a 200 of the other kind.
class TestApiReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void requests_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("query");
        // The row carries its own call, so one test body can run operations with different
        // arguments and result types. Each lambda brings its result to a QJsonValue to make them
        // comparable.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QJsonValue>("answer"); // of the kind the operation reads
        QTest::addColumn<QJsonValue>("otherKind");
        QTest::addColumn<QJsonValue>("fallback");       // what a failure gives
        QTest::addColumn<QJsonValue>("otherKindGives"); // what a 200 of the other kind gives

        // Declared as QJsonValue and not as QJsonArray or QJsonObject, because a value streamed
        // into a row must have exactly the type of its column.
        const QJsonValue emptyList = QJsonArray();
        const QJsonValue emptyMap = QJsonObject();
        // A null date does not drop the key: "date=" is still expected, after limit and offset.
        QTest::newRow("sales, before any date") << QStringLiteral("/product/report-sale")
                                                << QStringList{QStringLiteral("user_id=7"), QStringLiteral("limit=10"), QStringLiteral("offset=0"), QStringLiteral("date=")}
                                                << Call([](Services &services) { return QJsonValue(QCoro::waitFor(services.report.reportSale(10, 0, QString()))); })
                                                << QJsonValue(aList) << QJsonValue(aMap) << emptyList << emptyList;
        QTest::newRow("sales of one day, reload of thirty")
            << QStringLiteral("/product/report-sale")
            << QStringList{QStringLiteral("user_id=7"), QStringLiteral("limit=30"), QStringLiteral("offset=0"), QStringLiteral("date=2026-12-01")}
            << Call([](Services &services) { return QJsonValue(QCoro::waitFor(services.report.reportSale(30, 0, QStringLiteral("2026-12-01")))); }) << QJsonValue(aList)
            << QJsonValue(aMap) << emptyList << emptyList;
        QTest::newRow("periods") << QStringLiteral("/payment/report-sale-summary-dmy") << QStringList{QStringLiteral("user_id=7")}
                                 << Call([](Services &services) { return QJsonValue(QCoro::waitFor(services.report.reportSaleSummaryDMY())); }) << QJsonValue(aList)
                                 << QJsonValue(aMap) << emptyList << emptyList;
        // The range is expected on the wire just as given, neither swapped nor refused, though
        // 2026-12-31 is later than 2026-01-01.
        QTest::newRow("range, start after end")
            << QStringLiteral("/payment/report-sale-summary-by-search")
            << QStringList{QStringLiteral("user_id=7"), QStringLiteral("date_start=2026-12-31"), QStringLiteral("date_end=2026-01-01")}
            << Call([](Services &services) { return QJsonValue(QCoro::waitFor(services.report.reportSaleSummarySearch(QStringLiteral("2026-12-31"), QStringLiteral("2026-01-01")))); })
            << QJsonValue(aList) << QJsonValue(aMap) << emptyList << emptyList;
        // From here on the operations read a map, so aMap is the right answer and aList the wrong
        // one.
        QTest::newRow("shop's shipments") << QStringLiteral("/tracking/summary-report") << QStringList{QStringLiteral("user_id=7")}
                                          << Call([](Services &services) { return QJsonValue(QCoro::waitFor(services.report.summaryReportTracking())); }) << QJsonValue(aMap)
                                          << QJsonValue(aList) << emptyMap << emptyMap;
        QTest::newRow("one status, as its Lao text")
            << QStringLiteral("/tracking/report-tracking-by-status") << QStringList{QStringLiteral("user_id=7"), QStringLiteral("status=ສໍາເລັດ")}
            << Call([](Services &services) { return value(QCoro::waitFor(services.report.reportTrackingByStatus(QStringLiteral("ສໍາເລັດ")))); }) << QJsonValue(aMap)
            << QJsonValue(aList) << emptyMap << QJsonValue(QJsonValue::Null); // shown as an error, apart from "no data"
        QTest::newRow("one order") << QStringLiteral("/tracking/report-by-order-number")
                                   << QStringList{QStringLiteral("user_id=7"), QStringLiteral("order_number=PM-9")}
                                   << Call([](Services &services) { return QJsonValue(QCoro::waitFor(services.report.ReportTrackingByOrderNumber(QStringLiteral("PM-9")))); })
                                   << QJsonValue(aMap) << QJsonValue(aList) << emptyMap << emptyMap;
    }

    void requests()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        QFETCH(Call, call);
        QFETCH(QJsonValue, answer);
        QFETCH(QJsonValue, otherKind);
        QFETCH(QJsonValue, fallback);
        QFETCH(QJsonValue, otherKindGives);
        TestApp t;
        // The session set up here is what the expected values rest on: user_id=7 in the queries
        // and token-1 in the authorization header.
        t.signIn();

        t.server.onJson("GET", path, 200, answer);
        // Each lambda waits with QCoro::waitFor, which runs the event loop until the coroutine
        // ends, so the request is already recorded when the next line looks for it.
        QCOMPARE(call(t.services()), answer);
        // value(0) gives a default record when nothing was sent, so a missing request fails on the
        // method comparison instead of reading past the end.
        const RecordedRequest sent = t.server.requestsTo(path).value(0);
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sentQuery(sent), query);
        QVERIFY(sent.body.isEmpty());
        QCOMPARE(sent.headers.value("authorization"), QByteArray("Bearer token-1"));

        // A failed request: the error dialog tells the user, the caller gets the default.
        t.server.clearScript();
        // The script is cleared before each new step, so that the call meets just the answer set
        // here and not one left from the step before.
        t.server.onJson("GET", path, 500, QJsonObject{{QStringLiteral("detail"), QStringLiteral("down")}});
        QCOMPARE(call(t.services()), fallback);
        t.runAll(); // the error dialog closes
        QVERIFY(!t.nav().isDialogOpen());

        // A 2xx other than 200 is not an answer.
        t.server.clearScript();
        // The body is the same one that was accepted with 200, so the status alone accounts for
        // the fallback.
        t.server.onJson("GET", path, 201, answer);
        QCOMPARE(call(t.services()), fallback);

        t.server.clearScript();
        t.server.onJson("GET", path, 200, otherKind);
        // The two expectations differ for the status row only: a failure gives it an empty map,
        // this answer gives it Null.
        QCOMPARE(call(t.services()), otherKindGives);
        t.runAll();
        // No screen was opened in this test, so a route found here could only have been put up by
        // the calls themselves.
        QVERIFY(t.routes().isEmpty()); // no notice, no dialog left
    }

    void nothingSentWithoutASession()
    {
        // The server is in use but nobody signs in. One operation that reads a list and one that
        // reads a map must each give their empty default, and the log must stay empty for all
        // paths, not just these two.
        TestApp t;
        t.useServer();
        QCOMPARE(QCoro::waitFor(t.services().report.reportSale(10, 0, QString())), QJsonArray());
        QCOMPARE(QCoro::waitFor(t.services().report.summaryReportTracking()), QJsonObject());
        QVERIFY(t.server.requests().isEmpty());
    }
};

// The Q_OBJECT class is declared in a .cpp file, so its moc output has to be included here, after
// the class is complete.
QTEST_MAIN(TestApiReport)
#include "tst_api_report.moc"
