// The report area's pictures: the menu sheet, the sales report (its sale states, the search
// panel, the date picker, the shipment detail), the sales summary (periods, a day without
// sales, the range view with and without a result), the shipment report (figures, a failed
// card, waiting) and the order summary sheet.
#include "quick_helpers.h"
#include "render_shots.h"
#include "test_app.h"

#include "kit/export_progress.h"
#include "kit/navigator.h"
#include "kit/route_module.h"
#include "report/expense_categories.h"
#include "report/report_expense.h"
#include "report/report_sale.h"
#include "report/report_summary_sale.h"
#include "report/report_tracking_by_number.h"

#include <QDate>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The amount is the price of one piece, not of the whole line: in saleDays() the shirts give 2 ×
// 85000 + 250000 = 420000, the total passed with them. Nothing here adds the lines up, so a caller
// keeps the two in step itself.
QJsonObject line(const QString &item, int quantity, int amount)
{
    return QJsonObject{{QStringLiteral("item"), item}, {QStringLiteral("quantity"), quantity}, {QStringLiteral("amount"), amount}};
}

// Only total_payment is worked out here, as total minus discount: 420000 with a discount of 20000
// gives 400000. The total is taken as passed and is not checked against the items. Without a
// shipping argument the sale still carries the key, with an empty array.
QJsonObject sale(const QString &code, qint64 total, qint64 discount, const QJsonArray &items, const QJsonArray &shipping = {})
{
    return QJsonObject{{QStringLiteral("payment_code"), code},   {QStringLiteral("items"), items},
                       {QStringLiteral("total_amount"), total},  {QStringLiteral("total_discount"), discount},
                       {QStringLiteral("total_payment"), total - discount}, {QStringLiteral("shipping"), shipping}};
}

// The payment code must stay equal to that of the sale it is nested in, the second one of
// saleDays(). The tracking status is the same text that trackingScreen() singles out for its
// malformed card.
QJsonObject shipment()
{
    return QJsonObject{{QStringLiteral("payment_code"), QStringLiteral("PM-20261201-0002")},
                       {QStringLiteral("tracking_number"), QStringLiteral("AN-889 201 334")},
                       {QStringLiteral("client_name"), QStringLiteral("ນາງ ແກ້ວມະນີ ສີສຸວັນ")},
                       {QStringLiteral("company_logistic"), QStringLiteral("ອານຸສິດ ໂລຈິສຕິກ")},
                       {QStringLiteral("client_address"), QStringLiteral("ບ້ານ ໂພນສະອາດ, ເມືອງ ໄຊເສດຖາ, ນະຄອນຫຼວງວຽງຈັນ")},
                       {QStringLiteral("client_phone"), QStringLiteral("02055512345")},
                       {QStringLiteral("pay_option"), QStringLiteral("ປາຍທາງ")},
                       {QStringLiteral("tracking_status"), QStringLiteral("ຈັດສົ່ງຕົ້ນທາງແລ້ວ")}};
}

// Two days, newest first, with three sales and one. Only the second sale has a shipment, and the
// shots call openShipment(2) and cancelSale(5) with fixed numbers, so check those calls after
// adding, removing or reordering anything here.
QJsonArray saleDays()
{
    const QJsonArray shirts{line(QStringLiteral("ເສື້ອຢືດ ຂະໜາດ XL"), 2, 85000), line(QStringLiteral("ໝວກກັນກະທົບ"), 1, 250000)};
    const QJsonArray coffee{line(QStringLiteral("ກາເຟ ດາວເຮືອງ ແບບຖົງ ລົດຊາດເຂັ້ມຂຸ້ນ ພິເສດ"), 12, 15000)};
    // The totals of 0 and 1250000000 are set by hand to show the extremes of the amount's width;
    // they do not follow from the coffee line, which comes to 12 × 15000 = 180000 as in the last
    // sale.
    return QJsonArray{
        QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-12-01")},
                    {QStringLiteral("payment_code"),
                     QJsonArray{sale(QStringLiteral("PM-20261201-0001"), 0, 0, coffee), sale(QStringLiteral("PM-20261201-0002"), 420000, 20000, shirts, QJsonArray{shipment()}),
                                sale(QStringLiteral("PM-20261201-0003"), Q_INT64_C(1250000000), 0, coffee)}}},
        QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-11-30")},
                    {QStringLiteral("payment_code"), QJsonArray{sale(QStringLiteral("PM-20261130-0001"), 180000, 0, coffee)}}},
    };
}

