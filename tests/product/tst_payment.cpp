// Payment: the field formats, the arithmetic and its states, the calculator, and the sale
// sent to the server.
#include "test_app.h"

#include "kit/amount_format.h"
#include "product/calculator.h"
#include "product/payment.h"
#include "product/pos.h"
#include "product/receipt.h"
#include "records/product_record.h"
#include "records/shipment_record.h"

#include <QJsonArray>
#include <cmath>
#include <QtTest>

namespace {

// Builds one catalogue record as the server sends it: the id is a JSON number, while stock and
// both prices travel as text. Tests pass prices such as "1000.25" as text here and expect them
// back as plain numbers in the sale.
QJsonObject product(int id, const QString &name, const QString &stock, const QString &buy, const QString &sale)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("product_name"), name},
                       {QStringLiteral("product_quantity"), stock},
                       {QStringLiteral("product_unit"), QStringLiteral("ອັນ")},
                       {QStringLiteral("buy_price"), buy},
                       {QStringLiteral("sale_price"), sale}};
}

// A counter with the given products, each tapped the given number of times, and the payment
// screen opened on top of it.
Payment *openPayment(TestApp &t, const QJsonArray &products, const QList<int> &taps, bool forOrder = false)
{
    // The answer is registered before the screen opens, because Pos asks for the catalogue by
    // itself as soon as it is shown.
    t.server.onJson("GET", QStringLiteral("/product/list"), 200, products);
    // An online order is sold under its number, handed from screen to screen.
    const RouteArgs::Pos args{forOrder, forOrder ? std::optional<QString>(QStringLiteral("ORD-7")) : std::nullopt};
    t.nav().replaceAllWith(QStringLiteral("Pos"), args.toArgs());
    auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
    // The list arrives asynchronously, so the taps below must wait until every record has its row.
    // After five seconds without them the result is null, which callers can check with QVERIFY.
    if (!QTest::qWaitFor([&] { return pos->products()->count() == products.size(); }, 5000))
        return nullptr;
    // The index in taps is the product's row: {2, 1} taps row 0 twice and then row 1 once. The
    // order matters, since the line tapped last stands first in the cart and therefore first in
    // the sale that is sent.
    for (int row = 0; row < taps.size(); ++row)
        for (int i = 0; i < taps.at(row); ++i)
            pos->addCartAt(row);
    // pay() opens the payment screen at once, so it can be read from the top on the next line.
    // With an empty cart it opens nothing, and the cast then gives null because Pos is still on
    // top.
    pos->pay();
    return qobject_cast<Payment *>(t.nav().topScreen()->screen());
}

// One product of 100,000 kip in the cart.
Payment *hundredThousand(TestApp &t)
{
    // One tap on a product with a stock of 5 gives one line of quantity 1, so the cart total is
    // exactly 100,000. The expected figures of the arithmetic, success and calculator tests are
    // all worked out from that total.
    return openPayment(t, {product(1, QStringLiteral("ເສື້ອ"), QStringLiteral("5"), QStringLiteral("60000"), QStringLiteral("100000"))}, {1});
}

// The answer of an accepted sale. The status has to be a JSON boolean, as the text "true" counts
// as a failure in failedSaleKeepsCartAndScreen. The code and date are expected to reach the
// receipt unchanged.
QJsonObject saleAnswer()
{
    return QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("payment_code"), QStringLiteral("PAY-0042")},
                       {QStringLiteral("payment_date"), QStringLiteral("2024-05-01 13:45:10")}};
}

} // namespace

using namespace std::chrono_literals;

