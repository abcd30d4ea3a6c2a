// The dialogs and sheets of the catalogue, the online orders and the counter.
#include "dialog_case.h"

#include "product/cart.h"
#include "product/list_order.h"
#include "product/list_product.h"
#include "product/payment.h"
#include "product/pos.h"

#include <QJsonArray>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Builds one catalogue record in the shape the server lists them. The id goes into the name and
// the code, so product(5) carries the code R-5. The id is a number, while stock and prices are
// strings, so the screens have to read figures out of text.
QJsonObject product(int id, const QString &stock = QStringLiteral("40"), const QString &price = QStringLiteral("100000"))
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("product_name"), QStringLiteral("ເຂົ້າສານ %1").arg(id)},
                       {QStringLiteral("product_code"), QStringLiteral("R-%1").arg(id)},
                       {QStringLiteral("product_quantity"), stock},
                       {QStringLiteral("product_unit"), QStringLiteral("ກິໂລ")},
                       {QStringLiteral("buy_price"), QStringLiteral("60000")},
                       {QStringLiteral("sale_price"), price},
                       {QStringLiteral("product_photo"), QJsonValue::Null}};
}

// Scripts the list and the two actions the product cases use, and only then opens the screen, so
// its first load already finds its answer. The single product has id 5, the id the request bodies
// below expect. It returns null when the screen is not a ListProduct or is not ready within five
// seconds; the openers turn that into false.
ListProduct *productList(ShopWindow &w)
{
    w.t.server.onJson("GET", QStringLiteral("/product/list"), 200, QJsonArray{product(5)});
    w.t.server.onJson("POST", QStringLiteral("/product/inactive"), 200, QJsonObject{{QStringLiteral("status"), true}});
    w.t.server.onJson("POST", QStringLiteral("/product/update-quantity"), 200, QJsonObject{{QStringLiteral("status"), true}});
    auto *list = qobject_cast<ListProduct *>(w.open(QStringLiteral("ListProduct")));
    // The count is tested as well as the loading flag: a load that ended empty gives null here,
    // instead of letting deleteProduct(0) ask for a row that is not there.
    if (!list || !QTest::qWaitFor([list] { return !list->loading() && list->products()->count() == 1; }, 5000))
        return nullptr;
    return list;
}

// Opens the online orders for a user whose platforms are Facebook and WhatsApp, the names the
// platform cases press. The listed order is OD-0002 and the one to be created is OD-0004, so a
// check that finds OD-0004 cannot have matched the order already in the list.
ListOrder *orderList(ShopWindow &w)
{
    QJsonObject user = TestApp::defaultUser();
    user.insert(QStringLiteral("platform_order"), QStringLiteral("Facebook, WhatsApp"));
    // The changed user is signed in before the screen opens, so the platforms are in place when
    // the dialog asks for them.
    w.t.signIn(user);
    const QJsonArray orders{QJsonObject{{QStringLiteral("id"), 2}, {QStringLiteral("order_number"), QStringLiteral("OD-0002")},
                                        {QStringLiteral("platform_order"), QStringLiteral("Facebook")},
                                        {QStringLiteral("order_date"), QStringLiteral("2024-05-01 13:05:00")}}};
    w.t.server.onJson("GET", QStringLiteral("/product/list-order"), 200, orders);
    w.t.server.onJson("GET", QStringLiteral("/product/create-order"), 200, QJsonObject{{QStringLiteral("order_number"), QStringLiteral("OD-0004")}});
    w.t.server.onJson("POST", QStringLiteral("/product/delete-order"), 200, QJsonObject{{QStringLiteral("status"), true}});
    auto *list = qobject_cast<ListOrder *>(w.open(QStringLiteral("ListOrder")));
    // Only the end of loading is awaited here, not a row count. The delete cases rely on the one
    // order scripted above being row 0.
    if (!list || !QTest::qWaitFor([list] { return !list->loading(); }, 5000))
        return nullptr;
    return list;
}

// The counter with two products, the first in the cart.
Pos *counter(ShopWindow &w)
{
    // The stocks of 5 and 9 leave room for the quantity 3 that the cases type for the first
    // product.
    w.t.server.onJson("GET", QStringLiteral("/product/list"), 200, QJsonArray{product(1, QStringLiteral("5")), product(2, QStringLiteral("9"))});
    auto *pos = qobject_cast<Pos *>(w.open(QStringLiteral("Pos")));
    if (!pos || !QTest::qWaitFor([pos] { return pos->products()->count() == 2; }, 5000))
        return nullptr;
    // This leaves one cart line with quantity 1, the figure the cancel and Esc cases expect to
    // find unchanged.
    pos->addCartAt(0);
    return pos;
}

