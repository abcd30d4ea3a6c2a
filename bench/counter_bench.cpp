// The counter with a large catalogue: 5,000 products, each with a 200x200 JPEG photo.
//   counter_bench [products]
// Reports the time from opening the counter to its first drawn frame with the grid filled,
// against the time to parse the server's JSON answer alone; frame times while the grid is
// scrolled from top to bottom at fling speed; and the resident memory. Measures only.
#include "bench_measure.h"
#include "quick_helpers.h"
#include "test_app.h"

#include "kit/image_store.h"
#include "product/pos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>

namespace {

// The seed settles the whole picture, so every run builds the same photos. The background hue
// repeats after 360 products (seeds 1 and 361 both give 37), and the ellipses drawn from the
// seeded generator are what tell such photos apart.
QString photo(int seed)
{
    QImage image(200, 200, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed + 1));
    image.fill(QColor::fromHsv(seed * 37 % 360, 120, 220));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 180, 160 + random.bounded(80)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random.bounded(200), random.bounded(200)), 10 + random.bounded(50), 10 + random.bounded(50));
    }
    // The painter must let go of the image before it is encoded.
    painter.end();
    return jpegBase64(image, 80);
}

// Each photo is drawn and encoded afresh, so building takes long for a large count, and it happens
// before anything is timed. Prices and quantities are strings, ids are numbers from 1: i = 3 gives
// id 4, quantity "3", buy price "1003" and sale price "2030".
QByteArray catalogue(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{QStringLiteral("id"), i + 1},
                                {QStringLiteral("product_name"), QStringLiteral("ສິນຄ້າ ທົດລອງ ເລກ %1").arg(i + 1)},
                                {QStringLiteral("product_code"), QStringLiteral("P%1").arg(i + 1)},
                                {QStringLiteral("product_quantity"), QString::number(i % 50)},
                                {QStringLiteral("product_unit"), QStringLiteral("ອັນ")},
                                {QStringLiteral("buy_price"), QString::number(1000 + i)},
                                {QStringLiteral("sale_price"), QString::number(2000 + i * 10)},
                                {QStringLiteral("product_photo"), photo(i)}});
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Sorts its own copy, so the caller's list keeps its order. With an even number of values it takes
// the upper of the middle two: of four values, the third smallest. An empty list gives 0.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Frame times as the scene graph's render loop reports them.
QList<double> g_frames;
// The handler that frameLog passes other messages on to; main sets it when it installs frameLog
// and puts it back after the fling.
QtMessageHandler g_previous = nullptr;

