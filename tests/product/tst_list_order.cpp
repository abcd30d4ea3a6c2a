// Online orders: the list, the platform dialog, creating, copying, sharing, deleting, and
// selling an order through the counter.
#include "test_app.h"

#include "kit/dialogs.h"
#include "product/list_order.h"
#include "product/payment.h"
#include "product/pos.h"
#include "product/receipt.h"
#include "product/platform_dialog.h"

#include <QJsonArray>
#include <QtTest>

namespace {

QJsonObject order(int id, const QString &number, const QJsonValue &platform, const QJsonValue &date)
{
    // Platform and date go in as JSON values rather than strings, so that a record can carry a
    // real null.
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("order_number"), number}, {QStringLiteral("platform_order"), platform}, {QStringLiteral("order_date"), date}};
}

// Tests act by row and expect these numbers back: row 0 is OD-0003, row 1 is id 2 with OD-0002,
// row 2 is OD-0001. Reordering or inserting records here breaks the copy, share, delete and sale
// tests.
QJsonArray threeOrders()
{
    return QJsonArray{order(3, QStringLiteral("OD-0003"), QStringLiteral("Facebook"), QStringLiteral("2024-05-01 13:05:00")),
                      order(2, QStringLiteral("OD-0002"), QJsonValue::Null, QStringLiteral("yesterday")),
                      order(1, QStringLiteral("OD-0001"), QStringLiteral("TikTok"), QJsonValue::Null)};
}

// Signs in, scripts the list answer and only then navigates, because opening the screen starts the
// first load. The platforms argument decides what addOrder() does: text with names leads to the
// platform dialog, while null or an empty string leads straight to the create request. Returns
// null if the top screen is not the order list.
ListOrder *openList(TestApp &t, const QJsonArray &orders, const QJsonValue &platforms = QStringLiteral("Facebook, WhatsApp"))
{
    QJsonObject user = TestApp::defaultUser();
    user.insert(QStringLiteral("platform_order"), platforms);
    t.signIn(user);
    t.server.onJson("GET", QStringLiteral("/product/list-order"), 200, orders);
    t.nav().replaceAllWith(QStringLiteral("ListOrder"));
    auto *list = qobject_cast<ListOrder *>(t.nav().topScreen()->screen());
    // The wait runs the event loop so the scripted answer can arrive; callers then find the rows
    // already in the model.
    if (list)
        QTest::qWaitFor([list] { return !list->loading(); });
    return list;
}

// Inside the body the int parameter hides the function of the same name, so data() receives the
// role number.
QVariant role(ListOrder *list, int row, int role)
{
    return list->orders()->data(list->orders()->index(row), role);
}

// Gives null both when nothing is on top and when the top entry is another kind of screen, so a
// comparison with a known dialog also proves that it is still open.
PlatformDialog *topPlatformDialog(TestApp &t)
{
    return t.nav().top() ? qobject_cast<PlatformDialog *>(t.nav().top()->screen()) : nullptr;
}

} // namespace

using namespace std::chrono_literals;

