// Reports exported for the accountant and read back: the CSV parsed, the XLSX opened with
// openpyxl, the PDF's text taken out with poppler's pdftotext; and the export pressed in the
// window, through the file chooser to the notice that opens the folder.
#include "export_readers.h"
#include "shop_window.h"
#include "test_app.h"

#include "kit/route_names.h"
#include "kit/report_export.h"
#include "report/report_income.h"
#include "report/report_sale.h"
#include "report/sale_export.h"

#include <QDate>
#include <QDir>
#include <QSet>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Kind = ReportTable::Kind;

ReportTable sample(int days)
{
    ReportTable table;
    table.title = QStringLiteral("ລາຍງານລາຍຮັບ 2026-12-01 ຫາ 2026-12-31");
    table.columns = {{QStringLiteral("ວັນທີ"), Kind::Day, 12}, {QStringLiteral("ໝາຍເຫດ"), Kind::Text, 30}, {QStringLiteral("ລວມລາຍຮັບ"), Kind::Money, 16}};
    for (int i = 0; i < days; ++i)
        table.rows.append(QVariantList{QDate(2026, 12, 1).addDays(i), i == 0 ? QStringLiteral("ເສື້ອ, \"ໃໝ່\"\nແຖວສອງ") : QStringLiteral("ນ້ຳ"), 1250000.0 + i});
    return table;
}

using ExportReaders::pdfText;
using ExportReaders::readXlsx;

// A server whose sales report holds `days` days back from 2026-12-31, two sales each (the
// second cancelled), answering each request with the days it asks for. With `holdLaterPages`
// a page after the first never answers; `laterStatus` answers it with that status (0: a map
// instead of a list).
void serveSales(TestApp &t, int days, bool holdLaterPages = false, int laterStatus = 200)
{
    t.server.handle("GET", QStringLiteral("/product/report-sale"), [=](const RecordedRequest &request) {
        const int offset = request.queryValues(QStringLiteral("offset")).value(0).toInt();
        const int limit = request.queryValues(QStringLiteral("limit")).value(0).toInt();
        if (offset > 0 && holdLaterPages)
            return ScriptedAnswer::silent();
        if (offset > 0 && laterStatus == 0)
            return ScriptedAnswer::json(200, QJsonObject{{QStringLiteral("detail"), QStringLiteral("x")}});
        if (offset > 0 && laterStatus != 200)
            return ScriptedAnswer::json(laterStatus, QJsonObject{{QStringLiteral("detail"), QStringLiteral("x")}});
        const QJsonArray lines{QJsonObject{{QStringLiteral("item"), QStringLiteral("ເສື້ອ")}, {QStringLiteral("quantity"), 1}, {QStringLiteral("amount"), 420000}},
                               QJsonObject{{QStringLiteral("item"), QStringLiteral("ໝວກ")}, {QStringLiteral("quantity"), 1}, {QStringLiteral("amount"), 0}}};
        QJsonArray groups;
        for (int d = offset; d < std::min(days, offset + limit); ++d) {
            const QString day = QDate(2026, 12, 31).addDays(-d).toString(QStringLiteral("yyyy-MM-dd"));
            QJsonArray sales;
            for (int s = 0; s < 2; ++s) {
                const qint64 total = s == 0 ? 420000 : 0; // a sale's total of 0 marks it cancelled
                const qint64 discount = s == 0 ? 20000 : 0;
                sales.append(QJsonObject{{QStringLiteral("payment_code"), QStringLiteral("PM%1-%2").arg(d).arg(s)},
                                         {QStringLiteral("payment_date"), QString(day + QStringLiteral(" 1%1:00:00").arg(s))},
                                         {QStringLiteral("items"), lines},
                                         {QStringLiteral("total_amount"), total},
                                         {QStringLiteral("total_discount"), discount},
                                         {QStringLiteral("total_payment"), total - discount},
                                                                                  {QStringLiteral("shipping"), QJsonArray()}});
            }
            groups.append(QJsonObject{{QStringLiteral("date"), day}, {QStringLiteral("payment_code"), sales}});
        }
        return ScriptedAnswer::json(200, groups);
    });
}

} // namespace

class TestReportExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void csvReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("income.csv"));
        QCOMPARE(ReportExport::write(sample(3), ReportExport::Format::Csv, path), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF")); // UTF-8 with its mark
        const QString text = QString::fromUtf8(bytes.mid(3));
        // A field with a comma, a quote or a line break is quoted, its quotes doubled.
        QVERIFY(text.startsWith(QStringLiteral("ວັນທີ,ໝາຍເຫດ,ລວມລາຍຮັບ\r\n2026-12-01,\"ເສື້ອ, \"\"ໃໝ່\"\"\nແຖວສອງ\",1250000\r\n")));
        QVERIFY(text.endsWith(QStringLiteral("2026-12-03,ນ້ຳ,1250002\r\n")));
    }

    void xlsxReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("income.xlsx"));
        QCOMPARE(ReportExport::write(sample(3), ReportExport::Format::Xlsx, path), QString());
        const QJsonObject book = readXlsx(path);
        QVERIFY(!book.isEmpty());
        const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0).toArray(), (QJsonArray{QStringLiteral("ວັນທີ"), QStringLiteral("ໝາຍເຫດ"), QStringLiteral("ລວມລາຍຮັບ")}));
        // A date cell, a text cell, a number cell.
        QCOMPARE(rows.at(2).toArray(), (QJsonArray{QStringLiteral("date:2026-12-02"), QStringLiteral("ນ້ຳ"), 1250001}));
        QVERIFY(book.value(QStringLiteral("bold")).toBool());
        QCOMPARE(book.value(QStringLiteral("format")).toString(), QStringLiteral("#,##0"));
        QVERIFY(book.value(QStringLiteral("width")).toDouble() >= 30);
    }

    void pdfReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("income.pdf"));
        // Enough days for a second page.
        QCOMPARE(ReportExport::write(sample(60), ReportExport::Format::Pdf, path), QString());
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("ລາຍງານລາຍຮັບ")), qPrintable(text.left(300)));
        QVERIFY(text.contains(QStringLiteral("1,250,000")));
        QVERIFY(text.contains(QStringLiteral("1,250,059")));
        QVERIFY(text.contains(QStringLiteral("ໜ້າ 1 / 2")));
        QVERIFY(text.contains(QStringLiteral("ໜ້າ 2 / 2")));
        // Three columns stand on an upright page.
        const QSizeF page = ExportReaders::pdfPageSize(path);
        QVERIFY(page.height() > page.width());
    }

    void unwritablePlace()
    {
        QCOMPARE(ReportExport::write(sample(1), ReportExport::Format::Csv, QStringLiteral("/nonexistent/folder/x.csv")).isEmpty(), false);
        QCOMPARE(ReportExport::write(sample(1), ReportExport::Format::Xlsx, QStringLiteral("/nonexistent/folder/x.xlsx")).isEmpty(), false);
        QVERIFY(!QFile::exists(QStringLiteral("/nonexistent/folder/x.xlsx")));
    }

    // A writer told to stop leaves no file, and a file that was there before stays as it was.
    void cancelledWriteLeavesNoFile_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("csv") << int(ReportExport::Format::Csv);
        QTest::newRow("xlsx") << int(ReportExport::Format::Xlsx);
        QTest::newRow("pdf") << int(ReportExport::Format::Pdf);
    }
    void cancelledWriteLeavesNoFile()
    {
        QFETCH(int, format);
        QTemporaryDir dir;
        const std::atomic_bool cancel{true};
        const QString fresh = dir.filePath(QStringLiteral("fresh"));
        QVERIFY(!ReportExport::write(sample(60), ReportExport::Format(format), fresh, &cancel).isEmpty());
        QVERIFY(!QFile::exists(fresh));
        const QString kept = dir.filePath(QStringLiteral("kept"));
        {
            QFile before(kept);
            QVERIFY(before.open(QIODevice::WriteOnly));
            before.write("before");
        }
        QVERIFY(!ReportExport::write(sample(60), ReportExport::Format(format), kept, &cancel).isEmpty());
        QFile after(kept);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), QByteArray("before"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept")});
    }

    // The sales of a range of days chosen in the export dialog, read from the server a page of
    // days at a time (more days than one page), written to CSV and read back.
    void salesRangePressedThroughTheWindow()
    {
        QTemporaryDir dir;
        ShopWindow w;
        QVERIFY(w.show(QSize(1280, 800)));
        const int days = 40;
        serveSales(w.t, days);
        QVERIFY(w.open(RouteNames::ReportSale));
        QTRY_VERIFY(w.top<ReportSale>() && w.top<ReportSale>()->rows()->rowCount() > 0);
        QVERIFY(w.press(QStringLiteral("appBarTrailing")));
        QVERIFY(w.press(QStringLiteral("exportSales")));
        QTRY_COMPARE(w.topName(), QStringLiteral("SaleExportDialog"));
        auto *dialog = qobject_cast<SaleExport *>(w.t.nav().top()->screen());
        QVERIFY(dialog);
        dialog->range()->setStartText(QStringLiteral("2026-12-31")); // the wrong way round: read either way
        dialog->range()->setEndText(QStringLiteral("2026-11-01"));
        w.t.server.clearRequests();
        w.t.files.nextSave = dir.filePath(QStringLiteral("sales.csv"));
        QVERIFY(w.press(QStringLiteral("exportCSV")));
        QTRY_COMPARE(w.topName(), QStringLiteral("ExportDoneDialog"));
        QCOMPARE(w.t.files.lastSuggested, QStringLiteral("ການຂາຍ_2026-11-01_2026-12-31.csv"));
        const QList<RecordedRequest> asked = w.t.server.requestsTo(QStringLiteral("/product/report-sale"));
        QCOMPARE(asked.size(), 2);
        for (const RecordedRequest &request : asked) {
            QCOMPARE(request.queryValues(QStringLiteral("date_start")), QStringList{QStringLiteral("2026-11-01")});
            QCOMPARE(request.queryValues(QStringLiteral("date_end")), QStringList{QStringLiteral("2026-12-31")});
        }
        QCOMPARE(asked.at(1).queryValues(QStringLiteral("offset")), QStringList{QString::number(SaleExport::pageDays)});

        const QStringList lines = ExportReaders::csvLines(dir.filePath(QStringLiteral("sales.csv")));
        QCOMPARE(lines.size(), 1 + days * 2);
        QCOMPARE(lines.first(), QStringLiteral("ວັນທີ,ເລກທີຂາຍ,ສິນຄ້າ,ລວມທັງໝົດ,ສ່ວນຫຼຸດ,ເງີນຕ້ອງຈ່າຍ,ສະຖານະ"));
        QCOMPARE(lines.at(1), QStringLiteral("2026-12-31,PM0-0,\"ເສື້ອ, ໝວກ\",420000,20000,400000,"));
        QCOMPARE(lines.at(2), QStringLiteral("2026-12-31,PM0-1,\"ເສື້ອ, ໝວກ\",0,0,0,ຖຶກຍົກເລີກແລ້ວ"));
        QCOMPARE(lines.last(), QStringLiteral("2026-11-22,PM39-1,\"ເສື້ອ, ໝວກ\",0,0,0,ຖຶກຍົກເລີກແລ້ວ"));
        // Every sale the server gave, once: the sum of what was to pay.
        qint64 toPay = 0;
        QSet<QString> codes;
        for (const QString &line : lines.mid(1)) {
            const QStringList cells = line.split(QLatin1Char(','));
            codes.insert(cells.at(1));
            toPay += cells.at(cells.size() - 2).toLongLong();
        }
        QCOMPARE(codes.size(), days * 2);
        QCOMPARE(toPay, qint64(days) * 400000);
        QVERIFY(w.press(QStringLiteral("ປິດ")));
        w.t.runAll();
    }

    // Cancelled while the pages come: the dialog goes at once, no file is written and no notice
    // follows, whatever the outstanding request answers later.
    void salesExportCancelled()
    {
        QTemporaryDir dir;
        ShopWindow w;
        QVERIFY(w.show(QSize(1280, 800)));
        serveSales(w.t, 40, /*holdLaterPages*/ true);
        QVERIFY(w.open(RouteNames::ReportSale));
        QTRY_VERIFY(w.top<ReportSale>() && w.top<ReportSale>()->rows()->rowCount() > 0);
        QVERIFY(w.press(QStringLiteral("appBarTrailing")));
        QVERIFY(w.press(QStringLiteral("exportSales")));
        QTRY_COMPARE(w.topName(), QStringLiteral("SaleExportDialog"));
        const QString path = dir.filePath(QStringLiteral("sales.xlsx"));
        w.t.files.nextSave = path;
        QVERIFY(w.press(QStringLiteral("exportXLSX")));
        QTRY_COMPARE(w.topName(), QStringLiteral("ExportProgressDialog"));
        // The first page has come: its sales are counted in the dialog.
        auto *progress = qobject_cast<ExportProgress *>(w.t.nav().top()->screen());
        QVERIFY(progress);
        QTRY_COMPARE(progress->text(), QStringLiteral("ກຳລັງໂຫຼດຂໍ້ມູນ... %1 ແຖວ").arg(SaleExport::pageDays * 2));
        QVERIFY(w.press(QStringLiteral("exportCancel")));
        QTRY_VERIFY(!w.t.nav().isDialogOpen());
        // The page asked for never comes: its request ends at its time limit.
        w.t.clock->advance(std::chrono::milliseconds(61000));
        w.t.runAll();
        QVERIFY(!w.t.nav().isDialogOpen());
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    // A range that is not two days, or a page the server refuses: said plainly, nothing written.
    void salesExportRefused_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("pageStatus");
        QTest::addColumn<QString>("shown");
        QTest::newRow("not a day") << QStringLiteral("01/12/2026") << 200 << QStringLiteral("ກະລຸນາປ້ອນວັນທີແບບ ປີ-ເດືອນ-ວັນ, ເຊັ່ນ 2024-05-01");
        QTest::newRow("a page refused") << QStringLiteral("2026-11-01") << 500 << QStringLiteral("ໂຫຼດຂໍ້ມູນຈາກເຊີບເວີບໍ່ຄົບ, ບໍ່ໄດ້ບັນທຶກໄຟລ໌");
        QTest::newRow("a page not a list") << QStringLiteral("2026-11-01") << 0 << QStringLiteral("ໂຫຼດຂໍ້ມູນຈາກເຊີບເວີບໍ່ຄົບ, ບໍ່ໄດ້ບັນທຶກໄຟລ໌");
    }
    void salesExportRefused()
    {
        QFETCH(QString, start);
        QFETCH(int, pageStatus);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        ShopWindow w;
        QVERIFY(w.show(QSize(1280, 800)));
        serveSales(w.t, 40, false, pageStatus);
        QVERIFY(w.open(RouteNames::ReportSale));
        QTRY_VERIFY(w.top<ReportSale>() && w.top<ReportSale>()->rows()->rowCount() > 0);
        QVERIFY(w.press(QStringLiteral("appBarTrailing")));
        QVERIFY(w.press(QStringLiteral("exportSales")));
        QTRY_COMPARE(w.topName(), QStringLiteral("SaleExportDialog"));
        qobject_cast<SaleExport *>(w.t.nav().top()->screen())->range()->setStartText(start);
        w.t.files.nextSave = dir.filePath(QStringLiteral("sales.pdf"));
        QVERIFY(w.press(QStringLiteral("exportPDF")));
        QVERIFY(w.press(shown));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        w.t.runAll();
    }

    // The income report's days as the server sent them, exported by pressing XLSX, and the
    // folder opened from the notice.
    void pressedThroughTheWindow()
    {
        QTemporaryDir dir;
        ShopWindow w;
        QVERIFY(w.show(QSize(1280, 800)));
        const QJsonArray days{QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-12-01")}, {QStringLiteral("cash"), 3000}, {QStringLiteral("transfer"), 6000},
                                          {QStringLiteral("cod"), 1250000}, {QStringLiteral("total"), 1259000}},
                              QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-12-02")}, {QStringLiteral("cash"), QStringLiteral("45000")}, {QStringLiteral("transfer"), 0},
                                          {QStringLiteral("cod"), 0}, {QStringLiteral("total"), 45000}}};
        w.t.server.onJson("GET", QStringLiteral("/payment/report-income"), 200, QJsonObject{{QStringLiteral("days"), days}, {QStringLiteral("totals"), QJsonObject()}});
        QVERIFY(w.open(RouteNames::ReportIncome));
        auto *report = w.top<ReportIncome>();
        QVERIFY(report);
        QTRY_VERIFY(report->loaded());
        const QString path = dir.filePath(QStringLiteral("chosen"));
        w.t.files.nextSave = path;
        QVERIFY(w.press(QStringLiteral("exportXLSX")));
        QTRY_VERIFY(w.t.nav().isDialogOpen());
        QVERIFY(w.t.files.lastSuggested.startsWith(QStringLiteral("ລາຍຮັບ_")));
        QVERIFY(w.t.files.lastSuggested.endsWith(QStringLiteral(".xlsx")));
        const QJsonArray rows = readXlsx(path + QStringLiteral(".xlsx")).value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).toArray(), (QJsonArray{QStringLiteral("date:2026-12-01"), 3000, 6000, 1250000, 1259000}));
        QCOMPARE(rows.at(2).toArray(), (QJsonArray{QStringLiteral("date:2026-12-02"), 45000, 0, 0, 45000}));
        QVERIFY(w.press(QStringLiteral("ເປີດໂຟນເດີ")));
        QTRY_COMPARE(w.t.links.opened, (QList<QUrl>{QUrl::fromLocalFile(dir.path())}));
        // Cancelled in the chooser: nothing written, no notice.
        w.t.files.nextSave.clear();
        QVERIFY(w.press(QStringLiteral("exportCSV")));
        w.t.runAll();
        QVERIFY(!w.t.nav().isDialogOpen());
    }
};

QTEST_MAIN(TestReportExport)
#include "tst_report_export.moc"
