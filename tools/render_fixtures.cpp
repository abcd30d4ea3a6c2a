// The fixture shop of the pictures: a shop with a logo, a catalogue with photos, sales,
// shipments and online orders, and the screens opened with them.
#include "render_fixtures.h"

#include "quick_helpers.h"
#include "render_shots.h"
#include "kit/notifier.h"
#include "test_app.h"

#include "config/config.h"
#include "product/calculator.h"
#include "product/payment.h"
#include "product/pos.h"
#include "product/receipt.h"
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

namespace Fixtures {

// Paints a white block on a green circle over cream and returns it as base64 JPEG text, the form
// the user's "logo" field takes in signedInShop() and orderShop().
QString fixtureLogo()
{
    // RGB32 has no transparency, which suits JPEG. A new QImage holds uninitialised pixels, so it
    // has to be filled before painting.
    QImage logo(200, 200, QImage::Format_RGB32);
    logo.fill(QColor(0xFFFFF3E0));
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xFF2E7D32));
    // Without this the default pen would draw a thin black outline around the shapes.
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(30, 30, 140, 140));
    painter.setBrush(QColor(0xFFFFFFFF));
    painter.drawRect(QRect(70, 80, 60, 50));
    // The painter must let go of the image before it is encoded.
    painter.end();
    return jpegBase64(logo, 80);
}


// A product picture in one colour: the background is a lighter tint of the shape. An odd variant
// draws a rounded box, an even one a circle. The overload below takes a second colour instead, so
// the type of the second argument picks between them.
QString fixturePhoto(const QColor &colour, int variant)
{
    QImage photo(200, 200, QImage::Format_RGB32);
    photo.fill(colour.lighter(160));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    if (variant % 2)
        painter.drawRoundedRect(QRect(50, 40, 100, 130), 12, 12);
    else
        painter.drawEllipse(QRect(40, 40, 120, 120));
    painter.end();
    return jpegBase64(photo, 80);
}

// The counter's catalogue of twelve products. Four indexes carry the special cases: 2 is out of
// stock, 3 has no photo, 5 has a fixed string for a photo and 7 has a very large price. counter()
// picks cart rows by these positions, so inserting a product shifts them.
QJsonArray fixtureProducts()
{
    const QStringList names{QStringLiteral("ນ້ຳດື່ມ ຫົວເສືອ 1.5 ລິດ"), QStringLiteral("ເບຍລາວ ກະປ໋ອງ"), QStringLiteral("ກາເຟ ດາວເຮືອງ ແບບຖົງ ລົດຊາດເຂັ້ມຂຸ້ນ ພິເສດ"),
                            QStringLiteral("ເຂົ້າໜຽວ"), QStringLiteral("ໝີ່ກຶ່ງສຳເລັດຮູບ"), QStringLiteral("ສະບູ່ ລັກສ໌"), QStringLiteral("ນົມສົດ ໄວທ໌"),
                            QStringLiteral("ເສື້ອຢືດ ຂະໜາດ XL"), QStringLiteral("ໝວກກັນກະທົບ"), QStringLiteral("ແຊມພູ"), QStringLiteral("ນ້ຳປາ"), QStringLiteral("ຢາສີຟັນ")};
    // Six colours serve twelve products by wrapping round: index 6 gets the first colour again.
    // Since six is even, a colour keeps the same shape both times.
    const QList<QColor> colours{QColor(0xFF1565C0), QColor(0xFFF9A825), QColor(0xFF6D4C41), QColor(0xFF2E7D32), QColor(0xFFEF6C00), QColor(0xFF8E24AA)};
    QJsonArray list;
    for (int i = 0; i < names.size(); ++i) {
        QJsonValue photo = fixturePhoto(colours.at(i % colours.size()), i);
        // JSON null stands for a product without a photo.
        if (i == 3)
            photo = QJsonValue::Null;
        // The field is filled, but not with the output of fixturePhoto().
        if (i == 5)
            photo = QStringLiteral("bm90IGEgcGljdHVyZQ==");
        // Numbers are sent as text. For i = 1 this gives id 2, code 88500002, quantity 12 and
        // price 7500. The price of 1250000000 at index 7 still fits a 32-bit int; one above
        // 2147483647 would need a wider type here.
        list.append(QJsonObject{{QStringLiteral("id"), i + 1},
                                {QStringLiteral("product_name"), names.at(i)},
                                {QStringLiteral("product_code"), QStringLiteral("88500%1").arg(i + 1, 3, 10, QLatin1Char('0'))},
                                {QStringLiteral("product_quantity"), QString::number(i == 2 ? 0 : 5 + i * 7)},
                                {QStringLiteral("product_unit"), i % 3 == 0 ? QStringLiteral("ແກ້ວ") : QStringLiteral("ອັນ")},
                                {QStringLiteral("buy_price"), QStringLiteral("4000")},
                                {QStringLiteral("sale_price"), QString::number(i == 7 ? 1250000000 : 5000 + i * 2500)},
                                {QStringLiteral("product_photo"), photo}});
    }
    return list;
}