// Reads the first cart line's quantity. A missing counter or an empty cart gives -1, which no case
// expects, so the comparison fails with a readable value instead of a crash. The Esc case calls
// this while the quantity dialog is still open, so topScreen has to reach the counter beneath it.
int firstQuantity(ShopWindow &w)
{
    auto *pos = w.topScreen<Pos>();
    return pos && !pos->cart()->lines().isEmpty() ? pos->cart()->lines().first().productQuantity : -1;
}

// The arguments of a settled sale, which open the receipt without going through the counter. The
// figures agree with each other: the line's 2 at 50000 make the total of 100000, nothing is taken
// off, 100000 is paid and the change is 0.
QVariantMap saleArgs()
{
    QVariantList items;
    items << CartLine{3, QStringLiteral("ເສື້ອຢືດ"), 2, 30000, 50000}.toMap();
    return {{QStringLiteral("total"), 100000.0}, {QStringLiteral("items"), items},       {QStringLiteral("discount"), 0.0},
            {QStringLiteral("toPay"), 100000.0}, {QStringLiteral("paid"), 100000.0},    {QStringLiteral("change"), 0.0},
            {QStringLiteral("payment_code"), QStringLiteral("PAY-77")}, {QStringLiteral("payment_date"), QStringLiteral("2024-05-01 13:45:10")}};
}

// Counts the requests the server has received on a path. The runner waits for the server before it
// calls a check, so a count of 0 is read after requests under way have had time to arrive.
int sent(ShopWindow &w, const char *path)
{
    return w.t.server.countTo(QString::fromLatin1(path));
}

} // namespace

