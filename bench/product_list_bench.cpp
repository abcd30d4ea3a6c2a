// Scrolling the product list with thousands of products with photos:
//   product_list_bench [COUNT] [STEP_PX]
// Shows the list in a 480 x 800 window (offscreen, software scene graph, as the renders),
// scrolls it from top to bottom and back by STEP_PX per 60 Hz frame, and reports the time of each
// frame (moving the list, creating or reusing cards, drawing) and how many photos were
// decoded. Measures only; asserts nothing.
#include "bench_measure.h"
#include "quick_helpers.h"
#include "test_app.h"

#include "kit/image_store.h"
#include "product/list_product.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

QString photo(int i)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 37) % 360, 90, 230));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv((i * 91) % 360, 200, 160));
    painter.setPen(Qt::NoPen);
    // Every product's photo differs (the store keys photos by content).
    painter.drawEllipse(QRect(10 + i % 80, 10 + (i / 80) % 80, 100, 100));
    painter.end();
    return jpegBase64(image, 50);
}

QQuickItem *findList(QQuickItem *item)
{
    if (item->objectName() == QLatin1String("productList"))
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findList(child))
            return found;
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    const int count = args.size() > 1 ? args.at(1).toInt() : 5000;
    const double step = args.size() > 2 ? args.at(2).toDouble() : 120.0;

    QJsonArray products;
    for (int i = 1; i <= count; ++i)
        products.append(QJsonObject{
            {QStringLiteral("id"), i},
            {QStringLiteral("product_name"), QStringLiteral("ສີນຄ້າ ທົດລອງ %1").arg(i)},
            {QStringLiteral("product_code"), QStringLiteral("P-%1").arg(i)},
            {QStringLiteral("product_quantity"), QString::number(i % 300)},
            {QStringLiteral("product_unit"), QStringLiteral("ອັນ")},
            {QStringLiteral("buy_price"), QString::number(1000 * i)},
            {QStringLiteral("sale_price"), QString::number(1200 * i)},
            {QStringLiteral("product_photo"), photo(i)},
        });

    QQmlEngine engine;
    TestApp t(false, TestApp::Time::Real);
    t.signIn();
    t.server.onJson("GET", QStringLiteral("/product/list"), 200, products);
    QQuickWindow *window = t.app->createWindow(engine);
    if (!window)
        return 1;
    window->resize(480, 800);
    t.nav().replaceAllWith(QStringLiteral("ListProduct"));
    auto *screen = qobject_cast<ListProduct *>(t.nav().topScreen()->screen());
    QElapsedTimer load;
    load.start();
    while (screen->loading() && load.elapsed() < 120000)
        settle(20);
    settle(300);
    window->grabWindow();
    std::printf("%d products loaded in %lld ms\n", screen->products()->count(), (long long)load.elapsed());
    QQuickItem *list = findList(window->contentItem());
    if (!list)
        return 1;

    const int decodesBefore = t.app->images().decodeCount();
    auto scroll = [&](bool down, BenchMeasure::Pass &pass) {
        const double top = list->property("originY").toDouble() - list->property("topMargin").toDouble();
        for (;;) {
            const double y = list->property("contentY").toDouble();
            const double bottom = list->property("originY").toDouble() + list->property("contentHeight").toDouble() + list->property("bottomMargin").toDouble() - list->height();
            if ((down && y >= bottom) || (!down && y <= top))
                break;
            QElapsedTimer frame;
            frame.start();
            list->setProperty("contentY", down ? std::min(bottom, y + step) : std::max(top, y - step));
            window->grabWindow(); // polish, synchronise and draw one frame
            pass.add(frame.nsecsElapsed() / 1e6);
            // The rest of a 60 Hz frame goes to events: finished photo loads come in here.
            do
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            while (frame.elapsed() < 16);
        }
    };
    BenchMeasure::Pass down;
    scroll(true, down);
    QThreadPool::globalInstance()->waitForDone();
    settle(200);
    const int decodesDown = t.app->images().decodeCount() - decodesBefore;
    BenchMeasure::Pass up;
    scroll(false, up);
    QThreadPool::globalInstance()->waitForDone();
    settle(200);
    const int decodesTotal = t.app->images().decodeCount() - decodesBefore;
    std::printf("step %.0f px per frame\n", step);
    down.report("down");
    up.report("up");
    std::printf("photos decoded: %d after scrolling down, %d after scrolling back up (of %d products; first screen decoded before: %d)\n", decodesDown,
                decodesTotal, count, decodesBefore);
    return 0;
}
