// The report menu, the sales summary, the shipment report and the order summary sheet.
#include "report_rows.h"
#include "shop_window.h"
#include "test_app.h"

#include "kit/app_context.h"
#include "kit/nav_table.h"
#include "kit/route_names.h"
#include "report/menu_report.h"
#include "report/report_summary_sale.h"
#include "report/report_tracking.h"
#include "report/report_tracking_by_number.h"
#include "report/sales_chart.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

namespace {

const QString statusPath = QStringLiteral("/tracking/report-tracking-by-status");
const QString accountPath = QStringLiteral("/tracking/summary-report");
const QString dayPath = QStringLiteral("/payment/report-sale-by-day");
const QString monthPath = QStringLiteral("/payment/report-sale-by-month");

// A series as the server sends it: one entry per key, sales and profit as given.
QJsonArray series(const QStringList &keys, const QList<double> &sales, const QList<double> &profits)
{
    QJsonArray entries;
    // count_item is the entry's own index, so a test can tell from the count which bar it reads:
    // the last of 30 entries says 29. Capital is sales less profit, 1000 - 500 = 500, and a list
    // shorter than the keys gives 0 for the rest.
    for (int i = 0; i < keys.size(); ++i)
        entries.append(QJsonObject{{QStringLiteral("date"), keys.at(i)}, {QStringLiteral("count_item"), i},
                                   {QStringLiteral("total_all"), sales.value(i)}, {QStringLiteral("total_capital"), sales.value(i) - profits.value(i)},
                                   {QStringLiteral("total_profit"), profits.value(i)}});
    return entries;
}

// Consecutive days from 2026-12-03. Thirty of them cross the year's end: the last is 2027-01-01,
// which chartPressed() expects in the bar's detail.
QStringList days(int count)
{
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys << QDate(2026, 12, 3).addDays(i).toString(QStringLiteral("yyyy-MM-dd"));
    return keys;
}


// The parameters are JSON values, not numbers, so that a test can send a figure as text, the way
// summaryTexts_data() does.
QJsonObject summary(const QJsonValue &count, const QJsonValue &all, const QJsonValue &capital, const QJsonValue &profit)
{
    return QJsonObject{{QStringLiteral("count_item"), count}, {QStringLiteral("total_all"), all}, {QStringLiteral("total_capital"), capital}, {QStringLiteral("total_profit"), profit}};
}

// Every report answered with something, so that any screen can open.
void answerReports(TestApp &t)
{
    // Where a test needs figures of its own for one of these paths, the order matters: answers
    // registered earlier are given first, so its own must come before this call or follow a
    // clearScript().
    t.server.onJson("GET", QStringLiteral("/product/report-sale"), 200, QJsonArray());
    t.server.onJson("GET", QStringLiteral("/payment/report-sale-summary-dmy"), 200, QJsonArray());
    t.server.onJson("GET", QStringLiteral("/payment/report-sale-summary-by-search"), 200, QJsonArray());
    t.server.onJson("GET", dayPath, 200, QJsonArray());
    t.server.onJson("GET", monthPath, 200, QJsonArray());
    t.server.onJson("GET", QStringLiteral("/expense/categories"), 200, QJsonArray());
    t.server.onJson("GET", QStringLiteral("/expense/list"), 200, QJsonArray());
    t.server.onJson("GET", QStringLiteral("/expense/summary"), 200, QJsonObject());
    t.server.onJson("GET", QStringLiteral("/payment/report-income"), 200, QJsonObject());
    t.server.onJson("GET", accountPath, 200, QJsonObject());
    t.server.onJson("GET", statusPath, 200, QJsonObject());
    // The home screen's own start-up requests, for the tests that start there.
    t.server.onJson("GET", QStringLiteral("/logistics/list-notification-tracking"), 200, QJsonArray());
    t.server.onJson("GET", QStringLiteral("/tracking/list-notification-tracking-long"), 200, QJsonArray());
    t.server.onJson("GET", QStringLiteral("/user/protected"), 200, QJsonObject{});
    t.server.onJson("GET", QStringLiteral("/user/update-version-curent"), 200, QJsonObject{{QStringLiteral("result"), true}});
    t.server.onJson("POST", QStringLiteral("/user/save-firebase-token"), 200, QJsonObject{});
}

// Null when no route is open or when the top screen is of another type, so callers check the
// result with QVERIFY before using it.
template<typename S>
S *top(TestApp &t)
{
    Route *route = t.nav().top();
    return route ? qobject_cast<S *>(route->screen()) : nullptr;
}

// Flattens a card to title, count, all, capital and profit, in that order; the expected lists
// below are written in the same order. A key the card lacks gives an empty text.
QStringList texts(const QVariantMap &card)
{
    return {card.value(QStringLiteral("title")).toString(), card.value(QStringLiteral("count")).toString(), card.value(QStringLiteral("all")).toString(),
            card.value(QStringLiteral("capital")).toString(), card.value(QStringLiteral("profit")).toString()};
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name and "_data" after it, or once if
// there is none. The tests share no state: each builds the app, window or chart it needs, and
// scripts the server before opening a screen, since opening is what sends the requests.
class TestReportViews : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The entry is the position in the menu sheet, so the rows follow the order in which the sheet
    // lists its reports; moving an entry there means moving it here and in the list of titles
    // below.
    void menuChoices_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("routes");
        QTest::newRow("sales report") << 0 << QStringList{QStringLiteral("ReportSale")};
        QTest::newRow("sales summary") << 1 << QStringList{QStringLiteral("ReportSummarySale")};
        QTest::newRow("shipment report") << 2 << QStringList{QStringLiteral("ReportTracking")};
        QTest::newRow("income") << 3 << QStringList{QStringLiteral("ReportIncome")};
        QTest::newRow("expenses") << 4 << QStringList{QStringLiteral("ReportExpense")};
    }

