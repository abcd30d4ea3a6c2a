// The counter from the keyboard, with the keys typed into the real window: barcode scans, the
// search filter, the shortcuts, and a whole sale through payment to the next sale.
//
// A scanner's keys all come at one moment of the test's clock; a hand's keys come with the
// clock moved on between them (`byHand`), as far apart as a person types.
#include "quick_helpers.h"
#include "shop_window.h"
#include "test_app.h"

#include "kit/scan_guard.h"
#include "product/payment.h"
#include "product/pos.h"
#include "product/receipt.h"

#include <QJsonArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

QJsonObject product(int id, const QString &name, const QString &code, const QString &stock, const QString &price = QStringLiteral("5000"))
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("product_name"), name},
                       {QStringLiteral("product_code"), code},
                       {QStringLiteral("product_quantity"), stock},
                       {QStringLiteral("product_unit"), QStringLiteral("ອັນ")},
                       {QStringLiteral("buy_price"), QStringLiteral("3000")},
                       {QStringLiteral("sale_price"), price},
                       {QStringLiteral("product_photo"), QJsonValue::Null}};
}

QJsonArray shop()
{
    return {product(1, QStringLiteral("Coca Cola 330ml"), QStringLiteral("885100"), QStringLiteral("5"), QStringLiteral("8000")),
            product(2, QStringLiteral("Pepsi"), QStringLiteral("0042"), QStringLiteral("3"), QStringLiteral("7000")),
            product(3, QStringLiteral("ນ້ຳດື່ມ ຫົວເສືອ"), QStringLiteral("W-1"), QStringLiteral("9"), QStringLiteral("4000")),
            product(4, QStringLiteral("ນ້ຳປາ"), QStringLiteral("42"), QStringLiteral("9"), QStringLiteral("12000")),
            product(5, QStringLiteral("ເບຍລາວ"), QStringLiteral("DUP"), QStringLiteral("9")),
            product(6, QStringLiteral("ເບຍລາວ ກະປ໋ອງ"), QStringLiteral("DUP"), QStringLiteral("9")),
            product(7, QStringLiteral("ກາເຟ"), QStringLiteral("C0"), QStringLiteral("0"))};
}

// Keys into the window, one per character, all pressed at `time`: "\r" is Enter, "\n" the
// keypad's Enter a scanner may send after it.
void typeKeys(QQuickWindow *window, qint64 time, const QString &keys, KeyDelivery delivery = KeyDelivery::Now)
{
    for (const QChar key : keys) {
        if (key == QLatin1Char('\r'))
            keyAt(window, time, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, delivery);
        else if (key == QLatin1Char('\n'))
            keyAt(window, time, Qt::Key_Enter, QString(key), Qt::NoModifier, delivery);
        else
            keyAt(window, time, key.unicode() < 0x80 ? int(key.toUpper().unicode()) : int(Qt::Key_unknown), QString(key), Qt::NoModifier, delivery);
    }
}

// The program's window with the counter open and its search field holding the keyboard.
struct Counter
{
    ShopWindow program;
    TestApp &t = program.t;
    QQuickWindow *&window = program.window;
    Pos *pos = nullptr;

    bool open(const QSize &size = QSize(1280, 720))
    {
        if (!program.show(size))
            return false;
        t.server.onJson("GET", QStringLiteral("/product/list"), 200, shop());
        t.nav().replaceAllWith(QStringLiteral("Pos"));
        pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
        return pos && QTest::qWaitFor([this] { return pos->products()->count() == int(shop().size()) && searchFocused(); }, 5000);
    }

    QQuickItem *item(const QString &name) const { return findItem(window->contentItem(), name); }
    bool searchFocused() const
    {
        QQuickItem *field = item(QStringLiteral("searchField"));
        return field && field->hasActiveFocus();
    }
    QString searchText() const { return item(QStringLiteral("searchField"))->property("text").toString(); }

