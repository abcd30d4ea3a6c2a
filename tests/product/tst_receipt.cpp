// The receipt: its texts, the next sale, the shipment form, and printing through the fake
// Bluetooth printer.
#include "quick_helpers.h"
#include "test_app.h"

#include "core/console.h"
#include "printing/esc_pos.h"
#include "product/receipt.h"

#include <QQmlEngine>
#include <QtMath>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// The figures are handed over ready made and are not derived from the lines. The lines come to 2 ×
// 50000.5 + 25000 = 125001, while total is 126001, so a receipt that added up its items itself
// would show another sum. The odd fractions are there for the format checks: change is 130000 −
// 125001.9 = 4998.1.
QVariantMap saleArgs(const QString &date = QStringLiteral("2024-05-01 13:45:10"))
{
    QVariantList items;
    CartLine a{3, QStringLiteral("ເສື້ອຢືດ"), 2, 30000, 50000.5};
    CartLine b{4, QStringLiteral("ໝວກ"), 1, 10000, 25000};
    items << a.toMap() << b.toMap();
    return {{QStringLiteral("total"), 126001.0},   {QStringLiteral("items"), items},
            {QStringLiteral("discount"), 1000.0},  {QStringLiteral("toPay"), 125001.9},
            {QStringLiteral("paid"), 130000.0},    {QStringLiteral("change"), 4998.1},
            {QStringLiteral("payment_code"), QStringLiteral("PAY-77")}, {QStringLiteral("payment_date"), date}};
}

// These tests print over Bluetooth unless they chose another printer.
Receipt *openReceipt(TestApp &t, const QVariantMap &args = saleArgs())
{
    // The printer choice is written before the route opens, so the screen finds it from its first
    // moment. A test that stored another choice beforehand keeps it.
    if (!t.prefs().contains(QStringLiteral("printerOptionSelected")))
        t.prefs().setString(QStringLiteral("printerOptionSelected"), QStringLiteral("Bluetooth"));
    t.nav().replaceAllWith(QStringLiteral("Receipt"), args);
    // The cast gives null when the top screen is no Receipt. The navigator must therefore have
    // built the real screen by the time replaceAllWith returns.
    return qobject_cast<Receipt *>(t.nav().topScreen()->screen());
}

// A screen that only records that it was reached, with the arguments it was given.
void registerStub(TestApp &t, const QString &name, QVariantMap *argsSeen)
{
    // The factory runs later, when the route is opened, so it captures a pointer to the context
    // and not the local reference to the test program. The context has to live as long as the
    // registration.
    AppContext *context = &t.app->context();
    t.nav().registerScreen(name, [context, name, argsSeen](const QVariantMap &args) {
        // The arguments are copied out at the moment the route is built, so a test reads its map
        // after navigating. The map must outlive the route's opening; null means that the caller
        // has no interest in the arguments.
        if (argsSeen)
            *argsSeen = args;
        // The empty URL gives the route no QML page: it counts in the route list and holds a bare
        // Screen.
        return new Route(name, Route::Kind::Screen, new Screen(*context), QUrl());
    });
}

} // namespace

using namespace std::chrono_literals;

