// The product list: loading, cards, the stock dialog, deleting, photos, and the form's return.
#include "shop_window.h"
#include "test_app.h"

#include "config/config.h"
#include "home/home.h"
#include "kit/dialogs.h"
#include "menu/menu_left.h"
#include "product/form_product.h"
#include "product/list_product.h"
#include "product/stock_dialog.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QtTest>

namespace {

// Exercises the product list and what is reached from it: the stock dialog, delete confirmation,
// photo change and product form. The helpers build product records and open the list for a
// signed-in user; the slots act on a row, answer the dialog on top, and compare request bodies,
// reload counts and routes. Counts of list requests include the one made on opening. Notices that
// close by themselves are driven with the test clock, and one test presses labels in a shown
// window instead of calling the screen's methods.
QJsonObject product(int id, const QJsonValue &photo = QJsonValue::Null)
{
    // The id is a JSON number while quantity and prices are text, so the cards have to format
    // numbers that arrive as strings.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("product_name"), QStringLiteral("ເຂົ້າສານ %1").arg(id)},
        {QStringLiteral("product_code"), QStringLiteral("R-%1").arg(id)},
        {QStringLiteral("product_quantity"), QStringLiteral("40")},
        {QStringLiteral("product_unit"), QStringLiteral("ກິໂລ")},
        {QStringLiteral("buy_price"), QStringLiteral("15000")},
        {QStringLiteral("sale_price"), QStringLiteral("1234567")},
        {QStringLiteral("product_photo"), photo},
    };
}

// Encodes a picture in memory, giving the text form in which a product record carries its photo.
QString pngBase64(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format must be named because a buffer has no file extension to infer it from.
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// Compared letter for letter with the warning bar and also used to find that bar in the window, so
// a change of wording on the screen must be repeated here.
const QString kNotAPicture = QStringLiteral("ໄຟລ໌ທີ່ເລືອກບໍ່ແມ່ນຮູບພາບ: ກະລຸນາເລືອກຮູບ JPG, PNG ຫຼື GIF");

// The list answer is scripted before navigation because opening the screen starts the load.
// Returns null when another screen is on top; otherwise waits for loading to end so that rows can
// be used at once.
ListProduct *openList(TestApp &t, const QJsonArray &products)
{
    t.signIn();
    t.server.onJson("GET", QStringLiteral("/product/list"), 200, products);
    t.nav().replaceAllWith(QStringLiteral("ListProduct"));
    auto *list = qobject_cast<ListProduct *>(t.nav().topScreen()->screen());
    if (list)
        QTest::qWaitFor([list] { return !list->loading(); });
    return list;
}

// Returns the top entry's screen as T, or null when nothing is there or it is of another type.
// Tests verify the pointer to prove that the expected dialog or form has opened.
template<typename T>
T *topState(TestApp &t)
{
    return t.nav().top() ? qobject_cast<T *>(t.nav().top()->screen()) : nullptr;
}

// The parameter named role hides the function inside the body; it is the model role passed to
// data().
QVariant role(ListProduct *list, int row, int role)
{
    return list->products()->data(list->products()->index(row), role);
}

} // namespace

using namespace std::chrono_literals;