Pos *counter(TestApp &t, bool full)
{
    // The shop's answers and the product list are scripted before the counter opens and asks for
    // them.
    signedInShop(t);
    t.server.onJson("GET", QStringLiteral("/product/list"), 200, fixtureProducts());
    t.nav().replaceAllWith(QStringLiteral("Pos"));
    auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
    // The rows below are positions in the loaded list, so the cart can't be filled before the
    // products are there. A timeout is reported but doesn't stop the picture.
    if (!QTest::qWaitFor([pos] { return pos->products()->count() > 0; }, 5000))
        std::fprintf(stderr, "the products did not load\n");
    if (full) {
        // Row 0 comes three times, once after other rows, so the same product is added again when
        // it is already in the cart. The other seven rows come once, and row 2, which has no
        // stock, is left out.
        for (int row : {0, 1, 0, 4, 7, 6, 9, 10, 11, 0})
            pos->addCartAt(row);
    }
    return pos;
}

// The counter with a search typed into its field.
void counterSearch(TestApp &t, const QString &typed, bool entered)
{
    // The cart is filled first, so the search is shown beside a running sale.
    Pos *pos = counter(t, true);
    pos->searchEdited(typed);
    // Typing alone filters; entering is the separate step of pressing Enter on the text.
    if (entered)
        pos->searchEntered();
}

// Opens payment by way of a filled counter, so its amounts come from a real cart and not from
// made-up arguments.
Payment *payment(TestApp &t)
{
    Pos *pos = counter(t, true);
    pos->pay();
    // Taken straight after pay() with no wait, so pay() has to open the screen before it returns.
    return qobject_cast<Payment *>(t.nav().topScreen()->screen());
}

// A finished sale in the shape the Receipt route takes as its arguments.
QVariantMap fixtureSale()
{
    QVariantList items;
    const QList<CartLine> lines{{1, QStringLiteral("ນ້ຳດື່ມ ຫົວເສືອ 1.5 ລິດ"), 3, 4000, 5000},
                                {3, QStringLiteral("ກາເຟ ດາວເຮືອງ ແບບຖົງ ລົດຊາດເຂັ້ມຂຸ້ນ ພິເສດ"), 2, 10000, 12500},
                                {8, QStringLiteral("ເສື້ອຢືດ ຂະໜາດ XL"), 1, 1000000000, 1250000000}};
    // The total is summed from the same lines that are printed, so the two can't drift apart when
    // a line is edited.
    double total = 0;
    for (const CartLine &line : lines) {
        items << line.toMap();
        total += line.amount();
    }
    // The amounts must agree with each other: paid minus toPay is (total - 20000) - (total -
    // 40000) = 20000, which is the change. Altering the discount or the paid amount means altering
    // the change as well.
    return {{QStringLiteral("total"), total}, {QStringLiteral("items"), items}, {QStringLiteral("discount"), 40000.0},
            {QStringLiteral("toPay"), total - 40000}, {QStringLiteral("paid"), total - 20000}, {QStringLiteral("change"), 20000.0},
            {QStringLiteral("payment_code"), QStringLiteral("PAY-20240501-0042")}, {QStringLiteral("payment_date"), QStringLiteral("2024-05-01 13:45:10")}};
}

