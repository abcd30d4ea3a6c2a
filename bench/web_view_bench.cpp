// The carrier web view against a bare Qt WebEngine window: time from opening to the page's
// load-finished, and the memory that adds (this process and the browser's helper processes),
// each opened in a fresh process, alternately, on the same page served on loopback.
//   web_view_bench [ROUNDS]
#include "page_server.h"
#include "quick_helpers.h"
#include "test_app.h"

#include "kit/route_names.h"
#include "web/web.h"
#include "web_view/web_view_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Compares two ways of opening the same page by running this executable again as a child for one
// opening at a time. The parent serves the page and calls measure, which starts a child with a
// mode and the URL; the child takes its memory baseline, opens the page, waits for the load and
// prints one line. measure parses that line into a Sample, and main reduces the samples to medians
// and ratios. The printed line and its parser must change together, and the parent must keep its
// event loop running while a child loads.
const QByteArray kPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>parcel</title>
<style>body { font-family: sans-serif; } .row { padding: 8px; border-bottom: 1px solid #ddd; }</style></head><body>
<h2>ຕິດຕາມພັດສະດຸ</h2><div id="rows"></div>
<script>
var rows = document.getElementById('rows');
for (var i = 0; i < 200; ++i) { var d = document.createElement('div'); d.className = 'row'; d.textContent = 'HAL-' + (7788000 + i) + ' ຮອດສາຂາແລ້ວ'; rows.appendChild(d); }
</script></body></html>)";

// Resident memory of this process and every process it started, in KiB.
long treeKilobytes(const QString &pid)
{
    // A process that ends during the walk fails to open and adds nothing. Pages shared between
    // processes are counted once for each process that maps them.
    long total = 0;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        // For "VmRSS:   1234 kB", dropping six characters and trimming leaves "1234 kB", whose
        // first word is 1234.
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                total += line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    // The kernel lists children under the thread that started them, so reading only the main
    // thread's entry would miss helpers started elsewhere.
    const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(pid, task));
        if (children.open(QIODevice::ReadOnly))
            for (const QByteArray &child : children.readAll().split(' '))
                if (!child.trimmed().isEmpty())
                    total += treeKilobytes(QString::fromLatin1(child.trimmed()));
    }
    return total;
}

// Stops the clock when the bare window's page has loaded.
class LoadClock : public QObject
{
    Q_OBJECT
public:
    // Keeps a reference, so the timer must outlive this object.
    explicit LoadClock(QElapsedTimer &timer) : m_timer(timer) { }
    // Negative until the page has loaded; the wait in child polls for that change.
    double ms = -1;
public Q_SLOTS:
    void stop()
    {
        // Only the first load counts; a later signal leaves the figure alone.
        if (ms < 0)
            ms = double(m_timer.nsecsElapsed()) / 1e6;
    }

private:
    QElapsedTimer &m_timer;
};

long ownTree()
{
    return treeKilobytes(QString::number(QCoreApplication::applicationPid()));
}

// One opening in this process; prints "ms=… kb=…".
int child(const QString &mode, const QString &url)
{
    double ms = -1;
    long before = 0, after = 0;
    QElapsedTimer timer;
    if (mode == QLatin1String("program")) {
        // Declared before the plugin, so the directory is removed only after the plugin is
        // destroyed.
        QTemporaryDir profile;
        WebViewPlugin browser(profile.path());
        QQmlEngine engine;
        TestApp t(false, TestApp::Time::Real);
        t.app->context().platform.webBrowser = &browser;
        QQuickWindow *window = t.app->createWindow(engine);
        window->resize(480, 800);
        settle(300);
        // The application window already exists here, so its memory is in the baseline and not in
        // the difference.
        before = ownTree();
        WebViewURL::Args args;
        args.url = url;
        args.title = QStringLiteral("ຂົນສົ່ງ");
        args.logisticIndex = 3;
        args.tracking = true;
        // Started before the push, so building the screen is part of the time.
        timer.start();
        t.nav().pushNamed(RouteNames::WebViewURL, args.toArgs());
        auto *screen = qobject_cast<WebViewURL *>(t.nav().topScreen()->screen());
        // Exit code 1 reaches measure, which then returns a Sample with negative figures.
        if (!screen || !screen->page())
            return 1;
        QObject::connect(screen->page(), &WebPage::loadFinished, screen, [&] { ms = double(timer.nsecsElapsed()) / 1e6; });
        // One minute, half of what measure allows, so a stalled load normally ends here rather
        // than by a kill.
        if (!QTest::qWaitFor([&] { return ms >= 0; }, 60000))
            return 1;
        after = ownTree();
    } else {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QByteArray(R"(import QtQuick
import QtWebEngine
Window {
    id: window
    property url address
    signal loaded()
    width: 480; height: 800; visible: true
    WebEngineView {
        anchors.fill: parent
        url: window.address
        onLoadingChanged: function (info) { if (info.status === WebEngineView.LoadSucceededStatus) window.loaded() }
    }
})"),
                          QUrl());
        settle(300);
        before = ownTree();
        timer.start();
        // The address is an initial property, so the view has it from creation. The window itself
        // is created within the timed span.
        std::unique_ptr<QObject> window(component.createWithInitialProperties({{QStringLiteral("address"), url}}));
        if (!window)
            return 1;
        LoadClock clock(timer);
        // The signal is declared in QML and has no C++ member to point to, hence the string-based
        // connection.
        QObject::connect(window.get(), SIGNAL(loaded()), &clock, SLOT(stop()));
        if (!QTest::qWaitFor([&] { return clock.ms >= 0; }, 60000))
            return 1;
        ms = clock.ms;
        after = ownTree();
    }
    if (ms < 0)
        return 1;
    std::printf("ms=%.1f kb=%ld\n", ms, after - before);
    // Standard output is a pipe here and therefore buffered; flushing delivers the line before the
    // application object is torn down.
    std::fflush(stdout);
    return 0;
}