// Each slot, and each data row, builds its own app, so scripts, counters and the chosen row never
// carry over from one run to the next.
class TestListProduct : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cards()
    {
        TestApp t;
        QJsonObject odd = product(3, QStringLiteral("bm90IGEgcGljdHVyZQ==")); // Base64 of text, not a picture
        odd.insert(QStringLiteral("buy_price"), QStringLiteral("ບໍ່ຮູ້"));
        odd.insert(QStringLiteral("sale_price"), 2500);
        odd.insert(QStringLiteral("product_quantity"), QJsonValue::Null);
        // Covers a real picture, an empty photo, a photo that is only text, and an array element
        // that is no object. The last one still takes a row, hence the count of four, and shows an
        // empty name.
        ListProduct *list = openList(t, QJsonArray{product(1, pngBase64(8, 8)), product(2, QString()), odd, QStringLiteral("not an object")});
        QCOMPARE(list->products()->count(), 4);
        // No card is selected until an action names a row; -1 stands for none.
        QCOMPARE(list->selectedRow(), -1);
        // Text prices gain thousands separators and two decimals: "15000" becomes 15,000.00.
        QCOMPARE(role(list, 0, CatalogueModel::BuyPriceRole).toString(), QStringLiteral("15,000.00"));
        QCOMPARE(role(list, 0, CatalogueModel::SalePriceRole).toString(), QStringLiteral("1,234,567.00"));
        // The model hands out an address for an image provider, not the picture data, so decoding
        // happens later and can fail there.
        QVERIFY(role(list, 0, CatalogueModel::PhotoRole).toString().startsWith(QStringLiteral("image://store/")));
        QCOMPARE(role(list, 1, CatalogueModel::PhotoRole).toString(), QString()); // placeholder icon
        // A photo that is not a picture still gets an address; the image fails and the card
        // shows the placeholder. Prices that are not numbers show as they came.
        QVERIFY(!role(list, 2, CatalogueModel::PhotoRole).toString().isEmpty());
        QCOMPARE(role(list, 2, CatalogueModel::BuyPriceRole).toString(), QStringLiteral("ບໍ່ຮູ້"));
        // A price sent as the JSON number 2500 is formatted just like one sent as text.
        QCOMPARE(role(list, 2, CatalogueModel::SalePriceRole).toString(), QStringLiteral("2,500.00"));
        QCOMPARE(role(list, 2, CatalogueModel::QuantityRole).toString(), QString());
        QCOMPARE(role(list, 3, CatalogueModel::NameRole).toString(), QString());
    }

    // Loads two products, then lets the next load fail with 500. Both cards must remain, whereas
    // the order list empties itself in the same situation.
    void failedLoadKeepsList()
    {
        TestApp t;
        ListProduct *list = openList(t, QJsonArray{product(1), product(2)});
        t.server.clearScript();
        t.server.onJson("GET", QStringLiteral("/product/list"), 500, QJsonObject{});
        QCoro::waitFor(list->getListProduct());
        QCOMPARE(list->products()->count(), 2);
    }

    void stockDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("sent"); // empty: nothing is sent
        QTest::newRow("reduction as typed") << "-5" << true << "-5";
        QTest::newRow("addition trimmed") << "  12 " << true << "12";
        // The plus sign survives, so the typed text is sent as it is after trimming and is not
        // converted to a number and back.
        QTest::newRow("plus sign kept") << "+3" << true << "+3";
        // Trimming leaves nothing, so this counts as no entry: the dialog stays and no request
        // goes out.
        QTest::newRow("only spaces") << "   " << true << "";
        QTest::newRow("nothing typed") << "" << true << "";
        QTest::newRow("cancelled") << "7" << false << "";
    }

    // One body serves three outcomes: a sent change with its reload and timed notice, a refused
    // empty confirmation, and a cancel. An empty "sent" column selects the branch that expects no
    // request.
    void stockDialog()
    {
        QFETCH(QString, typed);
        QFETCH(bool, confirm);
        QFETCH(QString, sent);
        TestApp t;
        ListProduct *list = openList(t, QJsonArray{product(1), product(12)});
        t.server.onJson("POST", QStringLiteral("/product/update-quantity"), 200, QJsonObject{{QStringLiteral("status"), true}});
        // Row 1 holds id 12, so a row number sent in place of the id would show up in the body.
        list->changeStock(1);
        QCOMPARE(list->selectedRow(), 1);
        auto *dialog = topState<StockDialog>(t);
        QVERIFY(dialog);
        QVERIFY(!t.nav().top()->dismissible());
        QCOMPARE(dialog->currentQuantity(), QStringLiteral("40"));
        dialog->setChange(typed);
        // Taken just before the answer, so the later check asks for exactly one more load,
        // whatever came before.
        const int loads = t.server.countTo(QStringLiteral("/product/list"));
        if (confirm)
            dialog->confirm();
        else
            dialog->cancel();
        // Confirming without a usable entry keeps the dialog open for correction, while cancelling
        // returns to the list.
        if (sent.isEmpty()) {
            if (confirm)
                QCOMPARE(t.nav().top()->name(), QStringLiteral("StockDialog")); // stays open
            else
                QCOMPARE(t.routes(), QStringList{QStringLiteral("ListProduct")});
            // Pending work is run first, so a request that was merely late would still be counted.
            t.runAll();
            QCOMPARE(t.server.countTo(QStringLiteral("/product/update-quantity")), 0);
            return;
        }
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/update-quantity")), 1);
        // Compared byte for byte: the id is a bare number but the quantity is quoted text, so for
        // "+3" the body ends in "+3" with its quotes.
        QCOMPARE(t.server.requestsTo(QStringLiteral("/product/update-quantity")).at(0).body,
                 QStringLiteral(R"({"product_id":12,"product_quantity":"%1"})").arg(sent).toUtf8());
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/list")), loads + 1);
        QVERIFY(TestApp::waitForServer());
        // The notice closes itself after a second.
        t.clock->advance(1s - 1ms);
        // At 999 ms the notice is still on top of the list; one more millisecond closes it.
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("ListProduct"), QStringLiteral("SuccessDialog")}));
        t.clock->advance(1ms);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("ListProduct")});
    }

    void deleteAfterConfirming_data()
    {
        QTest::addColumn<int>("button");
        // The number is the index of the button in the confirmation: 0 cancels, 1 deletes.
        QTest::newRow("delete") << 1;
        QTest::newRow("cancel") << 0;
    }

    void deleteAfterConfirming()
    {
        QFETCH(int, button);
        TestApp t;
        ListProduct *list = openList(t, QJsonArray{product(5)});
        t.server.onJson("POST", QStringLiteral("/product/inactive"), 200, QJsonObject{{QStringLiteral("status"), true}});
        // The server lists nothing once its last product is gone.
        t.server.clearScript();
        t.server.onJson("POST", QStringLiteral("/product/inactive"), 200, QJsonObject{{QStringLiteral("status"), true}});
        // Answers the reload that follows the delete; the empty array is what must take the card
        // away.
        t.server.onJson("GET", QStringLiteral("/product/list"), 200, QJsonArray{});
        list->deleteProduct(0);
        // The confirmation is a general dialog, so its texts and button order are checked here;
        // the indexes in the data rows depend on that order.
        auto *spec = topState<DialogContent>(t);
        QVERIFY(spec);
        QCOMPARE(spec->title, QStringLiteral("ແຈ້ງເຕືອນ"));
        QCOMPARE(spec->text, QStringLiteral("ທ່ານຕ້ອງການລຶບສີນຄ້ານີ້ແທ້ບໍ?"));
        QCOMPARE(spec->buttons, (QStringList{QStringLiteral("ຍົກເລີກ"), QStringLiteral("ລຶບ")}));
        t.nav().close(t.nav().top(), button);
        // After a cancel nothing is posted and the card is still there, so the checks for a delete
        // are skipped.
        if (button == 0) {
            t.runAll();
            QCOMPARE(t.server.countTo(QStringLiteral("/product/inactive")), 0);
            QCOMPARE(list->products()->count(), 1);
            return;
        }
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/inactive")), 1);
        // Deleting is sent as a status change to 0 for the product's id.
        QCOMPARE(t.server.requestsTo(QStringLiteral("/product/inactive")).at(0).body, QByteArray(R"({"product_id":5,"product_status":0})"));
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/list")), 2);
        // The last product's card does not stay.
        QCOMPARE(list->products()->count(), 0);
    }

    // A 400 is still followed by a reload, and as the script goes on listing product 5, its card
    // is there afterwards.
    void refusedDeleteKeepsCard()
    {
        TestApp t;
        ListProduct *list = openList(t, QJsonArray{product(5)});
        t.server.onJson("POST", QStringLiteral("/product/inactive"), 400, QJsonObject{});
        list->deleteProduct(0);
        t.nav().close(t.nav().top(), 1);
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/list")), 2);
        QCOMPARE(list->products()->count(), 1);
    }

    void photoFromFile_data()
    {
        QTest::addColumn<QByteArray>("format"); // empty: not a picture; "-": chooser cancelled
        QTest::newRow("png") << QByteArray("PNG");
        // The file keeps its .png name in this row too, so the picture must be recognised by its
        // content and not by its extension.
        QTest::newRow("jpeg") << QByteArray("JPEG");
        QTest::newRow("not a picture") << QByteArray();
        QTest::newRow("cancelled") << QByteArray("-");
    }

    void photoFromFile()
    {
        QFETCH(QByteArray, format);
        TestApp t;
        ListProduct *list = openList(t, QJsonArray{product(1), product(12)});
        t.server.onJson("POST", QStringLiteral("/product/edit_image"), 200, QJsonObject{{QStringLiteral("status"), true}});
        // The file lives in the app's own directory and is removed when this object goes out of
        // scope, so it has to outlive the waiting below.
        QTemporaryFile file(t.dir.filePath(QStringLiteral("photo-XXXXXX.png")));
        QVERIFY(file.open());
        // An empty path from the chooser stands for a cancelled choice.
        if (format == "-") {
            t.files.next.clear();
        } else {
            if (format.isEmpty()) {
                file.write("just some text");
            } else {
                // Neither square nor small, so the 200 by 200 result expected at the end proves
                // that the picture was resized.
                QImage picture(1000, 800, QImage::Format_RGB32);
                picture.fill(Qt::red);
                picture.save(&file, format.constData());
            }
            // The screen opens the file by name while it is still open here; without the flush it
            // could find some or all of the bytes missing.
            file.flush();
            t.files.next = file.fileName();
        }
        list->changePhoto(1);
        QCOMPARE(list->selectedRow(), 1);
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/list")), 2); // every case reloads
        // The camera is asked once as well as the file chooser, in every case; here the picture
        // comes from the file.
        QCOMPARE(t.camera.calls, 1);
        QCOMPARE(t.files.calls, 1);
        QCOMPARE(t.files.lastExtensions, (QStringList{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("gif")}));
        // Only a file that is no picture is said to be one.
        QCOMPARE(t.barTexts().contains(kNotAPicture), format.isEmpty());
        // Neither a cancelled choice nor an unusable file may be uploaded, so the body checks
        // apply only to real pictures.
        if (format.isEmpty() || format == "-") {
            QCOMPARE(t.server.countTo(QStringLiteral("/product/edit_image")), 0);
            return;
        }
        QCOMPARE(t.server.countTo(QStringLiteral("/product/edit_image")), 1);
        const QJsonObject body = t.server.requestsTo(QStringLiteral("/product/edit_image")).at(0).json().toObject();
        // The id is text in this request, "12", unlike the stock change, which sends it as a
        // number.
        QCOMPARE(body.value(QStringLiteral("product_id")), QJsonValue(QStringLiteral("12")));
        const QByteArray jpeg = QByteArray::fromBase64(body.value(QStringLiteral("product_photo")).toString().toLatin1());
        // FF D8 opens every JPEG, so a PNG must have been converted before sending.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        const QImage sentImage = QImage::fromData(jpeg, "JPEG");
        QCOMPARE(sentImage.size(), QSize(200, 200));
    }

    // The card's menu, pressed where it is drawn: "ແກ້ໄຂຮູບ" with a file that is no picture shows
    // the warning bar in the window.
    void notAPictureIsSaid()
    {
        // Uses a shown window, so the path includes the drawn menu and bar that the tests calling
        // methods directly leave out.
        ShopWindow w;
        QVERIFY(w.show());
        w.t.server.onJson("GET", QStringLiteral("/product/list"), 200, QJsonArray{product(1)});
        QTemporaryFile file(w.t.dir.filePath(QStringLiteral("notes-XXXXXX.png")));
        QVERIFY(file.open());
        file.write("a shopping list, not a photo");
        // Written out before the menu is pressed, since the app reads the file by its name.
        file.flush();
        w.t.files.next = file.fileName();
        QVERIFY(w.open(QStringLiteral("ListProduct")));
        QVERIFY(w.press(QStringLiteral("cardMenuButton")));
        QVERIFY(w.press(QStringLiteral("ແກ້ໄຂຮູບ")));
        QVERIFY(w.press(kNotAPicture)); // shown in the bar
        // Lets outstanding traffic finish, so that an upload started late would not escape the
        // count.
        QVERIFY(TestApp::waitForServer());
        QCOMPARE(w.t.server.countTo(QStringLiteral("/product/edit_image")), 0);
    }

    void addScrollsToTopEditDoesNot_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("add") << true;
        QTest::newRow("edit") << false;
    }

    // Adding and editing share the form and the reload but differ afterwards: only an added
    // product asks the view to scroll.
    void addScrollsToTopEditDoesNot()
    {
        QFETCH(bool, adding);
        TestApp t;
        ListProduct *list = openList(t, QJsonArray{product(1), product(2)});
        t.server.onJson("POST", QStringLiteral("/product/create"), 200, QJsonObject{});
        t.server.onJson("POST", QStringLiteral("/product/update"), 200, QJsonObject{});
        // The spy is connected before the form opens, so no early signal can be missed.
        QSignalSpy scrolls(list, &ListProduct::scrollToTopRequested);
        if (adding)
            list->addProduct();
        else
            list->editProduct(1);
        auto *form = topState<FormProduct>(t);
        QVERIFY(form);
        QCOMPARE(form->editing(), !adding);
        // A new product needs its fields filled in; an edited one arrives filled from its row, so
        // row 1 must bring code R-2 and can be saved unchanged.
        if (adding) {
            form->setName(QStringLiteral("ນົມ"));
            form->setCode(QStringLiteral("M-1"));
            form->setBuyPrice(QStringLiteral("8000"));
            form->setSalePrice(QStringLiteral("10000"));
            form->setQuantity(QStringLiteral("6"));
            form->setUnit(QStringLiteral("ກັບ"));
        } else {
            QCOMPARE(list->selectedRow(), 1);
            QCOMPARE(form->code(), QStringLiteral("R-2"));
        }
        form->save();
        QVERIFY(TestApp::waitForServer());
        // Advancing the clock replaces a real wait; the route check that follows needs both the
        // notice and the form gone.
        t.clock->advance(2s); // the notice closes, and the form with it
        QCOMPARE(t.routes(), QStringList{QStringLiteral("ListProduct")});
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/list")), 2);
        if (adding) {
            QTRY_COMPARE(scrolls.size(), 1);
            QCOMPARE(scrolls.at(0).at(0).toInt(), 400);
        } else {
            // Runs whatever is still pending before checking for zero, since a delayed signal
            // would otherwise go unnoticed.
            t.runAll();
            QCOMPARE(scrolls.size(), 0);
        }
    }

    // Leaving the form without saving must cost no request: the single load is the one from
    // opening the list.
    void backFromFormDoesNotReload()
    {
        TestApp t;
        ListProduct *list = openList(t, QJsonArray{product(1)});
        list->addProduct();
        topState<FormProduct>(t)->back();
        t.runAll();
        QCOMPARE(t.server.countTo(QStringLiteral("/product/list")), 1);
    }

    // Checks three ways of moving between screens by position: the first home tile, the first
    // footer item and the second side menu entry. Reordering any of these changes the expected
    // routes.
    void reachedFromHomeAndMenu()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("GET", QStringLiteral("/product/list"), 200, QJsonArray{});
        // Both lists are visited, so both need an answer; empty arrays are enough because only the
        // routes matter.
        t.server.onJson("GET", QStringLiteral("/product/list-order"), 200, QJsonArray{});
        t.nav().replaceAllWith(QStringLiteral("Home"));
        qobject_cast<Home *>(t.nav().topScreen()->screen())->openTile(0);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("ListProduct")});
        auto *screen = qobject_cast<Screen *>(t.nav().topScreen()->screen());
        qobject_cast<MenuFooter *>(screen->menuFooter())->activate(0);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("ListOrder")});
        // Fetched again because the footer replaced the route, so the earlier pointer belongs to a
        // screen that is no longer current.
        screen = qobject_cast<Screen *>(t.nav().topScreen()->screen());
        qobject_cast<MenuLeft *>(screen->menuLeft())->openEntry(1);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("ListProduct")});
    }
};

QTEST_MAIN(TestListProduct)
#include "tst_list_product.moc"
