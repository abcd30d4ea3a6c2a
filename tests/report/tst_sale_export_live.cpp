// The sales export of a range against the real local shop server (the demo shop's last weeks of
// sales): every sale of the range in the CSV, and its count and money to pay those of the
// server's own summary of the same days.
#include "export_readers.h"
#include "live_shop.h"

#include "kit/export_flow.h"
#include "main.h"
#include "report/sale_export.h"
#include "services/api_report.h"

#include <QCoroTask>
#include <QDate>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TestSaleExportLive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rangeAsTheServerSumsIt_data()
    {
        QTest::addColumn<int>("fromDaysAgo");
        QTest::addColumn<int>("toDaysAgo");
        QTest::newRow("the last five weeks") << 35 << 0;
        QTest::newRow("a week in the middle") << 20 << 14;
        QTest::newRow("one day") << 3 << 3;
    }
    void rangeAsTheServerSumsIt()
    {
        QFETCH(int, fromDaysAgo);
        QFETCH(int, toDaysAgo);
        LiveShop shop;
        QVERIFY(shop.open(QStringLiteral(BRISKO_SERVER_BINARY)));
        const QDate today = QDate::currentDate();
        const QString start = today.addDays(-fromDaysAgo).toString(QStringLiteral("yyyy-MM-dd"));
        const QString end = today.addDays(-toDaysAgo).toString(QStringLiteral("yyyy-MM-dd"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sales.csv"));
        shop.t.files.nextSave = path;
        AppContext &context = shop.t.app->context();
        bool finished = false;
        auto run = [&]() -> QCoro::Task<> {
            co_await ExportFlow::run(context, SaleExport::collect(context, start, end), ReportExport::Format::Csv, QStringLiteral("sales"));
            finished = true;
        };
        QCoro::Task<> task = run();
        QTRY_VERIFY_WITH_TIMEOUT(shop.t.nav().top() && shop.t.nav().top()->name() == QLatin1String("ExportDoneDialog"), 30000);
        shop.t.nav().closeTopDialog();
        QTRY_VERIFY(finished);

        const QJsonObject summary = QCoro::waitFor(shop.t.services().report.reportSaleSummarySearch(start, end)).at(0).toObject();
        const QStringList lines = ExportReaders::csvLines(path);
        QVERIFY(!lines.isEmpty());
        int sold = 0;
        qint64 toPay = 0;
        QSet<QString> days;
        for (const QString &line : lines.mid(1)) {
            const QStringList cells = line.split(QLatin1Char(','));
            days.insert(cells.first());
            QVERIFY2(cells.first() >= start && cells.first() <= end, qPrintable(line));
            if (cells.last().isEmpty()) { // not cancelled
                ++sold;
                toPay += cells.at(cells.size() - 2).toLongLong();
            }
        }
        QCOMPARE(sold, summary.value(QStringLiteral("count_item")).toInt());
        QCOMPARE(toPay, summary.value(QStringLiteral("total_all")).toInteger());
        // The demo shop sells on most days: a range of weeks holds many.
        if (fromDaysAgo > toDaysAgo)
            QVERIFY2(days.size() > 1, qPrintable(QStringList(days.values()).join(QLatin1Char(' '))));
        QVERIFY(sold > 0);
    }
};

QTEST_MAIN(TestSaleExportLive)
#include "tst_sale_export_live.moc"
