// The shipment list of a shop with 10,000 shipments on the real local shop server:
//   tracking_list_bench [SHIPMENTS] [ROWS] [STEP_PX]
// Opens the list in a 480 x 800 window (offscreen, software scene graph, as the renders and the
// product list benchmark), scrolls down by STEP_PX per 60 Hz frame, loading pages at the end as
// a user would, until ROWS rows are loaded and the last is in view, then runs a reload (every
// loaded row in one request). Reports the list requests sent, rows per second while paging, the
// time of each frame while scrolling, and the reload's time and memory. Measures only.
#include "bench_measure.h"
#include "quick_helpers.h"
#include "shop_server_process.h"
#include "test_app.h"

#include "config/http_client.h"
#include "kit/route_names.h"
#include "tracking/list_tracking.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    const int shipments = args.size() > 1 ? args.at(1).toInt() : 10000;
    const int wanted = args.size() > 2 ? args.at(2).toInt() : 1000;
    const double step = args.size() > 3 ? args.at(3).toDouble() : 120.0;

    ShopServerProcess server;
    QElapsedTimer seed;
    seed.start();
    if (!server.start(QStringLiteral(BRISKO_SERVER_BINARY), {QStringLiteral("--demo-shipments"), QString::number(shipments)})) {
        std::fprintf(stderr, "the shop server did not start:\n%s\n", server.output().constData());
        return 1;
    }
    std::printf("load average before: %s\n", BenchMeasure::loadAverage().constData());
    std::printf("shop server with %d shipments ready in %lld ms\n", shipments, (long long)seed.elapsed());

    QQmlEngine engine;
    TestApp t(false, TestApp::Time::Real);
    if (!t.signInToDemoShop(server.baseUrl())) {
        std::fprintf(stderr, "could not sign in to the demo shop\n");
        return 1;
    }
    QQuickWindow *window = t.app->createWindow(engine);
    if (!window)
        return 1;
    window->resize(480, 800);
    const int requestsBefore = server.count(QStringLiteral("/tracking/list"));
    QElapsedTimer open;
    open.start();
    t.nav().replaceAllWith(RouteNames::ListTracking);
    auto *screen = qobject_cast<ListTracking *>(t.nav().topScreen()->screen());
    while ((screen->loading() || HttpClient::inFlight() > 0) && open.elapsed() < 60000)
        settle(5);
    window->grabWindow();
    std::printf("first page shown in %lld ms (%d rows)\n", (long long)open.elapsed(), screen->rows()->count());
    QQuickItem *list = findItem(window->contentItem(), QStringLiteral("trackingList"));
    if (!list)
        return 1;

    // Scroll down as a finger would: STEP_PX a frame; at the end the list asks for the next page
    // and the rest of each 60 Hz frame goes to events, where the page's answer comes in.
    BenchMeasure::Pass scroll;
    QElapsedTimer paging;
    paging.start();
    const int rowsBefore = screen->rows()->count();
    int countBefore = rowsBefore;
    QStringList slowFrames;
    for (;;) {
        const int count = screen->rows()->count();
        const double y = list->property("contentY").toDouble();
        const double bottom = list->property("originY").toDouble() + list->property("contentHeight").toDouble() + list->property("bottomMargin").toDouble() - list->height();
        if (count >= wanted && y >= bottom)
            break;
        if ((!screen->moreExpected() && y >= bottom) || paging.elapsed() > 600000)
            break;
        QElapsedTimer frame;
        frame.start();
        list->setProperty("contentY", std::min(bottom, y + step));
        window->grabWindow(); // polish, synchronise and draw one frame
        const double ms = frame.nsecsElapsed() / 1e6;
        scroll.add(ms);
        // The frame log: each slow frame with the rows then, and whether a page had come in
        // since the frame before (its rows laid out in this one).
        if (ms > 16.0)
            slowFrames.append(QStringLiteral("       slow frame %1: %2 ms, %3 rows%4")
                                  .arg(scroll.frames.size() - 1)
                                  .arg(ms, 0, 'f', 2)
                                  .arg(count)
                                  .arg(count != countBefore ? QStringLiteral(", a page came in before it") : QString()));
        countBefore = count;
        // What the running program's event loop does between frames: delete what the frame
        // let go (processEvents alone leaves it pending, and it would stay marked by the QML
        // engine's collector, which then takes longer with every row).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        while (frame.elapsed() < 16);
    }
    const double pagingSeconds = paging.nsecsElapsed() / 1e9;
    const int loaded = screen->rows()->count();
    const int pageRequests = server.count(QStringLiteral("/tracking/list")) - requestsBefore;
    std::printf("scrolled to row %d in %.2f s: %d list requests (one per page of 10), %.0f rows/s while paging\n", loaded, pagingSeconds, pageRequests,
                (loaded - rowsBefore) / pagingSeconds);
    std::printf("step %.0f px per frame\n", step);
    scroll.report("scroll", false);
    for (const QString &line : slowFrames)
        std::printf("%s\n", qPrintable(line));
    std::printf("load average after: %s\n", BenchMeasure::loadAverage().constData());

    const double rssBefore = BenchMeasure::residentMiB(), peakBefore = BenchMeasure::peakResidentMiB();
    QElapsedTimer reload;
    reload.start();
    QCoro::waitFor(screen->getListTrackingUpdate());
    const double reloadAnswerMs = reload.nsecsElapsed() / 1e6;
    window->grabWindow();
    const double reloadShownMs = reload.nsecsElapsed() / 1e6;
    const double rssAfter = BenchMeasure::residentMiB(), peakAfter = BenchMeasure::peakResidentMiB();
    std::printf("reload of %d rows: answer applied in %.1f ms, drawn in %.1f ms; %d request\n", screen->rows()->count(), reloadAnswerMs, reloadShownMs,
                server.count(QStringLiteral("/tracking/list")) - requestsBefore - pageRequests);
    std::printf("memory: resident %.1f MiB before the reload, %.1f MiB after (peak %.1f -> %.1f MiB)\n", rssBefore, rssAfter, peakBefore, peakAfter);
    std::printf("list requests in all: %d\n", server.count(QStringLiteral("/tracking/list")) - requestsBefore);
    return 0;
}
