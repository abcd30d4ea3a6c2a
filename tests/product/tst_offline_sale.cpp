// Selling while the shop's server cannot be reached: the counter opens from the kept catalogue,
// sales wait in the outbox (on disk, through a kill of the program) and reach the real local
// shop server once each, in order, when it answers again; a sale it refuses stays with its reason.
#include "live_shop.h"
#include "quick_helpers.h"
#include "shop_window.h"

#include "config/http_client.h"
#include "config/local_store.h"
#include "core/console.h"
#include "home/home.h"
#include "product/payment.h"
#include "product/pos.h"
#include "product/receipt.h"
#include "product/waiting_sales.h"
#include "services/api_product.h"
#include "services/api_report.h"
#include "services/outbox.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int kChildSales = 50;

// An address on which nothing listens: connections to it are refused.
QString deadAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return u"http://127.0.0.1:%1/"_s.arg(port);
}

Pos *openCounter(TestApp &t)
{
    t.nav().replaceAllWith(u"Pos"_s);
    auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
    if (!pos || !QTest::qWaitFor([pos] { return !pos->loading() && pos->products()->count() > 0; }, 10000))
        return nullptr;
    // A product list that could not be had shows the error dialog for two seconds.
    if (t.nav().isDialogOpen())
        t.clock->advance(2s);
    return pos;
}

int rowOf(Pos *pos, int productId)
{
    const auto &products = pos->products()->products();
    for (int row = 0; row < products.size(); ++row)
        if (products.at(row).id == productId)
            return row;
    return -1;
}

// One of `productId` sold at the counter with `discount` kip off; the receipt once it shows.
Receipt *sell(TestApp &t, int productId, int discount)
{
    Pos *pos = openCounter(t);
    if (!pos)
        return nullptr;
    pos->addCartAt(rowOf(pos, productId));
    pos->pay();
    auto *payment = qobject_cast<Payment *>(t.nav().topScreen()->screen());
    if (!payment)
        return nullptr;
    payment->discountEdited(QString::number(discount));
    payment->confirm();
    if (!QTest::qWaitFor([&t] { return t.nav().topScreen() && t.nav().topScreen()->name() == u"Receipt"_s; }, 10000))
        return nullptr;
    return qobject_cast<Receipt *>(t.nav().topScreen()->screen());
}

// The first product with at least `least` in stock.
int firstStocked(TestApp &t, int least)
{
    for (const QJsonValue &value : QCoro::waitFor(t.services().product.listProduct()))
        if (value.toObject().value(u"product_quantity"_s).toVariant().toInt() >= least)
            return value.toObject().value(u"id"_s).toInt();
    return 0;
}

int stockOf(TestApp &t, int id)
{
    for (const QJsonValue &value : QCoro::waitFor(t.services().product.listProduct()))
        if (value.toObject().value(u"id"_s).toInt() == id)
            return value.toObject().value(u"product_quantity"_s).toVariant().toInt();
    return INT_MIN;
}

// The discounts of today's sales made offline, in the order the server recorded them.
QList<int> offlineDiscounts(TestApp &t)
{
    QList<int> discounts;
    const QJsonArray days = QCoro::waitFor(t.services().report.reportSale(3, 0, QString()));
    for (const QJsonValue &day : days)
        for (const QJsonValue &sale : day.toObject().value(u"payment_code"_s).toArray())
            if (sale.toObject().value(u"made_offline"_s).toBool())
                discounts.prepend(sale.toObject().value(u"total_discount"_s).toInt()); // answered newest first
    return discounts;
}

// The program run as a child process: signed in to the shop, its server gone; sells at the
// counter and says so after each receipt, then waits to be killed.
int sellAsChild()
{
    TestApp t(false, TestApp::Time::Manual, nullptr, qEnvironmentVariable("BRISKO_CHILD_STORE"));
    t.signIn(QJsonDocument::fromJson(qgetenv("BRISKO_CHILD_USER")).object(), u"token-child"_s);
    t.prefs().setString(u"urlAPI"_s, qEnvironmentVariable("BRISKO_CHILD_SERVER"));
    const int productId = qEnvironmentVariableIntValue("BRISKO_CHILD_PRODUCT");
    for (int sale = 1; sale <= kChildSales; ++sale) {
        Receipt *receipt = sell(t, productId, sale);
        if (!receipt || !receipt->waiting()) {
            std::printf("FAILED at sale %d\n", sale);
            std::fflush(stdout);
            return 1;
        }
        Pos *pos = openCounter(t);
        std::printf("SOLD %d offline=%d waiting=%d\n", sale, pos && pos->offline() ? 1 : 0, pos ? pos->waitingCount() : -1);
        std::fflush(stdout);
        t.clock->advance(1s);
    }
    for (;;)
        QTest::qWait(1000); // until killed
}

} // namespace

