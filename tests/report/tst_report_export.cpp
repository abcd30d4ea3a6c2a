// Reports exported for the accountant and read back: the CSV parsed, the XLSX opened with
// openpyxl, the PDF's text taken out with poppler's pdftotext; and the export pressed in the
// window, through the file chooser to the notice that opens the folder.
#include "shop_window.h"
#include "test_app.h"

#include "kit/route_names.h"
#include "report/report_export.h"
#include "report/report_income.h"
#include "report/report_sale.h"

#include <QDate>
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

// The cells of the first sheet as openpyxl reads them, with the first column's width and
// whether the header is bold.
QJsonObject readXlsx(const QString &path)
{
    const QString script = QStringLiteral(
        "import json, sys, openpyxl\n"
        "book = openpyxl.load_workbook(sys.argv[1])\n"
        "sheet = book.worksheets[0]\n"
        "rows = [[c.value.strftime('date:%Y-%m-%d') if hasattr(c.value, 'strftime') else c.value for c in row] for row in sheet.iter_rows()]\n"
        "print(json.dumps({'rows': rows, 'width': sheet.column_dimensions['B'].width, 'bold': sheet['A1'].font.b,\n"
        "                  'format': sheet['C2'].number_format}))\n");
    QProcess python;
    // Debian's own Python, where the python3-openpyxl package installs.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QString pdfText(const QString &path)
{
    QProcess poppler;
    poppler.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!poppler.waitForFinished(30000))
        return {};
    return QString::fromUtf8(poppler.readAllStandardOutput());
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
    }

    void unwritablePlace()
    {
        QCOMPARE(ReportExport::write(sample(1), ReportExport::Format::Csv, QStringLiteral("/nonexistent/folder/x.csv")).isEmpty(), false);
        QCOMPARE(ReportExport::write(sample(1), ReportExport::Format::Xlsx, QStringLiteral("/nonexistent/folder/x.xlsx")).isEmpty(), false);
        QVERIFY(!QFile::exists(QStringLiteral("/nonexistent/folder/x.xlsx")));
    }

    // The sales report's sales as the server sent them, exported from its search panel to CSV.
    void salesPressedThroughTheWindow()
    {
        QTemporaryDir dir;
        ShopWindow w;
        QVERIFY(w.show(QSize(1280, 800)));
        auto sale = [](const QString &code, const QString &date, qint64 total, qint64 discount) {
            return QJsonObject{{QStringLiteral("payment_code"), code}, {QStringLiteral("payment_date"), date},
                               {QStringLiteral("items"), QJsonArray{QJsonObject{{QStringLiteral("item"), QStringLiteral("ເສື້ອ")}, {QStringLiteral("quantity"), 1}, {QStringLiteral("amount"), total}},
                                                                    QJsonObject{{QStringLiteral("item"), QStringLiteral("ໝວກ")}, {QStringLiteral("quantity"), 1}, {QStringLiteral("amount"), 0}}}},
                               {QStringLiteral("total_amount"), total}, {QStringLiteral("total_discount"), discount}, {QStringLiteral("total_payment"), total - discount},
                               {QStringLiteral("shipping"), QJsonArray()}};
        };
        const QJsonArray groups{
            QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-12-02")},
                        {QStringLiteral("payment_code"), QJsonArray{sale(QStringLiteral("PM1"), QStringLiteral("2026-12-02 10:00:00"), 420000, 20000),
                                                                    sale(QStringLiteral("PM2"), QStringLiteral("2026-12-02 11:00:00"), 0, 0)}}},
            QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-12-01")},
                        {QStringLiteral("payment_code"), QJsonArray{sale(QStringLiteral("PM0"), QStringLiteral("2026-12-01 09:00:00"), 1250000000, 0)}}}};
        w.t.server.onJson("GET", QStringLiteral("/product/report-sale"), 200, groups);
        w.t.server.onJson("GET", QStringLiteral("/product/report-sale"), 200, QJsonArray());
        QVERIFY(w.open(RouteNames::ReportSale));
        auto *report = w.top<ReportSale>();
        QVERIFY(report);
        QTRY_COMPARE(report->rows()->rowCount(), 5);
        QVERIFY(w.press(QStringLiteral("appBarTrailing")));
        w.t.files.nextSave = dir.filePath(QStringLiteral("sales.csv"));
        QVERIFY(w.press(QStringLiteral("exportCSV")));
        QTRY_VERIFY(w.t.nav().isDialogOpen());
        QFile file(dir.filePath(QStringLiteral("sales.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{QStringLiteral("ວັນທີ,ເລກທີຂາຍ,ສິນຄ້າ,ລວມທັງໝົດ,ສ່ວນຫຼຸດ,ເງີນຕ້ອງຈ່າຍ,ສະຖານະ"),
                                     QStringLiteral("2026-12-02,PM1,\"ເສື້ອ, ໝວກ\",420000,20000,400000,"),
                                     QStringLiteral("2026-12-02,PM2,\"ເສື້ອ, ໝວກ\",0,0,0,ຖຶກຍົກເລີກແລ້ວ"),
                                     QStringLiteral("2026-12-01,PM0,\"ເສື້ອ, ໝວກ\",1250000000,0,1250000000,")}));
        QVERIFY(w.press(QStringLiteral("ປິດ")));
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
