// Opening the sales summary with its chart: each run is a fresh process (so the chart's QML
// module and libraries load as they do the first time the owner opens the screen), signed in
// to a fake server that answers at once with the five period cards, 30 days and 12 months. It
// times the navigator's opening of the screen to the first grabbed frame in which the chart's
// bars are drawn (more of their blue than the legend's swatch holds), then the same screen
// opened again in its place, and reads the resident memory after the first opening and whether
// Qt Charts' libraries are mapped before and after it. Given the same benchmark of another
// build, it runs the two alternately and compares their medians; the load average is printed
// before and after, since only ratios hold on a busy machine.
//
//   summary_chart_bench [RUNS] [OTHER_BUILD_SUMMARY_CHART_BENCH]
//
// Why the chart is drawn with Qt Quick Shapes and items, not Qt Charts: a build of this branch
// whose two charts were Qt Charts' ChartView (commit 4f5b9c3: bars, the profit line, the same
// figures; Qt Charts' QML module loaded with the screen only) was measured against the Shapes
// chart on 2 January 2027, pinned to two cores of a shared machine (load average 4 to 7), three
// runs of the benchmark, 9 to 11 openings of each build a run:
//   first opening to the bars drawn   Shapes 69.7-83.5 ms, Qt Charts 88.0-89.5 ms: 1.06-1.27x
//                                     (the chart's picture came one frame after the screen's)
//   opened again                      Shapes 21.7-22.7 ms, Qt Charts 36.6-40.7 ms: 1.64-1.79x
//   resident memory after opening     Shapes 69.1-69.2 MiB, Qt Charts 74.7-75.0 MiB: 1.08x
// With Qt Charts' libraries loaded before the run (LD_PRELOAD) the first opening still took
// 1.24x and an opening after it 1.84x: the cost is the ChartView's own work (its chart, scene
// and picture), not the loading. The start-up was the same (startup_bench against the Shapes
// build: first frame 0.999x, memory 1.002x, no chart library loaded before the first frame).

#include "bench_measure.h"
#include "shop_window.h"

#include "kit/route_names.h"
#include "report/report_summary_sale.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The chart's bars are drawn in this blue.
constexpr QRgb barBlue = 0xFF1565C0;

QJsonArray series(const QStringList &keys)
{
    QJsonArray entries;
    for (int i = 0; i < keys.size(); ++i)
        entries.append(QJsonObject{{QStringLiteral("date"), keys.at(i)},
                                   {QStringLiteral("count_item"), 10 + i % 7},
                                   {QStringLiteral("total_all"), 400000 + 37000 * (i % 9)},
                                   {QStringLiteral("total_capital"), 300000},
                                   {QStringLiteral("total_profit"), 100000 + 37000 * (i % 9) - (i == 4 ? 250000 : 0)}});
    return entries;
}

bool mapsCharts()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Charts");
}

// More of the bars' blue than the legend's swatch holds: the bars are drawn.
bool barsDrawn(const QImage &frame)
{
    const QImage image = frame.convertToFormat(QImage::Format_ARGB32);
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            blue += row[x] == barBlue;
    }
    return blue > 2000;
}

struct Opening
{
    double ms = -1; // -1: the bars were never drawn
    int frames = 0;
};

// Opens the summary in place of what is shown and grabs frames until its bars are drawn.
Opening open(ShopWindow &w)
{
    QElapsedTimer timer;
    timer.start();
    w.t.nav().replaceAllWith(RouteNames::ReportSummarySale);
    bool drawn = false;
    Opening opening;
    while (!drawn && timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        auto *report = w.topScreen<ReportSummarySale>();
        if (report && report->periodsLoaded() && report->chart()->loaded()) {
            drawn = barsDrawn(w.window->grabWindow());
            ++opening.frames;
        }
    }
    if (drawn)
        opening.ms = double(timer.nsecsElapsed()) / 1e6;
    return opening;
}