// The common start of the report shots: it signs in a user with a Lao shop name and scripts the
// answers they share. It has to run before a screen is opened, so that the requests made on
// opening find their answers. Answers for one report alone are added by that report's own
// function.
void signedIn(TestApp &t)
{
    QJsonObject user = TestApp::defaultUser();
    user.insert(QStringLiteral("name"), QStringLiteral("ຮ້ານ ສົມໃຈ ມິນິມາດ"));
    t.signIn(user);
    t.server.onJson("GET", QStringLiteral("/logistics/list-notification-tracking"), 200, QJsonArray());
    t.server.onJson("GET", QStringLiteral("/tracking/list-notification-tracking-long"), 200, QJsonArray());
    t.server.onJson("GET", QStringLiteral("/user/protected"), 200, QJsonObject{});
    t.server.onJson("GET", QStringLiteral("/user/update-version-curent"), 200, QJsonObject{{QStringLiteral("result"), true}});
    t.server.onJson("POST", QStringLiteral("/user/save-firebase-token"), 200, QJsonObject{});
    // Scripted for every signed-in shot, so saleReport and exportProgress() need no set-up of
    // their own.
    t.server.onJson("GET", QStringLiteral("/product/report-sale"), 200, saleDays());
}

// Replaces the whole navigation stack with the route, lets the event loop run for 300 ms so the
// screen can load, then casts the top screen. The result is null when that screen is not of the
// requested type. Script the server's answers before calling this, because the first requests may
// go out while it settles.
template<typename S>
S *open(TestApp &t, const QString &route)
{
    t.nav().replaceAllWith(route);
    settle(300);
    return qobject_cast<S *>(t.nav().topScreen()->screen());
}

// Derives profit and expense from two figures so that they agree. For 1450000 in sales and 980000
// in capital, the profit is 470000, the expense 145000 and the rest 325000. Capital above sales
// gives negative profits, which the month in summaryScreen() relies on. The tenth is an integer
// division and drops any remainder.
QJsonObject summary(qint64 count, qint64 all, qint64 capital)
{
    // The expenses of the period: a tenth of its sales.
    return QJsonObject{{QStringLiteral("count_item"), count}, {QStringLiteral("total_all"), all}, {QStringLiteral("total_capital"), capital}, {QStringLiteral("total_profit"), all - capital},
                       {QStringLiteral("total_expense"), all / 10}, {QStringLiteral("profit_after_expense"), all - capital - all / 10}};
}