// Builds the rows without opening anything; the lambdas run later, with the window the runner
// hands them. The runner stores a row's index and then calls this again to fetch that row, so each
// call must give the same rows in the same order. A row that depended on the time or on an earlier
// run would make the index point at another case.
QList<DialogCase> productCases()
{
    QList<DialogCase> cases;

    // Deleting a product: the red "ລຶບ" deletes; cancel, a tap outside and Esc leave it.
    const auto openDelete = [](ShopWindow &w) {
        ListProduct *list = productList(w);
        if (list)
            list->deleteProduct(0);
        // True here means only that the list was loaded. Whether the dialog came up is checked by
        // the runner, which waits for the row's route on top.
        return list != nullptr;
    };
    // Each press is paired with the number of delete requests it must cause. The number also
    // serves as a flag: 1 brings in the checks of the body and the notice, 0 skips them.
    const QList<std::pair<QString, int>> deletePresses{
        {QStringLiteral("ລຶບ"), 1}, {QStringLiteral("ຍົກເລີກ"), 0}, {QStringLiteral("<outside>"), 0}, {QStringLiteral("<esc>"), 0}};
    // A confirmation to delete has no main button: Enter deletes nothing and leaves it open.
    cases.append({QStringLiteral("delete product: Enter"), openDelete, QStringLiteral("DeleteProductDialog"), {QStringLiteral("<enter>")}, false,
                  [](ShopWindow &w) {
                      // Pending work is run first, so a delete that was put off rather than sent
                      // at once would still show in the count.
                      w.t.runAll();
                      QCOMPARE(sent(w, "/product/inactive"), 0);
                  }});
    // Makes one row per press. The check captures deletes by value because it runs after this
    // function has returned, when deletePresses no longer exists.
    for (const auto &[press, deletes] : deletePresses)
        cases.append({QStringLiteral("delete product: ") + press, openDelete, QStringLiteral("DeleteProductDialog"), {press}, true,
                      [deletes](ShopWindow &w) {
                          // With 0 expected, this passes at the first look and waits for nothing.
                          // For those rows it is the runner's earlier wait for the server that
                          // gives a stray request time to show up.
                          QTRY_COMPARE(sent(w, "/product/inactive"), deletes);
                          if (deletes) {
                              // The body is compared byte by byte, which also fixes the types: 5
                              // and 0 go out as numbers, not strings. QJsonObject keeps its keys
                              // sorted, so the order in the text is stable.
                              QCOMPARE(w.t.server.requestsTo(QStringLiteral("/product/inactive")).at(0).body,
                                       QByteArray(R"({"product_id":5,"product_status":0})"));
                              // The notice must still be up after 999 ms and gone at 1000 ms,
                              // measured on the test clock.
                              expectNotice(w, QStringLiteral("ສີນຄ້າຖືກລຶບສຳເລັດແລ້ວ"), 1s);
                          }
                      }});

    // The stock dialog, opened from the card's stock figure; it takes no tap outside.
    const auto openStock = [](ShopWindow &w) { return productList(w) && w.press(QStringLiteral("stockFigure")); };
    // Pressing stockChange puts the keyboard in the field before the figure is typed.
    cases.append({QStringLiteral("stock: confirm"), openStock, QStringLiteral("StockDialog"),
                  {QStringLiteral("stockChange"), QStringLiteral("type:-5"), QStringLiteral("ຢຶນຢັນແກ້ໄຂ")}, true, [](ShopWindow &w) {
                      QTRY_COMPARE(sent(w, "/product/update-quantity"), 1);
                      // What is sent is the change itself, as text: with 40 in stock and -5 typed
                      // the body holds "-5", not the resulting 35.
                      QCOMPARE(w.t.server.requestsTo(QStringLiteral("/product/update-quantity")).at(0).body,
                               QByteArray(R"({"product_id":5,"product_quantity":"-5"})"));
                      expectNotice(w, QStringLiteral("ແກ້ໄຂຈຳນວນສີນຄ້າສຳເລັດແລ້ວ"), 1s);
                  }});
    // A usable figure is typed before cancelling, so the 0 shows that cancel held the request back
    // and not that the field was empty.
    cases.append({QStringLiteral("stock: cancel"), openStock, QStringLiteral("StockDialog"),
                  {QStringLiteral("stockChange"), QStringLiteral("type:7"), QStringLiteral("ຍົກເລີກ")}, true,
                  [](ShopWindow &w) { QCOMPARE(sent(w, "/product/update-quantity"), 0); }});
    // With closes false, the runner requires the dialog to be still among the routes after the
    // tap.
    cases.append({QStringLiteral("stock: tap outside"), openStock, QStringLiteral("StockDialog"), {QStringLiteral("<outside>")}, false,
                  [](ShopWindow &w) { QCOMPARE(sent(w, "/product/update-quantity"), 0); }});
    // Here too a figure is waiting in the field, so Esc must neither close the dialog nor send
    // what was typed.
    cases.append({QStringLiteral("stock: Esc leaves it"), openStock, QStringLiteral("StockDialog"), {QStringLiteral("stockChange"), QStringLiteral("type:7"), QStringLiteral("<esc>")},
                  false, [](ShopWindow &w) { QCOMPARE(sent(w, "/product/update-quantity"), 0); }});
    // The dialog opens with the keyboard in the change field: a figure typed at once is sent.
    cases.append({QStringLiteral("stock: typed at once"), openStock, QStringLiteral("StockDialog"), {QStringLiteral("type:-5"), QStringLiteral("<enter>")}, true,
                  [](ShopWindow &w) {
                      QTRY_COMPARE(sent(w, "/product/update-quantity"), 1);
                      // The presses of this row never touch stockChange, so if the keyboard were
                      // elsewhere at opening, the -5 would be missing from this body.
                      QCOMPARE(w.t.server.requestsTo(QStringLiteral("/product/update-quantity")).at(0).body,
                               QByteArray(R"({"product_id":5,"product_quantity":"-5"})"));
                  }});
    // Enter in the field confirms, and sends once.
    cases.append({QStringLiteral("stock: Enter confirms"), openStock, QStringLiteral("StockDialog"),
                  {QStringLiteral("stockChange"), QStringLiteral("type:-5"), QStringLiteral("<enter>")}, true, [](ShopWindow &w) {
                      QTRY_COMPARE(sent(w, "/product/update-quantity"), 1);
                      // The wait above ends as soon as one request is there. Running the pending
                      // work and counting again catches a second one, as when both the field and
                      // the dialog act on the same Enter.
                      w.t.runAll();
                      QCOMPARE(sent(w, "/product/update-quantity"), 1);
                  }});

    // An online order: a platform, confirm, then "Copy" closes the order-created dialog and
    // copies the order's text.
    const auto openPlatforms = [](ShopWindow &w) {
        // This opener calls addOrder directly; openFromButton below covers the way through the
        // real button.
        ListOrder *list = orderList(w);
        if (list)
            list->addOrder();
        return list != nullptr;
    };
    // The presses span two dialogs: the first two are made in PlatformDialog, and "Copy" in the
    // OrderCreatedDialog that follows once the order is made.
    cases.append({QStringLiteral("new order: platform, confirm, copy"), openPlatforms, QStringLiteral("PlatformDialog"),
                  {QStringLiteral("ສັ່ງມາຈາກ WhatsApp"), QStringLiteral("ຢຶນຢັນສັ່ງຊື້"), QStringLiteral("Copy ລະຫັດສັ່ງຊື້")}, true,
                  [](ShopWindow &w) {
                      QCOMPARE(sent(w, "/product/create-order"), 1);
                      // The query carries the bare platform name, without the words the button
                      // puts before it and without the user's other platform.
                      QCOMPARE(w.t.server.requestsTo(QStringLiteral("/product/create-order")).at(0).queryValues(QStringLiteral("platform_order")),
                               QStringList{QStringLiteral("WhatsApp")});
                      // The runner's own closing check looks at PlatformDialog alone, the row's
                      // route, so the second dialog has to be checked here.
                      QVERIFY(!w.t.routes().contains(QStringLiteral("OrderCreatedDialog")));
                      QCOMPARE(w.t.clipboard.text, QStringLiteral("ລະຫັດສັ່ງຊື້ຂອງລູກຄ້າ: OD-0004"));
                  }});
    // From the add button: the card shows the day an order was made, and the order-created
    // dialog shows the new order's number.
    const auto openFromButton = [](ShopWindow &w) {
        // The scripted "2024-05-01 13:05:00" must show as 01/05/2024, day first and without the
        // time. The text is looked up before the button is pressed, because shownText looks on top
        // and the dialog would then be there.
        return orderList(w) && !shownText(w, QStringLiteral("ວັນທີສັ່ງຊື້: 01/05/2024")).isEmpty() && w.press(QStringLiteral("addOrderButton"));
    };
    // The last press is a check in disguise: pressing fails when no item shows that text, so it
    // proves the number is displayed. It lands on a label, so OrderCreatedDialog stays open for
    // the check to find.
    cases.append({QStringLiteral("new order: the created dialog shows its number"), openFromButton, QStringLiteral("PlatformDialog"),
                  {QStringLiteral("ສັ່ງມາຈາກ Facebook"), QStringLiteral("ຢຶນຢັນສັ່ງຊື້"), QStringLiteral("ລະຫັດສັ່ງຊື້: OD-0004")}, true,
                  [](ShopWindow &w) { QCOMPARE(w.topName(), QStringLiteral("OrderCreatedDialog")); }});
    cases.append({QStringLiteral("new order: cancel"), openPlatforms, QStringLiteral("PlatformDialog"), {QStringLiteral("ຍົກເລີກ")}, true,
                  [](ShopWindow &w) {
                      w.t.runAll();
                      QCOMPARE(sent(w, "/product/create-order"), 0);
                  }});

    // Deleting an order.
    const auto openDeleteOrder = [](ShopWindow &w) {
        ListOrder *list = orderList(w);
        if (list)
            list->deleteOrder(0);
        return list != nullptr;
    };
    // The same pairing as for products, press and expected number of requests. The 1 and 0 are
    // again copied into the check, which outlives this loop.
    for (const auto &[press, deletes] : {std::pair{QStringLiteral("ລຶບ"), 1}, std::pair{QStringLiteral("ຍົກເລີກ"), 0}})
        cases.append({QStringLiteral("delete order: ") + press, openDeleteOrder, QStringLiteral("DeleteOrderDialog"), {press}, true,
                      [deletes](ShopWindow &w) {
                          QTRY_COMPARE(sent(w, "/product/delete-order"), deletes);
                          if (deletes) {
                              // The id 2 is that of the order orderList scripted, sent as a
                              // number.
                              QCOMPARE(w.t.server.requestsTo(QStringLiteral("/product/delete-order")).at(0).body, QByteArray(R"({"order_id":2})"));
                              expectNotice(w, QStringLiteral("ລາຍການສັ່ງຊື້ຖືກລຶບສຳເລັດແລ້ວ"), 1s);
                          }
                      }});

    // The counter's quantity dialog.
    const auto openQuantity = [](ShopWindow &w) {
        // Row 0 of the cart exists because counter() has already added the first product.
        Pos *pos = counter(w);
        if (pos)
            pos->_showDialogInputQuantity(0);
        return pos != nullptr;
    };
    // The 3 is typed without pressing a field first, so the dialog must open with the keyboard in
    // place. The quantity was 1 and ends as 3, not 13 or 4: the typed figure replaces the old one.
    cases.append({QStringLiteral("quantity: confirm"), openQuantity, QStringLiteral("QuantityDialog"),
                  {QStringLiteral("type:3"), QStringLiteral("ຢຶນຢັນແກ້ໄຂ")}, true, [](ShopWindow &w) { QCOMPARE(firstQuantity(w), 3); }});
    // The 3 was typed but not confirmed, so the cart keeps its 1.
    cases.append({QStringLiteral("quantity: cancel"), openQuantity, QStringLiteral("QuantityDialog"),
                  {QStringLiteral("type:3"), QStringLiteral("ຍົກເລີກ")}, true, [](ShopWindow &w) { QCOMPARE(firstQuantity(w), 1); }});
    // Enter confirms it, and reaches nothing under it (the counter's search adds nothing).
    cases.append({QStringLiteral("quantity: Enter"), openQuantity, QStringLiteral("QuantityDialog"), {QStringLiteral("type:3"), QStringLiteral("<enter>")}, true,
                  [](ShopWindow &w) {
                      QCOMPARE(firstQuantity(w), 3);
                      // The quantity alone would not reveal an Enter that also reached the counter
                      // and added the second product; the number of lines does.
                      QCOMPARE(w.topScreen<Pos>()->cart()->lines().size(), 1);
                  }});
    // It takes no tap outside, so no Esc either.
    cases.append({QStringLiteral("quantity: Esc leaves it"), openQuantity, QStringLiteral("QuantityDialog"), {QStringLiteral("type:3"), QStringLiteral("<esc>")}, false,
                  [](ShopWindow &w) { QCOMPARE(firstQuantity(w), 1); }});

    // The payment's calculator: "=" puts the figure in the discount, and the sheet goes a
    // second later.
    const auto openCalculator = [](ShopWindow &w) {
        Pos *pos = counter(w);
        if (!pos)
            return false;
        // The payment has to be open before its calculator can be, and it is looked up straight
        // after this call, so pay() must put it on top without delay.
        pos->pay();
        auto *payment = w.topScreen<Payment>();
        if (payment)
            payment->openCalculator();
        return payment != nullptr;
    };
    // The keys work out 25 × 4 = 100. The wait moves the test clock through the second before the
    // sheet goes; without it the runner would still find Calculator among the routes.
    cases.append({QStringLiteral("calculator: keys and ="), openCalculator, QStringLiteral("Calculator"),
                  {QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("×"), QStringLiteral("4"), QStringLiteral("="), QStringLiteral("wait:1000")},
                  true, [](ShopWindow &w) { QCOMPARE(w.topScreen<Payment>()->discount(), 100.0); }});
    // The keyboard works it too: digits and operators as typed, Backspace, Delete and Enter.
    const QList<std::pair<QStringList, double>> calculatorKeys{
        {{QStringLiteral("type:25*4"), QStringLiteral("<enter>")}, 100.0},
        {{QStringLiteral("type:123"), QStringLiteral("<backspace>"), QStringLiteral("type:/2+1"), QStringLiteral("<enter>")}, 7.0},
        {{QStringLiteral("type:99"), QStringLiteral("<delete>"), QStringLiteral("type:70-0.5="), QStringLiteral("wait:0")}, 69.5},
        {{QStringLiteral("type:200x3,5"), QStringLiteral("<enter>")}, 700.0},
    };
    // The rows work out as follows: 25*4 is 100; 123 loses its last digit, and 12/2+1 is 7; 99 is
    // cleared, and 70-0.5 is 69.5; 200x3,5 is 700, with x read as times and the comma as a decimal
    // point. The common one-second wait is added here, so "wait:0" in the third row adds no time.
    for (const auto &[keys, discount] : calculatorKeys)
        cases.append({QStringLiteral("calculator keyboard: ") + keys.join(QLatin1Char(' ')), openCalculator, QStringLiteral("Calculator"),
                      keys + QStringList{QStringLiteral("wait:1000")}, true, [discount](ShopWindow &w) { QCOMPARE(w.topScreen<Payment>()->discount(), discount); }});
    // No wait is listed, so unlike after "=" the sheet must go at once, and the discount stays at
    // 0.
    cases.append({QStringLiteral("calculator: tap outside"), openCalculator, QStringLiteral("Calculator"), {QStringLiteral("<outside>")}, true,
                  [](ShopWindow &w) { QCOMPARE(w.topScreen<Payment>()->discount(), 0.0); }});

    // The receipt's printer chooser: no printer yet, so printing opens it; a tapped printer
    // connects and the sheet stays for the print; a tap outside closes it.
    cases.append({QStringLiteral("printer chooser: choose, then tap outside"),
                  [](ShopWindow &w) {
                      w.t.prefs().setString(QStringLiteral("printerOptionSelected"), QStringLiteral("Bluetooth"));
                      // Being paired and being reachable are set apart: the first puts the printer
                      // in the chooser under its name, the second lets the connection to its
                      // address succeed.
                      w.t.bluetoothPrinter.paired = {{QStringLiteral("Printer A"), QStringLiteral("AA:01")}};
                      w.t.bluetoothPrinter.reachable.insert(QStringLiteral("AA:01"));
                      return w.open(QStringLiteral("Receipt"), saleArgs()) && w.press(QStringLiteral("ພີມບີນ"));
                  },
                  QStringLiteral("PrinterSheet"), {QStringLiteral("Printer A"), QStringLiteral("<outside>")}, true, [](ShopWindow &w) {
                      // The address is remembered, not the name that was tapped.
                      QCOMPARE(w.t.prefs().string(QStringLiteral("connected_device")), QStringLiteral("AA:01"));
                      // The sheet is gone and the receipt is still the only screen, so closing the
                      // chooser did not close what lies under it.
                      QCOMPARE(w.t.routes(), QStringList{QStringLiteral("Receipt")});
                  }});
    // No Bluetooth printer paired: the sheet says so and what to do, instead of opening blank.
    cases.append({QStringLiteral("Bluetooth printer chooser with no printer paired"),
                  [](ShopWindow &w) {
                      w.t.prefs().setString(QStringLiteral("printerOptionSelected"), QStringLiteral("Bluetooth"));
                      // The list is emptied explicitly, so the row does not lean on what the fake
                      // printer starts with.
                      w.t.bluetoothPrinter.paired.clear();
                      return w.open(QStringLiteral("Receipt"), saleArgs()) && w.press(QStringLiteral("ພີມບີນ"));
                  },
                  QStringLiteral("PrinterSheet"), {QStringLiteral("printerSheetEmpty")}, false,
                  [](ShopWindow &w) {
                      // Only the opening sentence is compared, so the advice after it can be
                      // reworded without breaking this row.
                      QVERIFY(shownText(w, QStringLiteral("printerSheetEmpty")).startsWith(
                          QStringLiteral("ບໍ່ພົບເຄື່ອງພິມ Bluetooth. ")));
                      // The receipt must not have been sent anywhere while there was no printer to
                      // take it.
                      QVERIFY(w.t.bluetoothPrinter.written.isEmpty());
                  }});
    // A network printer chosen but no address set: printing opens its chooser, which says where
    // the address goes; Esc closes it.
    cases.append({QStringLiteral("network printer chooser without an address"),
                  [](ShopWindow &w) {
                      // Only the kind of printer is set; leaving the address out is what brings up
                      // the chooser.
                      w.t.prefs().setString(QStringLiteral("printerOptionSelected"), QStringLiteral("Network"));
                      return w.open(QStringLiteral("Receipt"), saleArgs()) && w.press(QStringLiteral("ພີມບີນ"));
                  },
                  QStringLiteral("PrinterSheet"), {QStringLiteral("printerSheetEmpty"), QStringLiteral("<esc>")}, true,
                  [](ShopWindow &w) { QCOMPARE(w.t.routes(), QStringList{QStringLiteral("Receipt")}); }});
    return cases;
}