// Rows with nothing but an id, for places where their number is what matters. A count of 0 gives
// an empty array.
QJsonArray shipments(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{QStringLiteral("Tracking"), QJsonObject{{QStringLiteral("id"), i + 1}}}, {QStringLiteral("Order"), QJsonValue::Null}});
    return list;
}

// The common start of the sales pictures: a signed-in user with a long shop name and a logo, and
// answers for the requests around the screens. Callers add the answers of their own screen
// afterwards.
void signedInShop(TestApp &t)
{
    QJsonObject user = TestApp::defaultUser();
    user.insert(QStringLiteral("name"), QStringLiteral("ຮ້ານ ສົມໃຈ ມິນິມາດ ສາຂາ ດົງໂດກ"));
    user.insert(QStringLiteral("logo"), fixtureLogo());
    t.signIn(user);
    // One path serves both notice lists, so a handler looks at the query instead of giving a fixed
    // answer: 3 arrivals, 12 pick-ups.
    t.server.handle("GET", QStringLiteral("/logistics/list-notification-tracking"), [](const RecordedRequest &request) {
        // The whole list of values is compared, so a missing or repeated parameter counts as a
        // pick-up request.
        const bool arrival = request.queryValues(QStringLiteral("notify_arrived")) == QStringList{QStringLiteral("1")};
        return ScriptedAnswer::json(200, shipments(arrival ? 3 : 12));
    });
    t.server.onJson("GET", QStringLiteral("/tracking/list-notification-tracking-long"), 200, shipments(2));
    t.server.onJson("GET", QStringLiteral("/user/protected"), 200, QJsonObject{});
    t.server.onJson("GET", QStringLiteral("/user/update-version-curent"), 200, QJsonObject{{QStringLiteral("result"), true}});
    t.server.onJson("POST", QStringLiteral("/user/save-firebase-token"), 200, QJsonObject{});
}

// Takes both colours explicitly, unlike the variant above, and draws the same box shape for every
// call. Used by catalogue().
QString fixturePhoto(QColor face, QColor mark)
{
    QImage photo(200, 200, QImage::Format_RGB32);
    photo.fill(face);
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(mark);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRect(50, 40, 100, 130), 20, 20);
    painter.end();
    return jpegBase64(photo, 70);
}

// Five products for the catalogue screens. With `photos` false every photo is null; with it true,
// products 3 and 4 still have no drawn picture.
QJsonArray catalogue(bool photos)
{
    // The values are kept as text because the answer sends them as text, and because some are not
    // ordinary numbers.
    struct Item
    {
        const char *name;
        const char *code;
        // Holds "-3" and "0" beside normal stock.
        const char *quantity;
        const char *unit;
        // The third product has a word here where a price is expected.
        const char *buy;
        const char *sale;
    };
    const Item items[] = {
        {"ນ້ຳດື່ມ ໄຮເຕັກ 600ml", "W-600", "120", "ແກັດ", "28000", "32000"},
        {"ເຂົ້າສານໜຽວ ທ່າງ່ອນ ຄຸນນະພາບດີ ຈາກນາເມືອງໄຊທານີ", "R-001", "45", "ກິໂລ", "12000", "15000"},
        {"ນົມສົດ ລາວ-ແດນມາກ", "M-250", "-3", "ກັບ", "ບໍ່ຮູ້", "8500"},
        {"ສະບູ່ ລັກສ໌", "S-12", "0", "ກ້ອນ", "6500", "9000"},
        {"ເບຍລາວ ກະປ໋ອງ", "B-330", "240", "ກະປ໋ອງ", "9000", "12000"},
    };
    // Indexed by id - 1, so there must be a colour for each product that gets a drawn photo.
    const QColor faces[] = {QColor(0xFFBBDEFB), QColor(0xFFFFF9C4), QColor(0xFFC8E6C9), QColor(0xFFF8BBD0), QColor(0xFFFFE0B2)};
    QJsonArray list;
    int id = 1;
    for (const Item &item : items) {
        QJsonValue photo = QJsonValue::Null;
        // With photos on, products 1, 2 and 5 get a drawn picture, 3 gets a fixed string and 4
        // stays null.
        if (photos && id != 4)
            photo = id == 3 ? QJsonValue(QStringLiteral("bm90IGEgcGljdHVyZQ==")) : QJsonValue(fixturePhoto(faces[id - 1], QColor(0xFF1565C0)));
        list.append(QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("product_name"), QString::fromUtf8(item.name)},
            {QStringLiteral("product_code"), QString::fromUtf8(item.code)},
            {QStringLiteral("product_quantity"), QString::fromUtf8(item.quantity)},
            {QStringLiteral("product_unit"), QString::fromUtf8(item.unit)},
            {QStringLiteral("buy_price"), QString::fromUtf8(item.buy)},
            {QStringLiteral("sale_price"), QString::fromUtf8(item.sale)},
            {QStringLiteral("product_photo"), photo},
        });
        ++id;
    }
    return list;
}