// Scripts the answers for the period cards, the range search and both chart series, then opens the
// report and taps a bar. With withDay false only data_day becomes an empty object; the other
// periods keep their figures, so the picture shows one card without sales among full ones.
void summaryScreen(TestApp &t, bool withDay)
{
    signedIn(t);
    // The answer is an array with one single-key object per period, not one object with five keys.
    // The month is a loss: 152300000 - 160000000 = -7700000. The year's and the overall sales go
    // beyond 2147483647, the largest 32-bit int, and so are written as 64-bit constants.
    t.server.onJson("GET", QStringLiteral("/payment/report-sale-summary-dmy"), 200,
                    QJsonArray{QJsonObject{{QStringLiteral("data_day"), withDay ? summary(12, 1450000, 980000) : QJsonObject()}},
                               QJsonObject{{QStringLiteral("data_week"), summary(86, 10250000, 7100000)}},
                               QJsonObject{{QStringLiteral("data_month"), summary(1234, 152300000, 160000000)}},
                               QJsonObject{{QStringLiteral("data_year"), summary(14820, Q_INT64_C(2450000000), Q_INT64_C(1800000000))}},
                               QJsonObject{{QStringLiteral("data_all"), summary(40211, Q_INT64_C(12850000000), Q_INT64_C(9400000000))}}});
    // Scripted up front for the shot that goes on to search a range. It gives 17000000 profit,
    // 4800000 expense and 12200000 left.
    t.server.onJson("GET", QStringLiteral("/payment/report-sale-summary-by-search"), 200, QJsonArray{summary(320, 48000000, 31000000)});
    // The chart's series: a month of days with a quiet start of the week and one day at a loss.
    QJsonArray days;
    // The series runs from 2026-11-02, a Monday, to 2026-12-01. As i % 7 is 0 on Mondays, those
    // five days have no sales.
    for (int i = 0; i < 30; ++i) {
        // The multiplication and remainder scatter the bars without random numbers, so each run
        // draws the same chart. For i = 1, 37 % 11 is 4 and the sales are 900000 + 4 × 180000 =
        // 1620000.
        const qint64 all = (i % 7 == 0) ? 0 : 900000 + qint64((i * 37) % 11) * 180000;
        // Day 12, 2026-11-14, also sells 1620000 but has 1920000 in capital, a loss of 300000.
        // Other days take 70 percent as capital, which leaves a quiet Monday at zero throughout.
        const qint64 capital = i == 12 ? all + 300000 : all * 7 / 10;
        days.append(QJsonObject{{QStringLiteral("date"), QDate(2026, 11, 2).addDays(i).toString(QStringLiteral("yyyy-MM-dd"))}, {QStringLiteral("count_item"), all / 120000},
                                {QStringLiteral("total_all"), all}, {QStringLiteral("total_capital"), capital}, {QStringLiteral("total_profit"), all - capital}});
    }
    t.server.onJson("GET", QStringLiteral("/payment/report-sale-by-day"), 200, days);
    QJsonArray months;
    for (int i = 0; i < 12; ++i) {
        // Since 53 % 13 is 1, the remainder is simply i here, and the months climb evenly from
        // 120000000 in January to 219000000 in December.
        const qint64 all = 120000000 + qint64((i * 53) % 13) * 9000000;
        // The month is sent as yyyy-MM, without a day, unlike the daily series. Profit is what
        // remains after the same rounded capital, so the two add up to the sales exactly: January
        // has 80000000 and 40000000.
        months.append(QJsonObject{{QStringLiteral("date"), QDate(2026, 1, 1).addMonths(i).toString(QStringLiteral("yyyy-MM"))}, {QStringLiteral("count_item"), all / 120000},
                                  {QStringLiteral("total_all"), all}, {QStringLiteral("total_capital"), all * 2 / 3}, {QStringLiteral("total_profit"), all - all * 2 / 3}});
    }
    t.server.onJson("GET", QStringLiteral("/payment/report-sale-by-month"), 200, months);
    auto *screen = open<ReportSummarySale>(t, QStringLiteral("ReportSummarySale"));
    // A bar is tapped so the picture includes the chart's reaction to it. Index 27 of the daily
    // series is 2026-11-29, a day with 2520000 in sales; changing the length or pattern of that
    // series may leave the tap on an empty day.
    if (screen)
        screen->chart()->tapBar(27);
}