    void menuChoices()
    {
        QFETCH(int, entry);
        QFETCH(QStringList, routes);
        TestApp t;
        t.signIn();
        answerReports(t);
        t.server.onJson("GET", QStringLiteral("/product/list-order"), 200, QJsonArray());
        // Two screens lie under the sheet, so that the check after choose() can show both of them
        // gone along with the sheet.
        t.nav().replaceAllWith(QStringLiteral("Home"));
        t.nav().pushNamed(QStringLiteral("ListOrder"));
        // The side menu's entry opens the sheet over the screen.
        NavTable::open(t.app->context(), NavTable::sideMenu(), 4);
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("Home"), QStringLiteral("ListOrder"), QStringLiteral("MenuReport")}));
        auto *menu = top<MenuReport>(t);
        QVERIFY(menu);
        QCOMPARE(menu->entries().size(), 5);
        QCOMPARE(menu->entries().value(entry).toMap().value(QStringLiteral("title")).toString(),
                 (QStringList{QStringLiteral("ການຂາຍຜ່ານມາ"), QStringLiteral("ສະຫຼຸບການຂາຍ"), QStringLiteral("ລາຍງານຈັດສົ່ງ"), QStringLiteral("ລາຍງານລາຍຮັບ"),
                              QStringLiteral("ລາຍງານລາຍຈ່າຍ")})
                     .value(entry));
        // The routes are compared right after this call with no event loop in between, so choosing
        // must change them at once and not when the report's data arrive.
        menu->choose(entry);
        // A report is the only screen: nothing to go back to.
        QCOMPARE(t.routes(), routes);
        t.runAll();
        // With the new screen's requests answered, an open dialog here would be a message nobody
        // asked for.
        QVERIFY(!t.nav().isDialogOpen());
    }

    void footerClosesAnOpenSheetFirst()
    {
        TestApp t;
        t.signIn();
        answerReports(t);
        t.nav().replaceAllWith(QStringLiteral("ReportSummarySale"));
        t.nav().pushNamed(QStringLiteral("MenuReport"));
        // The sheet is already open when the footer's entry for it is pressed. The stack must end
        // with one MenuReport on the report, not with a second one laid over the first.
        NavTable::open(t.app->context(), NavTable::footer(), 4);
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("ReportSummarySale"), QStringLiteral("MenuReport")}));
        QVERIFY(t.nav().isSheetOpen());
    }

    void periodsAreReadByPosition_data()
    {
        QTest::addColumn<QJsonValue>("answer");
        QTest::addColumn<QList<bool>>("shown");
        QTest::addColumn<bool>("loaded");
        // The sums are beyond what a 32-bit integer holds (about 2.1 thousand million), and the
        // capital is larger than the sales, so the card is also tried with a loss.
        const QJsonObject some = summary(1234, 2500000000.0, 2600000000.0, -100000000);
        QJsonArray five;
        // One map per period, each with a single key, in the order the cards stand: day at 0, week
        // at 1, month at 2, year at 3, all at 4.
        for (const char16_t *key : {u"data_day", u"data_week", u"data_month", u"data_year", u"data_all"})
            five.append(QJsonObject{{QString::fromUtf16(key), some}});
        QTest::newRow("all five") << QJsonValue(five) << QList<bool>{true, true, true, true, true} << true;
        QJsonArray noDay = five;
        // An empty map under the right key hides the day's card, yet the card stays in the list
        // with "shown" false, so the other periods keep their positions.
        noDay[0] = QJsonObject{{QStringLiteral("data_day"), QJsonObject()}};
        QTest::newRow("no sale today: four cards from the week") << QJsonValue(noDay) << QList<bool>{false, true, true, true, true} << true;
        QJsonArray misplaced = five;
        // The month's element is read under "data_month" even when it holds other keys; the
        // year's under "data_year" only.
        misplaced[2] = QJsonObject{{QStringLiteral("data_day"), QJsonObject()}, {QStringLiteral("data_month"), some}};
        misplaced[3] = QJsonObject{{QStringLiteral("data_month"), some}};
        QTest::newRow("read by position") << QJsonValue(misplaced) << QList<bool>{true, true, true, false, true} << true;
        // The text at 0 and the list under "data_week" hide their cards, and positions 3 and 4 are
        // missing altogether, which still makes five cards. The answer is a list, so it counts as
        // loaded.
        QTest::newRow("short list, wrong kinds") << QJsonValue(QJsonArray{QStringLiteral("x"), QJsonObject{{QStringLiteral("data_week"), QJsonArray{1}}}, QJsonObject{{QStringLiteral("data_month"), some}}})
                                                 << QList<bool>{false, false, true, false, false} << true;
        // Without a list there are no cards at all, not five hidden ones, and the periods do not
        // count as loaded, even though the map holds a usable "data_day".
        QTest::newRow("a map for the list") << QJsonValue(QJsonObject{{QStringLiteral("data_day"), some}}) << QList<bool>() << false;
    }

    void periodsAreReadByPosition()
    {
        QFETCH(QJsonValue, answer);
        QFETCH(QList<bool>, shown);
        QFETCH(bool, loaded);
        TestApp t;
        t.signIn();
        t.server.onJson("GET", QStringLiteral("/payment/report-sale-summary-dmy"), 200, answer);
        t.nav().replaceAllWith(QStringLiteral("ReportSummarySale"));
        auto *report = top<ReportSummarySale>(t);
        QVERIFY(report);
        t.runAll();
        // The request is checked first because false is also what periodsLoaded() says before any
        // answer; in the row with the map the next check would otherwise prove nothing.
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/payment/report-sale-summary-dmy")), 1);
        QTRY_COMPARE(report->periodsLoaded(), loaded);
        const QVariantList cards = report->periodCards();
        QList<bool> cardsShown;
        for (const QVariant &card : cards)
            cardsShown << card.toMap().value(QStringLiteral("shown")).toBool();
        QCOMPARE(cardsShown, shown);
        // The month's card is shown in each row but the one with the map. There the list is empty,
        // value(2) gives false and cards.at(2) is not reached.
        if (shown.value(2))
            QCOMPARE(texts(cards.at(2).toMap()), (QStringList{QStringLiteral("ລາຍງານການຂາຍເດືອນນີ້"), QString::fromUtf16(u"1,234 \u0E84\u0EB1\u0EB1\u0EC9\u0E87"),
                                                              QStringLiteral("2,500,000,000.00 ກີບ"), QStringLiteral("2,600,000,000.00 ກີບ"),
                                                              QStringLiteral("-100,000,000.00 ກີບ")}));
    }

    void summaryTexts_data()
    {
        QTest::addColumn<QJsonObject>("figures");
        QTest::addColumn<QStringList>("texts");
        // Written as code points because U+0EB1 stands twice in a row, which is hard to see in
        // drawn text. An editor or a search that tidied it to one would break the comparison.
        const QString times = QString::fromUtf16(u" \u0E84\u0EB1\u0EB1\u0EC9\u0E87");
        // The count has no decimals while money has two, 15000.5 becoming 15,000.50. Zero is
        // written out as a figure, unlike the "-" of a missing one.
        QTest::newRow("numbers") << summary(0, 15000.5, 0, -2500) << QStringList{QStringLiteral("t"), QStringLiteral("0") + times, QStringLiteral("15,000.50 ກີບ"), QStringLiteral("0.00 ກີບ"), QStringLiteral("-2,500.00 ກີບ")};
        // Figures sent as text are read and grouped like numbers, and one that already has its
        // comma, "1,000", is read as a thousand.
        QTest::newRow("numbers as text") << summary(QStringLiteral("1234"), QStringLiteral("1500000000"), QStringLiteral("1,000"), QStringLiteral("-250.5"))
                                         << QStringList{QStringLiteral("t"), QStringLiteral("1,234") + times, QStringLiteral("1,500,000,000.00 ກີບ"), QStringLiteral("1,000.00 ກີບ"), QStringLiteral("-250.50 ກີບ")};
        // Text that is no number is shown as it came, with the currency after it. A list in place
        // of a figure, or a key that is not there, gives "-".
        QTest::newRow("unreadable and missing") << QJsonObject{{QStringLiteral("count_item"), QJsonArray()}, {QStringLiteral("total_all"), QStringLiteral("n/a")}}
                                                << QStringList{QStringLiteral("t"), QStringLiteral("-") + times, QStringLiteral("n/a ກີບ"), QStringLiteral("- ກີບ"), QStringLiteral("- ກີບ")};
    }

    void summaryTexts()
    {
        QFETCH(QJsonObject, figures);
        QFETCH(QStringList, texts);
        // The leading :: is needed: the column fetched above is also called texts and hides the
        // helper. card() is static, so no app or server takes part.
        QCOMPARE(::texts(ReportSummarySale::card(QStringLiteral("t"), figures)), texts);
    }

    void afterExpensesLine_data()
    {
        QTest::addColumn<QJsonObject>("figures");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QJsonObject with = summary(3, 45000, 30000, 15000);
        with.insert(QStringLiteral("profit_after_expense"), -2500);
        QTest::newRow("the server counted the expenses") << with << true << QStringLiteral("-2,500.00 ກີບ");
        // Without the key the line is hidden. Its text is then "-", the same as for an unreadable
        // figure, so "shown" is what tells the two cases apart.
        QTest::newRow("a server without expenses") << summary(3, 45000, 30000, 15000) << false << QStringLiteral("- ກີບ");
        // insert() replaces the value under the same key; the row added above holds its own copy
        // of the map. The key being there is enough to show the line, readable or not.
        with.insert(QStringLiteral("profit_after_expense"), QJsonArray());
        QTest::newRow("unreadable") << with << true << QStringLiteral("- ກີບ");
    }

    // The profit after the expenses of the same days, under the card's profit.
    void afterExpensesLine()
    {
        QFETCH(QJsonObject, figures);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        const QVariantMap card = ReportSummarySale::card(QStringLiteral("t"), figures);
        QCOMPARE(card.value(QStringLiteral("afterShown")).toBool(), shown);
        QCOMPARE(card.value(QStringLiteral("afterExpenses")).toString(), text);
    }

    void rangeTitleFollowsTheFields()
    {
        TestApp t;
        t.signIn();
        answerReports(t);
        // Drops the answers just registered. The empty list among them for the search would
        // otherwise come ahead of the one with figures, and the first search would find nothing.
        t.server.clearScript();
        t.server.onJson("GET", QStringLiteral("/payment/report-sale-summary-dmy"), 200, QJsonArray());
        // The first search gets one summary, the second an empty list, in that order; the steps
        // below depend on it.
        t.server.onJson("GET", QStringLiteral("/payment/report-sale-summary-by-search"), 200, QJsonArray{summary(3, 45000, 30000, 15000)});
        t.server.onJson("GET", QStringLiteral("/payment/report-sale-summary-by-search"), 200, QJsonArray());
        t.nav().replaceAllWith(QStringLiteral("ReportSummarySale"));
        auto *report = top<ReportSummarySale>(t);
        QVERIFY(report);
        report->toggleSearch();
        QVERIFY(report->searchMode());
        // Search mode alone brings no result card; that comes with the first search that finds
        // something.
        QVERIFY(!report->hasRange());
        report->setStartText(QStringLiteral("2026-01-01"));
        report->setEndText(QStringLiteral("2026-01-31"));
        // Waits for the search to finish, so that the checks below see its result and not the
        // state before it.
        QCoro::waitFor(report->getSummarySaleBySearch());
        QVERIFY(report->hasRange());
        QCOMPARE(report->rangeCard().value(QStringLiteral("title")).toString(), QStringLiteral("ສະຫຼຸບວັນທີ 2026-01-01 ຫາ 2026-01-31"));
        // Another start date retitles the card; the figures stay those of the search.
        report->setStartText(QStringLiteral("2026-01-05"));
        QCOMPARE(report->rangeCard().value(QStringLiteral("title")).toString(), QStringLiteral("ສະຫຼຸບວັນທີ 2026-01-05 ຫາ 2026-01-31"));
        QCOMPARE(report->rangeCard().value(QStringLiteral("all")).toString(), QStringLiteral("45,000.00 ກີບ"));
        // An empty answer keeps the earlier result.
        QCoro::waitFor(report->getSummarySaleBySearch());
        QVERIFY(report->hasRange());
        // The last request is the second search. It carries the changed start date, though its
        // empty answer left the card's figures alone.
        const RecordedRequest sent = t.server.requestsTo(QStringLiteral("/payment/report-sale-summary-by-search")).last();
        QCOMPARE(sent.queryValues(QStringLiteral("date_start")), QStringList{QStringLiteral("2026-01-05")});
        // The magnifier twice: back to the periods, fields and result cleared.
        report->toggleSearch();
        QVERIFY(!report->searchMode());
        report->toggleSearch();
        QVERIFY(report->searchMode());
        QCOMPARE(report->startText(), QString());
        QCOMPARE(report->endText(), QString());
        QVERIFY(!report->hasRange());
        // Still one request, made when the screen opened: leaving search mode brings the period
        // cards back without asking for them again.
        QCOMPARE(t.server.countTo(QStringLiteral("/payment/report-sale-summary-dmy")), 1);
    }

    void statusCards()
    {
        TestApp t;
        t.signIn();
        QStringList statuses;
        // A zero, a sum in the thousand millions, a figure sent as text and a loss: one of each
        // for the four account rows checked at the end.
        t.server.onJson("GET", accountPath, 200, QJsonObject{{QStringLiteral("total"), 0}, {QStringLiteral("total_price_sale"), 1500000000}, {QStringLiteral("total_price_buy"), QStringLiteral("900000")}, {QStringLiteral("total_profit"), -5000}});
        // Answers by the status asked for and not by turn, because the requests may reach the
        // server in any order.
        t.server.handle("GET", statusPath, [](const RecordedRequest &request) {
            const QString status = request.queryValues(QStringLiteral("status")).value(0);
            if (status == QStringLiteral("ລໍຖ້າແພັກເຄື່ອງ"))
                return ScriptedAnswer::json(200, QJsonObject{{QStringLiteral("total"), 1234}, {QStringLiteral("total_price_buy"), 2000}, {QStringLiteral("total_profit"), 500}, {QStringLiteral("total_price_sale"), 2500}});
            if (status == QStringLiteral("ແພັກເຄື່ອງແລ້ວ"))
                return ScriptedAnswer::json(200, QJsonArray{1}); // not a map: the error icon
            if (status == QStringLiteral("ຈັດສົ່ງຕົ້ນທາງແລ້ວ"))
                return ScriptedAnswer::json(500, QJsonObject()); // failed: no data
            // An empty map is a valid answer with nothing in it. It ends in the same NoData state
            // as the failed request above, while the list gives Failed.
            return ScriptedAnswer::json(200, QJsonObject());
        });
        t.nav().replaceAllWith(QStringLiteral("ReportTracking"));
        auto *report = top<ReportTracking>(t);
        QVERIFY(report);
        // The names come from the app's configuration, so the cards are checked against the list
        // the screen itself uses. Its size is checked because the counts below are built on it: 9
        // statuses x 2 rounds = 18.
        statuses = report->config()->trackingStatuses;
        QCOMPARE(statuses.size(), 9);
        // One account request and nine status requests when the screen opens, the nine again
        // once the account totals have arrived.
        QTRY_COMPARE(t.server.countTo(statusPath), 18);
        // Whatever is still pending runs here, and the counts are then checked again: the wait
        // above stops as soon as 18 is reached and would not notice a nineteenth request.
        t.runAll();
        QCOMPARE(t.server.countTo(accountPath), 1);
        QCOMPARE(t.server.countTo(statusPath), 18);
        QStringList asked;
        for (const RecordedRequest &request : t.server.requestsTo(statusPath))
            asked << request.queryValues(QStringLiteral("status")).value(0);
        // Each status twice: once as the screen opens, once after the account totals. The two
        // rounds go out over several connections at once, so the server may see them interleaved.
        QCOMPARE(QSet<QString>(statuses.begin(), statuses.end()).size(), 9);
        // With nine different names, each asked twice, all 18 requests are accounted for. A
        // repeated name in the configuration would be counted four times here.
        for (const QString &status : std::as_const(statuses))
            QVERIFY2(asked.count(status) == 2, qPrintable(status + QStringLiteral(" asked %1 times").arg(asked.count(status))));

        // A request that has reached the server may not have been answered on the screen yet, so
        // the last card's state is waited for before all nine are read.
        QTRY_COMPARE(report->cards().value(8).toMap().value(QStringLiteral("state")).toInt(), int(ReportTracking::NoData));
        QList<int> states;
        for (const QVariant &card : report->cards())
            states << card.toMap().value(QStringLiteral("state")).toInt();
        QCOMPARE(states, (QList<int>{ReportTracking::Figures, ReportTracking::Failed, ReportTracking::NoData, ReportTracking::NoData, ReportTracking::NoData,
                                     ReportTracking::NoData, ReportTracking::NoData, ReportTracking::NoData, ReportTracking::NoData}));
        const QVariantMap first = report->cards().first().toMap();
        QCOMPARE(first.value(QStringLiteral("status")).toString(), statuses.first());
        // The card's count is written without grouping, 1234, while the buying price beside it
        // gets a comma and two decimals. The bars of statusChart() write the same count as 1,234.
        QCOMPARE(first.value(QStringLiteral("total")).toString(), QStringLiteral("1234"));
        QCOMPARE(first.value(QStringLiteral("buy")).toString(), QStringLiteral("2,000.00"));

        QStringList account;
        for (const QVariant &row : report->accountRows())
            account << row.toMap().value(QStringLiteral("value")).toString();
        // The rows stand as count, sales, buying price and profit, an order the keys of the answer
        // do not give. A total of 0 is shown as a figure, not as missing.
        QCOMPARE(account, (QStringList{QStringLiteral("0 ລາຍການ"), QStringLiteral("1,500,000,000.00 ກີບ"), QStringLiteral("900,000.00 ກີບ"), QStringLiteral("-5,000.00 ກີບ")}));
    }

    void chartAxis_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // The bottom is the low value taken down to a whole step and the top the high value taken
        // up to one, with zero kept on the axis. For -2500 to 9000 in steps of 5000 that gives
        // -5000 and 10000; for -900 to -100 in steps of 500 it gives -1000 and 0. With nothing
        // sold the axis still runs to 1, so its height is never zero.
        QTest::addColumn<QList<double>>("axis"); // bottom, top, step
        QTest::newRow("nothing sold") << 0.0 << 0.0 << QList<double>{0, 1, 1};
        QTest::newRow("round steps of 2") << 0.0 << 7300.0 << QList<double>{0, 8000, 2000};
        QTest::newRow("steps of 5") << 0.0 << 1500000.0 << QList<double>{0, 1500000, 500000};
        QTest::newRow("a loss below zero") << -2500.0 << 9000.0 << QList<double>{-5000, 10000, 5000};
        QTest::newRow("only losses: zero on the axis") << -900.0 << -100.0 << QList<double>{-1000, 0, 500};
        QTest::newRow("whole steps for little figures") << 0.0 << 2.0 << QList<double>{0, 2, 1};
    }

    void chartAxis()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QList<double>, axis);
        const SalesChart::Axis got = SalesChart::axisFor(low, high);
        // The outer parentheses are needed: the macro would take the commas inside the braces as
        // separators between its own arguments.
        QCOMPARE((QList<double>{got.bottom, got.top, got.step}), axis);
    }

    void chartGeometry_data()
    {
        QTest::addColumn<QJsonArray>("answer");
        QTest::addColumn<QSizeF>("plot");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QList<double>>("barTops");
        QTest::addColumn<QList<double>>("lineY");
        // The axis runs from -2,000 to 4,000, so 60 units of height hold 6,000 and one unit stands
        // for 100. Heights are measured from the top: sales of 1,000 lie at (4,000 - 1,000) / 100
        // = 30, a profit of 500 at 35 and the loss of 2,000 at 60, on the bottom edge.
        QTest::newRow("three days, room for every name")
            << series(days(3), {1000, 4000, 2000}, {500, 1000, -2000}) << QSizeF(300, 60) << QStringList{QStringLiteral("3/12"), QStringLiteral("4/12"), QStringLiteral("5/12")}
            << QStringList{QStringLiteral("-2,000"), QStringLiteral("0"), QStringLiteral("2,000"), QStringLiteral("4,000")}
            << QList<double>{30, 0, 20} << QList<double>{35, 30, 60};
        // 30 bars in 300: one name every fourth bar, counted back from the newest.
        QStringList every4;
        // (29 - i) % 4 is 0 for i = 1, 5, 9 and so on up to 29, so the newest bar always has its
        // name and the oldest, at 0, has none.
        for (int i = 0; i < 30; ++i)
            every4 << ((29 - i) % 4 == 0 ? QDate(2026, 12, 3).addDays(i).toString(QStringLiteral("d/M")) : QString());
        // With no sales and no profit the axis is 0 to 1, and bars and line all lie on the bottom
        // edge, at the full height of 100.
        QList<double> flat(30, 0);
        QTest::newRow("thirty days in little room") << series(days(30), flat, flat) << QSizeF(300, 100) << every4
                                                    << QStringList{QStringLiteral("0"), QStringLiteral("1")} << QList<double>(30, 100) << QList<double>(30, 100);
        // The text "x" still takes a bar, nameless and of no height, so the later entries do not
        // move. "1,000" is read as a number and reaches the top at 0; the list given as profit
        // counts as 0 and puts the line at the bottom, 50.
        QTest::newRow("unreadable entries count as nothing")
            << QJsonArray{QStringLiteral("x"), QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-12-09")}, {QStringLiteral("total_all"), QStringLiteral("1,000")}, {QStringLiteral("total_profit"), QJsonArray()}}}
            << QSizeF(200, 50) << QStringList{QString(), QStringLiteral("9/12")} << QStringList{QStringLiteral("0"), QStringLiteral("500"), QStringLiteral("1,000")}
            << QList<double>{50, 0} << QList<double>{50, 50};
    }

    // Bars, names and the profit line where the plot puts them.
    void chartGeometry()
    {
        QFETCH(QJsonArray, answer);
        QFETCH(QSizeF, plot);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, ticks);
        QFETCH(QList<double>, barTops);
        QFETCH(QList<double>, lineY);
        // The chart is tried alone, fed by hand with an answer and a size, with no screen or
        // server behind it.
        SalesChart chart;
        chart.setSeries(SalesChart::Period::Days, answer);
        QVERIFY(chart.bars().isEmpty()); // no plot yet
        // Setting the size has to place the series that was given before it, since setSeries() is
        // not called again.
        chart.setPlotSize(plot);
        QCOMPARE(field(chart.bars(), QStringLiteral("label")), labels);
        // The ticks come from the bottom of the axis upwards, the order in which the rows above
        // write them.
        QStringList tickTexts = field(chart.ticks(), QStringLiteral("text"));
        QCOMPARE(tickTexts, ticks);
        QList<double> tops;
        for (const QVariant &bar : chart.bars())
            tops << bar.toMap().value(QStringLiteral("y")).toDouble();
        QCOMPARE(tops, barTops);
        // The points hold the middle line of the chart as QPointF values; their heights use the
        // same scale as the bars, so a profit equal to the sales would lie at the bar's top.
        QList<double> line;
        for (const QVariant &point : chart.profitPoints())
            line << point.toPointF().y();
        QCOMPARE(line, lineY);
    }

    // The chart beside the cards: a tap on a bar shows its figures, the months replace the days.
    void chartPressed()
    {
        ShopWindow w;
        QVERIFY(w.show(QSize(1280, 800)));
        QList<double> sales(30, 0);
        QList<double> profit(30, 0);
        // Only the newest day has figures, so the detail shown after the press can come from no
        // other bar.
        sales[29] = 1250000;
        profit[29] = 250000;
        w.t.server.onJson("GET", dayPath, 200, series(days(30), sales, profit));
        QStringList months;
        for (int i = 0; i < 12; ++i)
            months << QDate(2026, 1, 1).addMonths(i).toString(QStringLiteral("yyyy-MM"));
        // Every month has the same sales and the same loss; what tells them apart in the detail is
        // the name and the count, which is the month's index.
        w.t.server.onJson("GET", monthPath, 200, series(months, QList<double>(12, 5000), QList<double>(12, -500)));
        // The chart is drawn with the period cards.
        QJsonArray five;
        for (const char16_t *key : {u"data_day", u"data_week", u"data_month", u"data_year", u"data_all"})
            five.append(QJsonObject{{QString::fromUtf16(key), summary(1, 1000, 500, 500)}});
        w.t.server.onJson("GET", QStringLiteral("/payment/report-sale-summary-dmy"), 200, five);
        // Called after the answers above, so that those are given first. The empty lists it
        // registers for the same paths would otherwise reach the cards and the chart.
        answerReports(w.t);
        QVERIFY(w.open(RouteNames::ReportSummarySale));
        auto *report = w.topScreen<ReportSummarySale>();
        QVERIFY(report);
        QTRY_VERIFY(report->chart()->loaded());
        // Until a bar is pressed the line under the chart holds a hint to tap one.
        QCOMPARE(report->chart()->detail(), QStringLiteral("ແຕະແທ່ງເພື່ອເບິ່ງຕົວເລກ"));
        QVERIFY(w.press(QStringLiteral("bar29")));
        // The last day is 2027-01-01 and its count is 29, the index that series() put in.
        QCOMPARE(report->chart()->detail(), QStringLiteral("01/01/2027: ຍອດຂາຍ 1,250,000 ກີບ, ກຳໄລ 250,000 ກີບ, 29 ຄັ້ງ"));
        QVERIFY(w.press(QStringLiteral("chartMonths")));
        QCOMPARE(report->chart()->period(), 1);
        QCOMPARE(report->chart()->bars().size(), 12);
        // Months are named by their word, where days are named by date; the last of the twelve is
        // December.
        QCOMPARE(field(report->chart()->bars(), QStringLiteral("label")).last(), QStringLiteral("ທັນວາ"));
        QVERIFY(w.press(QStringLiteral("bar0")));
        QCOMPARE(report->chart()->detail(), QStringLiteral("ມັງກອນ 2026: ຍອດຂາຍ 5,000 ກີບ, ກຳໄລ -500 ກີບ, 0 ຄັ້ງ"));
        // Showing the days and then the months cost one request each; pressing bars asked for
        // nothing more.
        QCOMPARE(w.t.server.countTo(dayPath), 1);
        QCOMPARE(w.t.server.countTo(monthPath), 1);
        w.t.runAll();
    }

    // The chart's bars follow the status cards' counts, the delivered status in its own colour.
    void statusChart()
    {
        TestApp t;
        t.signIn();
        answerReports(t);
        // Set after answerReports(), which scripted an empty map for this path; the counts
        // expected below come from this handler. The texts "617" and "many" try a readable and an
        // unreadable count.
        t.server.handle("GET", statusPath, [](const RecordedRequest &request) {
            const QString status = request.queryValues(QStringLiteral("status")).value(0);
            if (status == QStringLiteral("ລໍຖ້າແພັກເຄື່ອງ"))
                return ScriptedAnswer::json(200, QJsonObject{{QStringLiteral("total"), 1234}});
            if (status == QStringLiteral("ສໍາເລັດ"))
                return ScriptedAnswer::json(200, QJsonObject{{QStringLiteral("total"), QStringLiteral("617")}});
            if (status == QStringLiteral("ແພັກເຄື່ອງແລ້ວ"))
                return ScriptedAnswer::json(200, QJsonObject{{QStringLiteral("total"), QStringLiteral("many")}});
            return ScriptedAnswer::json(200, QJsonObject{{QStringLiteral("total"), 0}});
        });
        t.nav().replaceAllWith(QStringLiteral("ReportTracking"));
        auto *report = top<ReportTracking>(t);
        QVERIFY(report);
        // The nine bars are there from the start with empty counts, so the chart does not change
        // its number of bars as the answers come in.
        QCOMPARE(field(report->statusBars(), QStringLiteral("count")), QStringList(9, QString()));
        t.runAll();
        const QVariantList bars = report->statusBars();
        QCOMPARE(field(bars, QStringLiteral("status")), report->config()->trackingStatuses);
        // "many" leaves the count empty, which keeps an unknown figure apart from a real "0".
        QCOMPARE(field(bars, QStringLiteral("count")), (QStringList{QStringLiteral("1,234"), QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                                                     QStringLiteral("0"), QStringLiteral("617"), QStringLiteral("0"), QStringLiteral("0")}));
        // Lengths are shares of the largest count: 1234 / 1234 = 1 for the first and 617 / 1234 =
        // 0.5 for the seventh, which was sent as text.
        QCOMPARE(bars.at(0).toMap().value(QStringLiteral("fraction")).toDouble(), 1.0);
        QCOMPARE(bars.at(6).toMap().value(QStringLiteral("fraction")).toDouble(), 0.5);
        QCOMPARE(field(bars, QStringLiteral("done")), (QStringList{QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("false"),
                                                                    QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("false"),
                                                                    QStringLiteral("false")}));
    }

    void statusCardOpensItsList()
    {
        TestApp t;
        t.signIn();
        answerReports(t);
        QVariantMap listArgs;
        // A bare screen under the name that the report opens: it records the arguments it was
        // given and sends no requests of its own.
        t.nav().registerScreen(QStringLiteral("ListTracking"), [&listArgs](const QVariantMap &args) {
            listArgs = args;
            return new Route(QStringLiteral("ListTracking"), Route::Kind::Screen, new QObject, QUrl());
        });
        t.nav().replaceAllWith(QStringLiteral("ReportTracking"));
        auto *report = top<ReportTracking>(t);
        QVERIFY(report);
        // Still waiting for its figures: the tap opens the list all the same.
        QCOMPARE(report->cards().value(6).toMap().value(QStringLiteral("state")).toInt(), int(ReportTracking::Waiting));
        report->openStatus(6);
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("ReportTracking"), QStringLiteral("ListTracking")}));
        // The whole map is compared, so the list must get the status's name under "search" and no
        // further argument.
        QCOMPARE(listArgs, (QVariantMap{{QStringLiteral("search"), report->config()->trackingStatuses.value(6)}}));
        t.runAll();
    }

    void orderSummary_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("answer");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("failed");
        // The number and the time come from the arguments the sheet was opened with, the three
        // sums from the server, one of them as text.
        QTest::newRow("figures") << 200 << QJsonValue(QJsonObject{{QStringLiteral("total_price_sale"), 2500000000.0}, {QStringLiteral("total_price_buy"), QStringLiteral("2600000000")}, {QStringLiteral("total_profit"), -100000000}})
                                 << QStringList{QStringLiteral("PM-9"), QStringLiteral("01/12/2026 09:30:00 AM"), QStringLiteral("2,500,000,000.00 ກີບ"),
                                                QStringLiteral("2,600,000,000.00 ກີບ"), QStringLiteral("-100,000,000.00 ກີບ")}
                                 << false;
        // On a failure the two rows known from the arguments stay and the sums are left out. The
        // list in the next row, though sent with status 200, must end the same way.
        QTest::newRow("failed") << 404 << QJsonValue(QJsonObject{{QStringLiteral("detail"), QStringLiteral("No sale")}})
                                << QStringList{QStringLiteral("PM-9"), QStringLiteral("01/12/2026 09:30:00 AM")} << true;
        QTest::newRow("a list") << 200 << QJsonValue(QJsonArray{1}) << QStringList{QStringLiteral("PM-9"), QStringLiteral("01/12/2026 09:30:00 AM")} << true;
    }

    void orderSummary()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, answer);
        QFETCH(QStringList, values);
        QFETCH(bool, failed);
        TestApp t;
        t.signIn();
        answerReports(t);
        t.server.onJson("GET", QStringLiteral("/tracking/report-by-order-number"), status, answer);
        t.nav().replaceAllWith(QStringLiteral("ReportTracking"));
        t.nav().pushNamed(QStringLiteral("ReportTrackingByNumber"),
                          ReportTrackingByNumber::Args{QStringLiteral("PM-9"), QStringLiteral("01/12/2026 09:30:00 AM")}.toArgs());
        QVERIFY(t.nav().isSheetOpen());
        auto *sheet = top<ReportTrackingByNumber>(t);
        QVERIFY(sheet);
        // The sheet says it is loading as soon as it is pushed, before the event loop has run;
        // without this check the wait below could pass on a sheet that never asked.
        QVERIFY(sheet->loading());
        QTRY_VERIFY(!sheet->loading());
        QStringList shown;
        for (const QVariant &row : sheet->rows())
            shown << row.toMap().value(QStringLiteral("value")).toString();
        QCOMPARE(shown, values);
        QCOMPARE(sheet->failed(), failed);
        QCOMPARE(t.server.requestsTo(QStringLiteral("/tracking/report-by-order-number")).value(0).queryValues(QStringLiteral("order_number")), QStringList{QStringLiteral("PM-9")});
        t.runAll();
    }
};

QTEST_MAIN(TestReportViews)
#include "tst_report_views.moc"