// Newest first. The middle order has a null platform and the last one a date that is a word.
// Callers address them by position, so row 1 is order 13.
QJsonArray onlineOrders()
{
    return QJsonArray{
        QJsonObject{{QStringLiteral("id"), 14}, {QStringLiteral("order_number"), QStringLiteral("OD-20240501-0014")}, {QStringLiteral("platform_order"), QStringLiteral("Facebook")}, {QStringLiteral("order_date"), QStringLiteral("2024-05-01 13:05:00")}},
        QJsonObject{{QStringLiteral("id"), 13}, {QStringLiteral("order_number"), QStringLiteral("OD-20240501-0013")}, {QStringLiteral("platform_order"), QJsonValue::Null}, {QStringLiteral("order_date"), QStringLiteral("2024-05-01 09:41:12")}},
        QJsonObject{{QStringLiteral("id"), 12}, {QStringLiteral("order_number"), QStringLiteral("OD-20240430-0012")}, {QStringLiteral("platform_order"), QStringLiteral("ຕິກຕອກ ຮ້ານສົມໃຈ")}, {QStringLiteral("order_date"), QStringLiteral("ບໍ່ຮູ້")}},
    };
}

// Opens the catalogue screen without waiting for the list, unlike counter(). A caller that acts on
// a row has to settle first.
void catalogueShop(TestApp &t, bool photos)
{
    signedInShop(t);
    t.server.onJson("GET", QStringLiteral("/product/list"), 200, catalogue(photos));
    QJsonArray units;
    // The five units of the catalogue and one more that no product there uses.
    for (const char *unit : {"ແກັດ", "ກິໂລ", "ກັບ", "ກ້ອນ", "ກະປ໋ອງ", "ອັນ"})
        units.append(QJsonObject{{QStringLiteral("product_unit"), QString::fromUtf8(unit)}});
    t.server.onJson("GET", QStringLiteral("/product/group_by_unit"), 200, units);
    t.nav().replaceAllWith(QStringLiteral("ListProduct"));
}

void orderShop(TestApp &t, const QJsonArray &orders)
{
    signedInShop(t);
    // Starts again from the default user, so the long shop name set by signedInShop() is not
    // carried over; the logo is inserted anew for the same reason.
    QJsonObject user = TestApp::defaultUser();
    // One comma-separated text with uneven spaces around the commas. The pictures choose
    // "WhatsApp" without spaces.
    user.insert(QStringLiteral("platform_order"), QStringLiteral("Facebook, WhatsApp , ຕິກຕອກ ຮ້ານສົມໃຈ"));
    user.insert(QStringLiteral("logo"), fixtureLogo());
    t.signIn(user);
    t.server.onJson("GET", QStringLiteral("/product/list-order"), 200, orders);
    // The number follows on from the newest order, 0014.
    t.server.onJson("GET", QStringLiteral("/product/create-order"), 200, QJsonObject{{QStringLiteral("order_number"), QStringLiteral("OD-20240501-0015")}});
    t.nav().replaceAllWith(QStringLiteral("ListOrder"));
}