// Builds nine days of income split by cash, transfer and cod, adding up the totals in the same
// loop so that they match the days. The zeros in transfer and cod give days where one or both
// parts are missing.
void incomeScreen(TestApp &t)
{
    signedIn(t);
    QJsonArray days;
    QJsonObject totals{{QStringLiteral("cash"), 0}, {QStringLiteral("transfer"), 0}, {QStringLiteral("cod"), 0}};
    for (int i = 0; i < 9; ++i) {
        // For i = 1 the cash is 450000 + 10 × 85000 = 1300000, the transfer 1235000 and the cod
        // 2350000, together 4885000. The first day has cash alone, 450000.
        const qint64 cash = 450000 + (i * 7919) % 11 * 85000;
        const qint64 transfer = i % 3 == 0 ? 0 : 1200000 + i * 35000;
        const qint64 cod = i % 2 ? 2350000 : 0;
        days.append(QJsonObject{{QStringLiteral("date"), QDate(2026, 12, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd"))}, {QStringLiteral("cash"), cash},
                                {QStringLiteral("transfer"), transfer}, {QStringLiteral("cod"), cod}, {QStringLiteral("total"), cash + transfer + cod}});
        // A QJsonValue has no addition of its own, so each sum is read as a 64-bit integer,
        // increased and stored again. The keys start at 0 above the loop for this reason.
        totals[QStringLiteral("cash")] = totals.value(QStringLiteral("cash")).toInteger() + cash;
        totals[QStringLiteral("transfer")] = totals.value(QStringLiteral("transfer")).toInteger() + transfer;
        totals[QStringLiteral("cod")] = totals.value(QStringLiteral("cod")).toInteger() + cod;
    }
    // Must come after the loop, when the three sums are complete; for these nine days it is
    // 26015000.
    totals[QStringLiteral("total")] = totals.value(QStringLiteral("cash")).toInteger() + totals.value(QStringLiteral("transfer")).toInteger() + totals.value(QStringLiteral("cod")).toInteger();
    auto platform = [](const QString &name, qint64 total) { return QJsonObject{{QStringLiteral("platform"), name}, {QStringLiteral("total"), total}}; };
    // The platform figures are constants and do not follow from the days, so a change to the loop
    // above leaves them as they are.
    t.server.onJson("GET", QStringLiteral("/payment/report-income"), 200,
                    QJsonObject{{QStringLiteral("days"), days}, {QStringLiteral("totals"), totals},
                                {QStringLiteral("platforms"), QJsonArray{platform(QStringLiteral("Facebook"), 9800000), platform(QStringLiteral("TikTok"), 4150000),
                                                                         platform(QStringLiteral("WhatsApp"), 1320000), platform(QStringLiteral("ໜ້າຮ້ານ"), 6180000)}}});
    // QObject is enough as the type because the returned pointer is not used; the call is made for
    // the navigation and the wait.
    open<QObject>(t, QStringLiteral("ReportIncome"));
}

// Scripts the categories, the expense list and the summary so that the three agree, then returns
// the opened report, or null if another screen is on top. The editor shot checks that pointer,
// while categoriesScreen() calls this for its answers.
ReportExpense *expenseScreen(TestApp &t)
{
    signedIn(t);
    // The order matters: the expense list picks names by index, and the totals further down are
    // matched to the same indexes.
    const QStringList categories{QStringLiteral("ຄ່າເຊົ່າ"), QStringLiteral("ຊື້ສິນຄ້າເຂົ້າຮ້ານ"), QStringLiteral("ຄ່າຂົນສົ່ງ"), QStringLiteral("ຄ່າແຮງງານ"), QStringLiteral("ອື່ນໆ")};
    t.server.onJson("GET", QStringLiteral("/expense/categories"), 200, QJsonArray::fromStringList(categories));
    auto expense = [](int id, const QString &date, qint64 amount, const QString &category, const QString &note) {
        return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("expense_date"), date}, {QStringLiteral("amount"), amount},
                           {QStringLiteral("category"), category}, {QStringLiteral("note"), note}};
    };
    // Newest first, with ids from 5 down to 2. The editor shot passes 1 to editExpense(), which is
    // none of these ids; the entry at index 1 is the largest expense, 12500000. One entry has an
    // empty note to show that case.
    t.server.onJson("GET", QStringLiteral("/expense/list"), 200,
                    QJsonArray{expense(5, QStringLiteral("2026-12-20"), 350000, categories.at(2), QStringLiteral("ສົ່ງເຄື່ອງໄປຫຼວງພະບາງ 12 ກ່ອງ")),
                               expense(4, QStringLiteral("2026-12-15"), 12500000, categories.at(1), QStringLiteral("ເສື້ອຢືດ ແລະ ໝວກ ລອດໃໝ່")),
                               expense(3, QStringLiteral("2026-12-05"), 3000000, categories.at(3), QString()),
                               expense(2, QStringLiteral("2026-12-01"), 2500000, categories.at(0), QStringLiteral("ຄ່າເຊົ່າຮ້ານ ເດືອນທັນວາ"))});
    QJsonArray byCategory;
    // One total per category, in the order of the list above, matching the listed expenses. They
    // add up to 18350000, the total and the December figure sent below, so an expense changed in
    // one place has to be changed in the others too.
    const qint64 totals[] = {2500000, 12500000, 350000, 3000000, 0};
    // Each category with expenses has exactly one in the list, so its count is 1; the last has
    // none and gets 0. The counts add up to the 4 in the summary. The fixed bound of 5 needs both
    // arrays to keep that length.
    for (int i = 0; i < 5; ++i)
        byCategory.append(QJsonObject{{QStringLiteral("category"), categories.at(i)}, {QStringLiteral("total"), totals[i]}, {QStringLiteral("count"), totals[i] ? 1 : 0}});
    t.server.onJson("GET", QStringLiteral("/expense/summary"), 200,
                    QJsonObject{{QStringLiteral("total"), 18350000}, {QStringLiteral("count"), 4}, {QStringLiteral("by_category"), byCategory},
                                {QStringLiteral("by_month"), QJsonArray{QJsonObject{{QStringLiteral("month"), QStringLiteral("2026-11")}, {QStringLiteral("total"), 9400000}},
                                                                         QJsonObject{{QStringLiteral("month"), QStringLiteral("2026-12")}, {QStringLiteral("total"), 18350000}}}}});
    return open<ReportExpense>(t, QStringLiteral("ReportExpense"));
}

