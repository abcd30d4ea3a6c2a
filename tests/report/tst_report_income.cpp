// The income report: opened from the report menu, its figures by how the money came, per day and
// by platform, and a new range searched.
#include "report_rows.h"
#include "shop_window.h"
#include "test_app.h"

#include "kit/route_names.h"
#include "report/report_income.h"

#include <QDate>
#include <QJsonArray>
#include <QtTest>

namespace {

const QString incomePath = QStringLiteral("/payment/report-income");

// The figures agree with one another: the days' totals come to 9,000 and 1,250,000, the platforms'
// to 6,000 and 1,253,000, and either pair makes the 1,259,000 given under "totals". Change one
// figure and the others must follow.
QJsonObject income()
{
    auto day = [](const QString &date, qint64 cash, qint64 transfer, qint64 cod) {
        return QJsonObject{{QStringLiteral("date"), date}, {QStringLiteral("cash"), cash}, {QStringLiteral("transfer"), transfer},
                           {QStringLiteral("cod"), cod}, {QStringLiteral("total"), cash + transfer + cod}};
    };
    // The text "x" is deliberately not a map: figures() expects it to come out as a third row and
    // not to spoil the two readable days.
    return QJsonObject{{QStringLiteral("days"), QJsonArray{day(QStringLiteral("2026-12-01"), 3000, 6000, 0), day(QStringLiteral("2026-12-02"), 0, 0, 1250000), QStringLiteral("x")}},
                       {QStringLiteral("platforms"), QJsonArray{QJsonObject{{QStringLiteral("platform"), QStringLiteral("Facebook")}, {QStringLiteral("total"), 6000}},
                                                                QJsonObject{{QStringLiteral("platform"), QStringLiteral("ໜ້າຮ້ານ")}, {QStringLiteral("total"), 1253000}}}},
                       {QStringLiteral("totals"), QJsonObject{{QStringLiteral("cash"), 3000}, {QStringLiteral("transfer"), 6000}, {QStringLiteral("cod"), 1250000},
                                                              {QStringLiteral("total"), 1259000}}}};
}

} // namespace

class TestReportIncome : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void figures()
    {
        TestApp t;
        t.signIn();
        // The answer has to be scripted before the route is opened, because opening the screen is
        // what sends the request.
        t.server.onJson("GET", incomePath, 200, income());
        t.nav().replaceAllWith(RouteNames::ReportIncome);
        auto *report = qobject_cast<ReportIncome *>(t.nav().top()->screen());
        QVERIFY(report);
        // Nothing has run the event loop yet, so the screen stands without figures; runAll() below
        // lets the answer in.
        QVERIFY(!report->loaded());
        t.runAll();
        QVERIFY(report->loaded());
        QCOMPARE(field(report->totalRows(), QStringLiteral("label")),
                 (QStringList{QStringLiteral("ເງິນສົດໜ້າຮ້ານ:"), QStringLiteral("ເງິນໂອນ:"), QStringLiteral("ເກັບເງິນປາຍທາງ (COD):"), QStringLiteral("ລວມລາຍຮັບ:")}));
        QCOMPARE(field(report->totalRows(), QStringLiteral("value")),
                 (QStringList{QStringLiteral("3,000 ກີບ"), QStringLiteral("6,000 ກີບ"), QStringLiteral("1,250,000 ກີບ"), QStringLiteral("1,259,000 ກີບ")}));
        // The unreadable entry keeps its place with an empty date, and its money shows "-", which
        // sets it apart from the "0" of a day that took no cash on delivery.
        QCOMPARE(field(report->dayRows(), QStringLiteral("date")), (QStringList{QStringLiteral("01/12/2026"), QStringLiteral("02/12/2026"), QString()}));
        QCOMPARE(field(report->dayRows(), QStringLiteral("cod")), (QStringList{QStringLiteral("0"), QStringLiteral("1,250,000"), QStringLiteral("-")}));
        QCOMPARE(field(report->platformRows(), QStringLiteral("label")), (QStringList{QStringLiteral("Facebook"), QStringLiteral("ໜ້າຮ້ານ")}));
        // The screen opens on the current month, so the expected start is worked out from today's
        // date: on 2026-12-17 it would be 2026-12-01.
        const QDate today = QDate::currentDate();
        const RecordedRequest asked = t.server.requestsTo(incomePath).value(0);
        QCOMPARE(asked.queryValues(QStringLiteral("date_start")), QStringList{QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd"))});
    }

    void failedOrMalformedKeepsWhatWasShown_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("answer");
        QTest::newRow("failed") << 500 << QJsonValue(QJsonObject{{QStringLiteral("detail"), QStringLiteral("down")}});
        QTest::newRow("a list") << 200 << QJsonValue(QJsonArray{1});
    }

    void failedOrMalformedKeepsWhatWasShown()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, answer);
        TestApp t;
        t.signIn();
        // Two answers for one path are given in the order they were registered: the good one fills
        // the screen as it opens, the bad one meets the reload.
        t.server.onJson("GET", incomePath, 200, income());
        t.server.onJson("GET", incomePath, status, answer);
        t.nav().replaceAllWith(RouteNames::ReportIncome);
        auto *report = qobject_cast<ReportIncome *>(t.nav().top()->screen());
        QVERIFY(report);
        t.runAll();
        QCoro::waitFor(report->reload());
        // Three rows are the first answer's, the unreadable one included. Zero rows would mean
        // that the bad answer had wiped them.
        QCOMPARE(report->dayRows().size(), 3);
        t.runAll();
    }

    // From the menu sheet to the report, then another range searched, as the user presses them.
    void pressedThroughTheWindow()
    {
        ShopWindow w;
        QVERIFY(w.show(QSize(1280, 800)));
        w.t.server.onJson("GET", incomePath, 200, income());
        // The order list under the menu sheet sends its own request when it opens, so that needs
        // an answer too.
        w.t.server.onJson("GET", QStringLiteral("/product/list-order"), 200, QJsonArray());
        QVERIFY(w.open(RouteNames::ListOrder));
        w.t.nav().pushNamed(RouteNames::MenuReport);
        QVERIFY(w.waitForTop(RouteNames::MenuReport));
        QVERIFY(w.press(QStringLiteral("ລາຍງານລາຍຮັບ")));
        QVERIFY(w.waitForTop(RouteNames::ReportIncome));
        // Choosing the report takes away both the sheet and the order list beneath it; the report
        // is left as the sole route.
        QCOMPARE(w.t.routes(), QStringList{RouteNames::ReportIncome});
        auto *report = w.top<ReportIncome>();
        QVERIFY(report);
        // The opening request must be finished before the range is changed, so that the count of 2
        // below means one request for opening and one for the search.
        QTRY_VERIFY(report->loaded());
        report->range()->setStartText(QStringLiteral("2026-11-01"));
        report->range()->setEndText(QStringLiteral("2026-11-30"));
        QVERIFY(w.press(QStringLiteral("searchRange")));
        QTRY_COMPARE(w.t.server.countTo(incomePath), 2);
        const RecordedRequest asked = w.t.server.requestsTo(incomePath).last();
        QCOMPARE(asked.queryValues(QStringLiteral("date_start")), QStringList{QStringLiteral("2026-11-01")});
        QCOMPARE(asked.queryValues(QStringLiteral("date_end")), QStringList{QStringLiteral("2026-11-30")});
        w.t.runAll();
    }
};

QTEST_MAIN(TestReportIncome)
#include "tst_report_income.moc"