class TestOfflineSale : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fiftySalesOutliveAKillAndReachTheServerOnce_data()
    {
        QTest::addColumn<int>("killAfter");
        QTest::newRow("killed after the fiftieth receipt") << kChildSales;
        QTest::newRow("killed while it sells on after the twentieth") << 20;
    }

    void fiftySalesOutliveAKillAndReachTheServerOnce()
    {
        QFETCH(int, killAfter);
        ShopServerProcess server;
        QVERIFY2(server.start(QStringLiteral(BRISKO_SERVER_BINARY)), server.output().constData());
        QTemporaryDir folder;
        const QString store = folder.filePath(u"local-store.sqlite"_s);
        int productId = 0;
        QByteArray user;
        {
            TestApp t(false, TestApp::Time::Manual, nullptr, store);
            QVERIFY(t.signInToDemoShop(server.baseUrl()));
            productId = firstStocked(t, 1);
            QVERIFY(productId > 0);
            // Enough in stock for the day's offline sales, kept with the catalogue...
            QCOMPARE(QCoro::waitFor(t.services().product.updateProductQuantity(productId, u"100"_s)), 1);
            QVERIFY(openCounter(t));
            QVERIFY(!qobject_cast<Pos *>(t.nav().topScreen()->screen())->offline());
            // ...then sold elsewhere down to 10 before the server went away: the goods sold
            // offline take the stock below zero.
            const int stock = stockOf(t, productId);
            QCOMPARE(QCoro::waitFor(t.services().product.updateProductQuantity(productId, QString::number(10 - stock))), 1);
            user = t.prefs().string(u"user"_s).toUtf8();
            t.nav().replaceAllWith(u"Home"_s);
            TestApp::waitForServer();
        }
        server.stop();

        // The cashier sells 50 times with the server down, then the program is killed.
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"BRISKO_CHILD_STORE"_s, store);
        environment.insert(u"BRISKO_CHILD_USER"_s, QString::fromUtf8(user));
        environment.insert(u"BRISKO_CHILD_SERVER"_s, server.baseUrl());
        environment.insert(u"BRISKO_CHILD_PRODUCT"_s, QString::number(productId));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), QStringList{});
        QByteArray said;
        const QByteArray last = "SOLD %1 offline=1 waiting=%1"_ba.replace("%1", QByteArray::number(killAfter));
        QVERIFY(QTest::qWaitFor([&] {
            said += child.readAll();
            return said.contains(last) || said.contains("FAILED") || child.state() == QProcess::NotRunning;
        }, 240000));
        QVERIFY2(said.contains(last), said.right(3000).constData());
        QVERIFY(said.contains("SOLD 1 offline=1 waiting=1")); // the counter opened from the kept catalogue
        child.kill(); // SIGKILL: wherever it is, even in the middle of the next sale
        QVERIFY(child.waitForFinished(10000));
        // Every sale whose receipt was shown is on disk; the one in hand at the kill may be too.
        const int kept = int(LocalStore(store).entries(QJsonDocument::fromJson(user).object().value(u"id"_s).toInt()).size());
        QVERIFY2(kept == killAfter || (killAfter < kChildSales && kept == killAfter + 1), qPrintable(QString::number(kept)));

        // Started again with the server back: every sale recorded once, in order.
        QVERIFY2(server.restart(), server.output().constData());
        TestApp t(false, TestApp::Time::Manual, nullptr, store);
        QVERIFY(t.signInToDemoShop(server.baseUrl()));
        QTRY_COMPARE_WITH_TIMEOUT(t.services().outbox.count(), 0, 60000);
        QTRY_VERIFY(!t.services().outbox.sending());
        QCOMPARE(server.count(u"/payment/create 200"_s), kept);
        QList<int> inOrder;
        for (int sale = 1; sale <= kept; ++sale)
            inOrder << sale;
        QCOMPARE(offlineDiscounts(t), inOrder);
        QCOMPARE(stockOf(t, productId), 10 - kept);
        auto *home = qobject_cast<Home *>(t.nav().topScreen()->screen());
        QVERIFY(home);
        QCOMPARE(home->waitingCount(), 0);
    }

    void lostAnswersDuringTheReplayStillRecordOnce_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("connection dropped after the sale") << int(LosingProxy::Mode::Drop);
        QTest::newRow("answer after the client's time limit") << int(LosingProxy::Mode::Silence);
    }

    void lostAnswersDuringTheReplayStillRecordOnce()
    {
        QFETCH(int, mode);
        LiveShop shop;
        QVERIFY2(shop.open(QStringLiteral(BRISKO_SERVER_BINARY)), shop.server.output().constData());
        TestApp &t = shop.t;
        const int id = firstStocked(t, 3);
        QVERIFY(id > 0);
        const int stock = stockOf(t, id);
        QVERIFY(openCounter(t)); // the catalogue is kept
        t.prefs().setString(u"urlAPI"_s, deadAddress());
        for (int sale = 1; sale <= 3; ++sale) {
            Receipt *receipt = sell(t, id, sale);
            QVERIFY(receipt && receipt->waiting());
        }
        QCOMPARE(t.services().outbox.count(), 3);

        // The server answers again; the answer to the first sale sent is lost.
        t.prefs().setString(u"urlAPI"_s, shop.proxy->baseUrl());
        shop.proxy->loseNextAnswerTo("POST /payment/create", LosingProxy::Mode(mode));
        QVERIFY(!QCoro::waitFor(t.services().product.listProduct()).isEmpty()); // any answer starts the sending
        QTRY_VERIFY(shop.proxy->lost());
        if (LosingProxy::Mode(mode) == LosingProxy::Mode::Silence) {
            t.clock->advance(60s); // the client's time limit: the sale waits on
            QTRY_VERIFY(!t.services().outbox.sending());
            QCOMPARE(t.services().outbox.count(), 3);
        }
        QTRY_VERIFY(!t.services().outbox.sending());
        // What still waits goes with the next answer, each sale with its own key.
        if (t.services().outbox.count() > 0)
            QVERIFY(!QCoro::waitFor(t.services().product.listProduct()).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(t.services().outbox.count(), 0, 20000);
        QCOMPARE(shop.stockOf(id), stock - 3);
        QCOMPARE(offlineDiscounts(t), (QList<int>{1, 2, 3}));
        // The receipt still shown has the sale's number now.
        auto *receipt = qobject_cast<Receipt *>(t.nav().topScreen()->screen());
        QVERIFY(receipt && !receipt->waiting());
        QVERIFY(receipt->paymentCode().startsWith(u"PM"_s));
    }

    // The counter and the waiting sales in the real window: the offline bar over the grid, a
    // product pressed and sold, the badge; a sale the server refuses stays with its reason, and
    // discarding it asks first.
    void refusedSaleStaysWithItsReasonAndDiscardAsks()
    {
        ShopServerProcess server;
        QVERIFY2(server.start(QStringLiteral(BRISKO_SERVER_BINARY)), server.output().constData());
        ShopWindow w;
        QVERIFY(w.show());
        TestApp &t = w.t;
        QVERIFY(t.signInToDemoShop(server.baseUrl()));
        QVERIFY(openCounter(t));
        const ProductRecord product = qobject_cast<Pos *>(t.nav().topScreen()->screen())->products()->products().constFirst();
        QVERIFY(product.stock >= 1);

        t.prefs().setString(u"urlAPI"_s, deadAddress());
        Pos *pos = openCounter(t);
        QVERIFY(pos && pos->offline());
        QVERIFY(w.waitForTop(u"Pos"_s));
        QVERIFY(shownItem(w.window, u"offlineBar"_s));
        QVERIFY(shownItem(w.window, u"productGrid"_s)); // the bar does not hide the grid
        QVERIFY(!shownItem(w.window, u"waitingSalesButton"_s));
        QVERIFY(w.press(product.name));
        QCOMPARE(pos->cart()->count(), 1);
        QVERIFY(w.press(u"payButton"_s));
        QVERIFY(w.waitForTop(u"Payment"_s));
        QVERIFY(w.press(u"confirmButton"_s));
        QVERIFY(w.waitForTop(u"Receipt"_s));
        QVERIFY(shownItem(w.window, u"waitingMark"_s));
        QCOMPARE(qobject_cast<QQuickItem *>(shownItem(w.window, u"waitingMark"_s))->property("text").toString(), u"ລໍຖ້າສົ່ງຂໍ້ມູນ"_s);
        // Its parcel waits for the sale's number: the delivery button says so and opens nothing.
        QVERIFY(w.press(u"ຈັດສົ່ງ"_s));
        QCOMPARE(w.topName(), u"Receipt"_s);
        QVERIFY(t.barTexts().join(u' ').contains(u"ລໍຖ້າສົ່ງຂໍ້ມູນ"_s));
        t.clock->advance(5s); // the bar goes

        // Back at the counter, the badge counts the sale waiting.
        pos = openCounter(t);
        QVERIFY(pos);
        QVERIFY(w.waitForTop(u"Pos"_s));
        QCOMPARE(shownItem(w.window, u"waitingSalesBadge"_s)->property("count").toInt(), 1);

        // The product is taken off sale meanwhile; the server refuses the sale when it arrives.
        t.prefs().setString(u"urlAPI"_s, server.baseUrl());
        QCOMPARE(QCoro::waitFor(t.services().product.deleteProduct(product.id)), 1);
        QTRY_VERIFY(!t.services().outbox.sending());
        const QList<LocalStore::Entry> entries = t.services().outbox.entries();
        QCOMPARE(entries.size(), 1);
        QVERIFY2(entries.first().refusal.contains(u"ຖືກປິດການຂາຍແລ້ວ"_s), qPrintable(entries.first().refusal));
        t.runAll();

        // Home counts it too, and its badge leads to the same list.
        w.open(u"Home"_s);
        QTRY_VERIFY(shownItem(w.window, u"waitingSalesBadge"_s));
        QCOMPARE(shownItem(w.window, u"waitingSalesBadge"_s)->property("count").toInt(), 1);
        w.open(u"Pos"_s);
        QVERIFY(w.waitForTop(u"Pos"_s));
        QVERIFY(w.press(u"waitingSalesButton"_s));
        QVERIFY(w.waitForTop(u"WaitingSales"_s));
        QVERIFY(shownItem(w.window, u"waitingSaleReason"_s)->property("text").toString().contains(u"ຖືກປິດການຂາຍແລ້ວ"_s));
        // Sent again, refused again: still there.
        QCOMPARE(server.count(u"/payment/create 409"_s), 1);
        QVERIFY(w.press(u"sendAgainButton"_s));
        QTRY_COMPARE(server.count(u"/payment/create 409"_s), 2);
        QTRY_VERIFY(!t.services().outbox.sending());
        QCOMPARE(t.services().outbox.entries().value(0).refusal.isEmpty(), false);
        QCOMPARE(t.services().outbox.count(), 1);
        // Discarding asks; "ຍົກເລີກ" keeps it, "ລຶບ" discards it.
        QVERIFY(w.press(u"discardButton"_s));
        QVERIFY(w.waitForTop(u"DiscardSaleDialog"_s));
        QVERIFY(w.press(u"ຍົກເລີກ"_s));
        QVERIFY(w.waitForTop(u"WaitingSales"_s));
        QCOMPARE(t.services().outbox.count(), 1);
        QVERIFY(w.press(u"discardButton"_s));
        QVERIFY(w.waitForTop(u"DiscardSaleDialog"_s));
        QStringList said;
        setConsoleSink([&said](const QString &line) { said << line; });
        QVERIFY(w.press(u"ລຶບ"_s));
        QTRY_COMPARE(t.services().outbox.count(), 0);
        setConsoleSink({});
        QVERIFY(!said.filter(u"discarded by the owner"_s).isEmpty());
        QVERIFY(w.waitForTop(u"WaitingSales"_s));
        QVERIFY(shownItem(w.window, u"ບໍ່ມີຂໍ້ມູນ"_s));
        QCOMPARE(server.count(u"/payment/create 200"_s), 0);
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("BRISKO_CHILD_STORE"))
        return sellAsChild();
    TestOfflineSale test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_offline_sale.moc"