// Either leaves both report requests waiting or scripts the figures with two deliberate bad cards
// among them. Unlike open() it returns straight after navigating, so a caller that goes on to
// another screen has to settle first.
void trackingScreen(TestApp &t, bool answered)
{
    signedIn(t);
    if (!answered) {
        // Both requests have to stay open for the waiting picture; an answer to either would fill
        // in part of the screen.
        t.server.on("GET", QStringLiteral("/tracking/summary-report"), ScriptedAnswer::silent());
        t.server.on("GET", QStringLiteral("/tracking/report-tracking-by-status"), ScriptedAnswer::silent());
    } else {
        t.server.onJson("GET", QStringLiteral("/tracking/summary-report"), 200,
                        QJsonObject{{QStringLiteral("total"), 1834}, {QStringLiteral("total_price_sale"), Q_INT64_C(2845000000)}, {QStringLiteral("total_price_buy"), Q_INT64_C(1990000000)},
                                    {QStringLiteral("total_profit"), Q_INT64_C(855000000)}});
        // A handler is used instead of a fixed answer because the cards share one path and differ
        // only in the status in the query.
        t.server.handle("GET", QStringLiteral("/tracking/report-tracking-by-status"), [](const RecordedRequest &request) {
            const QString status = request.queryValues(QStringLiteral("status")).value(0);
            if (status == QStringLiteral("ຈັດສົ່ງຕົ້ນທາງແລ້ວ"))
                return ScriptedAnswer::json(200, QJsonArray{}); // not a map: the error icon
            if (status == QStringLiteral("ເຄື່ອງຕີກັບສໍາເລັດ"))
                return ScriptedAnswer::json(200, QJsonObject()); // no data: the outlined icon
            // The length of the status text serves as a repeatable seed, so statuses of equal
            // length show equal figures. A length of 10 gives a total of 170, sales of 1234567890
            // and a profit of 246913570. The multiplication is done in 64 bits because sales would
            // overflow a 32-bit int from a length of 18.
            const int seed = int(status.size());
            return ScriptedAnswer::json(200, QJsonObject{{QStringLiteral("total"), seed * 17}, {QStringLiteral("total_price_sale"), qint64(seed) * 123456789},
                                                         {QStringLiteral("total_price_buy"), qint64(seed) * 98765432},
                                                         {QStringLiteral("total_profit"), qint64(seed) * (123456789 - 98765432)}});
        });
    }
    t.nav().replaceAllWith(QStringLiteral("ReportTracking"));
}

ExpenseCategories *categoriesScreen(TestApp &t)
{
    // Called for the answers it scripts. The expense report it opens is replaced by the next line,
    // so its pointer is not kept.
    expenseScreen(t);
    return open<ExpenseCategories>(t, QStringLiteral("ExpenseCategories"));
}

// A long export a third of the way: the rows read so far, over the sales report.
template<typename Open>
void exportProgress(TestApp &t, Open openReport)
{
    openReport(t);
    // The dialog is built by hand over the report, so no export runs and the count stays at 4650
    // while the picture is taken.
    auto *progress = new ExportProgress(t.nav(), QStringLiteral("ກຳລັງສົ່ງອອກ ການຂາຍ_2025-01-01_2026-12-31.xlsx"));
    progress->fetched(4650);
    t.nav().push(new Route(QStringLiteral("ExportProgressDialog"), Route::Kind::Dialog, progress, RouteModule::qml(QStringLiteral("kit/ExportProgressDialog.qml")), false));
}

