// The counter: loading, the cart rules, the quantity dialog, the grid and the way to payment.
#include "quick_helpers.h"
#include "shop_window.h"
#include "test_app.h"

#include "config/config.h"
#include "kit/image_store.h"
#include "menu/menu_left.h"
#include "product/payment.h"
#include "product/pos.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// Makes one record as `/product/list` answers it. Stock and price are JSON values, not numbers, so
// a test can pass text, a number or something unreadable. The code is always "P" and the id (id 9
// gives "P9"), which the search by code relies on.
QJsonObject product(int id, const QString &name, const QJsonValue &stock, const QJsonValue &price = QStringLiteral("5000"))
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("product_name"), name},
                       {QStringLiteral("product_code"), QStringLiteral("P%1").arg(id)},
                       {QStringLiteral("product_quantity"), stock},
                       {QStringLiteral("product_unit"), QStringLiteral("ແກ້ວ")},
                       {QStringLiteral("buy_price"), QStringLiteral("3000")},
                       {QStringLiteral("sale_price"), price},
                       {QStringLiteral("product_photo"), QJsonValue::Null}};
}

// Scripts the product list, opens the counter and runs the event loop until each record has its
// row. It gives null when the top screen is no Pos or the rows take over 5 seconds. For an empty
// list it returns at once, so the load may still be under way.
Pos *openPos(TestApp &t, const QJsonArray &products, bool forOrder = false)
{
    // The answer has to be in place before the screen opens, since opening the counter is what
    // sends the request.
    t.server.onJson("GET", QStringLiteral("/product/list"), 200, products);
    t.nav().replaceAllWith(QStringLiteral("Pos"), {{QStringLiteral("forOrder"), forOrder}});
    auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
    // Rows can arrive in batches, so the wait is for the full count; stopping at the first row
    // would let a test use a row that is not there yet.
    if (pos && !products.isEmpty() && !QTest::qWaitFor([&] { return pos->products()->count() == products.size(); }, 5000))
        return nullptr;
    return pos;
}

// The record is taken by value, so the caller's own stays without a photo. The picture is one flat
// colour, 120 by 80, the size photosComeBackFromWhereTheyAreKept expects to read back.
QJsonObject withPhoto(QJsonObject product, const QColor &colour)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(colour);
    product.insert(QStringLiteral("product_photo"), jpegBase64(image, 90));
    return product;
}

// Whether `picture` is, near enough for a JPEG, all `colour`.
bool showsColour(const QImage &picture, const QColor &colour)
{
    if (picture.isNull())
        return false;
    // Only the middle pixel is read, which is enough for pictures of one flat colour.
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    // JPEG changes colours a little, so each channel may be off by up to 23: for a red of 220, 197
    // to 243 passes. The colours used in the photo test differ by far more, so a photo on the
    // wrong tile still fails.
    return std::abs(middle.red() - colour.red()) < 24 && std::abs(middle.green() - colour.green()) < 24 && std::abs(middle.blue() - colour.blue()) < 24;
}

// The ids come in the cart's own order, so comparing them checks the order of the lines as well as
// which products are there.
QList<int> ids(Pos *pos)
{
    QList<int> list;
    for (const CartLine &line : pos->cart()->lines())
        list << line.id;
    return list;
}

// A list longer than the first screenful by several batches; its last product alone is a
// coffee, with the code "P<count>".
QJsonArray longList()
{
    // Sized from the model's own constants, so that several batches are still to come after the
    // first rows however those constants are changed.
    const int count = ProductModel::firstRows + 5 * ProductModel::batchRows;
    QJsonArray list;
    // Stops one short of the count: the last id is left for the coffee, so a search for it can
    // match nothing until the last row is read.
    for (int id = 1; id < count; ++id)
        list.append(product(id, QStringLiteral("ສິນຄ້າ %1").arg(id), QStringLiteral("9")));
    list.append(product(count, QStringLiteral("ກາເຟ ສຸດທ້າຍ"), QStringLiteral("9")));
    return list;
}