// Picks the whole number out of the render loop's timing lines: a line with "in 7ms" adds 7 to
// g_frames. Lines of that category are swallowed even when no number is found, so they don't flood
// the output; everything else goes on to the previous handler.
void frameLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "qt.scenegraph.time.renderloop") {
        static const QRegularExpression total(QStringLiteral("in (\\d+)ms"));
        const auto match = total.match(message);
        if (match.hasMatch())
            g_frames << match.captured(1).toDouble();
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform plugin is chosen when the application object is constructed, so these must be
    // set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;

    std::printf("building %d products with 200x200 JPEG photos...\n", count);
    const QByteArray body = catalogue(count);
    std::printf("answer: %.1f MiB of JSON\n", body.size() / 1048576.0);

    QList<double> parses;
    // The time is taken before the size check, so only fromJson counts. A document with the wrong
    // number of products ends the run, as the ratio printed later would mean nothing.
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QJsonDocument document = QJsonDocument::fromJson(body);
        parses << timer.nsecsElapsed() / 1e6;
        if (document.array().size() != count)
            return 1;
    }
    const double parse = median(parses);

    // What the counter adds to the parse: the tiles' texts and the photos handed to the store.
    double modelFill = 0;
    {
        // Parsed before the timer starts, so modelFill covers setProducts alone. The store is
        // declared before the model that is built on it and therefore outlives it.
        const QJsonArray list = QJsonDocument::fromJson(body).array();
        ImageStore images;
        ProductModel model(images);
        QElapsedTimer timer;
        timer.start();
        model.setProducts(list);
        modelFill = timer.nsecsElapsed() / 1e6;
    }

    QQmlEngine engine;
    TestApp t(false, TestApp::Time::Real);
    t.signIn();
    t.server.on("GET", QStringLiteral("/product/list"), ScriptedAnswer::raw(200, body, "application/json"));
    QQuickWindow *window = t.app->createWindow(engine);
    if (!window)
        return 1;
    window->resize(1280, 720);
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    // Lets the window's first work finish, so that it falls neither into the memory baseline nor
    // into the opening time. The baseline already includes the answer's bytes, which body holds
    // until the end.
    QTest::qWait(200);
    const double rssBefore = BenchMeasure::residentMiB();

    // Shared by the opening loop and the fling: frameSwapped sets it, and each loop clears it
    // before waiting for a new frame.
    bool frameDrawn = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frameDrawn] { frameDrawn = true; });
    QElapsedTimer open;
    open.start();
    t.nav().replaceAllWith(QStringLiteral("Pos"));
    auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
    double answered = 0;
    // Each request overwrites the time, as each model reset does below, so the report shows the
    // last of them.
    QObject::connect(&t.server, &FakeServer::requestReceived, window, [&] { answered = open.nsecsElapsed() / 1e6; });
    double filled = 0;
    QObject::connect(pos->products(), &QAbstractItemModel::modelReset, window, [&] { filled = open.nsecsElapsed() / 1e6; });
    double loaded = 0;
    QQuickItem *grid = nullptr;
    // Waits in stages: the model holds all products and loading is over, then the grid item is
    // found, then a frame is drawn while the grid's own count matches. The grid is looked up only
    // after loading and kept once found.
    while (true) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!loaded && pos->products()->count() == count && !pos->loading()) {
            loaded = open.nsecsElapsed() / 1e6;
            // Frames drawn before the list was in the model don't count; without this an earlier
            // one could end the wait at once.
            frameDrawn = false;
        }
        if (loaded && !grid)
            grid = findItem(window->contentItem(), QStringLiteral("productGrid"));
        if (loaded && frameDrawn && grid && grid->property("count").toInt() == count)
            break;
        if (open.elapsed() > 120000) {
            std::printf("the counter did not load in 2 minutes\n");
            return 1;
        }
    }
    const double firstFrame = open.nsecsElapsed() / 1e6;
    const double rssOpen = BenchMeasure::residentMiB();

    // Fling: half a row a frame, 8,400 pixels a second at 60 frames a second.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    // Installed only now, so g_frames holds frames of the fling and none of the opening.
    g_previous = qInstallMessageHandler(frameLog);
    QList<double> signalFrames;
    QElapsedTimer frameTimer;
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [&frameTimer] { frameTimer.start(); });
    // The fallback measure, from afterAnimating to frameSwapped. A swap that comes before the
    // first afterAnimating has no start time and is skipped.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (frameTimer.isValid())
            signalFrames << frameTimer.nsecsElapsed() / 1e6;
    });
    // The largest contentY that still fills the grid: content of 10,000 pixels in a grid of 600
    // ends at 9,400. When everything fits, the value is negative and the loop below makes no step.
    const qreal end = grid->property("contentHeight").toReal() - grid->height();
    QElapsedTimer fling;
    fling.start();
    for (qreal y = 0; y <= end; y += 140) {
        grid->setProperty("contentY", y);
        // Cleared after the move and before events run, so the wait is for a frame drawn with the
        // new position. The one-second limit keeps a step without a frame from hanging the run.
        frameDrawn = false;
        QElapsedTimer wait;
        wait.start();
        while (!frameDrawn && wait.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        // What the running program's event loop does between frames: delete the tiles that
        // scrolled away (processEvents alone leaves them pending).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Wall time of the whole loop, including event handling and the deletion of tiles, so it
    // exceeds the sum of the frame times.
    const double flingSeconds = fling.nsecsElapsed() / 1e9;
    qInstallMessageHandler(g_previous);
    QLoggingCategory::setFilterRules(QString());
    QTest::qWait(500);
    const double rssFlung = BenchMeasure::residentMiB();

    // The render loop's figures are preferred but are whole milliseconds; the signals' figures
    // stand in when no timing line was caught. The report names the source used.
    const QList<double> frames = g_frames.isEmpty() ? signalFrames : g_frames;
    QList<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    // Strictly over 16: a logged 16 is not counted, a logged 17 is.
    const auto over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.0; });
    std::printf("parse of the JSON answer alone (median of 3): %.1f ms\n", parse);
    std::printf("model fill alone (texts, photos to the store): %.1f ms\n", modelFill);
    std::printf("open to first drawn frame with %d tiles:      %.1f ms, ratio %.2f\n", count, firstFrame, firstFrame / parse);
    std::printf("  request at the server %.1f ms; list in the model %.1f ms; first frame %.1f ms after the model filled\n", answered, filled,
                firstFrame - filled);
    // The 95th percentile is the value at index size * 0.95, rounded down: index 95 of 100 frames,
    // the 96th smallest. The index stays below the size for any list that isn't empty.
    std::printf("fling top to bottom: %lld frames in %.1f s (%s); median %.1f ms, 95th %.1f ms, max %.1f ms, over 16 ms: %lld\n",
                qint64(frames.size()), flingSeconds, g_frames.isEmpty() ? "afterAnimating to frameSwapped" : "render loop timing", median(frames),
                sorted.isEmpty() ? 0 : sorted.at(int(sorted.size() * 0.95)), sorted.isEmpty() ? 0 : sorted.last(), qint64(over));
    std::printf("resident memory: %.0f MiB before, %.0f MiB with the counter open, %.0f MiB after the fling\n", rssBefore, rssOpen, rssFlung);
    return 0;
}
