// The counter with a large catalogue: 5,000 products, each with a 200x200 JPEG photo.
//   counter_bench [products] [--in-process] [--maps] [--steps]
// Reports the time from opening the counter to its first drawn frame with tiles in the grid
// (and to the one with every product read), against the time to parse the server's JSON
// answer alone and to transfer it; frame times while the grid is scrolled from top to bottom
// at fling speed; and the resident memory.
// Measures only.
// The answer comes from a serving process of its own (this program started again with
// "--serve N"), so that the memory figures are the counter's alone; with "--in-process" it is
// served from this process, which then also holds the answer's text and its parse. "--maps"
// lists the mappings holding the most memory with the counter open and after the fling, and
// again after the C library has given back what is free; "--steps" times only the opening's
// steps one by one, three times.
#include "bench_measure.h"
#include "quick_helpers.h"
#include "test_app.h"

#include "core/freed_memory.h"
#include "kit/image_store.h"
#include "product/pos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>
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

// The median of three parses of the answer.
double parseMedian(const QByteArray &body, int count)
{
    QList<double> parses;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QJsonDocument document = QJsonDocument::fromJson(body);
        parses << timer.nsecsElapsed() / 1e6;
        if (document.array().size() != count)
            return -1;
    }
    return median(parses);
}

// The serving process: the catalogue of `count` products at "GET /product/list" until it is
// stopped. It prints the answer's size, the parse of it and then its address, a line each.
int serve(int count)
{
    const QByteArray body = catalogue(count);
    std::printf("bytes %lld\nparse %.3f\n", qint64(body.size()), parseMedian(body, count));
    FakeServer server;
    if (!server.listen())
        return 1;
    server.on("GET", QStringLiteral("/product/list"), ScriptedAnswer::raw(200, body, "application/json"));
    std::printf("serving %s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Milliseconds to fetch the whole answer over loopback with the bytes thrown away as they come:
// the transfer alone, without keeping or reading it. Negative when it failed.
double transfer(const QString &baseUrl, const QString &token)
{
    const QUrl url(baseUrl);
    QTcpSocket socket;
    QElapsedTimer timer;
    timer.start();
    socket.connectToHost(url.host(), quint16(url.port()));
    if (!socket.waitForConnected(5000))
        return -1;
    socket.write("GET /product/list HTTP/1.1\r\nHost: " + url.host().toLatin1() + "\r\nAuthorization: Bearer " + token.toLatin1()
                 + "\r\nConnection: close\r\n\r\n");
    QByteArray head;
    qint64 length = -1;
    qint64 received = 0;
    while (socket.waitForReadyRead(10000) || socket.bytesAvailable() > 0) {
        QByteArray chunk = socket.readAll();
        if (length < 0) {
            head += chunk;
            const qsizetype end = head.indexOf("\r\n\r\n");
            if (end < 0)
                continue;
            static const QRegularExpression contentLength(QStringLiteral("Content-Length: (\\d+)"), QRegularExpression::CaseInsensitiveOption);
            const auto match = contentLength.match(QString::fromLatin1(head.left(end)));
            length = match.hasMatch() ? match.captured(1).toLongLong() : 0;
            received = head.size() - end - 4;
            head.clear();
        } else {
            received += chunk.size();
        }
        if (length >= 0 && received >= length)
            return timer.nsecsElapsed() / 1e6;
    }
    return -1;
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

// The mappings holding the most resident memory now, largest first ("--maps").
void printMappings(int top)
{
    QFile file(QStringLiteral("/proc/self/smaps"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QList<QPair<double, QByteArray>> mappings;
    QByteArray name;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty() && !line.contains(':'))
            continue;
        if (line.contains('-') && !line.startsWith("Rss:") && line.indexOf(' ') > 0 && line.at(0) != ' ' && !line.contains("kB"))
            name = line;
        else if (line.startsWith("Rss:"))
            mappings.append({line.mid(4).trimmed().split(' ').value(0).toDouble() / 1024.0, name});
    }
    std::sort(mappings.begin(), mappings.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (int i = 0; i < std::min<int>(top, int(mappings.size())); ++i)
        std::printf("  %7.1f MiB  %s\n", mappings.at(i).first, mappings.at(i).second.constData());
}

// Where the opening goes, the counter's steps one by one in this process: the answer through
// Qt's HTTP client, its parse, the model's reading of it (records, photos to the store, the
// parse let go of), the freed memory given back.
void openingSteps(const QString &servedAt)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(servedAt + QStringLiteral("/product/list")));
    request.setRawHeader("Authorization", "Bearer token-1");
    QElapsedTimer step;
    step.start();
    QNetworkReply *reply = network.get(request);
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 60000) || reply->error() != QNetworkReply::NoError) {
        std::fprintf(stderr, "the catalogue was not served: %s\n", qPrintable(reply->errorString()));
        delete reply;
        return;
    }
    QByteArray answer = reply->readAll();
    const double viaQt = step.nsecsElapsed() / 1e6;
    delete reply;
    step.restart();
    QJsonArray list = QJsonDocument::fromJson(answer).array();
    const double parsed = step.nsecsElapsed() / 1e6;
    answer.clear();
    ImageStore images;
    ProductModel model(images);
    step.restart();
    model.setProducts(std::move(list));
    const double firstRead = step.nsecsElapsed() / 1e6;
    step.restart();
    model.readAll();
    const double read = step.nsecsElapsed() / 1e6;
    step.restart();
    FreedMemory::release();
    const double givenBack = step.nsecsElapsed() / 1e6;
    std::printf("the opening's steps alone: answer through Qt's client %.1f ms, parse %.1f ms, model's reading of the first rows %.1f ms and of the "
                "rest %.1f ms, memory given back %.1f ms\n",
                viaQt, parsed, firstRead, read, givenBack);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    if (args.value(0) == QStringLiteral("--serve"))
        return serve(std::max(1, args.value(1).toInt()));
    const bool inProcess = args.removeAll(QStringLiteral("--in-process")) > 0;
    const bool maps = args.removeAll(QStringLiteral("--maps")) > 0;
    const bool stepsOnly = args.removeAll(QStringLiteral("--steps")) > 0;
    const int count = args.isEmpty() ? 5000 : std::max(1, args.first().toInt());
    std::printf("load average before: %s\n", BenchMeasure::loadAverage().constData());

    std::printf("building %d products with 200x200 JPEG photos, served %s...\n", count, inProcess ? "from this process" : "by a process of their own");
    QByteArray body;
    QProcess serving;
    QString servedAt;
    double parse = 0;
    double answerMiB = 0;
    if (inProcess) {
        body = catalogue(count);
        parse = parseMedian(body, count);
        answerMiB = body.size() / 1048576.0;
    } else {
        serving.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        serving.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), QString::number(count)});
        while (servedAt.isEmpty() && serving.waitForReadyRead(600000)) {
            while (serving.canReadLine()) {
                const QByteArray line = serving.readLine().trimmed();
                if (line.startsWith("bytes "))
                    answerMiB = line.mid(6).toDouble() / 1048576.0;
                else if (line.startsWith("parse "))
                    parse = line.mid(6).toDouble();
                else if (line.startsWith("serving "))
                    servedAt = QString::fromLatin1(line.mid(8));
            }
        }
        if (servedAt.isEmpty()) {
            std::printf("the serving process did not start\n");
            return 1;
        }
    }
    if (parse < 0)
        return 1;
    std::printf("answer: %.1f MiB of JSON\n", answerMiB);
    if (stepsOnly && !inProcess) {
        for (int i = 0; i < 3; ++i)
            openingSteps(servedAt);
        serving.kill();
        serving.waitForFinished();
        return 0;
    }

    // What the counter adds to the parse: the tiles' texts and the photos handed to the store.
    // Measured in this process only when the answer is here anyway.
    double modelFill = -1;
    if (inProcess) {
        const QJsonArray list = QJsonDocument::fromJson(body).array();
        ImageStore images;
        ProductModel model(images);
        QElapsedTimer timer;
        timer.start();
        model.setProducts(list);
        model.readAll();
        modelFill = timer.nsecsElapsed() / 1e6;
    }

    QQmlEngine engine;
    TestApp t(false, TestApp::Time::Real);
    t.signIn();
    double transferred = -1;
    if (inProcess) {
        t.server.on("GET", QStringLiteral("/product/list"), ScriptedAnswer::raw(200, body, "application/json"));
    } else {
        t.app->clientEnvironment().apiServers = {servedAt};
        t.prefs().setString(QStringLiteral("urlAPI"), servedAt);
        QList<double> transfers;
        for (int i = 0; i < 3; ++i)
            transfers << transfer(servedAt, QStringLiteral("token-1"));
        transferred = median(transfers);
    }
    QQuickWindow *window = t.app->createWindow(engine);
    if (!window)
        return 1;
    window->resize(1280, 720);
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    QTest::qWait(200);
    const double rssBefore = BenchMeasure::residentMiB();

    bool frameDrawn = false;
    QElapsedTimer open;
    double firstAnyFrame = 0; // the counter's layout drawn, before or after the list came
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        frameDrawn = true;
        if (open.isValid() && !firstAnyFrame)
            firstAnyFrame = open.nsecsElapsed() / 1e6;
    });
    open.start();
    t.nav().replaceAllWith(QStringLiteral("Pos"));
    auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
    double answered = 0;
    QObject::connect(&t.server, &FakeServer::requestReceived, window, [&] { answered = open.nsecsElapsed() / 1e6; });
    double filled = 0;
    QObject::connect(pos->products(), &QAbstractItemModel::modelReset, window, [&] { filled = open.nsecsElapsed() / 1e6; });
    double loaded = 0;
    bool tilesIn = false;   // the grid has its first rows; the next frame draws them
    double firstFrame = 0;  // the first frame with tiles
    double wholeFrame = 0;  // the first frame with every product read
    QQuickItem *grid = nullptr;
    while (true) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!grid)
            grid = findItem(window->contentItem(), QStringLiteral("productGrid"));
        if (tilesIn && frameDrawn && !firstFrame)
            firstFrame = open.nsecsElapsed() / 1e6;
        if (!tilesIn && grid && grid->property("count").toInt() > 0 && !pos->loading()) {
            tilesIn = true;
            frameDrawn = false;
        }
        if (loaded && frameDrawn && firstFrame && grid->property("count").toInt() == count)
            break;
        if (!loaded && pos->products()->count() == count && !pos->products()->reading()) {
            loaded = open.nsecsElapsed() / 1e6;
            frameDrawn = false;
        }
        if (open.elapsed() > 120000) {
            std::printf("the counter did not load in 2 minutes\n");
            return 1;
        }
    }
    wholeFrame = open.nsecsElapsed() / 1e6;
    const double rssOpen = BenchMeasure::residentMiB();
    if (maps) {
        std::printf("largest mappings with the counter open:\n");
        printMappings(12);
    }

    // Fling: half a row a frame, 8,400 pixels a second at 60 frames a second.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    g_previous = qInstallMessageHandler(frameLog);
    QList<double> signalFrames;
    QElapsedTimer frameTimer;
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [&frameTimer] { frameTimer.start(); });
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (frameTimer.isValid())
            signalFrames << frameTimer.nsecsElapsed() / 1e6;
    });
    const qreal end = grid->property("contentHeight").toReal() - grid->height();
    QElapsedTimer fling;
    fling.start();
    for (qreal y = 0; y <= end; y += 140) {
        grid->setProperty("contentY", y);
        frameDrawn = false;
        QElapsedTimer wait;
        wait.start();
        while (!frameDrawn && wait.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        // What the running program's event loop does between frames: delete the tiles that
        // scrolled away (processEvents alone leaves them pending).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double flingSeconds = fling.nsecsElapsed() / 1e9;
    qInstallMessageHandler(g_previous);
    QLoggingCategory::setFilterRules(QString());
    QTest::qWait(500);
    const double rssFlung = BenchMeasure::residentMiB();

    const QList<double> frames = g_frames.isEmpty() ? signalFrames : g_frames;
    QList<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const auto over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.0; });
    std::printf("parse of the JSON answer alone (median of 3): %.1f ms\n", parse);
    if (transferred >= 0)
        std::printf("transfer of the answer alone over loopback (median of 3): %.1f ms\n", transferred);
    if (modelFill >= 0)
        std::printf("model fill alone (texts, photos to the store): %.1f ms\n", modelFill);
    std::printf("open to first drawn frame with tiles (of %d): %.1f ms, ratio to the parse %.2f", count, firstFrame, firstFrame / parse);
    if (transferred >= 0)
        std::printf(", to transfer + parse %.2f (goal <= 2)", firstFrame / (transferred + parse));
    std::printf("\n");
    if (inProcess)
        std::printf("  request at the server %.1f ms; ", answered);
    else
        std::printf("  ");
    std::printf("first frame of the layout %.1f ms; first rows in the model %.1f ms; first frame %.1f ms after them\n", firstAnyFrame, filled,
                firstFrame - filled);
    std::printf("  every product read %.1f ms; first frame with all %d in the grid %.1f ms\n", loaded, count, wholeFrame);
    std::printf("fling top to bottom: %lld frames in %.1f s (%s); median %.1f ms, 95th %.1f ms, max %.1f ms, over 16 ms: %lld\n",
                qint64(frames.size()), flingSeconds, g_frames.isEmpty() ? "afterAnimating to frameSwapped" : "render loop timing", median(frames),
                sorted.isEmpty() ? 0 : sorted.at(int(sorted.size() * 0.95)), sorted.isEmpty() ? 0 : sorted.last(), qint64(over));
    std::printf("resident memory: %.0f MiB before, %.0f MiB with the counter open, %.0f MiB after the fling (peak %.0f MiB)\n", rssBefore, rssOpen,
                rssFlung, BenchMeasure::peakResidentMiB());
    if (!inProcess)
        openingSteps(servedAt);
    if (maps) {
        printMappings(12);
        FreedMemory::release();
        std::printf("after giving back what is free: %.0f MiB\n", BenchMeasure::residentMiB());
        printMappings(4);
    }
    std::printf("load average after: %s\n", BenchMeasure::loadAverage().constData());
    if (!inProcess) {
        serving.kill();
        serving.waitForFinished();
    }
    return 0;
}