// The counter opened on `list`, back as soon as its first rows are in the grid.
Pos *openWithFirstRows(TestApp &t, const QJsonArray &list)
{
    t.server.onJson("GET", QStringLiteral("/product/list"), 200, list);
    t.nav().replaceAllWith(QStringLiteral("Pos"));
    auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
    // Unlike openPos, this returns at the first rows, with the rest of a long list still unread.
    // Each later turn of the event loop may read more, so a caller has to check reading() before
    // it waits for anything else.
    if (!pos || !QTest::qWaitFor([pos] { return pos->products()->count() > 0 && !pos->loading(); }, 5000))
        return nullptr;
    return pos;
}

} // namespace

// Each test builds its own TestApp or ShopWindow, so scripted answers, settings and carts do not
// pass from one to the next. A slot ending in _data supplies the rows for the test of the same
// name, which Qt Test runs once for each row.
class TestPos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsAndKeepsOrderNumberOnlyForOrders_data()
    {
        QTest::addColumn<bool>("forOrder");
        QTest::newRow("counter") << false;
        QTest::newRow("order") << true;
    }

    void loadsAndKeepsOrderNumberOnlyForOrders()
    {
        QFETCH(bool, forOrder);
        TestApp t;
        t.signIn();
        // Stored before the counter opens: opening it for plain sales has to drop the number,
        // opening it for an order has to keep it.
        t.prefs().setString(QStringLiteral("order_number"), QStringLiteral("ORD-9"));
        Pos *pos = openPos(t, {product(1, QStringLiteral("ນ້ຳດື່ມ"), QStringLiteral("5"))}, forOrder);
        QCOMPARE(t.prefs().contains(QStringLiteral("order_number")), forOrder);
        // Checked without waiting: openPos waits for the rows only, so loading must already be
        // over by the time they are in.
        QVERIFY(!pos->loading());
        // The values are compared as a list, so user_id has to be sent exactly once. value(0)
        // gives an empty request when none was made, and the comparison then fails instead of
        // reading past the end.
        QCOMPARE(t.server.requestsTo(QStringLiteral("/product/list")).value(0).queryValues(QStringLiteral("user_id")), QStringList{QStringLiteral("7")});
    }

    void failedLoadLeavesGridEmpty()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("GET", QStringLiteral("/product/list"), 500, QJsonObject{});
        t.nav().replaceAllWith(QStringLiteral("Pos"));
        auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
        // Loading has to end after an error answer too. No rows will come, so this flag is what
        // shows that the answer has been dealt with.
        QTRY_VERIFY(!pos->loading());
        QCOMPARE(pos->products()->count(), 0);
    }

    void tapsWithinStock_data()
    {
        // The column holds a JSON value because the type is part of the case: text "2" and number
        // 3 are both read as stock, while "many" counts as none.
        QTest::addColumn<QJsonValue>("stock");
        QTest::addColumn<int>("taps");
        QTest::addColumn<int>("quantity"); // 0: no line
        // One warning for each refused tap: with a stock of 2, three taps give a quantity of 2 and
        // 1 warning, and two taps on an unreadable stock give 2.
        QTest::addColumn<int>("warnings");
        QTest::addColumn<QString>("left"); // the warning's line of how many there are
        // Used for negative and unreadable stock as well: -3 is shown as 0 left. The other wording
        // is for a product whose whole stock is already in the cart.
        const QString none = QStringLiteral("ເຫຼືອ 0 ແກ້ວ");
        QTest::newRow("stock 0") << QJsonValue(QStringLiteral("0")) << 1 << 0 << 1 << none;
        QTest::newRow("stock 2, three taps") << QJsonValue(QStringLiteral("2")) << 3 << 2 << 1 << QStringLiteral("ມີ 2 ແກ້ວ, ຢູ່ໃນກະຕ່າແລ້ວທັງໝົດ");
        QTest::newRow("stock 1, one tap") << QJsonValue(QStringLiteral("1")) << 1 << 1 << 0 << QString();
        QTest::newRow("negative stock") << QJsonValue(QStringLiteral("-3")) << 1 << 0 << 1 << none;
        QTest::newRow("stock not a number") << QJsonValue(QStringLiteral("many")) << 2 << 0 << 2 << none;
        QTest::newRow("stock as a JSON number") << QJsonValue(3) << 4 << 3 << 1 << QStringLiteral("ມີ 3 ແກ້ວ, ຢູ່ໃນກະຕ່າແລ້ວທັງໝົດ");
        QTest::newRow("stock missing") << QJsonValue(QJsonValue::Undefined) << 1 << 0 << 1 << none;
    }

    void tapsWithinStock()
    {
        QFETCH(QJsonValue, stock);
        QFETCH(int, taps);
        QFETCH(int, quantity);
        QFETCH(int, warnings);
        QFETCH(QString, left);
        TestApp t;
        t.signIn();
        QJsonObject record = product(4, QStringLiteral("ກາເຟ"), stock);
        // The field itself has to be absent here, which is a different case from one holding null
        // or unreadable text.
        if (stock.isUndefined())
            record.remove(QStringLiteral("product_quantity"));
        Pos *pos = openPos(t, {record});
        for (int i = 0; i < taps; ++i)
            pos->addCartAt(0);
        QCOMPARE(pos->cart()->count(), quantity > 0 ? 1 : 0);
        // The line is read only where one is expected, because at() on an empty list stops the
        // program.
        if (quantity > 0)
            QCOMPARE(pos->cart()->lines().at(0).productQuantity, quantity);
        QCOMPARE(t.barTexts().count(QStringLiteral("ລາຍການສີນຄ້າໝົດແລ້ວ.!")), warnings);
        // The last bar is looked at only where a warning is expected, since constLast() needs a
        // list that is not empty.
        if (warnings > 0) {
            MessageBar *bar = t.nav().messageBars().constLast();
            QCOMPARE(bar->title, QStringLiteral("ແຈ້ງເຕືອນ"));
            QCOMPARE(bar->detail, left);
            QVERIFY(!bar->top);
            QCOMPARE(bar->foreground, QColor(Qt::white));
        }
    }

    // A tile pressed in the window for a product that is sold out: the bar shown says how many
    // are left.
    void soldOutTileSaysWhatIsLeft()
    {
        ShopWindow w;
        QVERIFY(w.show());
        w.t.server.onJson("GET", QStringLiteral("/product/list"), 200, QJsonArray{product(4, QStringLiteral("ກາເຟ"), QStringLiteral("0"))});
        QPointer<Pos> pos = qobject_cast<Pos *>(w.open(QStringLiteral("Pos")));
        QVERIFY(pos);
        // The tile is found by the text it shows, so the row has to be in before anything can be
        // pressed.
        QTRY_COMPARE(pos->products()->count(), 1);
        QVERIFY(w.press(QStringLiteral("ກາເຟ")));
        QTRY_VERIFY(shownItem(w.window, QStringLiteral("ເຫຼືອ 0 ແກ້ວ")));
        QCOMPARE(pos->cart()->count(), 0);
    }

    void newestFirst()
    {
        TestApp t;
        t.signIn();
        Pos *pos = openPos(t, {product(1, QStringLiteral("A"), QStringLiteral("5")), product(2, QStringLiteral("B"), QStringLiteral("5")),
                               product(3, QStringLiteral("C"), QStringLiteral("5"))});
        // Rows 0, 1 and 2 hold products 1, 2 and 3. Each new line goes to the front, so the cart
        // ends as 3, 2, 1.
        pos->addCartAt(0);
        pos->addCartAt(1);
        pos->addCartAt(2);
        QCOMPARE(ids(pos), (QList<int>{3, 2, 1}));
        pos->addCartAt(0); // raised and moved to the front
        QCOMPARE(ids(pos), (QList<int>{1, 3, 2}));
        QCOMPARE(pos->cart()->lines().at(0).productQuantity, 2);
        // The argument is the product's id, not its place in the cart. The cart is 1, 3, 2 here,
        // so place 1 would be product 3, yet product 1 is the one that has to go.
        pos->removeFromCart(1);
        QCOMPARE(ids(pos), (QList<int>{3, 2}));
        pos->addCartAt(0); // a new line with 1, at the front
        QCOMPARE(ids(pos), (QList<int>{1, 3, 2}));
        QCOMPARE(pos->cart()->lines().at(0).productQuantity, 1);
        pos->removeAllFromCart();
        QCOMPARE(pos->cart()->count(), 0);
        QCOMPARE(pos->total(), 0.0);
    }

    void lineFields()
    {
        TestApp t;
        t.signIn();
        QJsonObject record = product(9, QStringLiteral("ເບຍ"), QStringLiteral("10"), QStringLiteral("2500.5"));
        Pos *pos = openPos(t, {record});
        pos->addCartAt(0);
        pos->addCartAt(0);
        const CartLine line = pos->cart()->lines().at(0);
        QCOMPARE(line.id, 9);
        QCOMPARE(line.productName, QStringLiteral("ເບຍ"));
        QCOMPARE(line.buyPrice, 3000.0);
        QCOMPARE(line.salePrice, 2500.5);
        // Two at 2500.5 make 5001: the half kip must survive reading the price from text, as
        // rounding it first would give 5000 or 5002.
        QCOMPARE(pos->total(), 5001.0);
        QCOMPARE(pos->totalText(), QStringLiteral("5,001.00 ກີບ"));
        // The order of the keys is checked too. A QJsonObject sorts its keys and would put
        // buy_price first, so the line's JSON has to be held in something that keeps the order
        // given.
        QCOMPARE(line.toJson().keys(), (QStringList{QStringLiteral("id"), QStringLiteral("product_name"), QStringLiteral("product_quantity"),
                                                    QStringLiteral("buy_price"), QStringLiteral("sale_price")}));
    }

    // Two at 1,500,000,000 make 3,000,000,000, above the 2,147,483,647 a signed 32-bit integer can
    // hold, so an amount passed through an int on the way to the total, the tile or the cart line
    // would show here.
    void billionsFormat()
    {
        TestApp t;
        t.signIn();
        Pos *pos = openPos(t, {product(1, QStringLiteral("ລົດ"), QStringLiteral("3"), QStringLiteral("1500000000"))});
        pos->addCartAt(0);
        pos->addCartAt(0);
        QCOMPARE(pos->totalText(), QStringLiteral("3,000,000,000.00 ກີບ"));
        QCOMPARE(pos->products()->data(pos->products()->index(0), ProductModel::PriceRole).toString(), QStringLiteral("1,500,000,000.00 ກີບ/ແກ້ວ"));
        QCOMPARE(pos->cart()->data(pos->cart()->index(0), Cart::AmountRole).toString(), QStringLiteral("3,000,000,000.00 ກີບ"));
    }

    void quantityDialog_data()
    {
        QTest::addColumn<QString>("typed");
        // The line starts at 1, so 1 in this column means that the typed text changed nothing.
        QTest::addColumn<int>("quantity"); // the second line's quantity afterwards
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<bool>("warned");
        QTest::newRow("empty") << QString() << 1 << true << false;
        QTest::newRow("blank") << QStringLiteral("   ") << 1 << true << false;
        QTest::newRow("not a number") << QStringLiteral("abc") << 1 << true << false;
        // A fraction is refused, not rounded to 2 or 3.
        QTest::newRow("fraction") << QStringLiteral("2.5") << 1 << true << false;
        QTest::newRow("within stock") << QStringLiteral("4") << 4 << false << false;
        QTest::newRow("spaces around") << QStringLiteral(" 3 ") << 3 << false << false;
        QTest::newRow("exactly the stock") << QStringLiteral("5") << 5 << false << false;
        // The only row that warns: 6 is a usable number but above the stock of 5. Text that gives
        // no usable quantity leaves the dialog open without a message.
        QTest::newRow("over stock") << QStringLiteral("6") << 1 << true << true;
        // Zero does not remove the line; it is refused like a negative number.
        QTest::newRow("zero") << QStringLiteral("0") << 1 << true << false;
        QTest::newRow("negative") << QStringLiteral("-2") << 1 << true << false;
    }

    void quantityDialog()
    {
        QFETCH(QString, typed);
        QFETCH(int, quantity);
        QFETCH(bool, stillOpen);
        QFETCH(bool, warned);
        TestApp t;
        t.signIn();
        Pos *pos = openPos(t, {product(1, QStringLiteral("A"), QStringLiteral("5")), product(2, QStringLiteral("B"), QStringLiteral("9"))});
        pos->addCartAt(0);
        pos->addCartAt(1); // lines: B, A
        // The second line is A, with a stock of 5. B has 9, so checking the typed number against
        // the wrong product would let 6 through and fail the "over stock" row.
        pos->_showDialogInputQuantity(1);
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("Pos"), QStringLiteral("QuantityDialog")}));
        QVERIFY(!t.nav().top()->dismissible());
        // confirmQuantity() takes no argument and works on the text set here, so the text has to
        // be set first.
        pos->setQuantityText(typed);
        pos->confirmQuantity();
        QCOMPARE(t.routes().contains(QStringLiteral("QuantityDialog")), stillOpen);
        // A tap on a tile moves its line to the front, but a typed quantity must not.
        QCOMPARE(ids(pos), (QList<int>{2, 1})); // the line keeps its place
        QCOMPARE(pos->cart()->lines().at(1).productQuantity, quantity);
        QCOMPARE(t.barTexts().contains(QStringLiteral("ຈໍານວນສີນຄ້າມີບໍ່ພໍ.!")), warned);
        // The message names the whole stock, 5, although one of those is already in the cart: the
        // typed number replaces the quantity and is not added to it.
        if (warned)
            QCOMPARE(t.nav().messageBars().constLast()->detail, QStringLiteral("ເຫຼືອ 5 ແກ້ວ"));
        // The text is cleared whether the dialog closes by confirming or by cancelling, so that
        // the next line's dialog does not open with an old number in it.
        if (!stillOpen)
            QVERIFY(pos->quantityText().isEmpty());
        if (stillOpen) {
            pos->cancelQuantity();
            QCOMPARE(t.routes(), QStringList{QStringLiteral("Pos")});
            QVERIFY(pos->quantityText().isEmpty());
        }
    }

    void recordsOfBadTypes()
    {
        TestApp t;
        t.signIn();
        const QString notPicture = QString::fromLatin1(QByteArray("plain words, no picture").toBase64());
        // Five entries, two of them not even objects. Each still gets a row, which is also what
        // lets openPos see the count it waits for.
        QJsonArray list{
            QJsonObject{{QStringLiteral("id"), QStringLiteral("x")}, {QStringLiteral("product_name"), 5}, {QStringLiteral("product_quantity"), QJsonValue::Null},
                        {QStringLiteral("sale_price"), QJsonObject{}}, {QStringLiteral("product_photo"), QStringLiteral("%%% not base64 %%%")}},
            QJsonObject{},
            QStringLiteral("a text where a record should be"),
            42,
            QJsonObject{{QStringLiteral("id"), 8}, {QStringLiteral("product_name"), QJsonArray{1, 2}}, {QStringLiteral("product_quantity"), QStringLiteral("2")},
                        {QStringLiteral("sale_price"), QStringLiteral("12.5")}, {QStringLiteral("buy_price"), true}, {QStringLiteral("product_photo"), notPicture},
                        {QStringLiteral("product_unit"), 3}},
        };
        Pos *pos = openPos(t, list);
        ProductModel *model = pos->products();
        QCOMPARE(model->count(), int(list.size()));
        for (int row = 0; row < model->count(); ++row) {
            // The values are thrown away: reading each role of each row only shows that a field of
            // the wrong type does not stop the program.
            for (int role : {ProductModel::NameRole, ProductModel::PriceRole, ProductModel::BadgeRole, ProductModel::PhotoRole})
                model->data(model->index(row), role);
            pos->addCartAt(row);
        }
        // A number where text belongs is shown as text: the name 5 becomes "5", and the unit 3
        // ends the price below as "/3".
        QCOMPARE(model->data(model->index(0), ProductModel::NameRole).toString(), QStringLiteral("5"));
        QCOMPARE(model->data(model->index(4), ProductModel::PriceRole).toString(), QStringLiteral("12.50 ກີບ/3"));
        // Only the record with readable stock entered the cart.
        QCOMPARE(ids(pos), QList<int>{8});
        // The buy price was sent as true, which is no number and counts as 0 without keeping the
        // product from being sold.
        QCOMPARE(pos->cart()->lines().at(0).buyPrice, 0.0);
        // A photo that is not a picture reads as nothing: the tile shows its placeholder.
        for (int row : {0, 4}) {
            // Row 0 holds text that is not base64, row 4 proper base64 of plain words. Both still
            // get an address in the image store, and only asking for the picture shows that there
            // is none.
            const QString url = model->data(model->index(row), ProductModel::PhotoRole).toString();
            QVERIFY(url.startsWith(QStringLiteral("image://store/")));
            QSize size;
            QVERIFY(t.app->images().image(url.mid(QStringLiteral("image://store/").size()), &size, {}).isNull());
        }
    }

    // The photos are kept out of memory (in the image store's file) and come back on a tile as
    // they were, each its own; where no file can be made they stay in memory and show alike.
    void photosComeBackFromWhereTheyAreKept_data()
    {
        QTest::addColumn<bool>("fileMade");
        QTest::newRow("in the store's file") << true;
        QTest::newRow("no temporary folder: in memory") << false;
    }

    void photosComeBackFromWhereTheyAreKept()
    {
        QFETCH(bool, fileMade);
        QQmlEngine engine; // outlives the program and its window
        TestApp t;
        t.signIn();
        const QByteArray tmp = qgetenv("TMPDIR");
        // Puts the variable back even when a failed check leaves the test early, so later tests do
        // not inherit a broken temporary folder. A null value means it was not set at all, which
        // is different from empty, so it is then removed.
        const auto restore = qScopeGuard([tmp] { tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp); });
        if (!fileMade) {
            // The temporary folder is a file: nothing can be made in it.
            QFile notAFolder(t.dir.filePath(QStringLiteral("not-a-folder")));
            QVERIFY(notAFolder.open(QIODevice::WriteOnly));
            // Set only after TestApp exists, because the blocking file lies in TestApp's own
            // folder. A path below a plain file cannot be created, so the image store gets no
            // file.
            qputenv("TMPDIR", QFile::encodeName(notAFolder.fileName()));
        }
        const QList<QColor> colours{QColor(220, 30, 30), QColor(30, 200, 40), QColor(30, 40, 220)};
        QJsonArray list;
        for (int i = 0; i < colours.size(); ++i)
            list.append(withPhoto(product(i + 1, QStringLiteral("ສິນຄ້າ %1").arg(i + 1), QStringLiteral("5")), colours.at(i)));
        list.append(withPhoto(product(4, QStringLiteral("ສິນຄ້າ 4"), QStringLiteral("5")), colours.at(0))); // the same photo again
        QQuickWindow *window = t.app->createWindow(engine);
        QVERIFY(window);
        window->resize(1280, 720);
        // Has to be announced before the photos are stored. Qt Test also fails the test if the
        // announced warning never comes, so this checks that falling back to memory is reported.
        if (!fileMade)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^photos kept in memory: no temporary file")));
        Pos *pos = openPos(t, list);
        QVERIFY(pos);
        ProductModel *model = pos->products();
        // Holds in both directions: with a file no encoded photo may stay in memory, and without
        // one some bytes must be there.
        QCOMPARE(t.app->images().encodedBytesInMemory() == 0, fileMade);
        const auto url = [model](int row) { return model->data(model->index(row), ProductModel::PhotoRole).toString(); };
        // Rows 0 and 3 carry the same photo, so they have to share one address in the store.
        QCOMPARE(url(3), url(0));
        for (int row = 0; row < colours.size(); ++row) {
            QSize size;
            // Asks for the picture at half size. The returned image is 60 by 40, while `size`
            // receives the measure of the original, 120 by 80.
            const QImage picture = t.app->images().image(url(row).mid(QStringLiteral("image://store/").size()), &size, QSize(60, 40));
            QCOMPARE(size, QSize(120, 80));
            QCOMPARE(picture.size(), QSize(60, 40));
            QVERIFY2(showsColour(picture, colours.at(row)), qPrintable(url(row)));
        }
        // The tile's own picture comes through the store as well, and a tap on the tile sells.
        QQuickItem *photo = nullptr;
        // The tile is made in a later turn of the event loop, and its picture loads after that, so
        // both are waited for.
        QTRY_VERIFY((photo = findItem(window->contentItem(), QStringLiteral("productPhoto"))) != nullptr);
        QTRY_COMPARE(photo->property("status").toInt(), 1); // Image.Ready
        QVERIFY(clickShown(window, QStringLiteral("ສິນຄ້າ 2")));
        QCOMPARE(ids(pos), QList<int>{2});
    }

    // Only a list is kept for opening the counter offline: an answer that is no list leaves
    // nothing to open from.
    void keepsOnlyAListForOffline_data()
    {
        QTest::addColumn<bool>("list");
        QTest::newRow("a list") << true;
        QTest::newRow("no list") << false;
    }

    void keepsOnlyAListForOffline()
    {
        QFETCH(bool, list);
        TestApp t;
        t.signIn();
        const QJsonArray products{product(1, QStringLiteral("A"), QStringLiteral("5")), product(2, QStringLiteral("B"), QStringLiteral("3"))};
        if (list)
            t.server.onJson("GET", QStringLiteral("/product/list"), 200, products);
        else
            t.server.onJson("GET", QStringLiteral("/product/list"), 200, QJsonObject{{QStringLiteral("products"), products}});
        t.nav().replaceAllWith(QStringLiteral("Pos"));
        // The first answer has to be handled before the script changes, or there would be nothing
        // kept to open from.
        QVERIFY(TestApp::waitForServer());
        // The earlier answer is cleared and the connection dropped instead, so any rows in the
        // second counter can only come from the kept list.
        t.server.clearScript();
        t.server.on("GET", QStringLiteral("/product/list"), ScriptedAnswer::drop());
        t.nav().replaceAllWith(QStringLiteral("Pos"));
        auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
        QVERIFY(TestApp::waitForServer());
        QTRY_VERIFY(!pos->loading());
        QCOMPARE(pos->products()->count(), list ? 2 : 0);
        // offline() tells that the counter was opened from a kept list, not merely that the server
        // failed: with nothing kept it stays false although the connection was dropped.
        QCOMPARE(pos->offline(), list);
    }

    void payOpensPaymentWithTheCartItself()
    {
        TestApp t;
        t.signIn();
        Pos *pos = openPos(t, {product(1, QStringLiteral("A"), QStringLiteral("5"))});
        pos->pay(); // empty cart: nothing
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Pos")});
        pos->addCartAt(0);
        pos->pay();
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("Pos"), QStringLiteral("Payment")}));
        auto *payment = qobject_cast<Payment *>(t.nav().topScreen()->screen());
        // Compares pointers: payment works on the counter's own cart, not on a copy, so going back
        // finds the same line still there.
        QCOMPARE(payment->cart(), pos->cart());
        QCOMPARE(payment->total(), 5000.0);
        payment->back();
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Pos")});
        QCOMPARE(pos->cart()->count(), 1);
    }

    void menusLeadToCounter()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("GET", QStringLiteral("/product/list"), 200, QJsonArray{});
        MenuLeft menu(t.app->context());
        menu.openEntry(2);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Pos")});
        MenuFooter footer(t.app->context());
        // A QPointer turns null if the replaced screen is destroyed. A plain pointer could by
        // chance equal the new screen's address and make the check below fail.
        QPointer<QObject> before = t.nav().topScreen()->screen();
        // Choosing the counter while it is already open has to make a fresh screen, not keep the
        // old one or put a second on top.
        footer.activate(1);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Pos")});
        QVERIFY(t.nav().topScreen()->screen() != before.data());
        QVERIFY(!qobject_cast<Pos *>(t.nav().topScreen()->screen())->forOrder());
    }

    void gridMakesOnlyVisibleTiles()
    {
        QQmlEngine engine; // outlives the program and its window
        TestApp t;
        t.signIn();
        QJsonArray list;
        for (int i = 0; i < 400; ++i)
            list.append(product(i + 1, QStringLiteral("ສິນຄ້າ %1").arg(i), QStringLiteral("5")));
        QQuickWindow *window = t.app->createWindow(engine);
        QVERIFY(window);
        window->resize(1280, 720);
        Pos *pos = openPos(t, list);
        QVERIFY(pos);
        QQuickItem *grid = nullptr;
        QTRY_VERIFY((grid = findItem(window->contentItem(), QStringLiteral("productGrid"))) != nullptr);
        QTRY_VERIFY(grid->property("count").toInt() == 400);
        auto *content = grid->property("contentItem").value<QQuickItem *>();
        QTRY_VERIFY(!content->childItems().isEmpty());
        // The grid knows all 400 rows but builds tiles only for those in or near view. The limit
        // of 40 leaves room for a few beyond the window's edge, while a grid that built every tile
        // would far exceed it.
        QVERIFY2(content->childItems().size() < 40, qPrintable(QString::number(content->childItems().size())));
    }
    // A long list is read a screenful first: meanwhile the count is the whole list's, a search
    // grows with the rows read later and says "no match" only once all are, and a code on a row
    // not read yet is sold.
    void longListWorksWhileRead()
    {
        TestApp t;
        t.signIn();
        const QJsonArray list = longList();
        Pos *pos = openWithFirstRows(t, list);
        QVERIFY(pos);
        QVERIFY(pos->products()->reading());
        QVERIFY(pos->products()->count() < list.size());
        // The count shown is of the whole list from the start, although the model holds fewer rows
        // at this point.
        QCOMPARE(pos->matchCountText(), QStringLiteral("ທັງໝົດ %1 ລາຍການ").arg(list.size()));
        pos->searchEdited(QStringLiteral("ກາເຟ"));
        QCOMPARE(pos->matches()->count(), 0);
        // Nothing found yet is not the same as no match: the coffee is the last row and still
        // unread, so the message has to wait.
        QVERIFY(!pos->noMatch());
        QTRY_COMPARE(pos->matches()->count(), 1);
        QCOMPARE(pos->matchCountText(), QStringLiteral("ພົບ 1 ລາຍການ"));
        QCOMPARE(pos->highlightedMatch(), 0);
        // The last row has been found, so the whole list is read and a search without result can
        // say so at once.
        pos->searchEdited(QStringLiteral("ບໍ່ມີ"));
        QVERIFY(pos->noMatch());

        Pos *again = openWithFirstRows(t, list);
        QVERIFY(again);
        QVERIFY(again->products()->reading());
        // The carriage return ends the code and makes it a sale instead of a search. The cart is
        // compared straight afterwards, with no turn of the event loop between, so the lookup
        // itself has to read the remaining rows.
        again->searchEdited(QStringLiteral("P%1\r").arg(list.size()));
        QCOMPARE(ids(again), QList<int>{int(list.size())});
        QVERIFY(!again->products()->reading());
        QCOMPARE(again->products()->count(), list.size());
    }

    // In the window, while the rest of a long list is read: a tile of the first screenful sells,
    // and the search typed finds the last product, whose tile sells too.
    void tilesAndSearchWorkWhileTheListIsRead()
    {
        ShopWindow w;
        QVERIFY(w.show());
        const QJsonArray list = longList();
        Pos *pos = openWithFirstRows(w.t, list);
        QVERIFY(pos);
        QVERIFY(pos->products()->reading());
        QVERIFY(w.press(QStringLiteral("ສິນຄ້າ 1")));
        QTRY_COMPARE(ids(pos), QList<int>{1});
        // Typed keys go to whichever item has the focus, so the test waits until the search field
        // has it back after the press on the tile.
        QTRY_VERIFY(findItem(w.window->contentItem(), QStringLiteral("searchField"))->hasActiveFocus());
        w.type(QStringLiteral("ກາເຟ"));
        QQuickItem *grid = findItem(w.window->contentItem(), QStringLiteral("productGrid"));
        QVERIFY(grid);
        QTRY_COMPARE(grid->property("count").toInt(), 1);
        QVERIFY(w.press(QStringLiteral("ກາເຟ ສຸດທ້າຍ")));
        // The coffee goes in front of product 1, which shows that filtering the grid left the
        // earlier line in the cart.
        QTRY_COMPARE(ids(pos), (QList<int>{int(list.size()), 1}));
    }
};

QTEST_MAIN(TestPos)
#include "tst_pos.moc"
