// The day's close: its lines from the server's figures, and the picture that reaches the
// receipt printer when the button is pressed, read back through the ESC/POS decoder.
#include "esc_pos_decoder.h"
#include "shop_window.h"
#include "test_app.h"

#include "kit/route_names.h"
#include "kit/shop_printer.h"
#include "report/day_close.h"
#include "report/report_summary_sale.h"

#include <QDate>
#include <QJsonArray>
#include <QtTest>

namespace {

// The figures fit together, so a row can be checked by hand: 1,450,000 less the capital of 980,000
// leaves 470,000, and less the 150,000 of expenses both tests use leaves 320,000. Changing one
// figure means changing the others and the expected lines with it.
QJsonObject daySales()
{
    return QJsonObject{{QStringLiteral("count_item"), 12}, {QStringLiteral("total_all"), 1450000}, {QStringLiteral("total_capital"), 980000},
                       {QStringLiteral("total_profit"), 470000}, {QStringLiteral("profit_after_expense"), 320000}};
}

// The amounts sit one level down, under "totals", and cash, transfer and cod add up to the
// 1,450,000 of daySales(). "cancelled" is a number of sales, not money, which is why its line ends
// in ຄັ້ງ and not in ກີບ.
QJsonObject dayIncome()
{
    return QJsonObject{{QStringLiteral("totals"), QJsonObject{{QStringLiteral("cash"), 850000}, {QStringLiteral("transfer"), 400000}, {QStringLiteral("cod"), 200000},
                                                              {QStringLiteral("cancelled"), 2}}}};
}

// Each line becomes one string, label and value joined by a single space, so that comparing two
// string lists checks the wording, the order and the number of lines at once.
QStringList values(const QList<DayClose::Line> &lines)
{
    QStringList out;
    for (const DayClose::Line &line : lines)
        out << line.label + QLatin1Char(' ') + line.value;
    return out;
}

} // namespace

