// The sales report: paging by day groups with one request in flight, the day search, the
// reload after a cancellation with its timed notice, the sale blocks' texts and shipment
// button, and answers of the wrong kind.
#include "test_app.h"

#include "kit/dialogs.h"
#include "report/report_sale.h"
#include "report/shipment_detail.h"

#include <QJsonArray>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

const QString reportPath = QStringLiteral("/product/report-sale");

// The default figures agree: 2 x 15000 + 5000 = 35000, less the discount of 1000, is 34000.
// `total` is a QJsonValue so that tests can pass zero, a text or a list; the discount and payment
// stay fixed whatever it is.
QJsonObject saleRecord(const QString &code, const QJsonValue &total, const QJsonArray &shipping = {})
{
    return QJsonObject{{QStringLiteral("payment_code"), code},
                       {QStringLiteral("items"), QJsonArray{QJsonObject{{QStringLiteral("item"), QStringLiteral("ເສື້ອ")}, {QStringLiteral("quantity"), 2}, {QStringLiteral("amount"), 15000}},
                                                            QJsonObject{{QStringLiteral("item"), QStringLiteral("ໝວກ")}, {QStringLiteral("quantity"), 1}, {QStringLiteral("amount"), 5000}}}},
                       {QStringLiteral("total_amount"), total},
                       {QStringLiteral("total_discount"), 1000},
                       {QStringLiteral("total_payment"), 34000},
                       {QStringLiteral("shipping"), shipping}};
}

// `count` day groups, numbered from `first`, one sale each.
QJsonArray days(int count, int first = 0)
{
    // The running number goes into both the date and the code, so days(10, 10) gives day-10 to
    // day-19 with PM-10 to PM-19. Pages built with successive `first` values therefore never share
    // a date, and a page loaded twice shows up as a duplicate.
    QJsonArray groups;
    for (int i = first; i < first + count; ++i)
        groups.append(QJsonObject{{QStringLiteral("date"), QStringLiteral("day-%1").arg(i)},
                                  {QStringLiteral("payment_code"), QJsonArray{saleRecord(QStringLiteral("PM-%1").arg(i), 35000)}}});
    return groups;
}

// Answers the report with `pages` in turn (the last repeats).
void answerPages(TestApp &t, const QList<QJsonArray> &pages)
{
    for (const QJsonArray &page : pages)
        t.server.onJson("GET", reportPath, 200, page);
}

// The answers must be scripted before this call, because opening the screen already sends the
// first request. It returns once that load is over, or nullptr if the top screen is of another
// type or the load does not end in time, so callers check the pointer first.
ReportSale *openReport(TestApp &t)
{
    t.signIn();
    t.nav().replaceAllWith(QStringLiteral("ReportSale"));
    auto *report = qobject_cast<ReportSale *>(t.nav().topScreen()->screen());
    if (report && !QTest::qWaitFor([report] { return !report->loading(); }))
        return nullptr;
    return report;
}

// Lets every request in flight be answered and every answer be taken in.
void settleRequests(TestApp &t)
{
    // Two rounds, because taking in an answer may itself start another request; the second round
    // waits for that one too.
    QVERIFY(TestApp::waitForServer());
    QCoreApplication::processEvents();
    QVERIFY(TestApp::waitForServer());
    QCoreApplication::processEvents();
    Q_UNUSED(t);
}

// Gives one entry per report request, in the order sent. A missing key and an empty one both read
// as an empty string, so the list keeps its length and its positions still match the requests.
QStringList sent(TestApp &t, const QString &key)
{
    QStringList values;
    for (const RecordedRequest &request : t.server.requestsTo(reportPath))
        values << request.queryValues(key).value(0);
    return values;
}

// Day headings and sales share one flat row model; only rows of kind "day" are collected, so the
// result lists the loaded groups in display order.
QStringList dates(ReportSale *report)
{
    QStringList list;
    SaleRows *rows = report->rows();
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->data(rows->index(row), SaleRows::KindRole).toString() == QStringLiteral("day"))
            list << rows->data(rows->index(row), SaleRows::DateRole).toString();
    return list;
}

} // namespace