// One child's figures; both stay at -1 when the run failed.
struct Sample
{
    double ms = -1;
    double kb = -1;
};

Sample measure(const QString &mode, const QString &url)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode, url});
    // Waits by processing events, because a blocking wait would stop the page server in this
    // process.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 120000)) {
        process.kill();
        process.waitForFinished();
    }
    Sample sample;
    const QByteArray out = process.readAllStandardOutput();
    // Searches for the marker, since other output may come before it. A child that never started
    // leaves no marker and counts as failed.
    const qsizetype at = out.indexOf("ms=");
    if (process.exitCode() != 0 || at < 0)
        return sample;
    // "ms=812.4 kb=20480" splits into two parts, and skipping three characters of each gives 812.4
    // and 20480.
    const QList<QByteArray> parts = out.mid(at).trimmed().split(' ');
    sample.ms = parts.value(0).mid(3).toDouble();
    sample.kb = parts.value(1).mid(3).toDouble();
    return sample;
}

// Sorts its own copy. Seven values give the fourth smallest; an even count gives the upper of the
// middle two.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // Qt WebEngine needs shared contexts, and the attribute must be set before the application
    // object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    // Handled before the server is created, so a child loads from its parent's server.
    if (args.size() == 4 && args.at(1) == QLatin1String("--child"))
        return child(args.at(2), args.at(3));
    const int rounds = args.size() > 1 ? args.at(1).toInt() : 7;
    PageServer pages;
    pages.page(QStringLiteral("/parcel"), kPage);
    const QString url = pages.url(QStringLiteral("/parcel"));
    // The measuring processes are started from the event loop, so the server answers meanwhile.
    measure(QStringLiteral("program"), url); // warm-up of both
    measure(QStringLiteral("bare"), url);
    std::vector<double> programMs, bareMs, programKb, bareKb;
    // Alternating the modes spreads a drift in machine load over both.
    for (int i = 0; i < rounds; ++i) {
        const Sample program = measure(QStringLiteral("program"), url);
        const Sample bare = measure(QStringLiteral("bare"), url);
        if (program.ms < 0 || bare.ms < 0) {
            std::fprintf(stderr, "a run did not finish loading the page\n");
            return 1;
        }
        programMs.push_back(program.ms);
        bareMs.push_back(bare.ms);
        programKb.push_back(program.kb);
        bareKb.push_back(bare.kb);
    }
    // Ratios are web view over bare window: 600 ms against 500 ms prints 1.20.
    const double pm = median(programMs), bm = median(bareMs), pk = median(programKb), bk = median(bareKb);
    std::printf("rounds: %d (medians)\n", rounds);
    std::printf("open to load-finished: web view %.1f ms, bare window %.1f ms, ratio %.2f\n", pm, bm, pm / bm);
    std::printf("memory added (process tree): web view %.0f KiB, bare window %.0f KiB, ratio %.2f\n", pk, bk, pk / bk);
    return 0;
}

#include "web_view_bench.moc"