class TestDayClose : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before lines() and then calls lines() once for each row. The column names
    // and types have to match the QFETCH calls there, and the values of a row follow the order of
    // the columns.
    void lines_data()
    {
        QTest::addColumn<QJsonObject>("sales");
        QTest::addColumn<QJsonObject>("income");
        QTest::addColumn<QJsonObject>("expenses");
        QTest::addColumn<QStringList>("lines");
        // Raw numbers go in and finished text is expected: 1450000 becomes "1,450,000 ກີບ", while
        // the counts 12 and 2 get ຄັ້ງ and no grouping.
        QTest::newRow("a day's figures") << daySales() << dayIncome() << QJsonObject{{QStringLiteral("total"), 150000}}
                                         << QStringList{QStringLiteral("ປິດຍອດປະຈຳວັນ 05/12/2026"), QStringLiteral("ລາຍການຂາຍ: 12 ຄັ້ງ"),
                                                        QStringLiteral("ລວມເງີນທັງໝົດ: 1,450,000 ກີບ"), QStringLiteral("ລວມເງີນຕົ້ນທືນ: 980,000 ກີບ"),
                                                        QStringLiteral("ລວມເງີນກໍາໄລ: 470,000 ກີບ"), QStringLiteral("ເງິນສົດໜ້າຮ້ານ: 850,000 ກີບ"),
                                                        QStringLiteral("ເງິນໂອນ: 400,000 ກີບ"), QStringLiteral("ເກັບເງິນປາຍທາງ (COD): 200,000 ກີບ"),
                                                        QStringLiteral("ຍົກເລີກການຂາຍ: 2 ຄັ້ງ"), QStringLiteral("ລາຍຈ່າຍມື້ນີ້: 150,000 ກີບ"),
                                                        QStringLiteral("ກຳໄລຫຼັງຫັກລາຍຈ່າຍ: 320,000 ກີບ")};
        // No sale yet today (the server sends an empty map) and answers of the wrong kind.
        QTest::newRow("nothing to read") << QJsonObject() << QJsonObject{{QStringLiteral("totals"), QJsonArray()}} << QJsonObject{{QStringLiteral("total"), QStringLiteral("x")}}
                                         << QStringList{QStringLiteral("ປິດຍອດປະຈຳວັນ 05/12/2026"), QStringLiteral("ລາຍການຂາຍ: - ຄັ້ງ"),
                                                        QStringLiteral("ລວມເງີນທັງໝົດ: - ກີບ"), QStringLiteral("ລວມເງີນຕົ້ນທືນ: - ກີບ"),
                                                        QStringLiteral("ລວມເງີນກໍາໄລ: - ກີບ"), QStringLiteral("ເງິນສົດໜ້າຮ້ານ: - ກີບ"),
                                                        QStringLiteral("ເງິນໂອນ: - ກີບ"), QStringLiteral("ເກັບເງິນປາຍທາງ (COD): - ກີບ"),
                                                        QStringLiteral("ຍົກເລີກການຂາຍ: - ຄັ້ງ"), QStringLiteral("ລາຍຈ່າຍມື້ນີ້: x ກີບ"),
                                                        QStringLiteral("ກຳໄລຫຼັງຫັກລາຍຈ່າຍ: - ກີບ")};
    }

    void lines()
    {
        QFETCH(QJsonObject, sales);
        QFETCH(QJsonObject, income);
        QFETCH(QJsonObject, expenses);
        QFETCH(QStringList, lines);
        // The date is fixed, so the heading does not depend on the day the test runs. 5 December
        // must come out as 05/12/2026, and since day and month differ, swapping them would fail.
        QCOMPARE(values(DayClose::lines(QDate(2026, 12, 5), sales, income, expenses)), lines);
    }

    // Pressed on the sales summary: the figures of now are asked for, drawn and printed on the
    // Bluetooth printer through the receipt's path; the decoder reads the picture back.
    void printedWhenPressed()
    {
        ShopWindow w;
        QVERIFY(w.show(QSize(1280, 800)));
        // The printer is chosen by preference, and the saved device address is the same as the one
        // the fake printer reports as connected.
        w.t.prefs().setString(QStringLiteral("printerOptionSelected"), QStringLiteral("Bluetooth"));
        w.t.bluetoothPrinter.connectedAddress = QStringLiteral("AA:01");
        w.t.prefs().setString(QStringLiteral("connected_device"), QStringLiteral("AA:01"));
        // The summary's answer is an array of five objects with one key each, one per period, and
        // not a single object with five keys.
        QJsonArray five;
        for (const char16_t *key : {u"data_day", u"data_week", u"data_month", u"data_year", u"data_all"})
            five.append(QJsonObject{{QString::fromUtf16(key), daySales()}});
        w.t.server.onJson("GET", QStringLiteral("/payment/report-sale-summary-dmy"), 200, five);
        w.t.server.onJson("GET", QStringLiteral("/payment/report-sale-by-day"), 200, QJsonArray());
        w.t.server.onJson("GET", QStringLiteral("/payment/report-sale-by-month"), 200, QJsonArray());
        w.t.server.onJson("GET", QStringLiteral("/payment/report-income"), 200, dayIncome());
        w.t.server.onJson("GET", QStringLiteral("/expense/summary"), 200, QJsonObject{{QStringLiteral("total"), 150000}});
        QVERIFY(w.open(RouteNames::ReportSummarySale));
        auto *report = w.topScreen<ReportSummarySale>();
        QVERIFY(report);
        // The opening load has to finish before the press. Its request is the first of the two
        // summary requests counted below; the press makes the second.
        QTRY_VERIFY(report->periodsLoaded());
        QVERIFY(w.press(QStringLiteral("printDayClose")));
        // Printing goes on after the press returns, so the test waits for the job. Exactly one job
        // is expected for one press.
        QTRY_COMPARE(w.t.bluetoothPrinter.written.size(), 1);
        // Today's figures, asked for at the press.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(w.t.server.countTo(QStringLiteral("/payment/report-sale-summary-dmy")), 2);
        // The expected date comes from the clock because the screen asks for the current day. The
        // income request is checked by its start and the expense request by its end.
        QCOMPARE(w.t.server.requestsTo(QStringLiteral("/payment/report-income")).value(0).queryValues(QStringLiteral("date_start")), QStringList{today});
        QCOMPARE(w.t.server.requestsTo(QStringLiteral("/expense/summary")).value(0).queryValues(QStringLiteral("date_end")), QStringList{today});

        const QByteArray job = w.t.bluetoothPrinter.written.first();
        const int dots = report->printer().paperDots(PrinterChannel::Bluetooth);
        const Decoded decoded = decode(job);
        QCOMPARE(decoded.error, QString());
        QVERIFY(decoded.commands.contains(QStringLiteral("raster")));
        // A raster row packs eight dots into a byte, so the picture must fill the paper's width
        // exactly: 384 dots would make 48 bytes.
        QCOMPARE(decoded.widthBytes, dots / 8);
        // Eleven lines and the shop's name: the picture is tall, and every line carries dots.
        QVERIFY2(decoded.rows.size() > 12 * 20, qPrintable(QString::number(decoded.rows.size())));
        // A row counts as inked when at least one of its bytes is not zero. More than a quarter of
        // the rows must be inked, so of 400 rows at least 101; a tall but blank picture passes the
        // height check and fails here.
        int inked = 0;
        for (const QByteArray &row : decoded.rows)
            inked += row.count('\0') == row.size() ? 0 : 1;
        QVERIFY(inked > decoded.rows.size() / 4);
        w.t.runAll();
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(TestDayClose)
#include "tst_day_close.moc"