int child(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    // The program's engine makes a QApplication, which Qt Charts' view needs.
    QApplication application(argc, argv);
    ShopWindow w;
    if (!w.show(QSize(1280, 800)))
        return 1;
    QStringList days;
    for (int i = 0; i < 30; ++i)
        days << QDate::currentDate().addDays(i - 29).toString(QStringLiteral("yyyy-MM-dd"));
    QStringList months;
    for (int i = 0; i < 12; ++i)
        months << QDate::currentDate().addMonths(i - 11).toString(QStringLiteral("yyyy-MM"));
    QJsonArray five;
    for (const char16_t *key : {u"data_day", u"data_week", u"data_month", u"data_year", u"data_all"})
        five.append(QJsonObject{{QString::fromUtf16(key), QJsonObject{{QStringLiteral("count_item"), 12}, {QStringLiteral("total_all"), 1250000},
                                                                      {QStringLiteral("total_capital"), 900000}, {QStringLiteral("total_profit"), 350000}}}});
    w.t.server.onJson("GET", QStringLiteral("/payment/report-sale-summary-dmy"), 200, five);
    w.t.server.onJson("GET", QStringLiteral("/payment/report-sale-by-day"), 200, series(days));
    w.t.server.onJson("GET", QStringLiteral("/payment/report-sale-by-month"), 200, series(months));
    w.t.server.onJson("GET", QStringLiteral("/expense/summary"), 200, QJsonObject());
    w.window->grabWindow();
    const bool before = mapsCharts();

    // The first opening of the run, then the same screen opened again in its place.
    const Opening first = open(w);
    const double mib = BenchMeasure::residentMiB();
    const bool after = mapsCharts();
    const Opening again = open(w);
    std::printf("%.2f %.1f %d %d %d %.2f\n", first.ms, mib, int(before), int(after), first.frames, again.ms);
    std::fflush(stdout);
    w.t.runAll();
    return 0;
}

struct Runs
{
    QList<double> ms;
    QList<double> mib;
    QList<double> frames; // drawn until the bars showed, once the figures were in
    QList<double> againMs; // the second opening in the same process
    bool chartsBefore = false;
    bool chartsAfter = false;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv);
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    QStringList programs{QCoreApplication::applicationFilePath()};
    if (argc > 2)
        programs << QString::fromLocal8Bit(argv[2]);
    std::printf("load average before: %s\n", BenchMeasure::loadAverage().constData());
    QList<Runs> results(programs.size());
    for (int run = 0; run < runs + 1; ++run) { // the first round warms the page cache, uncounted
        for (int p = 0; p < programs.size(); ++p) {
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(programs.at(p), {QStringLiteral("--child")});
            process.waitForFinished(60000);
            const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
            if (figures.size() != 6 || figures.at(0).toDouble() < 0 || figures.at(5).toDouble() < 0) {
                std::fprintf(stderr, "%s did not draw the chart\n", qPrintable(programs.at(p)));
                return 1;
            }
            if (run == 0)
                continue;
            results[p].ms << figures.at(0).toDouble();
            results[p].mib << figures.at(1).toDouble();
            results[p].chartsBefore |= figures.at(2) == "1";
            results[p].chartsAfter |= figures.at(3) == "1";
            results[p].frames << figures.at(4).toDouble();
            results[p].againMs << figures.at(5).toDouble();
        }
    }
    std::printf("load average after: %s\n", BenchMeasure::loadAverage().constData());
    std::printf("runs: %d each, alternately (medians)\n", runs);
    for (int p = 0; p < programs.size(); ++p)
        std::printf("%-5s %s\n  first opening to the chart drawn %.1f ms (%.0f frames once the figures were in), resident %.1f MiB then; "
                    "opened again %.1f ms; Qt Charts mapped before opening: %s, after: %s\n",
                    p == 0 ? "this" : "other", qPrintable(programs.at(p)), median(results[p].ms), median(results[p].frames), median(results[p].mib),
                    median(results[p].againMs),
                    results[p].chartsBefore ? "yes" : "no", results[p].chartsAfter ? "yes" : "no");
    if (programs.size() == 2)
        std::printf("ratio this/other: first opening %.3f, memory %.3f, opened again %.3f\n",
                    median(results[0].ms) / std::max(median(results[1].ms), 0.001), median(results[0].mib) / std::max(median(results[1].mib), 0.001),
                    median(results[0].againMs) / std::max(median(results[1].againMs), 0.001));
    return 0;
}