// Searches depth first and returns the first match, so with repeated names, as in list rows, the
// result is the one met first. `root` must not be null.
QObject *findNamed(QObject *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    // Reaches objects that are not visual items, such as popups.
    for (QObject *child : root->children())
        if (QObject *found = findNamed(child, name))
            return found;
    // Items created by a list view or repeater may hang in the visual tree without being QObject
    // children, so that tree is walked too. An item in both trees is visited twice, which costs
    // time but doesn't change the result.
    if (auto *item = qobject_cast<QQuickItem *>(root))
        for (QQuickItem *child : item->childItems())
            if (QObject *found = findNamed(child, name))
                return found;
    return nullptr;
}

// A product photo of `size` for the watermark screen, written into the run's folder.
QString watermarkPhoto(TestApp &t, const QString &name, QSize size, const QColor &colour)
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(colour.lighter(170));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Placed by fractions so it suits either orientation: at 400 by 300 the box starts at (100,
    // 60) and measures 200 by 195.
    painter.drawRoundedRect(QRectF(size.width() * 0.25, size.height() * 0.2, size.width() * 0.5, size.height() * 0.65), 24, 24);
    painter.end();
    const QString path = t.dir.filePath(name);
    // The format is given explicitly, so a name ending in .png is still written as JPEG.
    photo.save(path, "JPEG", 85);
    return path;
}

// The watermark screen, writing into the run's folder, with `photos` chosen.
MultiImageWatermark *watermark(TestApp &t, const QStringList &photos)
{
    t.nav().replaceAllWith(QStringLiteral("MultiImageWatermark"));
    auto *screen = qobject_cast<MultiImageWatermark *>(t.nav().topScreen()->screen());
    // Set before any photo is picked, which keeps the output inside the run's temporary folder.
    screen->setOutputFolder(t.dir.filePath(QStringLiteral("Pictures/Velmora")));
    // With no photos the picker isn't called and the screen stays in its empty state.
    if (!photos.isEmpty()) {
        t.files.nextMany = photos;
        QCoro::waitFor(screen->_pickImages());
    }
    return screen;
}

// Writes five photos and returns their paths in order. The names mix long and short, Lao and
// Latin, and two extensions; the colours are matched to them by index, so the lists must stay
// equally long.
QStringList watermarkBatch(TestApp &t)
{
    const QStringList names{QStringLiteral("ເສື້ອຢືດ ສີແດງ ຂະໜາດ XL ລຸ້ນໃໝ່ ປີ 2024 ຂາຍດີ.jpg"), QStringLiteral("ກະເປົາ.jpg"),
                            QStringLiteral("IMG_20240501_134510_HDR_portrait_mode.jpg"), QStringLiteral("ໝວກກັນກະທົບ ສີດຳ.png"),
                            QStringLiteral("ນ້ຳຫອມ.jpg")};
    const QList<QColor> colours{QColor(0xFFC62828), QColor(0xFF6D4C41), QColor(0xFF1565C0), QColor(0xFF263238), QColor(0xFF8E24AA)};
    QStringList photos;
    // The third photo is upright, the rest are landscape.
    for (int i = 0; i < names.size(); ++i)
        photos << watermarkPhoto(t, names.at(i), i == 2 ? QSize(300, 400) : QSize(400, 300), colours.at(i));
    return photos;
}

// Opens the settings panel over a chosen batch, with the logo option set beforehand so the panel
// opens showing it.
void watermarkPanel(TestApp &t, QQuickWindow &window, int corner)
{
    MultiImageWatermark *screen = watermark(t, watermarkBatch(t));
    screen->setLogoOption(corner);
    settle(200);
    // findNamed() is used because it also walks plain QObject children, where a popup is found.
    if (QObject *panel = findNamed(window.contentItem(), QStringLiteral("watermarkPanel")))
        QMetaObject::invokeMethod(panel, "open");
}

} // namespace Fixtures