// Each entry holds a name, a window size and a function that brings the program into the state to
// draw; the main loop then waits and grabs the window. The name is also the file name and the
// command-line filter, so it must be unique, or a later picture overwrites an earlier one.
QList<Shot> reportShots()
{
    using RenderShots::narrow;
    using RenderShots::wide;
    // The shots capture this lambda by value, because they run long after this function has
    // returned.
    auto saleReport = [](TestApp &t) {
        signedIn(t);
        return open<ReportSale>(t, QStringLiteral("ReportSale"));
    };
    return {
        {QStringLiteral("report-menu"), narrow,
         [](TestApp &t, QQuickWindow &) {
             signedIn(t);
             // Home goes in first so that the menu sheet has a page beneath it, as pushNamed()
             // adds to the stack and does not replace it.
             t.nav().replaceAllWith(QStringLiteral("Home"));
             t.nav().pushNamed(QStringLiteral("MenuReport"));
         }},
        {QStringLiteral("report-menu-wide"), wide,
         [](TestApp &t, QQuickWindow &) {
             signedIn(t);
             t.nav().replaceAllWith(QStringLiteral("Home"));
             t.nav().pushNamed(QStringLiteral("MenuReport"));
         }},
        {QStringLiteral("report-sale"), narrow, [saleReport](TestApp &t, QQuickWindow &) { saleReport(t); }},
        {QStringLiteral("report-sale-wide"), wide, [saleReport](TestApp &t, QQuickWindow &) { saleReport(t); }},
        {QStringLiteral("report-sale-search"), narrow,
         [saleReport](TestApp &t, QQuickWindow &) {
             ReportSale *report = saleReport(t);
             report->toggleSearch();
             // Gives the panel time to open before its date is filled in.
             settle(300);
             report->setDateText(QStringLiteral("2026-12-01"));
         }},
        {QStringLiteral("report-sale-date-picker"), narrow,
         [saleReport](TestApp &t, QQuickWindow &) {
             ReportSale *report = saleReport(t);
             report->toggleSearch();
             settle(300);
             report->pickDate();
         }},
        {QStringLiteral("report-sale-cancel"), narrow, [saleReport](TestApp &t, QQuickWindow &) { saleReport(t)->cancelSale(5); }},
        {QStringLiteral("report-sale-detail"), narrow, [saleReport](TestApp &t, QQuickWindow &) { saleReport(t)->openShipment(2); }},
        {QStringLiteral("report-summary"), narrow, [](TestApp &t, QQuickWindow &) { summaryScreen(t, true); }},
        {QStringLiteral("report-summary-wide"), wide, [](TestApp &t, QQuickWindow &) { summaryScreen(t, true); }},
        {QStringLiteral("report-summary-months-wide"), wide, [](TestApp &t, QQuickWindow &) {
             summaryScreen(t, true);
             // summaryScreen() returns nothing, so the report is fetched again from the navigator.
             if (auto *report = qobject_cast<ReportSummarySale *>(t.nav().topScreen()->screen()))
                 report->chart()->showPeriod(1);
         }},
        // On a narrow window the chart is below the cards: scrolled to it.
        {QStringLiteral("report-summary-chart"), narrow, [](TestApp &t, QQuickWindow &window) {
             summaryScreen(t, true);
             // The furthest scroll position is the content's height minus the visible height: 2000
             // of content in a view of 800 scrolls to 1200. If no item has this name, the picture
             // shows the top of the page.
             if (QQuickItem *periods = findItem(window.contentItem(), QStringLiteral("periods")))
                 periods->setProperty("contentY", periods->property("contentHeight").toReal() - periods->height());
             settle(100);
         }},
        {QStringLiteral("report-income"), narrow, [](TestApp &t, QQuickWindow &) { incomeScreen(t); }},
        {QStringLiteral("report-income-wide"), wide, [](TestApp &t, QQuickWindow &) { incomeScreen(t); }},
        {QStringLiteral("report-expense"), narrow, [](TestApp &t, QQuickWindow &) { expenseScreen(t); }},
        {QStringLiteral("report-expense-wide"), wide, [](TestApp &t, QQuickWindow &) { expenseScreen(t); }},
        {QStringLiteral("report-expense-editor"), narrow, [](TestApp &t, QQuickWindow &) {
             if (ReportExpense *report = expenseScreen(t)) {
                 report->editExpense(1);
                 settle(100);
             }
         }},
        // The sales export's range and format, the progress of a long export, the categories.
        {QStringLiteral("report-sale-export"), narrow, [saleReport](TestApp &t, QQuickWindow &) { saleReport(t)->openExport(); }},
        {QStringLiteral("report-sale-export-wide"), wide, [saleReport](TestApp &t, QQuickWindow &) { saleReport(t)->openExport(); }},
        {QStringLiteral("export-progress"), narrow, [saleReport](TestApp &t, QQuickWindow &) { exportProgress(t, saleReport); }},
        {QStringLiteral("export-progress-wide"), wide, [saleReport](TestApp &t, QQuickWindow &) { exportProgress(t, saleReport); }},
        {QStringLiteral("expense-categories"), narrow, [](TestApp &t, QQuickWindow &) { categoriesScreen(t); }},
        {QStringLiteral("expense-categories-wide"), wide, [](TestApp &t, QQuickWindow &) { categoriesScreen(t); }},
        {QStringLiteral("expense-categories-editor"), narrow, [](TestApp &t, QQuickWindow &) {
             if (ExpenseCategories *screen = categoriesScreen(t)) {
                 screen->renameCategory(1);
                 settle(100);
             }
         }},
        {QStringLiteral("expense-categories-remove"), narrow, [](TestApp &t, QQuickWindow &) {
             if (ExpenseCategories *screen = categoriesScreen(t))
                 screen->removeCategory(1);
         }},
        {QStringLiteral("report-summary-no-day"), narrow, [](TestApp &t, QQuickWindow &) { summaryScreen(t, false); }},
        {QStringLiteral("report-summary-range-empty"), narrow,
         [](TestApp &t, QQuickWindow &) {
             summaryScreen(t, true);
             auto *report = qobject_cast<ReportSummarySale *>(t.nav().topScreen()->screen());
             // Opens the range panel without starting a search, for the picture that has no
             // result.
             report->toggleSearch();
         }},
        {QStringLiteral("report-summary-range"), narrow,
         [](TestApp &t, QQuickWindow &) {
             summaryScreen(t, true);
             auto *report = qobject_cast<ReportSummarySale *>(t.nav().topScreen()->screen());
             report->toggleSearch();
             // Both ends are set before search() is called, so that it starts with the complete
             // range.
             report->setStartText(QStringLiteral("2026-11-01"));
             report->setEndText(QStringLiteral("2026-11-30"));
             report->search();
         }},
        {QStringLiteral("report-tracking"), narrow, [](TestApp &t, QQuickWindow &) { trackingScreen(t, true); }},
        {QStringLiteral("report-tracking-wide"), wide, [](TestApp &t, QQuickWindow &) { trackingScreen(t, true); }},
        {QStringLiteral("report-tracking-loading"), narrow, [](TestApp &t, QQuickWindow &) { trackingScreen(t, false); }},
        {QStringLiteral("report-order-summary"), narrow,
         [](TestApp &t, QQuickWindow &) {
             trackingScreen(t, true);
             // Scripted before the sheet is pushed, since the sheet asks for it. Buying above
             // selling gives a loss, 420000 - 465000 = -45000, to show a negative profit.
             t.server.onJson("GET", QStringLiteral("/tracking/report-by-order-number"), 200,
                             QJsonObject{{QStringLiteral("total"), 1}, {QStringLiteral("total_price_sale"), 420000}, {QStringLiteral("total_price_buy"), 465000},
                                         {QStringLiteral("total_profit"), -45000}});
             // trackingScreen() does not wait, so the report beneath gets its time to load here.
             // The longer wait after the push covers the sheet's opening and its own request.
             settle(300);
             t.nav().pushNamed(QStringLiteral("ReportTrackingByNumber"),
                               ReportTrackingByNumber::Args{QStringLiteral("PM-20261201-0002"), QStringLiteral("01/12/2026 09:30:00 AM")}.toArgs());
             settle(800);
         }},
        {QStringLiteral("report-order-summary-failed"), narrow,
         [](TestApp &t, QQuickWindow &) {
             trackingScreen(t, true);
             // The status is 200 with an empty object, so the failed picture comes from missing
             // figures and not from an HTTP error.
             t.server.onJson("GET", QStringLiteral("/tracking/report-by-order-number"), 200, QJsonObject());
             settle(300);
             t.nav().pushNamed(QStringLiteral("ReportTrackingByNumber"),
                               ReportTrackingByNumber::Args{QStringLiteral("PM-20261201-0002"), QStringLiteral("01/12/2026 09:30:00 AM")}.toArgs());
             settle(800);
         }},
    };
}

// Being a namespace-scope object, it hands the list over during start-up, before main() walks the
// shots. Nothing else refers to this source, so it has to be linked in directly; from a static
// library the linker could drop it.
const RenderShots::Register reg(reportShots);

} // namespace