class TestReportSale : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void paging_data()
    {
        QTest::addColumn<QList<int>>("pageSizes"); // the groups of each answer, in turn
        QTest::addColumn<int>("scrollsToEnd");
        QTest::addColumn<QStringList>("offsetsSent");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<int>("groups");
        // Four groups are fewer than the ten asked for, so the first answer ends the paging and
        // neither scroll sends anything: the only offset is 0.
        QTest::newRow("fewer than ten stops paging") << QList<int>{4} << 2 << QStringList{QStringLiteral("0")} << false << 4;
        // An empty page adds nothing to the offset and does not end the paging. The first scroll
        // asks at 10 and gets nothing; the second asks at 10 again, and the last scripted answer,
        // the empty one, is repeated.
        QTest::newRow("ten then empty keeps asking") << QList<int>{10, 0} << 2 << QStringList{QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("10")} << true << 10;
        // The offset moves by the groups received: 0, 10, 20. The page of three clears hasMore, so
        // the third scroll sends nothing and 10 + 10 + 3 = 23 groups remain.
        QTest::newRow("ten, ten, three") << QList<int>{10, 10, 3} << 3 << QStringList{QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("20")} << false << 23;
    }

    void paging()
    {
        QFETCH(QList<int>, pageSizes);
        QFETCH(int, scrollsToEnd);
        QFETCH(QStringList, offsetsSent);
        QFETCH(bool, hasMore);
        QFETCH(int, groups);
        TestApp t;
        QList<QJsonArray> pages;
        int first = 0;
        // `first` carries the numbering from page to page: sizes 10, 10, 3 start at 0, 10 and 20.
        for (int size : pageSizes) {
            pages << days(size, first);
            first += size;
        }
        answerPages(t, pages);
        ReportSale *report = openReport(t);
        QVERIFY(report);
        for (int i = 0; i < scrollsToEnd; ++i) {
            // Each scroll is settled before the next, since a scroll made while a request is under
            // way sends nothing, as oneRequestInFlight() shows.
            report->reachedEnd();
            settleRequests(t);
        }
        QCOMPARE(sent(t, QStringLiteral("offset")), offsetsSent);
        // The page size stays ten for each request, also when the page before it was empty.
        QCOMPARE(sent(t, QStringLiteral("limit")), QStringList(offsetsSent.size(), QStringLiteral("10")));
        QCOMPARE(report->hasMore(), hasMore);
        QCOMPARE(report->rows()->groupCount(), groups);
        // removeDuplicates() returns how many entries it removed, so 0 means that no day was
        // appended twice.
        QCOMPARE(dates(report).removeDuplicates(), 0);
    }

    void oneRequestInFlight()
    {
        TestApp t;
        answerPages(t, {days(10), days(10, 10), days(10, 20)});
        ReportSale *report = openReport(t);
        QVERIFY(report);
        // Several scroll events at the end before the page arrives ask once.
        report->reachedEnd();
        // These calls are made with no settling in between, so the page asked for by the first one
        // is still on its way.
        report->reachedEnd();
        report->reachedEnd();
        settleRequests(t);
        // Offset 0 comes from opening the screen and 10 from the first of the three calls; the
        // other two leave no trace.
        QCOMPARE(sent(t, QStringLiteral("offset")), (QStringList{QStringLiteral("0"), QStringLiteral("10")}));
        QCOMPARE(report->rows()->groupCount(), 20);

        // A search overtakes a page on its way: the page's days are not appended to the
        // search's.
        t.server.clearScript();
        // The handler picks the answer by the request's date and not by its turn, because two
        // requests are now under way at once. Whichever arrives first, the search gets day-50 and
        // day-51 and the page gets day-20 to day-29.
        t.server.handle("GET", reportPath, [](const RecordedRequest &request) {
            const bool ofOneDay = !request.queryValues(QStringLiteral("date")).value(0).isEmpty();
            return ScriptedAnswer::json(200, ofOneDay ? days(2, 50) : days(10, 20));
        });
        report->reachedEnd();
        report->setDateText(QStringLiteral("2026-12-01"));
        // Nothing is settled between reachedEnd() and search(), so the page is still unanswered
        // when the search starts. Settling in between would let the page be appended first and the
        // overlap would not be tested.
        report->search();
        settleRequests(t);
        QCOMPARE(dates(report), (QStringList{QStringLiteral("day-50"), QStringLiteral("day-51")}));
        // The offset counts the search's two groups alone. The 20 groups loaded before and the 10
        // of the overtaken page have no part in it.
        QCOMPARE(report->offset(), 2);
    }

    void daySearch()
    {
        TestApp t;
        // One answer for each step, in turn: ten groups for opening, four for the search, one for
        // the scroll after it.
        answerPages(t, {days(10), days(4, 100), days(1, 200)});
        ReportSale *report = openReport(t);
        QVERIFY(report);
        report->toggleSearch();
        QVERIFY(report->searchShown());
        // The margin goes with the panel: 140 while it is shown and 0 once it is closed.
        QCOMPARE(report->listTopMargin(), 140);
        report->setDateText(QStringLiteral("2026-12-01"));
        report->search();
        settleRequests(t);
        QCOMPARE(report->offset(), 4); // the groups received, not ten
        // Four groups would end the paging of the full report, but a search of one day keeps
        // asking after a short page.
        QVERIFY(report->hasMore());
        report->reachedEnd();
        settleRequests(t);
        // Just three requests: opening at 0, the search from 0 again, and the scroll at 4. Showing
        // the panel and typing the date send nothing by themselves.
        QCOMPARE(sent(t, QStringLiteral("offset")), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("4")}));
        // The scroll repeats the searched date; without it the next page would hold groups of
        // other days.
        QCOMPARE(sent(t, QStringLiteral("date")), (QStringList{QString(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-01")}));

        // Closing the panel clears the day and reloads every day from the start.
        t.server.clearScript();
        // The answer is scripted before the toggle, because closing the panel sends the reload
        // itself.
        answerPages(t, {days(10)});
        report->toggleSearch();
        QVERIFY(!report->searchShown());
        QCOMPARE(report->listTopMargin(), 0);
        // Checked before the requests are settled: the field is cleared at once, not when the
        // reload arrives.
        QCOMPARE(report->dateText(), QString());
        settleRequests(t);
        QCOMPARE(sent(t, QStringLiteral("offset")).last(), QStringLiteral("0"));
        QCOMPARE(sent(t, QStringLiteral("date")).last(), QString());
        QCOMPARE(report->offset(), 10);
    }

    void cancelReloadsTheLoadedRange()
    {
        TestApp t;
        // Three pages of ten for opening and two scrolls, then thirty groups in one answer for the
        // reload after the cancellation.
        answerPages(t, {days(10), days(10, 10), days(10, 20), days(30)});
        t.server.onJson("POST", QStringLiteral("/product/cancle-order"), 200, QJsonObject{{QStringLiteral("status"), true}});
        ReportSale *report = openReport(t);
        QVERIFY(report);
        report->reachedEnd();
        settleRequests(t);
        report->reachedEnd();
        settleRequests(t);
        QCOMPARE(report->offset(), 30);

        // Row 0 is the heading of day-0, so row 1 is its first sale, PM-0. The argument is a row
        // of the model, not a count of sales.
        report->cancelSale(1); // the first sale of the first day
        // The confirmation may open only after the event loop has run, so the test waits for it
        // instead of looking once.
        QTRY_VERIFY(t.nav().isDialogOpen());
        auto *confirm = qobject_cast<DialogContent *>(t.nav().top()->screen());
        QVERIFY(confirm);
        QCOMPARE(confirm->title, QStringLiteral("ແຈ້ງເຕືອນ"));
        QCOMPARE(confirm->text, QStringLiteral("ທ່ານຕ້ອງການຍົກເລີກການຂາຍນີ້ແທ້ບໍ?"));
        QCOMPARE(confirm->buttons, (QStringList{QStringLiteral("ບໍ່"), QStringLiteral("ແມ່ນ")}));
        // The result 1 stands for the second button, the consent. declinedCancelSendsNothing()
        // closes the same dialog with 0.
        t.nav().closeTop(1);
        // Three pages and a single reload make four requests to the report.
        QTRY_COMPARE(t.server.countTo(reportPath), 4);
        settleRequests(t);
        // The sale is named by its payment code alone, PM-0 for the row chosen above.
        QCOMPARE(t.server.requestsTo(QStringLiteral("/product/cancle-order")).value(0).body, QByteArray(R"({"payment_code":"PM-0"})"));
        const RecordedRequest reload = t.server.requestsTo(reportPath).last();
        // One request with limit 30 from offset 0 replaces the three pages, so the user keeps as
        // many groups as were loaded before.
        QCOMPARE(reload.queryValues(QStringLiteral("limit")), QStringList{QStringLiteral("30")});
        QCOMPARE(reload.queryValues(QStringLiteral("offset")), QStringList{QStringLiteral("0")});
        // Still 30 and not 60: the reloaded groups take the place of the old ones.
        QCOMPARE(report->offset(), 30);

        // The confirmation of the cancellation closes two seconds later.
        QCOMPARE(t.nav().top()->name(), QStringLiteral("SuccessDialog"));
        // The test moves the app's clock by hand, so the limit is checked to the millisecond
        // without real waiting: at 1999 ms the notice is still there, and one more closes it.
        t.clock->advance(1999ms);
        QCOMPARE(t.nav().top()->name(), QStringLiteral("SuccessDialog"));
        t.clock->advance(1ms);
        QTRY_COMPARE(t.routes(), QStringList{QStringLiteral("ReportSale")});
    }

    void declinedCancelSendsNothing()
    {
        TestApp t;
        answerPages(t, {days(3)});
        ReportSale *report = openReport(t);
        QVERIFY(report);
        report->cancelSale(1);
        QTRY_VERIFY(t.nav().isDialogOpen());
        t.nav().closeTop(0);
        // Lets pending work finish before the counts are read; a zero read straight after closing
        // would prove little.
        t.runAll();
        QCOMPARE(t.server.countTo(QStringLiteral("/product/cancle-order")), 0);
        // The one request is that of opening the screen, so a declined cancellation does not
        // reload either.
        QCOMPARE(t.server.countTo(reportPath), 1);
    }

    void saleTexts_data()
    {
        QTest::addColumn<QJsonObject>("sale");
        QTest::addColumn<int>("shipment");
        QTest::addColumn<QString>("totalAmount");
        QTest::addColumn<QString>("firstAmount"); // a sold line's price, as received
        const QJsonArray shipped{QJsonObject{{QStringLiteral("tracking_number"), QStringLiteral("AN-1")}}};
        QTest::newRow("not shipped") << saleRecord(QStringLiteral("A"), 35000) << int(SaleRows::NotShipped) << QStringLiteral("35,000.00") << QStringLiteral("15000");
        QTest::newRow("shipped") << saleRecord(QStringLiteral("A"), 35000, shipped) << int(SaleRows::Shipped) << QStringLiteral("35,000.00") << QStringLiteral("15000");
        // A total of zero decides before the shipping list is looked at, so this sale counts as
        // cancelled although it has a tracking number.
        QTest::newRow("cancelled even when shipped") << saleRecord(QStringLiteral("A"), 0, shipped) << int(SaleRows::Cancelled) << QStringLiteral("0.00") << QStringLiteral("15000");
        QTest::newRow("zero as text is cancelled") << saleRecord(QStringLiteral("A"), QStringLiteral("0")) << int(SaleRows::Cancelled) << QStringLiteral("0.00") << QStringLiteral("15000");
        // 2500000000 is above 2147483647, the largest signed 32-bit value, so a total read through
        // an int could not give this text.
        QTest::newRow("amount as text") << saleRecord(QStringLiteral("A"), QStringLiteral("2500000000")) << int(SaleRows::NotShipped) << QStringLiteral("2,500,000,000.00")
                                        << QStringLiteral("15000");
        // Without the shipping key the sale counts as not shipped. Items that come as a map
        // instead of a list give no sold lines, hence the empty first amount.
        QJsonObject noShipping = saleRecord(QStringLiteral("A"), 35000);
        noShipping.remove(QStringLiteral("shipping"));
        noShipping.insert(QStringLiteral("items"), QJsonObject{{QStringLiteral("item"), QStringLiteral("x")}});
        QTest::newRow("no shipping key, items a map") << noShipping << int(SaleRows::NotShipped) << QStringLiteral("35,000.00") << QString();
        // A total that cannot be read shows "-" and is not taken for zero, so the sale is not
        // cancelled. A text in place of the shipping list does not count as a shipment.
        QJsonObject unreadable = saleRecord(QStringLiteral("A"), QJsonArray{1});
        unreadable.insert(QStringLiteral("shipping"), QStringLiteral("yes"));
        QTest::newRow("total a list, shipping a text") << unreadable << int(SaleRows::NotShipped) << QStringLiteral("-") << QStringLiteral("15000");
    }

    void saleTexts()
    {
        QFETCH(QJsonObject, sale);
        QFETCH(int, shipment);
        QFETCH(QString, totalAmount);
        QFETCH(QString, firstAmount);
        SaleRows rows;
        // The same sale is put twice into one day, which gives three rows: the heading at 0 and
        // the sales at 1 and 2.
        rows.append(QJsonArray{QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-12-01")}, {QStringLiteral("payment_code"), QJsonArray{sale, sale}}}});
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(rows.data(rows.index(0), SaleRows::DateRole).toString(), QStringLiteral("2026-12-01"));
        // Sales are numbered from 1 within the day, so the second one, in row 2, has number 2.
        QCOMPARE(rows.data(rows.index(2), SaleRows::NumberRole).toInt(), 2);
        QCOMPARE(rows.data(rows.index(1), SaleRows::ShipmentRole).toInt(), shipment);
        // The flag and the shipment state must agree in each row of data, since both say whether
        // the sale is cancelled.
        QCOMPARE(rows.data(rows.index(1), SaleRows::CancelledRole).toBool(), shipment == SaleRows::Cancelled);
        QCOMPARE(rows.data(rows.index(1), SaleRows::TotalAmountRole).toString(), totalAmount);
        QCOMPARE(rows.data(rows.index(1), SaleRows::TotalPaymentRole).toString(), QStringLiteral("34,000.00"));
        // Each step of this chain gives an empty value when something is missing, so a sale
        // without lines ends in an empty text. The line's amount stays "15000", while the totals
        // get separators and two decimals.
        QCOMPARE(rows.data(rows.index(1), SaleRows::LinesRole).toList().value(0).toMap().value(QStringLiteral("amount")).toString(), firstAmount);
    }

    void answersOfTheWrongKind_data()
    {
        QTest::addColumn<QJsonValue>("answer");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<int>("rows");
        QTest::newRow("a map for the list") << QJsonValue(QJsonObject{{QStringLiteral("date"), QStringLiteral("x")}}) << QStringList() << 0;
        // Each element still makes a heading: the number and the text with an empty date, the map
        // with its numeric date turned into text. Its payment_code is a text and not a list, so no
        // sale follows: three headings, three rows.
        QTest::newRow("groups of the wrong kind")
            << QJsonValue(QJsonArray{1, QStringLiteral("x"), QJsonObject{{QStringLiteral("date"), 20261201}, {QStringLiteral("payment_code"), QStringLiteral("PM-1")}}})
            << QStringList{QString(), QString(), QStringLiteral("20261201")} << 3;
        // One heading with an empty date, then one row each for the text "PM-1" and the empty map,
        // which makes three rows.
        QTest::newRow("sales of the wrong kind")
            << QJsonValue(QJsonArray{QJsonObject{{QStringLiteral("payment_code"), QJsonArray{QStringLiteral("PM-1"), QJsonObject()}}}}) << QStringList{QString()} << 3;
    }

    void answersOfTheWrongKind()
    {
        QFETCH(QJsonValue, answer);
        // QFETCH names the variable after its column, so here `days` is the expected list and
        // hides the helper function of that name.
        QFETCH(QStringList, days);
        QFETCH(int, rows);
        TestApp t;
        t.server.onJson("GET", reportPath, 200, answer);
        ReportSale *report = openReport(t);
        QVERIFY(report);
        QCOMPARE(dates(report), days);
        QCOMPARE(report->rows()->rowCount(), rows);
        // None of them can be cancelled or shipped into nothing.
        for (int row = 0; row < rows; ++row)
            report->openShipment(row);
        // The loop covers headings as well as unreadable sales; none of them may open the shipment
        // form or the detail sheet.
        QCOMPARE(t.routes(), QStringList{QStringLiteral("ReportSale")});
    }

    void shipmentButton()
    {
        TestApp t;
        QVariantMap formArgs;
        t.nav().registerScreen(QStringLiteral("FormTracking"), [&formArgs](const QVariantMap &args) {
            formArgs = args;
            return new Route(QStringLiteral("FormTracking"), Route::Kind::Screen, new QObject, QUrl());
        });
        // The phone is a JSON number here; the detail must show it as plain digits, without
        // separators or an exponent.
        const QJsonObject shipment{{QStringLiteral("payment_code"), QStringLiteral("PM-2")}, {QStringLiteral("tracking_number"), QStringLiteral("AN-77")},
                                   {QStringLiteral("client_name"), QStringLiteral("ນາງ ແກ້ວ")}, {QStringLiteral("company_logistic"), QStringLiteral("ອານຸສິດ")},
                                   {QStringLiteral("client_address"), QStringLiteral("ວຽງຈັນ")}, {QStringLiteral("client_phone"), 2055512345},
                                   {QStringLiteral("pay_option"), QStringLiteral("ປາຍທາງ")}, {QStringLiteral("tracking_status"), QStringLiteral("ສໍາເລັດ")}};
        // The rows become: 0 the heading, 1 PM-1 without a shipment, 2 PM-2 with one, 3 PM-3 with
        // a total of zero. The calls below use these row numbers.
        answerPages(t, {QJsonArray{QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-12-01")},
                                               {QStringLiteral("payment_code"),
                                                QJsonArray{saleRecord(QStringLiteral("PM-1"), 35000), saleRecord(QStringLiteral("PM-2"), 35000, QJsonArray{shipment}),
                                                           saleRecord(QStringLiteral("PM-3"), 0)}}}}});
        ReportSale *report = openReport(t);
        QVERIFY(report);

        report->openShipment(3); // cancelled: nothing
        report->cancelSale(3);
        // Neither call on the cancelled sale has added a route: no form, no detail and no
        // confirmation.
        QCOMPARE(t.routes(), QStringList{QStringLiteral("ReportSale")});

        report->openShipment(2);
        QCOMPARE(t.nav().top()->name(), QStringLiteral("ShipmentDetail"));
        auto *detail = qobject_cast<ShipmentDetail *>(t.nav().top()->screen());
        QVERIFY(detail);
        QStringList lines;
        // The labels already end in a colon and a space, so joining label and value gives the line
        // as the user reads it. Comparing the whole list also fixes the order of the eight lines.
        for (const QVariant &row : detail->rows())
            lines << row.toMap().value(QStringLiteral("label")).toString() + row.toMap().value(QStringLiteral("value")).toString();
        QCOMPARE(lines, (QStringList{QStringLiteral("ລະຫັດສັ່ງ: PM-2"), QStringLiteral("ລະຫັດຂົນສົ່ງ: AN-77"), QStringLiteral("ຊຶ້ລູກຄ້າ: ນາງ ແກ້ວ"),
                                      QStringLiteral("ບໍລິສັດຂົນສົ່ງ: ອານຸສິດ"), QStringLiteral("ທີ່ຢູ່ຂົນສົ່ງລູກຄ້າ: ວຽງຈັນ"), QStringLiteral("ເບີໂທລູກຄ້າ: 2055512345"),
                                      QStringLiteral("ຈ່າຍເງີນ: ປາຍທາງ"), QStringLiteral("ສະຖານະການຈັດສົ່ງ: ສໍາເລັດ")}));
        // The detail is closed first, so that the routes compared next hold only the report and
        // the form opened from it.
        t.nav().closeTop();

        report->openShipment(1);
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("ReportSale"), QStringLiteral("FormTracking")}));
        // The names of the sold items are joined with ", ". The amount is total_payment, 34000,
        // and not the 35000 before the discount; it is passed as plain digits, without the
        // separators used on the sale block.
        QCOMPARE(formArgs, (QVariantMap{{QStringLiteral("productDetail"), QStringLiteral("ເສື້ອ, ໝວກ")},
                                        {QStringLiteral("amount"), QStringLiteral("34000")},
                                        {QStringLiteral("paymentCode"), QStringLiteral("PM-1")}}));
    }
};

QTEST_MAIN(TestReportSale)
#include "tst_report_sale.moc"
