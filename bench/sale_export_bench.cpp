// The sales export of a range of days through the whole path, against the real local shop
// server: the export dialog's range, every page of days read through the service, the table
// written on the worker thread, to the notice. Beside it, in the same run, the same pages read
// by a bare HTTP client (the server's own cost, the transfer and the JSON parse, nothing else),
// so the ratio says what the program adds. Checks the file's sums against the server's.
//
//   sale_export_bench [DAYS] [SALES_PER_DAY]
#include "bench_measure.h"
#include "bench_request.h"
#include "bench_sales_seed.h"
#include "export_readers.h"
#include "shop_server_process.h"
#include "test_app.h"

#include "kit/export_flow.h"
#include "main.h"
#include "report/sale_export.h"
#include "services/session.h"

#include <QCoroTask>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <cstdio>

namespace {

struct Raw
{
    double ms = 0;
    int requests = 0;
    qint64 bytes = 0;
    int sales = 0;
    qint64 toPay = 0;
};

// Every page of days as the export asks for them, by a plain client.
Raw readRaw(const QString &baseUrl, const QString &token, int userId, const QString &start, const QString &end)
{
    QNetworkAccessManager network;
    Raw raw;
    QElapsedTimer timer;
    timer.start();
    for (int offset = 0;; offset += SaleExport::pageDays) {
        QUrl url(baseUrl + QStringLiteral("/product/report-sale"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("user_id"), QString::number(userId));
        query.addQueryItem(QStringLiteral("limit"), QString::number(SaleExport::pageDays));
        query.addQueryItem(QStringLiteral("offset"), QString::number(offset));
        query.addQueryItem(QStringLiteral("date_start"), start);
        query.addQueryItem(QStringLiteral("date_end"), end);
        url.setQuery(query);
        const auto [status, body] = BenchRequest::send(network, "GET", url, {}, token);
        ++raw.requests;
        raw.bytes += body.size();
        if (status != 200)
            break;
        const QJsonArray groups = QJsonDocument::fromJson(body).array();
        for (const QJsonValue &group : groups) {
            for (const QJsonValue &sale : group.toObject().value(QStringLiteral("payment_code")).toArray()) {
                ++raw.sales;
                raw.toPay += sale.toObject().value(QStringLiteral("total_payment")).toInteger();
            }
        }
        if (groups.size() < SaleExport::pageDays)
            break;
    }
    raw.ms = double(timer.nsecsElapsed()) / 1e6;
    return raw;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    const int days = args.size() > 1 ? args.at(1).toInt() : 700;
    const int perDay = args.size() > 2 ? args.at(2).toInt() : 20;

    QTemporaryDir dir;
    ShopServerProcess server;
    TestApp t(false, TestApp::Time::Real);
    if (!BenchSalesSeed::openShop(dir, server, t, days, perDay))
        return 1;
    const int userId = int(Session::userId(t.prefs()));
    // The seeded days: from 40 days ago back.
    const QDate last = QDate::currentDate().addDays(-40);
    const QString start = last.addDays(-(days - 1)).toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = last.toString(QStringLiteral("yyyy-MM-dd"));
    std::printf("%d days x %d sales, %s to %s; %.1f MiB resident before\n", days, perDay, qPrintable(start), qPrintable(end), BenchMeasure::residentMiB());

    const Raw raw = readRaw(server.baseUrl(), t.prefs().string(QStringLiteral("apiKey")), userId, start, end);
    std::printf("%-22s %8.1f ms  %d requests, %.1f MiB of JSON, %d sales, %lld kip to pay\n", "bare HTTP reads", raw.ms, raw.requests, raw.bytes / 1048576.0, raw.sales,
                qlonglong(raw.toPay));

    for (const auto format : {ReportExport::Format::Csv, ReportExport::Format::Xlsx, ReportExport::Format::Pdf}) {
        const QString path = dir.filePath(QStringLiteral("sales.") + ReportExport::extension(format));
        t.files.nextSave = path;
        QElapsedTimer timer;
        timer.start();
        bool finished = false;
        auto run = [&]() -> QCoro::Task<> {
            co_await ExportFlow::run(t.app->context(), SaleExport::collect(t.app->context(), start, end), format, QStringLiteral("sales"));
            finished = true;
        };
        QCoro::Task<> task = run();
        // Up to the notice: every page read and the file written.
        while (!(t.nav().top() && t.nav().top()->name() == QLatin1String("ExportDoneDialog")) && timer.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const bool noticed = t.nav().top() && t.nav().top()->name() == QLatin1String("ExportDoneDialog");
        const QString title = noticed ? QString() : QStringLiteral(" (no notice)");
        t.nav().closeTopDialog();
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QString check;
        if (format == ReportExport::Format::Csv) {
            const QStringList lines = ExportReaders::csvLines(path);
            qint64 toPay = 0;
            // The goods hold commas (quoted); the amount to pay is the next to last field.
            for (const QString &line : lines.mid(1)) {
                const QStringList cells = line.split(QLatin1Char(','));
                toPay += cells.value(cells.size() - 2).toLongLong();
            }
            check = QStringLiteral("  %1 rows, %2 kip to pay: %3").arg(lines.size() - 1).arg(toPay).arg(lines.size() - 1 == raw.sales && toPay == raw.toPay ? QStringLiteral("as the server") : QStringLiteral("DIFFERS"));
        }
        std::printf("%-22s %8.1f ms  %7.1f KiB  %5.2fx bare reads  peak %.1f MiB%s%s\n", qPrintable(QStringLiteral("export ") + ReportExport::extension(format)), ms,
                    QFileInfo(path).size() / 1024.0, ms / std::max(raw.ms, 0.001), BenchMeasure::peakResidentMiB(), qPrintable(title), qPrintable(check));
    }
    return 0;
}