// Qt Test runs the private slots as test functions and feeds each slot the rows of its "_data"
// namesake. Tests that need an app build their own TestApp, so request counts, clipboard and
// routes start fresh in every run, including each data row.
class TestListOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cards()
    {
        TestApp t;
        ListOrder *list = openList(t, threeOrders());
        QCOMPARE(list->orders()->count(), 3);
        // Numbers fall down the list: with three orders the top card shows 3 and the last one 1.
        QCOMPARE(role(list, 0, OrderModel::RunningNumberRole).toInt(), 3);
        QCOMPARE(role(list, 1, OrderModel::RunningNumberRole).toInt(), 2);
        QCOMPARE(role(list, 2, OrderModel::RunningNumberRole).toInt(), 1);
        // 13:05 becomes a 12-hour time, and the date is written day first, so 2024-05-01 reads
        // 01/05/2024.
        QCOMPARE(role(list, 0, OrderModel::TimeRole).toString(), QStringLiteral("01:05 PM"));
        QCOMPARE(role(list, 0, OrderModel::DateRole).toString(), QStringLiteral("01/05/2024"));
        QCOMPARE(role(list, 0, OrderModel::HasPlatformRole).toBool(), true);
        QCOMPARE(role(list, 0, OrderModel::PlatformRole).toString(), QStringLiteral("Facebook"));
        // A null platform hides its line; an unreadable date shows as it came.
        QCOMPARE(role(list, 1, OrderModel::HasPlatformRole).toBool(), false);
        QCOMPARE(role(list, 1, OrderModel::TimeRole).toString(), QStringLiteral("yesterday"));
        // A null date gives an empty time, unlike the unreadable text above, which is passed
        // through.
        QCOMPARE(role(list, 2, OrderModel::TimeRole).toString(), QString());
    }

    void times_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("afternoon") << "2024-05-01 13:05:00" << "01:05 PM";
        // Hour 0 is shown as 12 AM and, in the next row, hour 12 as 12 PM. The 59 seconds are cut
        // off, not rounded up to 12:31.
        QTest::newRow("midnight") << "2024-05-01 00:30:59" << "12:30 AM";
        QTest::newRow("noon") << "2024-05-01 12:00:00" << "12:00 PM";
        // The separator may be a space or a T, and a fraction of a second is accepted and dropped.
        QTest::newRow("with T and fraction") << "2024-05-01T09:07:03.250" << "09:07 AM";
        // The trailing Z causes no shift to local time: 21:15 stays 09:15 PM whatever the
        // machine's time zone.
        QTest::newRow("UTC kept as written") << "2024-05-01 21:15:00Z" << "09:15 PM";
        // Month 13 and hour 99 do not exist, so the text comes back unchanged.
        QTest::newRow("not a date") << "2024-13-45 99:99" << "2024-13-45 99:99";
    }

    // Calls the formatter directly, without an app or a model, so a failure here points at the
    // conversion alone.
    void times()
    {
        QFETCH(QString, date);
        QFETCH(QString, shown);
        QCOMPARE(OrderRecord::time(date), shown);
    }

    void days_data()
    {
        // The column holds JSON values because the day must also cope with values that are not
        // text, such as a number or a missing field.
        QTest::addColumn<QJsonValue>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("afternoon") << QJsonValue(QStringLiteral("2024-05-01 13:05:00")) << QStringLiteral("01/05/2024");
        // The last millisecond of the year must stay on 31/12/2024; rounding it up would give
        // 01/01/2025.
        QTest::newRow("just before midnight") << QJsonValue(QStringLiteral("2024-12-31T23:59:59.999")) << QStringLiteral("31/12/2024");
        QTest::newRow("UTC kept as written") << QJsonValue(QStringLiteral("2024-05-01 21:15:00Z")) << QStringLiteral("01/05/2024");
        // The time line shows an unreadable text as it came; the day adds nothing to it.
        QTest::newRow("not a date") << QJsonValue(QStringLiteral("yesterday")) << QString();
        // 20240501 looks like a date when read as digits, but only text is parsed, so a JSON
        // number yields an empty day.
        QTest::newRow("a number") << QJsonValue(20240501) << QString();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QString();
    }

    void days()
    {
        QFETCH(QJsonValue, date);
        QFETCH(QString, shown);
        QCOMPARE(OrderRecord::date(date), shown);
    }

    void emptyOrFailedLoad_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("empty") << 200;
        QTest::newRow("failed") << 500;
    }

    // Starts from three loaded orders, so a count of zero shows that the second load removed them.
    // A failed load empties this list just as an empty answer does.
    void emptyOrFailedLoad()
    {
        QFETCH(int, status);
        TestApp t;
        ListOrder *list = openList(t, threeOrders());
        // The opening script is dropped first, so that the second load meets the status under
        // test.
        t.server.clearScript();
        t.server.onJson("GET", QStringLiteral("/product/list-order"), status, QJsonArray{});
        // Blocks until the load coroutine has finished, so the checks below need no polling.
        QCoro::waitFor(list->listDataOrder());
        QCOMPARE(list->orders()->count(), 0);
        // The loading flag has to drop after a 500 as well, or the screen would appear to load
        // forever.
        QVERIFY(!list->loading());
    }

    void platformDialog_data()
    {
        QTest::addColumn<QString>("platforms");
        QTest::addColumn<QStringList>("entries");
        // Spaces around a name are trimmed; the chosen entry is later expected in the request in
        // this trimmed form.
        QTest::newRow("two with spaces") << " Facebook ,  WhatsApp " << QStringList{QStringLiteral("Facebook"), QStringLiteral("WhatsApp")};
        QTest::newRow("one") << "TikTok" << QStringList{QStringLiteral("TikTok")};
        QTest::newRow("Lao names") << "ເຟສບຸກ,ຕິກຕອກ" << QStringList{QStringLiteral("ເຟສບຸກ"), QStringLiteral("ຕິກຕອກ")};
        // Splitting at the commas gives four parts, two of them empty, and only the two names
        // remain. The space inside "FB Page" is kept.
        QTest::newRow("empty parts dropped") << "FB Page,, IG Page," << QStringList{QStringLiteral("FB Page"), QStringLiteral("IG Page")};
    }

    // Follows one order from choice to reload, then opens the dialog twice more to see what it
    // remembers. The list, not the dialog, holds the choice between openings, since each
    // addOrder() after a close puts up a dialog again.
    void platformDialog()
    {
        QFETCH(QString, platforms);
        QFETCH(QStringList, entries);
        TestApp t;
        ListOrder *list = openList(t, threeOrders(), platforms);
        t.server.onJson("GET", QStringLiteral("/product/create-order"), 200, QJsonObject{{QStringLiteral("order_number"), QStringLiteral("OD-0004")}});
        list->addOrder();
        PlatformDialog *dialog = topPlatformDialog(t);
        QVERIFY(dialog);
        // The dialog cannot be dismissed from outside; it is left through confirm() or cancel().
        QVERIFY(!t.nav().top()->dismissible());
        QCOMPARE(dialog->platforms(), entries);
        QCOMPARE(dialog->chosen(), QString());

        // Confirming without a choice leaves the dialog open.
        dialog->confirm();
        QCOMPARE(topPlatformDialog(t), dialog);

        // Taking the last entry means that, with two platforms, a default to the first one would
        // be noticed.
        dialog->choose(entries.last());
        dialog->confirm();
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/create-order")), 1);
        const RecordedRequest request = t.server.requestsTo(QStringLiteral("/product/create-order")).at(0);
        QCOMPARE(request.queryValues(QStringLiteral("platform_order")), QStringList{entries.last()});
        QTRY_COMPARE(t.nav().top()->name(), QStringLiteral("OrderCreatedDialog"));
        // One request came from opening the list and the second follows the successful create.
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/list-order")), 2);
        // Adding while the list is busy sends nothing, so the next step must wait until the flag
        // has dropped.
        QTRY_VERIFY(!list->busy());

        // The choice stays for the next order; cancelling clears it.
        t.nav().close(t.nav().top(), 0);
        list->addOrder();
        QCOMPARE(topPlatformDialog(t)->chosen(), entries.last());
        topPlatformDialog(t)->cancel();
        // The list learns of the cancel through the event loop, hence the retrying comparison.
        QTRY_COMPARE(list->chosenPlatform(), QString());
        list->addOrder();
        QCOMPARE(topPlatformDialog(t)->chosen(), QString());
        // Still one: neither the cancelled dialog nor the reopened one sent a create request.
        QCOMPARE(t.server.countTo(QStringLiteral("/product/create-order")), 1);
    }

    void orderCreatedDialogAndCopy()
    {
        TestApp t;
        ListOrder *list = openList(t, threeOrders(), QJsonValue::Null);
        t.server.onJson("GET", QStringLiteral("/product/create-order"), 200, QJsonObject{{QStringLiteral("order_number"), QStringLiteral("OD-0004")}});
        list->addOrder(); // no platform list: created at once with an empty platform
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/create-order")), 1);
        // The parameter is sent with an empty value, not left out; leaving it out would give an
        // empty list instead of a list with one empty string.
        QCOMPARE(t.server.requestsTo(QStringLiteral("/product/create-order")).at(0).queryValues(QStringLiteral("platform_order")), QStringList{QString()});
        QTRY_COMPARE(t.nav().top()->name(), QStringLiteral("OrderCreatedDialog"));
        auto *spec = qobject_cast<DialogContent *>(t.nav().top()->screen());
        QCOMPARE(spec->title, QStringLiteral("ສ້າງການສັ່ງຊື້ແລ້ວ"));
        QCOMPARE(spec->buttons, QStringList{QStringLiteral("Copy ລະຫັດສັ່ງຊື້")});
        QVERIFY(!t.nav().top()->dismissible());
        t.runAll();
        QCOMPARE(t.nav().top()->name(), QStringLiteral("OrderCreatedDialog")); // stays until copied
        t.nav().close(t.nav().top(), 0);
        // Closing with button 0 copies the label followed by the number from the server's answer,
        // OD-0004, which is not among the loaded orders.
        QTRY_COMPARE(t.clipboard.text, QStringLiteral("ລະຫັດສັ່ງຊື້ຂອງລູກຄ້າ: OD-0004"));
        QCOMPARE(t.nav().messageBars().size(), 1);
        QCOMPARE(t.nav().messageBars().at(0)->title, QStringLiteral("ສຳເລັດ"));
        QVERIFY(t.nav().messageBars().at(0)->top);
        // The bar goes after two seconds.
        t.clock->advance(2s - 1ms);
        // At 1,999 ms the bar must still be there; the last millisecond below completes the two
        // seconds and removes it. The clock is moved by hand, so the test does not really wait.
        QCOMPARE(t.nav().messageBars().size(), 1);
        t.clock->advance(1ms);
        QCOMPARE(t.nav().messageBars().size(), 0);
    }

    void secondCreateWhileWaitingSendsNothing()
    {
        TestApp t;
        ListOrder *list = openList(t, threeOrders(), QString());
        ScriptedAnswer slow = ScriptedAnswer::json(200, QJsonObject{{QStringLiteral("order_number"), QStringLiteral("OD-9")}});
        // The 300 ms delay keeps the first request open while the second addOrder() is made; with
        // an instant answer the overlap could be missed.
        slow.delay = std::chrono::milliseconds(300);
        t.server.on("GET", QStringLiteral("/product/create-order"), slow);
        list->addOrder();
        // Checked without waiting: the flag must already be set when addOrder() returns, because
        // it is what holds back the second call.
        QVERIFY(list->busy());
        list->addOrder();
        QTRY_VERIFY(!list->busy());
        t.runAll();
        QCOMPARE(t.server.countTo(QStringLiteral("/product/create-order")), 1);
    }

    // The count of one is the opening load alone, so a refused create triggers no further list
    // request.
    void failedCreateDoesNotReload()
    {
        TestApp t;
        ListOrder *list = openList(t, threeOrders(), QString());
        t.server.onJson("GET", QStringLiteral("/product/create-order"), 500, QJsonObject{});
        list->addOrder();
        QTRY_VERIFY(!list->busy());
        t.runAll();
        QCOMPARE(t.server.countTo(QStringLiteral("/product/list-order")), 1);
    }

    void copyAndShare_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("address");
        // The expected address comes from the same function the list offers, so these rows check
        // that each page value opens its own address, and a changed address needs no edit here.
        QTest::newRow("facebook") << int(ListOrder::Facebook) << ListOrder::pageAddress(ListOrder::Facebook);
        QTest::newRow("whatsapp") << int(ListOrder::WhatsApp) << ListOrder::pageAddress(ListOrder::WhatsApp);
        QTest::newRow("tiktok") << int(ListOrder::TikTok) << ListOrder::pageAddress(ListOrder::TikTok);
    }

    void copyAndShare()
    {
        QFETCH(int, page);
        QFETCH(QString, address);
        TestApp t;
        ListOrder *list = openList(t, threeOrders());
        list->copyOrder(1);
        QCOMPARE(t.clipboard.text, QStringLiteral("ລະຫັດສັ່ງຊື້ຂອງລູກຄ້າ: OD-0002"));
        QCOMPARE(t.nav().messageBars().size(), 1);
        QCOMPARE(t.nav().messageBars().at(0)->text, QStringLiteral("Copy ລະຫັດສັ່ງຊື້ແລ້ວ"));
        // Sharing also copies, so the clipboard text changes from OD-0002 to the number of row 2
        // before the link opens.
        list->share(2, page);
        QCOMPARE(t.clipboard.text, QStringLiteral("ລະຫັດສັ່ງຊື້ຂອງລູກຄ້າ: OD-0001"));
        QTRY_COMPARE(t.links.opened.size(), 1);
        // Guards the comparison below, where two empty addresses would count as equal.
        QVERIFY(!address.isEmpty());
        QCOMPARE(t.links.opened.at(0), QUrl(address));
    }

    // The dialog's answer is a button index: 0 cancels and 1 deletes. Both paths run on the same
    // row, so the cancelled round must leave the count at zero for the second to end at one.
    void deleteAfterConfirming()
    {
        TestApp t;
        ListOrder *list = openList(t, threeOrders());
        t.server.onJson("POST", QStringLiteral("/product/delete-order"), 200, QJsonObject{{QStringLiteral("status"), true}});
        list->deleteOrder(1);
        auto *spec = qobject_cast<DialogContent *>(t.nav().top()->screen());
        QVERIFY(spec);
        QCOMPARE(spec->text, QStringLiteral("ທ່ານຕ້ອງການລຶບລາຍການສັ່ງຊື້ນີ້ແທ້ບໍ?"));
        t.nav().close(t.nav().top(), 0); // "ຍົກເລີກ"
        t.runAll();
        QCOMPARE(t.server.countTo(QStringLiteral("/product/delete-order")), 0);
        list->deleteOrder(1);
        t.nav().close(t.nav().top(), 1); // "ລຶບ"
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/delete-order")), 1);
        // The body carries the record's id, not its row: row 1 holds id 2.
        QCOMPARE(t.server.requestsTo(QStringLiteral("/product/delete-order")).at(0).body, QByteArray(R"({"order_id":2})"));
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/list-order")), 2);
    }

    // Runs a sale across four screens: order list, counter, payment and receipt, then back. The
    // order number travels through the stored preference and must come out as the payment code.
    void orderModeThroughToReceipt()
    {
        TestApp t;
        ListOrder *list = openList(t, threeOrders());
        t.server.onJson("GET", QStringLiteral("/product/list"), 200,
                        QJsonArray{QJsonObject{{QStringLiteral("id"), 8},
                                               {QStringLiteral("product_name"), QStringLiteral("ເສື້ອ")},
                                               {QStringLiteral("product_quantity"), QStringLiteral("5")},
                                               {QStringLiteral("product_unit"), QStringLiteral("ໂຕ")},
                                               {QStringLiteral("buy_price"), QStringLiteral("60000")},
                                               {QStringLiteral("sale_price"), QStringLiteral("100000")}}});
        t.server.onJson("POST", QStringLiteral("/payment/create"), 200,
                        QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("payment_code"), QStringLiteral("OD-0003")},
                                    {QStringLiteral("payment_date"), QStringLiteral("2024-05-01 13:45:10")}});

        // "ຂາຍແລະຈັດສົ່ງ": the order's number is kept and the counter opens on top in order mode.
        list->sell(0);
        QCOMPARE(t.prefs().string(QStringLiteral("order_number")), QStringLiteral("OD-0003"));
        // The list stays beneath the counter, because selling pushes a screen instead of replacing
        // the stack.
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("ListOrder"), QStringLiteral("Pos")}));
        auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
        QVERIFY(pos->forOrder());
        // The preference check that follows is meaningful only after the counter's own loading is
        // over, so the products are awaited first.
        QTRY_COMPARE(pos->products()->count(), 1);
        QVERIFY(t.prefs().contains(QStringLiteral("order_number"))); // order mode keeps it

        pos->addCartAt(0);
        pos->pay();
        auto *payment = qobject_cast<Payment *>(t.nav().topScreen()->screen());
        QVERIFY(payment);
        // The amount is entered as typed text with its thousands comma and equals the price of the
        // single item in the cart, 100000.
        payment->paidEdited(QStringLiteral("100,000"));
        QCoro::waitFor(payment->createPayment());
        const QJsonObject sale = t.server.requestsTo(QStringLiteral("/payment/create")).value(0).json().toObject();
        // Read from the request, not the answer, so the number must have been sent by the app
        // itself.
        QCOMPARE(sale.value(QStringLiteral("payment_code")), QJsonValue(QStringLiteral("OD-0003")));
        // After payment the receipt is the only route, so there is no way back to the paid cart.
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Receipt")});

        // The receipt's next-sale button leads back to the order list.
        qobject_cast<Receipt *>(t.nav().topScreen()->screen())->nextSale();
        QCOMPARE(t.routes(), QStringList{QStringLiteral("ListOrder")});
        // Returning opens the list anew, which accounts for the second request.
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/list-order")), 2);
    }
};

// The .moc include below must stay: the Q_OBJECT class is defined in this .cpp, and without the
// generated code the program does not link.
QTEST_MAIN(TestListOrder)
#include "tst_list_order.moc"