// Qt Test runs each private slot as a test, and a slot with the suffix _data fills the table whose
// rows the slot of the same name fetches. Tests that need screens build their own TestApp, so no
// cart, preference or scripted answer carries over from one row to the next. The formatting tests
// call the static functions directly and need no application.
class TestPayment : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void format_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("fifteen thousand") << 15000.0 << QStringLiteral("15,000");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
        QTest::newRow("fraction") << 12.5 << QStringLiteral("12.5");
        // At most three decimals are kept and the last one is rounded: 1234.5678 becomes
        // 1,234.568.
        QTest::newRow("three decimals at most") << 1234.5678 << QStringLiteral("1,234.568");
        // 0.0004 rounds to zero at three decimals, and zero is written without a decimal part.
        QTest::newRow("tiny") << 0.0004 << QStringLiteral("0");
        // The amount is above 2,147,483,647, so a detour through a 32-bit integer would spoil it.
        QTest::newRow("billions") << 2500000000.0 << QStringLiteral("2,500,000,000");
        QTest::newRow("negative") << -10000.0 << QStringLiteral("-10,000");
    }

    void format()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(AmountFormat::format(amount), text);
    }

    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("amount");
        QTest::newRow("grouped") << QStringLiteral("15,000") << 15000.0;
        // Reading typed text never reports an error: empty text and text without a number both
        // give 0. Code that must tell a missing amount from a real zero uses fromJson() instead.
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("fraction") << QStringLiteral("1,234.5") << 1234.5;
        QTest::newRow("billions") << QStringLiteral("3,000,000,000") << 3000000000.0;
        QTest::newRow("not a number") << QStringLiteral("abc") << 0.0;
    }

    void read()
    {
        QFETCH(QString, text);
        QFETCH(double, amount);
        // QCOMPARE allows doubles a tiny relative difference. Around zero that tolerance vanishes,
        // so the rows expecting 0 need exactly 0.
        QCOMPARE(AmountFormat::read(text), amount);
    }

    // One reading of an amount from the server for every screen that shows money: the
    // catalogue, the shipment list, the counter and the reports read a price alike.
    void oneReadingOfAnAmount_data()
    {
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<double>("amount"); // NaN: unreadable
        QTest::addColumn<QString>("shown");
        const double none = std::nan("");
        // The shown text has two fixed decimals, unlike AmountFormat::format(), which writes the
        // same amount as 15,000.
        QTest::newRow("whole text") << QJsonValue(QStringLiteral("15000")) << 15000.0 << QStringLiteral("15,000.00");
        QTest::newRow("decimals kept") << QJsonValue(QStringLiteral("1500.5")) << 1500.5 << QStringLiteral("1,500.50");
        // Blanks around the text and the grouping commas are dropped before the number is read, so
        // " 1,500.5 " gives 1500.5.
        QTest::newRow("grouped text") << QJsonValue(QStringLiteral(" 1,500.5 ")) << 1500.5 << QStringLiteral("1,500.50");
        QTest::newRow("number") << QJsonValue(2500) << 2500.0 << QStringLiteral("2,500.00");
        // Text that holds no number is shown as it came, so the user still sees what the server
        // sent.
        QTest::newRow("not a number") << QJsonValue(QStringLiteral("ບໍ່ຮູ້")) << none << QStringLiteral("ບໍ່ຮູ້");
        // 1e400 is beyond the range of a double, whose largest value is about 1.8e308. It counts
        // as unreadable, so no infinity gets into a total.
        QTest::newRow("too large to be finite") << QJsonValue(QStringLiteral("1e400")) << none << QStringLiteral("1e400");
        QTest::newRow("empty") << QJsonValue(QString()) << none << QStringLiteral("-");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Null) << none << QStringLiteral("-");
        // A boolean is neither text nor number. It must give "-" and not slip through as an amount
        // of 1.
        QTest::newRow("a truth value") << QJsonValue(true) << none << QStringLiteral("-");
    }

    void oneReadingOfAnAmount()
    {
        QFETCH(QJsonValue, sent);
        QFETCH(double, amount);
        QFETCH(QString, shown);
        // NaN is unequal to everything, itself included, so the marker can only be recognised with
        // std::isnan and never with a comparison.
        const bool readable = !std::isnan(amount);
        QCOMPARE(AmountFormat::fromJson(sent).has_value(), readable);
        if (readable)
            QCOMPARE(*AmountFormat::fromJson(sent), amount);
        // Products and shipments both keep their price under sale_price, so one object can feed
        // both record types.
        const QJsonObject priced{{QStringLiteral("sale_price"), sent}};
        const ProductRecord atCounter = ProductRecord::fromJson(priced);
        // An unreadable price becomes 0 for the arithmetic, and salePriceReadable is what
        // separates it from a product that really costs 0.
        QCOMPARE(atCounter.salePrice, readable ? amount : 0.0);
        QCOMPARE(atCounter.salePriceReadable, readable);
        QCOMPARE(ProductRecord::salePriceText(priced), shown);
        // The currency follows even when there is no amount, so a missing price reads "- ກີບ" in
        // the shipment list.
        QCOMPARE(ShipmentRecord(priced).amount(), shown + QStringLiteral(" ກີບ"));
    }

    void typedDigitsGrouped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << QStringLiteral("1500000") << QStringLiteral("1,500,000");
        QTest::newRow("letters dropped") << QStringLiteral("12a345") << QStringLiteral("12,345");
        // This is what the field holds after one more 0 is typed behind "1,000". The old comma is
        // discarded and the digits 10000 are grouped afresh.
        QTest::newRow("digit after a group") << QStringLiteral("1,0000") << QStringLiteral("10,000");
        QTest::newRow("leading zero") << QStringLiteral("05") << QStringLiteral("5");
        // An emptied field stays empty instead of turning into "0", so the user can clear it and
        // type a new amount.
        QTest::newRow("nothing") << QString() << QString();
    }

    void typedDigitsGrouped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(AmountFormat::groupTyped(typed), shown);
    }

    // Each step is "d:<typed discount>" or "p:<typed amount paid>".
    void arithmetic_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<double>("toPay");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("change");
        QTest::addColumn<bool>("inconsistent");
        QTest::addColumn<bool>("paidEnabled");
        QTest::addColumn<QString>("paidText");
        QTest::newRow("start") << QStringList() << 100000.0 << 100000.0 << 0.0 << false << true << QStringLiteral("100,000");
        QTest::newRow("discount 10,000") << QStringList{QStringLiteral("d:10,000")} << 90000.0 << 90000.0 << 0.0 << false << true << QStringLiteral("90,000");
        // To pay is 100,000 - 10,000 = 90,000, and the change is 100,000 - 90,000 = 10,000.
        QTest::newRow("then paid 100,000") << QStringList{QStringLiteral("d:10000"), QStringLiteral("p:100,000")} << 90000.0 << 100000.0 << 10000.0 << false
                                           << true << QStringLiteral("100,000");
        // A discount may use up the whole total: 0 to pay is still a consistent sale.
        QTest::newRow("discount equal to total") << QStringList{QStringLiteral("d:100000")} << 0.0 << 0.0 << 0.0 << false << true << QStringLiteral("0");
        // To pay becomes 100,000 - 100,001 = -1. The amount paid follows it, so the change stays 0
        // and the negative amount to pay alone makes the sale inconsistent. The paid field is
        // locked, because only a smaller discount can repair this state.
        QTest::newRow("one kip more") << QStringList{QStringLiteral("d:100001")} << -1.0 << -1.0 << 0.0 << true << false << QStringLiteral("-1");
        // The change is 90,000 - 100,000 = -10,000, which makes the sale inconsistent. Here the
        // paid field stays enabled, since raising the amount is the way out, as the next row
        // shows.
        QTest::newRow("paid below") << QStringList{QStringLiteral("p:90000")} << 100000.0 << 90000.0 << -10000.0 << true << true << QStringLiteral("90,000");
        QTest::newRow("paid raised again") << QStringList{QStringLiteral("p:90000"), QStringLiteral("p:100000")} << 100000.0 << 100000.0 << 0.0 << false
                                           << true << QStringLiteral("100,000");
        // Editing the discount sets the amount paid back to the new amount to pay. The 150,000
        // typed before is lost, and both figures become 100,000 - 20,000 = 80,000.
        QTest::newRow("discount after paid") << QStringList{QStringLiteral("p:150000"), QStringLiteral("d:20000")} << 80000.0 << 80000.0 << 0.0 << false
                                             << true << QStringLiteral("80,000");
        // A new discount replaces the earlier one and is taken from the full total: 100,000 -
        // 5,000 = 95,000.
        QTest::newRow("too big, then fixed") << QStringList{QStringLiteral("d:200000"), QStringLiteral("d:5000")} << 95000.0 << 95000.0 << 0.0 << false
                                             << true << QStringLiteral("95,000");
        // An emptied discount field reads as 0, so the full total is due again.
        QTest::newRow("discount field emptied") << QStringList{QStringLiteral("d:5000"), QStringLiteral("d:")} << 100000.0 << 100000.0 << 0.0 << false
                                                << true << QStringLiteral("100,000");
        // The first step locks the paid field, so the 500,000 typed afterwards must change
        // nothing. If it were taken, the change would be 500,001.
        QTest::newRow("paid ignored while disabled") << QStringList{QStringLiteral("d:100001"), QStringLiteral("p:500000")} << -1.0 << -1.0 << 0.0 << true
                                                     << false << QStringLiteral("-1");
    }

    void arithmetic()
    {
        QFETCH(QStringList, steps);
        QFETCH(double, toPay);
        QFETCH(double, paid);
        QFETCH(double, change);
        QFETCH(bool, inconsistent);
        QFETCH(bool, paidEnabled);
        QFETCH(QString, paidText);
        TestApp t;
        t.signIn();
        Payment *payment = hundredThousand(t);
        QVERIFY(payment);
        QCOMPARE(payment->total(), 100000.0);
        QCOMPARE(payment->discountText(), QStringLiteral("0"));
        // The two-character prefix selects the field and is cut off before the text is passed on,
        // so "d:" stands for an emptied discount field.
        for (const QString &step : steps) {
            if (step.startsWith(QStringLiteral("d:")))
                payment->discountEdited(step.mid(2));
            else
                payment->paidEdited(step.mid(2));
        }
        QCOMPARE(payment->toPay(), toPay);
        QCOMPARE(payment->paid(), paid);
        QCOMPARE(payment->change(), change);
        QCOMPARE(payment->inconsistent(), inconsistent);
        QCOMPARE(payment->paidEnabled(), paidEnabled);
        QCOMPARE(payment->paidText(), paidText);
        QCOMPARE(payment->total(), 100000.0);
        // Confirm refuses while inconsistent.
        if (inconsistent) {
            // The server would accept the sale, so a count of 0 can only mean that confirm()
            // itself sent nothing.
            t.server.onJson("POST", QStringLiteral("/payment/create"), 200, saleAnswer());
            payment->confirm();
            t.runAll();
            QCOMPARE(t.server.countTo(QStringLiteral("/payment/create")), 0);
        }
    }

    void body_data()
    {
        QTest::addColumn<bool>("forOrder");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("counter sale") << false << 0.0 << QByteArray("\"discount_amount\":\"0\",\"payment_code\":\"\"}");
        // The discount is sent as text in whole kip with the fraction cut off, not rounded:
        // 1234.99 goes out as "1234".
        QTest::newRow("fraction cut") << false << 1234.99 << QByteArray("\"discount_amount\":\"1234\",\"payment_code\":\"\"}");
        QTest::newRow("order sale") << true << 500.5 << QByteArray("\"discount_amount\":\"500\",\"payment_code\":\"ORD-7\"}");
        // Large discounts keep plain digits without an exponent. The cart in body() totals 2 ×
        // 5,000 + 2,500,000,000.5, so this discount still lies below the total.
        QTest::newRow("billions") << false << 2000000000.9 << QByteArray("\"discount_amount\":\"2000000000\",\"payment_code\":\"\"}");
    }

    void body()
    {
        QFETCH(bool, forOrder);
        QFETCH(double, discount);
        QFETCH(QByteArray, tail);
        TestApp t;
        t.signIn();
        // A number left in the preferences by an earlier order sale is not this sale's.
        t.prefs().setString(QStringLiteral("order_number"), QStringLiteral("ORD-OLD"));
        // Row 0 is tapped twice and row 1 once afterwards. The product tapped last moves to the
        // front, so id 5 comes before id 2 in the expected items. The quotes in its name check the
        // JSON escaping.
        Payment *payment = openPayment(t,
                                       {product(2, QStringLiteral("ນ້ຳດື່ມ"), QStringLiteral("9"), QStringLiteral("3000"), QStringLiteral("5000")),
                                        product(5, QStringLiteral("ເຂົ້າ \"ໜຽວ\""), QStringLiteral("9"), QStringLiteral("1000.25"), QStringLiteral("2500000000.5"))},
                                       {2, 1}, forOrder);
        QVERIFY(payment);
        // The discount is given as a number and not as typed text, so its fraction reaches the
        // payment untouched and the cut happens only when the sale is written.
        payment->calculateChange(discount);
        // Only the request matters here, so a refused sale is enough.
        t.server.onJson("POST", QStringLiteral("/payment/create"), 200, QJsonObject{{QStringLiteral("status"), false}});
        QCoro::waitFor(payment->createPayment());
        // value(0) yields an empty entry when nothing was sent, so the comparison below fails
        // instead of reading past the end of the list.
        const QByteArray sent = t.server.requestsTo(QStringLiteral("/payment/create")).value(0).body;
        // The bytes are compared as a whole, which fixes the order of the keys too. A QJsonObject
        // would sort them and put items before user_id. Each product_quantity is the number sold,
        // not the stock from the catalogue, and prices are written as numbers.
        const QByteArray expected =
            QByteArray("{\"user_id\":7,\"items\":[")
            + "{\"id\":5,\"product_name\":\"ເຂົ້າ \\\"ໜຽວ\\\"\",\"product_quantity\":1,\"buy_price\":1000.25,\"sale_price\":2500000000.5},"
            + "{\"id\":2,\"product_name\":\"ນ້ຳດື່ມ\",\"product_quantity\":2,\"buy_price\":3000,\"sale_price\":5000}]," + tail;
        QCOMPARE(sent, expected);
    }

    void confirmTwiceSendsOnce()
    {
        TestApp t;
        t.signIn();
        Payment *payment = hundredThousand(t);
        ScriptedAnswer answer = ScriptedAnswer::json(200, saleAnswer());
        // The delay keeps the first request under way while confirm() is called twice more. Those
        // calls must meet the submitting state that the first one has set before returning.
        answer.delay = std::chrono::milliseconds(300);
        t.server.on("POST", QStringLiteral("/payment/create"), answer);
        payment->confirm();
        QVERIFY(payment->submitting());
        payment->confirm();
        payment->confirm();
        // After a sale the receipt stands alone: Pos and Payment are gone, so there is no way back
        // to a cart that has already been sold.
        QTRY_COMPARE(t.routes(), QStringList{QStringLiteral("Receipt")});
        t.runAll();
        QCOMPARE(t.server.countTo(QStringLiteral("/payment/create")), 1);
        auto *receipt = qobject_cast<Receipt *>(t.nav().topScreen()->screen());
        QCOMPARE(receipt->paymentCode(), QStringLiteral("PAY-0042"));
        QCOMPARE(receipt->sale().paymentDate, QStringLiteral("2024-05-01 13:45:10"));
        QCOMPARE(receipt->sale().items.size(), 1);
        QCOMPARE(receipt->sale().total, 100000.0);
    }

    void successCarriesFigures()
    {
        TestApp t;
        t.signIn();
        Payment *payment = hundredThousand(t);
        // The discount has to come first, because editing it resets the amount paid. In the
        // opposite order paid would end at 90,000 and the change at 0.
        payment->discountEdited(QStringLiteral("10,000"));
        payment->paidEdited(QStringLiteral("100,000"));
        t.server.onJson("POST", QStringLiteral("/payment/create"), 200, saleAnswer());
        QCoro::waitFor(payment->createPayment());
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Receipt")});
        auto *receipt = qobject_cast<Receipt *>(t.nav().topScreen()->screen());
        const Receipt::Sale &sale = receipt->sale();
        QCOMPARE(sale.discount, 10000.0);
        QCOMPARE(sale.toPay, 90000.0);
        QCOMPARE(sale.paid, 100000.0);
        QCOMPARE(sale.change, 10000.0);
    }

    void failedSaleKeepsCartAndScreen_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("answer");
        QTest::newRow("status false") << 200 << QJsonValue(QJsonObject{{QStringLiteral("status"), false}});
        // Only a JSON boolean true confirms a sale. The text "true" leaves the cart and the screen
        // as they were.
        QTest::newRow("status not a boolean") << 200 << QJsonValue(QJsonObject{{QStringLiteral("status"), QStringLiteral("true")}});
        QTest::newRow("not an object") << 200 << QJsonValue(QJsonArray{1});
        QTest::newRow("server error") << 500 << QJsonValue(QJsonObject{{QStringLiteral("detail"), QStringLiteral("x")}});
    }

    void failedSaleKeepsCartAndScreen()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, answer);
        TestApp t;
        t.signIn();
        Payment *payment = hundredThousand(t);
        t.server.onJson("POST", QStringLiteral("/payment/create"), status, answer);
        QCoro::waitFor(payment->createPayment());
        // Only the two lowest routes are compared, so something laid over the payment screen, such
        // as a notice of the failure, does not matter.
        QCOMPARE(t.routes().mid(0, 2), (QStringList{QStringLiteral("Pos"), QStringLiteral("Payment")}));
        QVERIFY(!payment->submitting());
        QCOMPARE(payment->cart()->count(), 1);
        // The second request reaches the server only if the failure has cleared the submitting
        // state. Otherwise the count below would stay at 1.
        QCoro::waitFor(payment->createPayment()); // may be confirmed again
        QCOMPARE(t.server.countTo(QStringLiteral("/payment/create")), 2);
    }

    void calculator_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<double>("discount");
        QTest::newRow("typed") << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0")} << 12500.0;
        QTest::newRow("product") << QStringList{QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("×"), QStringLiteral("4")} << 100.0;
        // Operations run strictly from left to right: (9 − 4) ÷ 2 = 2.5. Multiplication and
        // division do not bind tighter, which would give 7. The operator keys are the typographic
        // signs, not the ASCII ones.
        QTest::newRow("chained") << QStringList{QStringLiteral("9"), QStringLiteral("−"), QStringLiteral("4"), QStringLiteral("÷"), QStringLiteral("2")} << 2.5;
        // Pressing "=" at once applies the 0 on the display, so it is a valid way to set no
        // discount.
        QTest::newRow("nothing typed") << QStringList() << 0.0;
        QTest::newRow("fraction") << QStringList{QStringLiteral("7"), QStringLiteral("."), QStringLiteral("7"), QStringLiteral("5")} << 7.75;
        QTest::newRow("cleared") << QStringList{QStringLiteral("8"), QStringLiteral("C"), QStringLiteral("3")} << 3.0;
    }

    void calculator()
    {
        QFETCH(QStringList, keys);
        QFETCH(double, discount);
        TestApp t;
        t.signIn();
        Payment *payment = hundredThousand(t);
        payment->openCalculator();
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("Pos"), QStringLiteral("Payment"), QStringLiteral("Calculator")}));
        auto *calculator = qobject_cast<Calculator *>(t.nav().top()->screen());
        QCOMPARE(calculator->display(), QStringLiteral("0"));
        for (const QString &key : keys)
            calculator->press(key);
        QCOMPARE(payment->discount(), 0.0); // other keys leave the payment alone
        calculator->press(QStringLiteral("="));
        QCOMPARE(payment->discount(), discount);
        QCOMPARE(payment->toPay(), 100000.0 - discount);
        QCOMPARE(t.routes().last(), QStringLiteral("Calculator")); // closes a second later
        // The test drives the clock itself. The result is applied immediately, but the calculator
        // is still open after 999 ms and closes when the full second is reached.
        t.clock->advance(1s - 1ms);
        QCOMPARE(t.routes().last(), QStringLiteral("Calculator"));
        t.clock->advance(1ms);
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("Pos"), QStringLiteral("Payment")}));
    }
};

QTEST_MAIN(TestPayment)
#include "tst_payment.moc"
