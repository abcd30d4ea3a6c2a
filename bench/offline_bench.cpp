// Selling offline, measured in one run against the real local shop server.
//   offline_bench [sales] [products] [rounds]
// 1. The outbox's replay of `sales` (1,000) queued sales against the same number of sales made
//    online, one request at a time both ways: total time and requests per second, and their ratio.
// 2. The counter opened from the kept catalogue of `products` (5,000, each with a photo) with the
//    server down, against opened from the server's answer: median time from opening to a filled
//    grid model over `rounds` rounds, and their ratio. Measures only.
#include "quick_helpers.h"
#include "shop_server_process.h"
#include "test_app.h"

#include "config/http_client.h"
#include "config/local_store.h"
#include "product/pos.h"
#include "services/api_product.h"
#include "services/outbox.h"
#include "services/session.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>

namespace {

// Takes its list by value because sorting reorders it; the caller's timings keep their order. An
// even count gives the upper of the two middle values: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and index 4
// / 2 = 2 gives 3. An empty list gives 0.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Builds the body of a sale of one piece of one product. The product comes from the shop's list,
// where prices are strings, so they are turned into numbers here, while the discount goes out as a
// string. Both passes call this with the same arguments, so they send equal sales.
OrderedJson saleBody(int userId, const QJsonObject &product, int discount)
{
    OrderedJson line;
    line.add(QStringLiteral("id"), product.value(QStringLiteral("id")).toInt())
        .add(QStringLiteral("product_name"), product.value(QStringLiteral("product_name")).toString())
        .add(QStringLiteral("product_quantity"), 1)
        .add(QStringLiteral("buy_price"), product.value(QStringLiteral("buy_price")).toString().toDouble())
        .add(QStringLiteral("sale_price"), product.value(QStringLiteral("sale_price")).toString().toDouble());
    const QList<OrderedJson> items{line};
    OrderedJson body;
    body.add(QStringLiteral("user_id"), userId)
        .add(QStringLiteral("items"), items)
        .add(QStringLiteral("discount_amount"), QString::number(discount))
        .add(QStringLiteral("payment_code"), QString());
    return body;
}

// Makes the same products on every run, since every value comes from the index. For i = 10 the id
// is 11, the quantity 20, the buying price 1010, the sale price 2100, and the photo has hue 370 %
// 360 = 10 and saturation 130. The plain colours repeat after 1,800 products.
QByteArray catalogue(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 37 % 360, 120 + i % 100, 200));
        list.append(QJsonObject{{QStringLiteral("id"), i + 1},
                                {QStringLiteral("product_name"), QStringLiteral("ສິນຄ້າ ເລກ %1").arg(i + 1)},
                                {QStringLiteral("product_code"), QStringLiteral("P%1").arg(i + 1)},
                                {QStringLiteral("product_quantity"), QString::number(10 + i % 50)},
                                {QStringLiteral("product_unit"), QStringLiteral("ອັນ")},
                                {QStringLiteral("buy_price"), QString::number(1000 + i)},
                                {QStringLiteral("sale_price"), QString::number(2000 + i * 10)},
                                {QStringLiteral("product_photo"), jpegBase64(image, 80)}});
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Milliseconds from opening the counter to its grid model holding `count` products.
double openCounter(TestApp &t, int count)
{
    // Leaving for Home first makes each call open a new counter instead of measuring one already
    // filled. The short wait lets events left by the change run before the clock starts.
    t.nav().replaceAllWith(QStringLiteral("Home"));
    QTest::qWait(50);
    QElapsedTimer timer;
    timer.start();
    t.nav().replaceAllWith(QStringLiteral("Pos"));
    auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
    // Both conditions are needed: loading must be over and the model must hold the full count.
    // After 60 seconds a message is printed and the time is still returned, so a round that never
    // filled shows up as a value of about 60,000 ms.
    if (!QTest::qWaitFor([pos, count] { return !pos->loading() && pos->products()->count() == count; }, 60000))
        std::fprintf(stderr, "the counter did not fill\n");
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int sales = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int products = argc > 2 ? std::max(1, atoi(argv[2])) : 5000;
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 5;

    // 1. Replay against online, on the real server.
    {
        // The block ends the server and the app before the second part starts, so neither runs
        // beside the counter measurements.
        ShopServerProcess server;
        if (!server.start(QStringLiteral(BRISKO_SERVER_BINARY))) {
            std::fprintf(stderr, "the shop server did not start\n");
            return 1;
        }
        TestApp t(false, TestApp::Time::Real);
        if (!t.signInToDemoShop(server.baseUrl())) {
            std::fprintf(stderr, "sign-in failed\n");
            return 1;
        }
        const QJsonObject product = QCoro::waitFor(t.services().product.listProduct()).at(0).toObject();
        // Both passes sell one piece per sale of this same product. With 1,000 sales the stock is
        // set to 3,000 and 2,000 are sold, so it does not run out midway.
        QCoro::waitFor(t.services().product.updateProductQuantity(product.value(QStringLiteral("id")).toInt(), QString::number(3 * sales)));
        const int userId = Session::userId(t.prefs());

        QElapsedTimer timer;
        timer.start();
        int recorded = 0;
        // Each request is waited for before the next is sent, so the time is the sum of full round
        // trips. Only answers marked ok count as recorded.
        for (int sale = 0; sale < sales; ++sale) {
            const OrderedJson body = saleBody(userId, product, sale % 100);
            // The online and queued prefixes keep the keys of the two passes apart, and the number
            // keeps them apart within a pass.
            const QString key = QStringLiteral("online-%1").arg(sale);
            recorded += QCoro::waitFor(t.services().payment.createPayment(body, key)).ok ? 1 : 0;
        }
        const double online = double(timer.nsecsElapsed()) / 1e6;

        // Queueing has its own time, so the replay figure below holds the sending alone and
        // compares directly with the online pass.
        timer.restart();
        for (int sale = 0; sale < sales; ++sale)
            t.services().outbox.addSale(saleBody(userId, product, sale % 100).toJson(), QStringLiteral("queued-%1").arg(sale), 0,
                                        QDateTime::currentDateTime());
        const double queueing = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        QCoro::waitFor(t.services().outbox.replay());
        const double replay = double(timer.nsecsElapsed()) / 1e6;
        // Anything still queued here means the replay time covers fewer than the requested sales,
        // so read the ratio together with this count.
        const int left = t.services().outbox.count();

        std::printf("Sales against the local shop server, one request at a time (%d each way):\n", sales);
        std::printf("  online:  %8.1f ms  %7.1f requests/s  (%d recorded)\n", online, sales * 1000.0 / online, recorded);
        std::printf("  replay:  %8.1f ms  %7.1f requests/s  (%d left in the outbox)\n", replay, sales * 1000.0 / replay, left);
        std::printf("  replay / online time: %.2f   (queueing the %d sales on disk first: %.1f ms, %.2f ms each)\n", replay / online,
                    sales, queueing, queueing / sales);
    }

    // 2. The counter opened from the kept catalogue against from the server's answer.
    {
        TestApp t(false, TestApp::Time::Real);
        t.signIn();
        // Built once, before any clock starts, so drawing and encoding the photos is in no
        // measurement.
        const QByteArray body = catalogue(products);
        t.server.on("GET", QStringLiteral("/product/list"), ScriptedAnswer::raw(200, body, "application/json"));
        // Listening on port 0 lets the system pick a free port. Once the probe is closed nothing
        // listens there, so a connection is refused at once and does not wait for a timeout.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const QString down = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
        probe.close();
        QList<double> fromServer;
        QList<double> fromStore;
        for (int round = 0; round < rounds; ++round) {
            t.server.on("GET", QStringLiteral("/product/list"), ScriptedAnswer::raw(200, body, "application/json"));
            t.useServer();
            // The order matters: opening from the server comes first, so its answer can be kept
            // before the address is switched to the dead port. The next round calls useServer()
            // again before it measures the server.
            fromServer << openCounter(t, products);
            t.prefs().setString(QStringLiteral("urlAPI"), down);
            fromStore << openCounter(t, products);
            // The error dialog of the list that could not be had.
            QTest::qWait(2100);
        }
        // What keeping the answer costs, on the store's own thread.
        QList<double> saving;
        {
            // A separate database file, so these saves do not touch the app's own store.
            LocalStore kept(t.dir.filePath(QStringLiteral("bench-store.sqlite")));
            for (int round = 0; round < rounds; ++round) {
                QElapsedTimer timer;
                timer.start();
                kept.saveCatalogue(7, body);
                saving << double(timer.nsecsElapsed()) / 1e6;
            }
        }
        // Below 1 in the printed ratio means the kept catalogue was faster: 150 ms against 200 ms
        // gives 0.75.
        const double server = median(fromServer);
        const double store = median(fromStore);
        std::printf("Counter with %d products with photos, opening to a filled grid model (median of %d):\n", products, rounds);
        std::printf("  from the server's answer: %8.1f ms\n  from the kept catalogue:  %8.1f ms  (server down)\n", server, store);
        std::printf("  kept / server: %.2f   (catalogue answer %.1f MiB; keeping it, on a thread of its own: %.1f ms)\n",
                    store / server, body.size() / 1048576.0, median(saving));
    }
    return 0;
}