    // The time the keys are stamped with: the program's clock, which the test moves.
    qint64 now() const { return t.clock->now().count(); }
    // Keys as a scanner sends them: all at once. "\r" is Enter.
    void scan(const QString &keys) { typeKeys(window, now(), keys); }
    // Keys as a hand types them.
    void byHand(const QString &keys)
    {
        for (const QChar key : keys) {
            t.clock->advance(150ms);
            typeKeys(window, now(), QString(key));
        }
        t.clock->advance(150ms);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        t.clock->advance(150ms);
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        keyAt(window, now(), key, enter ? QStringLiteral("\r") : QString(), modifiers);
        t.clock->advance(150ms);
    }

    // A sale waiting for its payment: the coca in the cart, the payment open, the server
    // ready to take the sale.
    void toPayment()
    {
        t.server.onJson("POST", QStringLiteral("/payment/create"), 200,
                        QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("payment_code"), QStringLiteral("PAY-1")},
                                    {QStringLiteral("payment_date"), QStringLiteral("2024-05-01 13:45:10")}});
        scan(QStringLiteral("885100\r"));
        press(Qt::Key_F12);
    }

    QList<int> lineIds() const
    {
        QList<int> ids;
        for (const CartLine &line : pos->cart()->lines())
            ids << line.id;
        return ids;
    }
    QList<int> quantities() const
    {
        QList<int> list;
        for (const CartLine &line : pos->cart()->lines())
            list << line.productQuantity;
        return list;
    }
    QStringList shownNames() const
    {
        QStringList names;
        ProductMatches *matches = pos->matches();
        for (int row = 0; row < matches->count(); ++row)
            names << matches->data(matches->index(row), ProductModel::NameRole).toString();
        return names;
    }
};

} // namespace

class TestPosKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scans_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QList<int>>("quantities");
        QTest::addColumn<QString>("bar"); // the last bar shown; empty: none
        const QString outOfStock = QStringLiteral("ລາຍການສີນຄ້າໝົດແລ້ວ.!");
        QTest::newRow("known") << QStringLiteral("885100\r") << QList<int>{1} << QList<int>{1} << QString();
        QTest::newRow("leading zeros kept") << QStringLiteral("0042\r") << QList<int>{2} << QList<int>{1} << QString();
        QTest::newRow("without the zeros, another product") << QStringLiteral("42\r") << QList<int>{4} << QList<int>{1} << QString();
        QTest::newRow("CR LF") << QStringLiteral("885100\r\n") << QList<int>{1} << QList<int>{1} << QString();
        QTest::newRow("two scans at once") << QStringLiteral("885100\r0042\r") << QList<int>{2, 1} << QList<int>{1, 1} << QString();
        QTest::newRow("same code twice at once") << QStringLiteral("0042\r\n0042\r\n") << QList<int>{2} << QList<int>{2} << QString();
        QTest::newRow("beyond the stock") << QStringLiteral("0042\r0042\r0042\r0042\r") << QList<int>{2} << QList<int>{3} << outOfStock;
        QTest::newRow("out of stock") << QStringLiteral("C0\r") << QList<int>() << QList<int>() << outOfStock;
        QTest::newRow("unknown") << QStringLiteral("999\r") << QList<int>() << QList<int>() << QStringLiteral("ບໍ່ພົບລະຫັດສິນຄ້າ: 999");
        // Part of a code is no code: a scan never takes a mere match.
        QTest::newRow("part of a code") << QStringLiteral("8851\r") << QList<int>() << QList<int>() << QStringLiteral("ບໍ່ພົບລະຫັດສິນຄ້າ: 8851");
        QTest::newRow("code of two products") << QStringLiteral("DUP\r") << QList<int>{5} << QList<int>{1}
                                              << QStringLiteral("ລະຫັດ DUP ມີຫຼາຍສິນຄ້າ, ເພີ່ມລາຍການທຳອິດ");
    }

    void scans()
    {
        QFETCH(QString, keys);
        QFETCH(QList<int>, ids);
        QFETCH(QList<int>, quantities);
        QFETCH(QString, bar);
        Counter c;
        QVERIFY(c.open());
        c.scan(keys);
        QCOMPARE(c.lineIds(), ids);
        QCOMPARE(c.quantities(), quantities);
        QCOMPARE(c.t.barTexts().value(c.t.barTexts().size() - 1), bar);
        // Ready for the next scan.
        QCOMPARE(c.searchText(), QString());
        QCOMPARE(c.pos->matches()->count(), int(shop().size()));
        QVERIFY(c.searchFocused());
    }

    void filters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("countText");
        QTest::newRow("Latin name, other case") << QStringLiteral("COCA") << QStringList{QStringLiteral("Coca Cola 330ml")} << QStringLiteral("ພົບ 1 ລາຍການ");
        QTest::newRow("code, other case") << QStringLiteral("w-1") << QStringList{QStringLiteral("ນ້ຳດື່ມ ຫົວເສືອ")} << QStringLiteral("ພົບ 1 ລາຍການ");
        QTest::newRow("Lao") << QStringLiteral("ນ້ຳ") << QStringList{QStringLiteral("ນ້ຳດື່ມ ຫົວເສືອ"), QStringLiteral("ນ້ຳປາ")} << QStringLiteral("ພົບ 2 ລາຍການ");
        // The vowel typed as "ໍ" + "າ", with the tone mark after or before "ໍ".
        QTest::newRow("Lao, vowel in two, tone after") << QStringLiteral("ນໍ້າ") << QStringList{QStringLiteral("ນ້ຳດື່ມ ຫົວເສືອ"), QStringLiteral("ນ້ຳປາ")} << QStringLiteral("ພົບ 2 ລາຍການ");
        QTest::newRow("Lao, vowel in two, tone before") << QStringLiteral("ນ້ໍາປ") << QStringList{QStringLiteral("ນ້ຳປາ")} << QStringLiteral("ພົບ 1 ລາຍການ");
        QTest::newRow("digits in two codes") << QStringLiteral("42") << QStringList{QStringLiteral("Pepsi"), QStringLiteral("ນ້ຳປາ")} << QStringLiteral("ພົບ 2 ລາຍການ");
        QTest::newRow("nothing") << QStringLiteral("xyz") << QStringList() << QStringLiteral("ພົບ 0 ລາຍການ");
        QTest::newRow("empty") << QString() << QStringList{QStringLiteral("Coca Cola 330ml"), QStringLiteral("Pepsi"), QStringLiteral("ນ້ຳດື່ມ ຫົວເສືອ"),
                                                       QStringLiteral("ນ້ຳປາ"), QStringLiteral("ເບຍລາວ"), QStringLiteral("ເບຍລາວ ກະປ໋ອງ"), QStringLiteral("ກາເຟ")}
                               << QStringLiteral("ທັງໝົດ 7 ລາຍການ");
    }

    void filters()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        QFETCH(QString, countText);
        Counter c;
        QVERIFY(c.open());
        c.byHand(typed);
        QCOMPARE(c.shownNames(), names);
        QTRY_COMPARE(c.item(QStringLiteral("productGrid"))->property("count").toInt(), int(names.size()));
        QCOMPARE(c.item(QStringLiteral("matchCount"))->property("text").toString(), countText);
        QCOMPARE(c.item(QStringLiteral("noMatch"))->isVisible(), names.isEmpty());
        QCOMPARE(c.item(QStringLiteral("clearSearch"))->isVisible(), !typed.isEmpty());
        // Typing a longer text narrows what the shorter one found; taking a letter off widens it again.
        if (!typed.isEmpty()) {
            c.press(Qt::Key_Backspace);
            QVERIFY(c.shownNames().size() >= names.size());
            c.press(Qt::Key_Escape);
            QCOMPARE(c.searchText(), QString());
            QCOMPARE(c.pos->matches()->count(), int(shop().size()));
        }
    }

    // Typed by hand, Enter takes the highlighted match; the arrows move the highlight.
    void enterByHand()
    {
        Counter c;
        QVERIFY(c.open());
        c.byHand(QStringLiteral("ນ້ຳ"));
        QCOMPARE(c.pos->highlightedMatch(), 0);
        c.press(Qt::Key_Down);
        c.press(Qt::Key_Down); // no further than the last match
        QCOMPARE(c.pos->highlightedMatch(), 1);
        QCOMPARE(c.item(QStringLiteral("productGrid"))->property("currentIndex").toInt(), 1);
        c.press(Qt::Key_Return);
        QCOMPARE(c.lineIds(), QList<int>{4});
        QCOMPARE(c.searchText(), QString());
        // A code typed by hand is that product, even where another name holds the text first.
        c.byHand(QStringLiteral("42"));
        QCOMPARE(c.shownNames().value(0), QStringLiteral("Pepsi"));
        c.press(Qt::Key_Enter);
        QCOMPARE(c.lineIds(), (QList<int>{4}));
        QCOMPARE(c.quantities(), (QList<int>{2}));
        // Nothing found: said, and the text stays to be corrected.
        c.byHand(QStringLiteral("xyz"));
        c.press(Qt::Key_Return);
        QCOMPARE(c.t.barTexts().value(c.t.barTexts().size() - 1), QStringLiteral("ບໍ່ພົບລະຫັດສິນຄ້າ: xyz"));
        QCOMPARE(c.searchText(), QStringLiteral("xyz"));
        QCOMPARE(c.lineIds(), QList<int>{4});
    }

    // The newest line (the first) from the keyboard, within the stock.
    void lastLineKeys()
    {
        Counter c;
        QVERIFY(c.open());
        c.press(Qt::Key_F8); // nothing to remove
        c.scan(QStringLiteral("885100\r0042\r"));
        c.press(Qt::Key_Up, Qt::ControlModifier);
        c.press(Qt::Key_Up, Qt::ControlModifier);
        c.press(Qt::Key_Up, Qt::ControlModifier); // Pepsi has 3
        QCOMPARE(c.quantities(), (QList<int>{3, 1}));
        QCOMPARE(c.t.barTexts().value(c.t.barTexts().size() - 1), QStringLiteral("ລາຍການສີນຄ້າໝົດແລ້ວ.!"));
        c.press(Qt::Key_Down, Qt::ControlModifier);
        c.press(Qt::Key_Down, Qt::ControlModifier);
        c.press(Qt::Key_Down, Qt::ControlModifier); // not below 1
        QCOMPARE(c.quantities(), (QList<int>{1, 1}));
        c.press(Qt::Key_F8);
        QCOMPARE(c.lineIds(), QList<int>{1});
        QVERIFY(c.searchFocused());
    }

    // A scan while something lies over the counter's field reaches nothing.
    void scanElsewhereGoesNowhere_data()
    {
        QTest::addColumn<QString>("over");
        QTest::newRow("quantity dialog") << QStringLiteral("QuantityDialog");
        QTest::newRow("payment, discount field") << QStringLiteral("Payment");
        QTest::newRow("payment, paid field") << QStringLiteral("Payment paid");
        QTest::newRow("receipt") << QStringLiteral("Receipt");
    }

    void scanElsewhereGoesNowhere()
    {
        QFETCH(QString, over);
        Counter c;
        QVERIFY(c.open());
        c.t.server.onJson("POST", QStringLiteral("/payment/create"), 200,
                          QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("payment_code"), QStringLiteral("PAY-1")},
                                      {QStringLiteral("payment_date"), QStringLiteral("2024-05-01 13:45:10")}});
        c.scan(QStringLiteral("885100\r"));
        if (over == QStringLiteral("QuantityDialog")) {
            c.pos->_showDialogInputQuantity(0);
        } else if (over == QStringLiteral("Receipt")) {
            c.t.nav().replaceAllWith(QStringLiteral("Receipt"), Receipt::Sale{}.toArgs());
        } else {
            c.press(Qt::Key_F12);
            QCOMPARE(c.t.routes().last(), QStringLiteral("Payment"));
        }
        QTRY_VERIFY(c.window->activeFocusItem() && !c.searchFocused());
        if (over == QStringLiteral("Payment paid"))
            c.press(Qt::Key_Tab);
        auto *payment = qobject_cast<Payment *>(c.t.nav().top()->screen());
        c.scan(QStringLiteral("0042\r"));
        c.scan(QStringLiteral("12345\r"));
        c.t.runAll();
        QCOMPARE(c.t.routes().last(), over.section(QLatin1Char(' '), 0, 0));
        QCOMPARE(c.t.server.countTo(QStringLiteral("/payment/create")), 0);
        if (over == QStringLiteral("QuantityDialog")) {
            QCOMPARE(c.pos->quantityText(), QString());
            QCOMPARE(c.quantities(), QList<int>{1});
        }
        if (payment) {
            QCOMPARE(payment->discountText(), QStringLiteral("0"));
            QCOMPARE(payment->paidText(), QStringLiteral("8,000"));
            QCOMPARE(payment->change(), 0.0);
        }
        // Typed by hand, the same keys do reach it.
        if (payment) {
            c.byHand(QStringLiteral("9000"));
            QCOMPARE(over == QStringLiteral("Payment") ? payment->discountText() : payment->paidText(), QStringLiteral("9,000"));
        }
    }

    // Keys a hand typed while the program was busy arrive together but keep the times they were
    // pressed: every one reaches the amount paid, a quick roll of keys and a digit followed
    // quickly by Enter included. A scanner's burst is still a scan and goes nowhere.
    void busyMomentsLoseNoKey_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("gap"); // milliseconds between presses
        QTest::addColumn<int>("enterGap"); // …and before a closing Enter
        QTest::addColumn<QString>("paid");
        QTest::addColumn<int>("sales");
        QTest::newRow("typed at a hand's pace") << QStringLiteral("50000") << 150 << 0 << QStringLiteral("50,000") << 0;
        QTest::newRow("three keys rolled quickly") << QStringLiteral("500") << 30 << 0 << QStringLiteral("500") << 0;
        QTest::newRow("a digit followed quickly by Enter") << QStringLiteral("40000\r") << 150 << 20 << QStringLiteral("40,000") << 1;
        QTest::newRow("Enter after a short quick run") << QStringLiteral("900\r") << 25 << 25 << QStringLiteral("900") << 0;
        QTest::newRow("a scanner's burst") << QStringLiteral("885100\r") << 4 << 4 << QStringLiteral("8,000") << 0;
        QTest::newRow("a scanner with no Enter") << QStringLiteral("88510012") << 4 << 0 << QStringLiteral("8,000") << 0;
    }

    void busyMomentsLoseNoKey()
    {
        QFETCH(QString, keys);
        QFETCH(int, gap);
        QFETCH(int, enterGap);
        QFETCH(QString, paid);
        QFETCH(int, sales);
        Counter c;
        QVERIFY(c.open());
        c.toPayment();
        QCOMPARE(c.t.routes().last(), QStringLiteral("Payment"));
        QTRY_VERIFY(c.window->activeFocusItem());
        c.press(Qt::Key_Tab);
        QPointer<Payment> payment = qobject_cast<Payment *>(c.t.nav().top()->screen());
        QVERIFY(payment);
        // The keys wait unread while the program is busy for a second, then come all at once.
        qint64 time = c.now();
        for (const QChar key : keys) {
            time += key == QLatin1Char('\r') ? enterGap : gap;
            typeKeys(c.window, time, QString(key), KeyDelivery::Queued);
        }
        QThread::msleep(1000);
        QCoreApplication::processEvents();
        c.t.runAll();
        QCOMPARE(c.t.server.countTo(QStringLiteral("/payment/create")), sales);
        if (sales) {
            // The Enter reached the payment: the sale went with the amount typed before it.
            QCOMPARE(c.t.routes(), QStringList{QStringLiteral("Receipt")});
            auto *receipt = qobject_cast<Receipt *>(c.t.nav().topScreen()->screen());
            QCOMPARE(receipt->sale().paid, QString(paid).remove(QLatin1Char(',')).toDouble());
        } else {
            QVERIFY(payment);
            QCOMPARE(payment->paidText(), paid);
        }
    }

    // A whole sale from the keyboard alone, in both window widths: scans, a search, the
    // newest line's quantity, payment with discount and amount paid, confirm, the next sale.
    void wholeSaleFromKeyboard_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1280, 720);
        QTest::newRow("narrow") << QSize(480, 800);
    }

    void wholeSaleFromKeyboard()
    {
        QFETCH(QSize, size);
        Counter c;
        c.t.prefs().setString(QStringLiteral("printerOptionSelected"), QStringLiteral("Bluetooth"));
        c.t.bluetoothPrinter.connectedAddress = QStringLiteral("AA:01");
        QVERIFY(c.open(size));
        c.scan(QStringLiteral("885100\r\n"));
        c.byHand(QStringLiteral("ນ້ຳປາ"));
        c.press(Qt::Key_Return);
        c.press(Qt::Key_Up, Qt::ControlModifier); // two of the fish sauce
        c.scan(QStringLiteral("0042\r"));
        c.press(Qt::Key_F8); // the Pepsi goes again
        QCOMPARE(c.lineIds(), (QList<int>{4, 1}));
        QCOMPARE(c.quantities(), (QList<int>{2, 1}));

        c.press(Qt::Key_F12);
        QCOMPARE(c.t.routes(), (QStringList{QStringLiteral("Pos"), QStringLiteral("Payment")}));
        c.press(Qt::Key_Escape); // back to the counter, the cart as it was
        QCOMPARE(c.t.routes(), QStringList{QStringLiteral("Pos")});
        QTRY_VERIFY(c.searchFocused());
        QCOMPARE(c.lineIds(), (QList<int>{4, 1}));
        c.press(Qt::Key_F12);
        QCOMPARE(c.t.routes(), (QStringList{QStringLiteral("Pos"), QStringLiteral("Payment")}));
        auto *payment = qobject_cast<Payment *>(c.t.nav().topScreen()->screen());
        QTRY_VERIFY(c.window->activeFocusItem() && c.window->activeFocusItem()->objectName() == QStringLiteral("amountInput"));
        QCOMPARE(payment->total(), 32000.0);
        c.byHand(QStringLiteral("2000")); // the discount
        QCOMPARE(payment->toPay(), 30000.0);
        c.press(Qt::Key_Tab);
        c.byHand(QStringLiteral("20000")); // too little paid
        QVERIFY(payment->inconsistent());
        c.t.server.onJson("POST", QStringLiteral("/payment/create"), 200,
                          QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("payment_code"), QStringLiteral("PAY-0042")},
                                      {QStringLiteral("payment_date"), QStringLiteral("2024-05-01 13:45:10")}});
        c.press(Qt::Key_Return); // refused while the figures do not hold
        c.t.runAll();
        QCOMPARE(c.t.server.countTo(QStringLiteral("/payment/create")), 0);
        c.press(Qt::Key_Backtab, Qt::ShiftModifier);
        c.press(Qt::Key_Tab); // back in the paid field, its amount selected
        c.byHand(QStringLiteral("50000"));
        QCOMPARE(payment->change(), 20000.0);
        c.press(Qt::Key_Return);
        QTRY_COMPARE(c.t.routes(), QStringList{QStringLiteral("Receipt")});
        QCOMPARE(c.t.server.countTo(QStringLiteral("/payment/create")), 1);
        QCOMPARE(c.t.server.requestsTo(QStringLiteral("/payment/create")).value(0).body,
                 QByteArray("{\"user_id\":7,\"items\":[")
                     + "{\"id\":4,\"product_name\":\"ນ້ຳປາ\",\"product_quantity\":2,\"buy_price\":3000,\"sale_price\":12000},"
                     + "{\"id\":1,\"product_name\":\"Coca Cola 330ml\",\"product_quantity\":1,\"buy_price\":3000,\"sale_price\":8000}],"
                     + "\"discount_amount\":\"2000\",\"payment_code\":\"\"}");
        auto *receipt = qobject_cast<Receipt *>(c.t.nav().topScreen()->screen());
        QCOMPARE(receipt->sale().paid, 50000.0);
        QCOMPARE(receipt->sale().change, 20000.0);

        c.t.runAll();
        c.press(Qt::Key_P, Qt::ControlModifier); // print
        QTRY_COMPARE(c.t.bluetoothPrinter.written.size(), 1);
        c.press(Qt::Key_Return); // the next sale
        QTRY_COMPARE(c.t.routes(), QStringList{QStringLiteral("Pos")});
        c.pos = qobject_cast<Pos *>(c.t.nav().topScreen()->screen());
        QVERIFY(c.pos->cart()->isEmpty());
        QTRY_VERIFY(c.pos->products()->count() == int(shop().size()) && c.searchFocused());
        c.scan(QStringLiteral("0042\r"));
        QCOMPARE(c.lineIds(), QList<int>{2});
    }
};

QTEST_MAIN(TestPosKeys)
#include "tst_pos_keys.moc"
