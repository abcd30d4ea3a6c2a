// The sales area's pictures: the counter, payment, receipt and printer sheet, the catalogue
// and the product form, and the online orders.
#include "render_fixtures.h"
#include "render_shots.h"

#include "quick_helpers.h"
#include "render_shots.h"
#include "kit/notifier.h"
#include "test_app.h"

#include "config/config.h"
#include "product/calculator.h"
#include "product/payment.h"
#include "product/pos.h"
#include "product/receipt.h"
#include "services/outbox.h"
#include "services/services.h"
#include "watermark/watermark.h"

#include <QBuffer>
#include <QCoroTask>
#include <QDir>
#include "qml_warning_net.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>

namespace {

using namespace Fixtures;

// Returns the list of sales shots, each a name, a window size and a function that drives a TestApp
// to the state to be drawn. Three shared lambdas, `receipt`, `waitingSales` and `offlineCounter`,
// do the set-up that several shots need; the shots copy them, since they outlive this call. A shot
// usually prepares server answers and preferences first, then opens a screen and acts on it
// through its methods or by name. Screens are fetched with topScreen(), and dialogs or sheets
// above them with top(), after the step that opens them.
QList<Shot> productShots()
{
    using RenderShots::narrow;
    using RenderShots::wide;
    // Signs the shop in, sets up the Bluetooth printers and opens the receipt of the fixture sale.
    // Shots that need other printers must change the paired list after this call, which overwrites
    // it.
    auto receipt = [](TestApp &t, QQuickWindow &) {
        signedInShop(t);
        t.bluetoothPrinter.paired = {{QStringLiteral("XP-P323B ເຄື່ອງພິມໜ້າຮ້ານ"), QStringLiteral("66:32:8D:12:A0:4C")},
                                     {QStringLiteral("MTP-II"), QStringLiteral("02:3B:66:C1:09:7E")}};
        // Of the two paired printers just this one is marked reachable; the printer-sheet shot
        // connects to it.
        t.bluetoothPrinter.reachable.insert(QStringLiteral("66:32:8D:12:A0:4C"));
        // A choice made earlier is kept, so a shot can select another printer before it calls this
        // lambda, as receipt-58mm does with USB.
        if (!t.prefs().contains(QStringLiteral("printerOptionSelected")))
            t.prefs().setString(QStringLiteral("printerOptionSelected"), QStringLiteral("Bluetooth"));
        t.nav().replaceAllWith(QStringLiteral("Receipt"), fixtureSale());
    };
    // Three sales made offline: the first refused by the server, two still waiting.
    auto waitingSales = [](TestApp &t) {
        // The number of totals sets the number of sales. They get the keys render-0 to render-2
        // and the times 13:45:10, 13:46:10 and 13:47:10.
        const QList<int> totals{85000, 1250000, 12500};
        for (int sale = 0; sale < totals.size(); ++sale)
            t.services().outbox.addSale(QByteArray("{}"), QStringLiteral("render-%1").arg(sale), totals.at(sale),
                                        QDateTime(QDate(2024, 5, 1), QTime(13, 45 + sale, 10)));
        // Both answers are for the same path and are set before the replay starts: a refusal with
        // a reason the screen can show, then a dropped connection.
        t.server.onJson("POST", QStringLiteral("/payment/create"), 409,
                        QJsonObject{{QStringLiteral("detail"), QStringLiteral("\"ເສື້ອຢືດ ຂະໜາດ XL\" is no longer on sale")}});
        t.server.on("POST", QStringLiteral("/payment/create"), ScriptedAnswer::drop());
        // Blocks until the replay has ended, so a screen opened afterwards finds the outbox in its
        // final state.
        QCoro::waitFor(t.services().outbox.replay());
    };
    // The counter opened from the kept catalogue, the server down, sales waiting.
    auto offlineCounter = [waitingSales](TestApp &t, QQuickWindow &) {
        // Opens the counter while the test server still answers, which gives the catalogue a
        // chance to be kept for the second opening below.
        counter(t, false);
        waitingSales(t);
        // The address is changed after the replay, because the replay needs the test server for
        // its scripted answers.
        t.prefs().setString(QStringLiteral("urlAPI"), QStringLiteral("http://127.0.0.1:9/"));
        // Opens a fresh counter that has to load with the new address. The pointer is taken after
        // this, since the first counter has been replaced.
        t.nav().replaceAllWith(QStringLiteral("Pos"));
        auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
        // Waits up to five seconds for both conditions: the screen knows it is offline and
        // products are listed. On a timeout a message is printed and the shot carries on.
        if (!QTest::qWaitFor([pos] { return pos->offline() && pos->products()->count() > 0; }, 5000))
            std::fprintf(stderr, "the kept catalogue did not load\n");
        // Row 0 is added twice and row 4 once, so the list must be filled before this loop.
        for (int row : {0, 4, 0})
            pos->addCartAt(row);
        settle(2300); // the error dialog of the list that could not be had closes
    };
    // Window size is chosen per entry; a state drawn in both sizes has two entries with the same
    // function, such as offlineCounter.
    return {
        {QStringLiteral("pos-offline"), wide, offlineCounter},
        {QStringLiteral("pos-offline-narrow"), narrow, offlineCounter},
        {QStringLiteral("receipt-waiting"), narrow,
         [receipt](TestApp &t, QQuickWindow &window) {
             // Turns the fixture sale into one that has no payment code yet and carries a waiting
             // id instead.
             QVariantMap sale = fixtureSale();
             sale.insert(QStringLiteral("payment_code"), QString());
             sale.insert(QStringLiteral("waitingId"), 1);
             // Called for the sign-in and the printers; the ordinary receipt it opens is replaced
             // on the next line.
             receipt(t, window);
             t.nav().replaceAllWith(QStringLiteral("Receipt"), sale);
             // The receipt needs time to be laid out before its printable copy is captured.
             settle(300);
             auto *r = qobject_cast<Receipt *>(t.nav().topScreen()->screen());
             const QImage printed = QCoro::waitFor(r->capturePrintable());
             printed.save(QDir(RenderShots::outDir()).filePath(QStringLiteral("receipt-waiting-printed.png")));
         }},
        {QStringLiteral("waiting-sales"), narrow,
         [waitingSales](TestApp &t, QQuickWindow &) {
             signedInShop(t);
             waitingSales(t);
             // Home goes underneath first, so that the list of waiting sales is pushed over a
             // screen as it would be in use.
             t.nav().replaceAllWith(QStringLiteral("Home"));
             t.nav().pushNamed(QStringLiteral("WaitingSales"));
         }},
        {QStringLiteral("home-waiting"), wide,
         [waitingSales](TestApp &t, QQuickWindow &) {
             signedInShop(t);
             // The sales are queued before Home opens, so the screen is built with them already
             // there.
             waitingSales(t);
             t.nav().replaceAllWith(QStringLiteral("Home"));
         }},
        {QStringLiteral("pos-wide-empty"), wide, [](TestApp &t, QQuickWindow &) { counter(t, false); }},
        {QStringLiteral("pos-wide-full"), wide, [](TestApp &t, QQuickWindow &) { counter(t, true); }},
        {QStringLiteral("pos-narrow-empty"), narrow, [](TestApp &t, QQuickWindow &) { counter(t, false); }},
        {QStringLiteral("pos-narrow-full"), narrow, [](TestApp &t, QQuickWindow &) { counter(t, true); }},
        {QStringLiteral("pos-filter"), wide, [](TestApp &t, QQuickWindow &) { counterSearch(t, QStringLiteral("ນ້ຳ"), false); }},
        {QStringLiteral("pos-filter-narrow"), narrow, [](TestApp &t, QQuickWindow &) { counterSearch(t, QStringLiteral("ນ້ຳ"), false); }},
        {QStringLiteral("pos-no-match"), wide, [](TestApp &t, QQuickWindow &) { counterSearch(t, QStringLiteral("ຊາເຢັນ"), false); }},
        {QStringLiteral("pos-no-match-narrow"), narrow, [](TestApp &t, QQuickWindow &) { counterSearch(t, QStringLiteral("ຊາເຢັນ"), false); }},
        {QStringLiteral("pos-unknown-code"), wide, [](TestApp &t, QQuickWindow &) { counterSearch(t, QStringLiteral("8859999000123"), true); }},
        {QStringLiteral("pos-unknown-code-narrow"), narrow, [](TestApp &t, QQuickWindow &) { counterSearch(t, QStringLiteral("8859999000123"), true); }},
        {QStringLiteral("shortcut-help"), wide,
         [](TestApp &t, QQuickWindow &) {
             // The help is pushed over an open counter, not shown alone.
             counter(t, false);
             t.nav().pushNamed(QStringLiteral("ShortcutHelp"));
         }},
        {QStringLiteral("pos-quantity"), wide,
         [](TestApp &t, QQuickWindow &) {
             Pos *pos = counter(t, true);
             pos->_showDialogInputQuantity(1);
             // The text has to be set between opening the dialog and confirming it.
             pos->setQuantityText(QStringLiteral("99"));
             pos->confirmQuantity();
         }},
        // Leaving the counter with goods in the cart, and signing out from it: asked first.
        {QStringLiteral("pos-leave-question"), wide,
         [](TestApp &t, QQuickWindow &) {
             Pos *pos = counter(t, true);
             // The method is called by its name at run time, so a rename is not caught by the
             // compiler: invokeMethod then returns false and the question is not opened.
             QMetaObject::invokeMethod(pos->menuFooter(), "activate", Q_ARG(int, 0));
             settle(100);
         }},
        {QStringLiteral("pos-sign-out-question"), narrow,
         [](TestApp &t, QQuickWindow &) {
             Pos *pos = counter(t, true);
             // The entry is chosen by its number. If the menu's numbering changes, this 7 has to
             // follow.
             QMetaObject::invokeMethod(pos->menuLeft(), "openEntry", Q_ARG(int, 7));
             settle(100);
         }},
        {QStringLiteral("payment"), wide,
         [](TestApp &t, QQuickWindow &) {
             Payment *p = payment(t);
             // The edits go through the same text handlers in turn, discount first. The amount
             // paid, 3,000,000,000, is larger than a signed 32-bit integer can hold
             // (2,147,483,647).
             p->discountEdited(QStringLiteral("5000"));
             p->paidEdited(QStringLiteral("3000000000"));
         }},
        {QStringLiteral("payment-narrow"), narrow, [](TestApp &t, QQuickWindow &) { payment(t); }},
        {QStringLiteral("payment-inconsistent"), wide,
         [](TestApp &t, QQuickWindow &) {
             Payment *p = payment(t);
             // Just the discount is entered here, with a value of eleven digits; the amount paid
             // is left as the screen opened with it.
             p->discountEdited(QStringLiteral("99999999999"));
         }},
        {QStringLiteral("calculator"), narrow,
         [](TestApp &t, QQuickWindow &) {
             Payment *p = payment(t);
             p->openCalculator();
             // The calculator lies above the payment screen, so it is fetched with top().
             auto *calculator = qobject_cast<Calculator *>(t.nav().top()->screen());
             // Enters 12500 × 3 and stops without asking for the result. The × is outside ASCII,
             // hence fromUtf8.
             for (const char *key : {"1", "2", "5", "0", "0", "×", "3"})
                 calculator->press(QString::fromUtf8(key));
         }},
        {QStringLiteral("receipt"), wide, receipt},
        {QStringLiteral("receipt-narrow"), narrow,
         [receipt](TestApp &t, QQuickWindow &window) {
             receipt(t, window);
             // Lets the screen finish its layout before the printable copy is taken.
             settle(300);
             // The picture the printer would receive, beside the screen's.
             auto *r = qobject_cast<Receipt *>(t.nav().topScreen()->screen());
             const QImage printed = QCoro::waitFor(r->capturePrintable());
             printed.save(QDir(RenderShots::outDir()).filePath(QStringLiteral("receipt-printed.png")));
         }},
        // The printable copy laid out for a 58 mm printer.
        {QStringLiteral("receipt-58mm"), narrow,
         [receipt](TestApp &t, QQuickWindow &window) {
             // Must come before receipt(), which selects Bluetooth when no printer option is
             // stored. The paper width is kept under a key for USB, so the two settings belong
             // together.
             t.prefs().setString(QStringLiteral("printerOptionSelected"), QStringLiteral("USB"));
             t.prefs().setInt(QStringLiteral("paper_width_usb"), 58);
             receipt(t, window);
             settle(300);
             auto *r = qobject_cast<Receipt *>(t.nav().topScreen()->screen());
             const QImage printed = QCoro::waitFor(r->capturePrintable());
             printed.save(QDir(RenderShots::outDir()).filePath(QStringLiteral("receipt-printed-58mm.png")));
         }},
        {QStringLiteral("printer-sheet-none"), narrow,
         [receipt](TestApp &t, QQuickWindow &window) {
             receipt(t, window);
             // The list is emptied after receipt(), because that call fills it; emptied earlier,
             // the sheet would show two printers.
             t.bluetoothPrinter.paired.clear();
             auto *r = qobject_cast<Receipt *>(t.nav().topScreen()->screen());
             QCoro::waitFor(r->printReceipt());
         }},
        {QStringLiteral("printer-sheet"), narrow,
         [receipt](TestApp &t, QQuickWindow &window) {
             receipt(t, window);
             auto *r = qobject_cast<Receipt *>(t.nav().topScreen()->screen());
             // Printing is awaited first and the chooser is used afterwards. The address is the
             // one receipt() marked reachable.
             QCoro::waitFor(r->printReceipt());
             QCoro::waitFor(r->chooser()->connectDevice(QStringLiteral("66:32:8D:12:A0:4C")));
         }},
        {QStringLiteral("products"), wide,
         [](TestApp &t, QQuickWindow &) {
             catalogueShop(t, true);
             settle(200);
             // Editing marks the row: open the form for the second product and come back.
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "editProduct", Q_ARG(int, 1));
             // Gives the form time to open; `back` is then sent to whatever screen is on top,
             // which has to be the form and not the list.
             settle(100);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "back");
         }},
        {QStringLiteral("products-narrow"), narrow, [](TestApp &t, QQuickWindow &) { catalogueShop(t, true); }},
        {QStringLiteral("products-no-photos"), narrow, [](TestApp &t, QQuickWindow &) { catalogueShop(t, false); }},
        {QStringLiteral("products-empty"), narrow,
         [](TestApp &t, QQuickWindow &) {
             signedInShop(t);
             // The empty answer must be in place before the list screen opens and asks for its
             // products.
             t.server.onJson("GET", QStringLiteral("/product/list"), 200, QJsonArray{});
             t.nav().replaceAllWith(QStringLiteral("ListProduct"));
         }},
        {QStringLiteral("product-menu"), narrow,
         [](TestApp &t, QQuickWindow &window) {
             catalogueShop(t, true);
             settle(300);
             // The menu is looked up inside the list, not in the whole window. If either object is
             // not found, no menu is opened and the list is drawn as it stands.
             if (QObject *list = findNamed(window.contentItem(), QStringLiteral("productList")))
                 if (QObject *popup = findNamed(list, QStringLiteral("cardMenu")))
                     QMetaObject::invokeMethod(popup, "open");
         }},
        {QStringLiteral("product-stock"), narrow,
         [](TestApp &t, QQuickWindow &) {
             catalogueShop(t, true);
             // The list must have loaded before a row is addressed by its index.
             settle(200);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "changeStock", Q_ARG(int, 0));
             // The change is typed as text into the dialog that changeStock has just put on top,
             // and is not confirmed.
             t.nav().top()->screen()->setProperty("change", QStringLiteral("-5"));
         }},
        {QStringLiteral("product-delete"), narrow,
         [](TestApp &t, QQuickWindow &) {
             catalogueShop(t, true);
             settle(200);
             // Row 0 is the first product. Nothing here answers the question, so the shot stops
             // before a deletion is confirmed.
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "deleteProduct", Q_ARG(int, 0));
         }},
        {QStringLiteral("product-form"), wide,
         [](TestApp &t, QQuickWindow &) {
             catalogueShop(t, true);
             // Adding refers to no row, so there is no wait for the list as in the shots that pass
             // an index.
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "addProduct");
         }},
        {QStringLiteral("product-form-edit"), narrow,
         [](TestApp &t, QQuickWindow &) {
             catalogueShop(t, true);
             settle(200);
             // Index 1 is the second product, so the wait above has to leave at least two rows
             // loaded.
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "editProduct", Q_ARG(int, 1));
         }},
        {QStringLiteral("product-form-errors"), narrow,
         [](TestApp &t, QQuickWindow &) {
             catalogueShop(t, true);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "addProduct");
             // Fetched after addProduct, when the form has become the top screen. Fetched earlier,
             // this would be the product list.
             QObject *form = t.nav().topScreen()->screen();
             form->setProperty("name", QStringLiteral("ນ້ຳໝາກພ້າວ"));
             // Saving with just the name filled in makes the form show what it finds missing.
             QMetaObject::invokeMethod(form, "save");
         }},
        {QStringLiteral("product-form-units"), narrow,
         [](TestApp &t, QQuickWindow &) {
             catalogueShop(t, true);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "addProduct");
             settle(200);
             QObject *form = t.nav().topScreen()->screen();
             form->setProperty("name", QStringLiteral("ນ້ຳໝາກພ້າວ"));
             form->setProperty("buyPrice", QStringLiteral("1250000"));
             // A single letter is typed as the unit and the form is left unsaved, so the picture
             // shows it during entry.
             form->setProperty("unit", QStringLiteral("ກ"));
         }},
        {QStringLiteral("orders"), wide, [](TestApp &t, QQuickWindow &) { orderShop(t, onlineOrders()); }},
        {QStringLiteral("orders-narrow"), narrow, [](TestApp &t, QQuickWindow &) { orderShop(t, onlineOrders()); }},
        {QStringLiteral("orders-empty"), narrow, [](TestApp &t, QQuickWindow &) { orderShop(t, QJsonArray{}); }},
        {QStringLiteral("order-platform"), narrow,
         [](TestApp &t, QQuickWindow &) {
             orderShop(t, onlineOrders());
             settle(200);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "addOrder");
             // The argument type given in Q_ARG has to match the method's parameter, so the
             // platform is passed as a QString. The choice is not confirmed here; order-created
             // goes on to that step.
             QMetaObject::invokeMethod(t.nav().top()->screen(), "choose", Q_ARG(QString, QStringLiteral("WhatsApp")));
         }},
        {QStringLiteral("order-created"), narrow,
         [](TestApp &t, QQuickWindow &) {
             orderShop(t, onlineOrders());
             settle(200);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "addOrder");
             QMetaObject::invokeMethod(t.nav().top()->screen(), "choose", Q_ARG(QString, QStringLiteral("Facebook")));
             // Sent to the same sheet as the choice, which must still be on top.
             QMetaObject::invokeMethod(t.nav().top()->screen(), "confirm");
             // Leaves time for the new order to be answered and shown.
             settle(300);
         }},
        {QStringLiteral("order-copied"), narrow,
         [](TestApp &t, QQuickWindow &) {
             orderShop(t, onlineOrders());
             settle(200);
             // Copies the first order; the wait above lets the list load so that the row exists.
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "copyOrder", Q_ARG(int, 0));
         }},
        {QStringLiteral("order-delete"), narrow,
         [](TestApp &t, QQuickWindow &) {
             orderShop(t, onlineOrders());
             settle(200);
             // Addresses the second order by its index, and leaves the question unanswered.
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "deleteOrder", Q_ARG(int, 1));
         }},
    };
}

// Constructed when the program starts, so the shots are registered without any call from elsewhere
// to this file.
const RenderShots::Register registerProductShots(productShots);

} // namespace
