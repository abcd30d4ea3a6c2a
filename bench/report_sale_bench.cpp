// The sales report over two years of daily sales on the real local shop server:
//   report_sale_bench [DAYS] [SALES_PER_DAY] [STEP_PX] [DISTANCE_PX]
// Starts brisko-server with the demo shop, adds DAYS days of SALES_PER_DAY sales (two lines
// each, every fifth one shipped) straight into its database, and opens the sales report in a
// 480 x 800 window (offscreen, software scene graph, as the renders). Reports the time to the
// first page on screen, the frame times while scrolling down DISTANCE_PX by STEP_PX per 60 Hz
// frame (pages loading as the end is reached), the time to page through every remaining day,
// the frame times while scrolling up from the very end, and the resident memory. Measures only;
// asserts nothing.
#include "bench_measure.h"
#include "bench_sales_seed.h"
#include "quick_helpers.h"
#include "shop_server_process.h"
#include "test_app.h"

#include "report/report_sale.h"
#include "services/session.h"

#include <QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>


int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    const int days = args.size() > 1 ? args.at(1).toInt() : 700;
    const int perDay = args.size() > 2 ? args.at(2).toInt() : 20;
    const double step = args.size() > 3 ? args.at(3).toDouble() : 120.0;
    const double distance = args.size() > 4 ? args.at(4).toDouble() : 60000.0;

    QTemporaryDir dir;
    ShopServerProcess server;
    QQmlEngine engine;
    TestApp t(false, TestApp::Time::Real);
    QElapsedTimer seeding;
    seeding.start();
    if (!BenchSalesSeed::openShop(dir, server, t, days, perDay))
        return 1;
    std::printf("server started, signed in and %d days x %d sales seeded in %lld ms\n", days, perDay, (long long)seeding.elapsed());

    QQuickWindow *window = t.app->createWindow(engine);
    if (!window)
        return 1;
    window->resize(480, 800);
    settle(200);
    const double rssBefore = BenchMeasure::residentMiB();

    QElapsedTimer first;
    first.start();
    t.nav().replaceAllWith(QStringLiteral("ReportSale"));
    auto *report = qobject_cast<ReportSale *>(t.nav().topScreen()->screen());
    while (report->loading() && first.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window->grabWindow();
    std::printf("first page (%d day groups) on screen in %lld ms\n", report->rows()->groupCount(), (long long)first.elapsed());
    QQuickItem *list = findItem(window->contentItem(), QStringLiteral("saleList"));
    if (!list)
        return 1;

    auto scroll = [&](double from, double by, BenchMeasure::Pass &pass) {
        list->setProperty("contentY", from);
        window->grabWindow();
        double moved = 0;
        while (std::abs(moved) < std::abs(by)) {
            const double y = list->property("contentY").toDouble();
            const double top = list->property("originY").toDouble();
            const double bottom = top + list->property("contentHeight").toDouble() + list->property("bottomMargin").toDouble() - list->height();
            const double next = by > 0 ? std::min(bottom, y + step) : std::max(top, y - step);
            if (next == y && !(by > 0 && report->hasMore()))
                break;
            QElapsedTimer frame;
            frame.start();
            list->setProperty("contentY", next);
            window->grabWindow(); // polish, synchronise and draw one frame
            pass.add(frame.nsecsElapsed() / 1e6);
            moved += next - y;
            // The rest of a 60 Hz frame goes to events: page answers come in here.
            do
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            while (frame.elapsed() < 16);
        }
    };

    BenchMeasure::Pass down;
    scroll(list->property("originY").toDouble(), distance, down);
    std::printf("scrolled down %.0f px at %.0f px a frame: %d day groups loaded meanwhile\n", distance, step, report->rows()->groupCount());
    down.report("down", false);

    QElapsedTimer paging;
    paging.start();
    int pages = 0;
    int unchanged = 0; // a page still on its way from the scroll, or the empty page after the last
    while (report->hasMore() && unchanged < 3 && paging.elapsed() < 600000) {
        const int before = report->rows()->groupCount();
        QCoro::waitFor(report->getReportSale());
        ++pages;
        if (report->rows()->groupCount() == before) {
            ++unchanged;
            settle(50);
        } else {
            unchanged = 0;
        }
    }
    window->grabWindow();
    std::printf("paged through the rest in %lld ms: %d more requests, %d day groups, %d rows in all\n", (long long)paging.elapsed(), pages,
                report->rows()->groupCount(), report->rows()->rowCount());

    BenchMeasure::Pass up;
    const double end = list->property("originY").toDouble() + list->property("contentHeight").toDouble() - list->height();
    scroll(end, -distance, up);
    up.report("up", false);
    std::printf("resident memory: %.0f MiB before the report, %.0f MiB with every day loaded\n", rssBefore, BenchMeasure::residentMiB());
    return 0;
}