// Most tests here open the receipt through openReceipt, act on it and compare the route names, the
// preferences or the bytes the fake printer took. Each test makes its own TestApp, so no state
// passes from one to the next. Coroutines are run to their end with QCoro::waitFor, and time moves
// only when a test advances the fake clock.
class TestReceipt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs dateAndTime once for each row added here, pairing the two by the _data suffix.
    // The text is split at its space. Without a space the whole text serves as both date and time,
    // and an empty text gives two empty ones.
    void dateAndTime_data()
    {
        QTest::addColumn<QString>("paymentDate");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("first of May") << QStringLiteral("2024-05-01 13:45:10") << QStringLiteral("2024-05-01") << QStringLiteral("13:45:10");
        QTest::newRow("no time") << QStringLiteral("2024-05-01") << QStringLiteral("2024-05-01") << QStringLiteral("2024-05-01");
        QTest::newRow("empty") << QString() << QString() << QString();
    }

    // The date text goes in through the sale's arguments, the same way a payment hands it over, so
    // the split is tested on the screen itself.
    void dateAndTime()
    {
        QFETCH(QString, paymentDate);
        QFETCH(QString, date);
        QFETCH(QString, time);
        TestApp t;
        t.signIn();
        Receipt *receipt = openReceipt(t, saleArgs(paymentDate));
        QCOMPARE(receipt->date(), date);
        QCOMPARE(receipt->time(), time);
    }

    void texts()
    {
        TestApp t;
        t.signIn();
        Receipt *receipt = openReceipt(t);
        QCOMPARE(receipt->shopName(), QStringLiteral("ຮ້ານທົດລອງ"));
        QCOMPARE(receipt->phone(), QStringLiteral("02055551234"));
        QVERIFY(receipt->logoSource().endsWith(QStringLiteral("assets/logo/logo_bg.png")));
        QCOMPARE(receipt->paymentCode(), QStringLiteral("PAY-77"));
        const QVariantList items = receipt->items();
        QCOMPARE(items.size(), 2);
        // A line's amount is quantity times the sale price, 2 × 50000.5 = 100001, shown with
        // grouped thousands and two decimals. The other price of the line, 30000, takes no part in
        // it.
        QCOMPARE(items.at(0).toMap().value(QStringLiteral("amount")).toString(), QStringLiteral("100,001.00 ກີບ"));
        QCOMPARE(items.at(0).toMap().value(QStringLiteral("quantity")).toString(), QStringLiteral("2"));
        QStringList summary;
        // Each summary row is folded into one "label=amount" text, so the single comparison below
        // checks the order of the rows, their labels and the number format together.
        for (const QVariant &row : receipt->summary())
            summary << row.toMap().value(QStringLiteral("label")).toString() + QLatin1Char('=') + row.toMap().value(QStringLiteral("amount")).toString();
        QCOMPARE(summary, (QStringList{QStringLiteral("ລາຄາທັງຫມົດ=126,001.00 ກີບ"), QStringLiteral("ສ່ວນຫຼຸດ=1,000.00 ກີບ"),
                                       QStringLiteral("ເງີນທີ່ຕ້ອງຈ່າຍ=125,001.90 ກີບ"), QStringLiteral("ເງີນທີ່ຈ່າຍ=130,000.00 ກີບ"),
                                       QStringLiteral("ເງີນທອນ=4,998.10 ກີບ")}));
    }

    void nextSale_data()
    {
        QTest::addColumn<bool>("fromOrder");
        QTest::addColumn<QString>("next");
        QTest::newRow("after an order") << true << QStringLiteral("ListOrder");
        QTest::newRow("after a counter sale") << false << QStringLiteral("Pos");
    }

    // Leaving the receipt replaces the whole stack: the route list holds the next screen alone,
    // with no Receipt under it. An order sale goes back to the orders and a counter sale to the
    // till.
    void nextSale()
    {
        QFETCH(bool, fromOrder);
        QFETCH(QString, next);
        TestApp t;
        t.signIn();
        QVariantMap seen;
        registerStub(t, QStringLiteral("ListOrder"), &seen);
        // Only ListOrder is replaced by a stub. The counter sale opens the real Pos screen, so an
        // empty product list stands ready for it.
        t.server.onJson("GET", QStringLiteral("/product/list"), 200, QJsonArray{});
        // The receipt goes by the sale it was handed, not by a number an earlier order sale left
        // in the preferences.
        t.prefs().setString(QStringLiteral("order_number"), QStringLiteral("ORD-OLD"));
        // The orderNumber argument alone decides the way: the ORD-OLD preference is set in both
        // rows, and the counter sale must still end at Pos.
        QVariantMap args = saleArgs();
        if (fromOrder)
            args.insert(QStringLiteral("orderNumber"), QStringLiteral("ORD-1"));
        openReceipt(t, args)->nextSale();
        QCOMPARE(t.routes(), QStringList{next});
        if (!fromOrder)
            QCOMPARE(t.nav().topScreen()->screen()->property("forOrder").toBool(), false);
    }

    void delivery()
    {
        TestApp t;
        t.signIn();
        QVariantMap seen;
        registerStub(t, QStringLiteral("FormTracking"), &seen);
        openReceipt(t)->delivery();
        // The shipment form is pushed on top, so the cashier can come back to the receipt, unlike
        // nextSale, which clears the stack.
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("Receipt"), QStringLiteral("FormTracking")}));
        QCOMPARE(seen.value(QStringLiteral("productDetail")).toString(), QStringLiteral("ເສື້ອຢືດ, ໝວກ"));
        // The amount travels as whole digits. The sale's toPay is 125001.9, so a rounded figure
        // would read 125002 and fail here.
        QCOMPARE(seen.value(QStringLiteral("amount")).toString(), QStringLiteral("125001"));
        QCOMPARE(seen.value(QStringLiteral("paymentCode")).toString(), QStringLiteral("PAY-77"));
    }

    // A device is remembered in the preferences, but the fake printer holds no connection to it.
    // Printing must then forget the stale address, open the sheet with the paired devices and
    // write nothing, instead of sending a job nowhere.
    void noPrinterOpensSheetAndPrintsNothing()
    {
        TestApp t;
        t.signIn();
        t.prefs().setString(QStringLiteral("connected_device"), QStringLiteral("OLD"));
        t.bluetoothPrinter.paired = {{QStringLiteral("Printer A"), QStringLiteral("AA:01")}, {QStringLiteral("Printer B"), QStringLiteral("BB:02")}};
        Receipt *receipt = openReceipt(t);
        QCoro::waitFor(receipt->printReceipt());
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("Receipt"), QStringLiteral("PrinterSheet")}));
        QVERIFY(t.bluetoothPrinter.written.isEmpty());
        QCOMPARE(receipt->chooser()->devices().size(), 2);
        QVERIFY(!t.prefs().contains(QStringLiteral("connected_device")));
        QCOMPARE(receipt->chooser()->connected(), QString());
    }

    void choosingPrinter_data()
    {
        QTest::addColumn<QString>("alreadyConnected");
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("connectedAfter");
        QTest::addColumn<bool>("failureShown");
        QTest::newRow("connects") << QString() << QStringLiteral("AA:01") << true << QStringLiteral("AA:01") << false;
        QTest::newRow("unreachable") << QString() << QStringLiteral("BB:02") << false << QString() << true;
        // The tapped printer is not reachable in this row, so a new attempt would fail. That the
        // connection stays and no failure shows proves that tapping the connected device starts no
        // attempt.
        QTest::newRow("the one already connected") << QStringLiteral("BB:02") << QStringLiteral("BB:02") << false << QStringLiteral("BB:02") << false;
    }

    void choosingPrinter()
    {
        QFETCH(QString, alreadyConnected);
        QFETCH(QString, tapped);
        QFETCH(bool, reachable);
        QFETCH(QString, connectedAfter);
        QFETCH(bool, failureShown);
        TestApp t;
        t.signIn();
        t.bluetoothPrinter.paired = {{QStringLiteral("Printer A"), QStringLiteral("AA:01")}, {QStringLiteral("Printer B"), QStringLiteral("BB:02")}};
        if (reachable)
            t.bluetoothPrinter.reachable.insert(tapped);
        // The fake printer and the stored address are set together, because a stored address
        // without a live connection is dropped, as noPrinterOpensSheetAndPrintsNothing shows.
        if (!alreadyConnected.isEmpty()) {
            t.bluetoothPrinter.connectedAddress = alreadyConnected;
            t.prefs().setString(QStringLiteral("connected_device"), alreadyConnected);
        }
        Receipt *receipt = openReceipt(t);
        QCoro::waitFor(receipt->printer().openChooser(PrinterChannel::Bluetooth));
        QCOMPARE(receipt->chooser()->connected(), alreadyConnected);
        QCoro::waitFor(receipt->chooser()->connectDevice(tapped));
        QCOMPARE(receipt->chooser()->connected(), connectedAfter);
        QCOMPARE(t.prefs().string(QStringLiteral("connected_device")), connectedAfter);
        QCOMPARE(t.routes().last(), QStringLiteral("PrinterSheet")); // the sheet stays
        // A failed attempt is followed by exactly one disconnect; a success, or a tap on the
        // connected device, by none.
        QCOMPARE(t.bluetoothPrinter.disconnects, failureShown ? 1 : 0);
        // The checks inside the loop run only if the bar is found, so the flag is what catches a
        // missing bar, or one that should not be there.
        bool shown = false;
        for (MessageBar *bar : t.nav().messageBars()) {
            if (bar->title == QStringLiteral("ເຊື່ອມຕໍ່ຜິດພາດ")) {
                shown = true;
                QCOMPARE(bar->text, QStringLiteral("ຫາອຸປະກອນບໍ່ພົບ ຫຼຶ ມີເຄື່ອງອຶ່ນເຊື່ອມຕໍ່ແລ້ວ.!"));
                QVERIFY(!bar->top);
            }
        }
        QCOMPARE(shown, failureShown);
        QVERIFY(t.bluetoothPrinter.written.isEmpty());
        if (failureShown) { // the bar goes after four seconds
            // Stopping one millisecond short and then taking that last step pins the time at
            // exactly four seconds.
            t.clock->advance(4s - 1ms);
            QCOMPARE(t.nav().messageBars().size(), 1);
            t.clock->advance(1ms);
            QCOMPARE(t.nav().messageBars().size(), 0);
        }
    }

    // Both windows must give the same picture width: the paper sets the layout, and the window's
    // size must not leak into it.
    void printsWholeOnEightyMillimetrePaper_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("wide window") << QSize(1280, 720);
        QTest::newRow("narrow window") << QSize(400, 800);
    }

    void printsWholeOnEightyMillimetrePaper()
    {
        QFETCH(QSize, windowSize);
        // Locals are destroyed in reverse order, so the engine has to be declared ahead of the
        // program.
        QQmlEngine engine; // outlives the program and its window
        TestApp t;
        QJsonObject user = TestApp::defaultUser();
        // The name is long on purpose: it has to need at least two lines on the paper for the
        // wrapping check below to mean anything.
        user.insert(QStringLiteral("name"), QStringLiteral("ຮ້ານ ສົມໃຈ ມິນິມາດ ສາຂາ ດົງໂດກ ນະຄອນຫຼວງວຽງຈັນ"));
        t.signIn(user);
        QQuickWindow *window = t.app->createWindow(engine);
        QVERIFY(window);
        window->resize(windowSize);
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        t.bluetoothPrinter.connectedAddress = QStringLiteral("AA:01");
        t.prefs().setString(QStringLiteral("connected_device"), QStringLiteral("AA:01"));
        Receipt *receipt = openReceipt(t);
        QQuickItem *printable = nullptr;
        // The QML items appear only as the event loop turns, so the search is repeated, and the
        // assignment inside the condition keeps the item it finds.
        QTRY_VERIFY((printable = findItem(window->contentItem(), QStringLiteral("printableReceipt"))) != nullptr);
        QTRY_VERIFY(window->isExposed());

        const QImage picture = QCoro::waitFor(receipt->capturePrintable());
        QCOMPARE(picture.width(), EscPos::paper80Dots);
        QVERIFY(picture.height() > 400);

        // The long shop name wraps, and no line of it is cut off: each line's band of the
        // picture carries black dots.
        QQuickItem *shop = findItem(printable, QStringLiteral("printableShopName"));
        QVERIFY(shop);
        const int shopLines = shop->property("lineCount").toInt();
        QVERIFY2(shopLines >= 2, qPrintable(QString::number(shopLines)));
        // contentHeight is the height of the laid out text, which can be more than the item's own
        // height when text is cut. The area is mapped into the printable item and then compared
        // with picture rows directly, one unit to one dot.
        const QRectF shopArea = shop->mapRectToItem(printable, QRectF(0, 0, shop->width(), shop->property("contentHeight").toReal()));
        QVERIFY(shopArea.top() >= 0 && shopArea.bottom() <= picture.height());
        const MonoRaster dots = MonoRaster::fromImage(picture);
        const qreal lineHeight = shopArea.height() / shopLines;
        for (int line = 0; line < shopLines; ++line) {
            int black = 0;
            // Both ends are rounded down by the same rule, so one band ends where the next begins,
            // with no row counted twice or left out.
            for (int y = qFloor(shopArea.top() + line * lineHeight); y < qFloor(shopArea.top() + (line + 1) * lineHeight); ++y)
                for (int x = qMax(0, qFloor(shopArea.left())); x < qMin(dots.width(), qCeil(shopArea.right())); ++x)
                    black += dots.isBlack(x, y) ? 1 : 0;
            QVERIFY2(black > 50, qPrintable(QStringLiteral("line %1 of the shop name: %2 black dots").arg(line).arg(black)));
        }

        QCoro::waitFor(receipt->printReceipt());
        setConsoleSink({});
        // The whole job goes out in a single write.
        QCOMPARE(t.bluetoothPrinter.written.size(), 1);
        const QByteArray job = t.bluetoothPrinter.written.at(0);
        // What the printer got is the captured picture as a receipt job.
        QCOMPARE(job, EscPos::receiptJob(picture));
        QVERIFY(job.startsWith("\x1b\x40")); // reset
        const qsizetype raster = job.indexOf("\x1d\x76\x30");
        QVERIFY(raster > 0);
        // In the ESC/POS raster command three command bytes and a mode byte come first, then the
        // row width in bytes, low byte first. A row of 72 bytes is written as 0x48 0x00 and holds
        // 72 × 8 = 576 dots.
        const int bytesPerRow = quint8(job.at(raster + 4)) | (quint8(job.at(raster + 5)) << 8);
        QCOMPARE(bytesPerRow, EscPos::paper80Dots / 8);
        QVERIFY(job.endsWith(EscPos::feed(2)));
        // The job ends by feeding the paper and must hold no full cut.
        QVERIFY(!job.contains(EscPos::fullCut()));
        QVERIFY(lines.contains(QStringLiteral("print result: true")));
    }
};

// Supplies main(). The moc file is included below because the Q_OBJECT class is defined in this
// source and not in a header.
QTEST_MAIN(TestReceipt)
#include "tst_receipt.moc"
