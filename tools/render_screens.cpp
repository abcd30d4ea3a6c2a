// Draws screens of the program with fixture data into PNG files, without a display:
//   render_screens OUTPUT_DIR [NAME...]
// Each screen runs against an in-process fake shop server, as in the tests.
#include "quick_helpers.h"
#include "render_shots.h"
#include "kit/notifier.h"
#include "test_app.h"

#include "config/config.h"
#include "product/calculator.h"
#include "product/payment.h"
#include "product/pos.h"
#include "product/receipt.h"
#include "watermark.h"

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
#include <functional>

namespace {

QString fixtureLogo()
{
    QImage logo(200, 200, QImage::Format_RGB32);
    logo.fill(QColor(0xFFFFF3E0));
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xFF2E7D32));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(30, 30, 140, 140));
    painter.setBrush(QColor(0xFFFFFFFF));
    painter.drawRect(QRect(70, 80, 60, 50));
    painter.end();
    return jpegBase64(logo, 80);
}

void signedInShop(TestApp &t);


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

QJsonArray fixtureProducts()
{
    const QStringList names{QStringLiteral("ນ້ຳດື່ມ ຫົວເສືອ 1.5 ລິດ"), QStringLiteral("ເບຍລາວ ກະປ໋ອງ"), QStringLiteral("ກາເຟ ດາວເຮືອງ ແບບຖົງ ລົດຊາດເຂັ້ມຂຸ້ນ ພິເສດ"),
                            QStringLiteral("ເຂົ້າໜຽວ"), QStringLiteral("ໝີ່ກຶ່ງສຳເລັດຮູບ"), QStringLiteral("ສະບູ່ ລັກສ໌"), QStringLiteral("ນົມສົດ ໄວທ໌"),
                            QStringLiteral("ເສື້ອຢືດ ຂະໜາດ XL"), QStringLiteral("ໝວກກັນກະທົບ"), QStringLiteral("ແຊມພູ"), QStringLiteral("ນ້ຳປາ"), QStringLiteral("ຢາສີຟັນ")};
    const QList<QColor> colours{QColor(0xFF1565C0), QColor(0xFFF9A825), QColor(0xFF6D4C41), QColor(0xFF2E7D32), QColor(0xFFEF6C00), QColor(0xFF8E24AA)};
    QJsonArray list;
    for (int i = 0; i < names.size(); ++i) {
        QJsonValue photo = fixturePhoto(colours.at(i % colours.size()), i);
        if (i == 3)
            photo = QJsonValue::Null;
        if (i == 5)
            photo = QStringLiteral("bm90IGEgcGljdHVyZQ==");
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
    signedInShop(t);
    t.server.onJson("GET", QStringLiteral("/product/list"), 200, fixtureProducts());
    t.nav().replaceAllWith(QStringLiteral("Pos"));
    auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
    if (!QTest::qWaitFor([pos] { return pos->products()->count() > 0; }, 5000))
        std::fprintf(stderr, "the products did not load\n");
    if (full) {
        for (int row : {0, 1, 0, 4, 7, 6, 9, 10, 11, 0})
            pos->addCartAt(row);
    }
    return pos;
}

// The counter with a search typed into its field.
void counterSearch(TestApp &t, const QString &typed, bool entered)
{
    Pos *pos = counter(t, true);
    pos->searchEdited(typed);
    if (entered)
        pos->searchEntered();
}

Payment *payment(TestApp &t)
{
    Pos *pos = counter(t, true);
    pos->pay();
    return qobject_cast<Payment *>(t.nav().topScreen()->screen());
}

QVariantMap fixtureSale()
{
    QVariantList items;
    const QList<CartLine> lines{{1, QStringLiteral("ນ້ຳດື່ມ ຫົວເສືອ 1.5 ລິດ"), 3, 4000, 5000},
                                {3, QStringLiteral("ກາເຟ ດາວເຮືອງ ແບບຖົງ ລົດຊາດເຂັ້ມຂຸ້ນ ພິເສດ"), 2, 10000, 12500},
                                {8, QStringLiteral("ເສື້ອຢືດ ຂະໜາດ XL"), 1, 1000000000, 1250000000}};
    double total = 0;
    for (const CartLine &line : lines) {
        items << line.toMap();
        total += line.amount();
    }
    return {{QStringLiteral("total"), total}, {QStringLiteral("items"), items}, {QStringLiteral("discount"), 40000.0},
            {QStringLiteral("toPay"), total - 40000}, {QStringLiteral("paid"), total - 20000}, {QStringLiteral("change"), 20000.0},
            {QStringLiteral("payment_code"), QStringLiteral("PAY-20240501-0042")}, {QStringLiteral("payment_date"), QStringLiteral("2024-05-01 13:45:10")}};
}

QJsonArray shipments(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{QStringLiteral("Tracking"), QJsonObject{{QStringLiteral("id"), i + 1}}}, {QStringLiteral("Order"), QJsonValue::Null}});
    return list;
}

void signedInShop(TestApp &t)
{
    QJsonObject user = TestApp::defaultUser();
    user.insert(QStringLiteral("name"), QStringLiteral("ຮ້ານ ສົມໃຈ ມິນິມາດ ສາຂາ ດົງໂດກ"));
    user.insert(QStringLiteral("logo"), fixtureLogo());
    t.signIn(user);
    t.server.handle("GET", QStringLiteral("/logistics/list-notification-tracking"), [](const RecordedRequest &request) {
        const bool arrival = request.queryValues(QStringLiteral("notify_arrived")) == QStringList{QStringLiteral("1")};
        return ScriptedAnswer::json(200, shipments(arrival ? 3 : 12));
    });
    t.server.onJson("GET", QStringLiteral("/tracking/list-notification-tracking-long"), 200, shipments(2));
    t.server.onJson("GET", QStringLiteral("/user/protected"), 200, QJsonObject{});
    t.server.onJson("GET", QStringLiteral("/user/update-version-curent"), 200, QJsonObject{{QStringLiteral("result"), true}});
    t.server.onJson("POST", QStringLiteral("/user/save-firebase-token"), 200, QJsonObject{});
}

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

QJsonArray catalogue(bool photos)
{
    struct Item
    {
        const char *name;
        const char *code;
        const char *quantity;
        const char *unit;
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
    const QColor faces[] = {QColor(0xFFBBDEFB), QColor(0xFFFFF9C4), QColor(0xFFC8E6C9), QColor(0xFFF8BBD0), QColor(0xFFFFE0B2)};
    QJsonArray list;
    int id = 1;
    for (const Item &item : items) {
        QJsonValue photo = QJsonValue::Null;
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

QJsonArray onlineOrders()
{
    return QJsonArray{
        QJsonObject{{QStringLiteral("id"), 14}, {QStringLiteral("order_number"), QStringLiteral("OD-20240501-0014")}, {QStringLiteral("platform_order"), QStringLiteral("Facebook")}, {QStringLiteral("order_date"), QStringLiteral("2024-05-01 13:05:00")}},
        QJsonObject{{QStringLiteral("id"), 13}, {QStringLiteral("order_number"), QStringLiteral("OD-20240501-0013")}, {QStringLiteral("platform_order"), QJsonValue::Null}, {QStringLiteral("order_date"), QStringLiteral("2024-05-01 09:41:12")}},
        QJsonObject{{QStringLiteral("id"), 12}, {QStringLiteral("order_number"), QStringLiteral("OD-20240430-0012")}, {QStringLiteral("platform_order"), QStringLiteral("ຕິກຕອກ ຮ້ານສົມໃຈ")}, {QStringLiteral("order_date"), QStringLiteral("ບໍ່ຮູ້")}},
    };
}

void catalogueShop(TestApp &t, bool photos)
{
    signedInShop(t);
    t.server.onJson("GET", QStringLiteral("/product/list"), 200, catalogue(photos));
    QJsonArray units;
    for (const char *unit : {"ແກັດ", "ກິໂລ", "ກັບ", "ກ້ອນ", "ກະປ໋ອງ", "ອັນ"})
        units.append(QJsonObject{{QStringLiteral("product_unit"), QString::fromUtf8(unit)}});
    t.server.onJson("GET", QStringLiteral("/product/group_by_unit"), 200, units);
    t.nav().replaceAllWith(QStringLiteral("ListProduct"));
}

void orderShop(TestApp &t, const QJsonArray &orders)
{
    signedInShop(t);
    QJsonObject user = TestApp::defaultUser();
    user.insert(QStringLiteral("platform_order"), QStringLiteral("Facebook, WhatsApp , ຕິກຕອກ ຮ້ານສົມໃຈ"));
    user.insert(QStringLiteral("logo"), fixtureLogo());
    t.signIn(user);
    t.server.onJson("GET", QStringLiteral("/product/list-order"), 200, orders);
    t.server.onJson("GET", QStringLiteral("/product/create-order"), 200, QJsonObject{{QStringLiteral("order_number"), QStringLiteral("OD-20240501-0015")}});
    t.nav().replaceAllWith(QStringLiteral("ListOrder"));
}

QObject *findNamed(QObject *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QObject *child : root->children())
        if (QObject *found = findNamed(child, name))
            return found;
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
    painter.drawRoundedRect(QRectF(size.width() * 0.25, size.height() * 0.2, size.width() * 0.5, size.height() * 0.65), 24, 24);
    painter.end();
    const QString path = t.dir.filePath(name);
    photo.save(path, "JPEG", 85);
    return path;
}

// The watermark screen, writing into the run's folder, with `photos` chosen.
MultiImageWatermark *watermark(TestApp &t, const QStringList &photos)
{
    t.nav().replaceAllWith(QStringLiteral("MultiImageWatermark"));
    auto *screen = qobject_cast<MultiImageWatermark *>(t.nav().topScreen()->screen());
    screen->setOutputFolder(t.dir.filePath(QStringLiteral("Pictures/Velmora")));
    if (!photos.isEmpty()) {
        t.files.nextMany = photos;
        QCoro::waitFor(screen->_pickImages());
    }
    return screen;
}

QStringList watermarkBatch(TestApp &t)
{
    const QStringList names{QStringLiteral("ເສື້ອຢືດ ສີແດງ ຂະໜາດ XL ລຸ້ນໃໝ່ ປີ 2024 ຂາຍດີ.jpg"), QStringLiteral("ກະເປົາ.jpg"),
                            QStringLiteral("IMG_20240501_134510_HDR_portrait_mode.jpg"), QStringLiteral("ໝວກກັນກະທົບ ສີດຳ.png"),
                            QStringLiteral("ນ້ຳຫອມ.jpg")};
    const QList<QColor> colours{QColor(0xFFC62828), QColor(0xFF6D4C41), QColor(0xFF1565C0), QColor(0xFF263238), QColor(0xFF8E24AA)};
    QStringList photos;
    for (int i = 0; i < names.size(); ++i)
        photos << watermarkPhoto(t, names.at(i), i == 2 ? QSize(300, 400) : QSize(400, 300), colours.at(i));
    return photos;
}

// Waits for a run to reach a state worth drawing; says so when it did not.
template<typename Condition>
void awaitRun(Condition condition, const char *what)
{
    if (!QTest::qWaitFor(condition, 20000))
        std::fprintf(stderr, "the watermark run did not reach %s\n", what);
}

void watermarkPanel(TestApp &t, QQuickWindow &window, int corner)
{
    MultiImageWatermark *screen = watermark(t, watermarkBatch(t));
    screen->setLogoOption(corner);
    settle(200);
    if (QObject *panel = findNamed(window.contentItem(), QStringLiteral("watermarkPanel")))
        QMetaObject::invokeMethod(panel, "open");
}

QList<Shot> productShots()
{
    using RenderShots::narrow;
    using RenderShots::wide;
    auto home = [](TestApp &t, QQuickWindow &) {
        signedInShop(t);
        t.nav().replaceAllWith(QStringLiteral("Home"));
    };
    auto receipt = [](TestApp &t, QQuickWindow &) {
        signedInShop(t);
        t.bluetoothPrinter.paired = {{QStringLiteral("XP-P323B ເຄື່ອງພິມໜ້າຮ້ານ"), QStringLiteral("66:32:8D:12:A0:4C")},
                                     {QStringLiteral("MTP-II"), QStringLiteral("02:3B:66:C1:09:7E")}};
        t.bluetoothPrinter.reachable.insert(QStringLiteral("66:32:8D:12:A0:4C"));
        if (!t.prefs().contains(QStringLiteral("printerOptionSelected")))
            t.prefs().setString(QStringLiteral("printerOptionSelected"), QStringLiteral("Bluetooth"));
        t.nav().replaceAllWith(QStringLiteral("Receipt"), fixtureSale());
    };
    return {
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
             counter(t, false);
             t.nav().pushNamed(QStringLiteral("ShortcutHelp"));
         }},
        {QStringLiteral("pos-quantity"), wide,
         [](TestApp &t, QQuickWindow &) {
             Pos *pos = counter(t, true);
             pos->_showDialogInputQuantity(1);
             pos->setQuantityText(QStringLiteral("99"));
             pos->confirmQuantity();
         }},
        {QStringLiteral("payment"), wide,
         [](TestApp &t, QQuickWindow &) {
             Payment *p = payment(t);
             p->discountEdited(QStringLiteral("5000"));
             p->paidEdited(QStringLiteral("3000000000"));
         }},
        {QStringLiteral("payment-narrow"), narrow, [](TestApp &t, QQuickWindow &) { payment(t); }},
        {QStringLiteral("payment-inconsistent"), wide,
         [](TestApp &t, QQuickWindow &) {
             Payment *p = payment(t);
             p->discountEdited(QStringLiteral("99999999999"));
         }},
        {QStringLiteral("calculator"), narrow,
         [](TestApp &t, QQuickWindow &) {
             Payment *p = payment(t);
             p->openCalculator();
             auto *calculator = qobject_cast<Calculator *>(t.nav().top()->screen());
             for (const char *key : {"1", "2", "5", "0", "0", "×", "3"})
                 calculator->press(QString::fromUtf8(key));
         }},
        {QStringLiteral("receipt"), wide, receipt},
        {QStringLiteral("receipt-narrow"), narrow,
         [receipt](TestApp &t, QQuickWindow &window) {
             receipt(t, window);
             settle(300);
             // The picture the printer would receive, beside the screen's.
             auto *r = qobject_cast<Receipt *>(t.nav().topScreen()->screen());
             const QImage printed = QCoro::waitFor(r->capturePrintable());
             printed.save(QDir(RenderShots::outDir()).filePath(QStringLiteral("receipt-printed.png")));
         }},
        // The printable copy laid out for a 58 mm printer.
        {QStringLiteral("receipt-58mm"), narrow,
         [receipt](TestApp &t, QQuickWindow &window) {
             t.prefs().setString(QStringLiteral("printerOptionSelected"), QStringLiteral("USB"));
             t.prefs().setInt(QStringLiteral("paper_width_usb"), 58);
             receipt(t, window);
             settle(300);
             auto *r = qobject_cast<Receipt *>(t.nav().topScreen()->screen());
             const QImage printed = QCoro::waitFor(r->capturePrintable());
             printed.save(QDir(RenderShots::outDir()).filePath(QStringLiteral("receipt-printed-58mm.png")));
         }},
        {QStringLiteral("printer-sheet"), narrow,
         [receipt](TestApp &t, QQuickWindow &window) {
             receipt(t, window);
             auto *r = qobject_cast<Receipt *>(t.nav().topScreen()->screen());
             QCoro::waitFor(r->printReceipt());
             QCoro::waitFor(r->chooser()->connectDevice(QStringLiteral("66:32:8D:12:A0:4C")));
         }},
        {QStringLiteral("login"), wide, [](TestApp &t, QQuickWindow &) { t.nav().replaceAllWith(QStringLiteral("Login")); }},
        {QStringLiteral("login-narrow"), narrow, [](TestApp &t, QQuickWindow &) { t.nav().replaceAllWith(QStringLiteral("Login")); }},
        {QStringLiteral("login-errors"), wide,
         [](TestApp &t, QQuickWindow &) {
             t.nav().replaceAllWith(QStringLiteral("Login"));
             QMetaObject::invokeMethod(t.nav().top()->screen(), "submit");
         }},
        {QStringLiteral("signup"), wide,
         [](TestApp &t, QQuickWindow &) {
             t.nav().replaceAllWith(QStringLiteral("Login"));
             t.nav().pushNamed(QStringLiteral("Signup"));
             QObject *screen = t.nav().top()->screen();
             screen->setProperty("name", QStringLiteral("ຮ້ານ ສົມໃຈ"));
             screen->setProperty("password", QStringLiteral("12345"));
             QMetaObject::invokeMethod(screen, "submit");
         }},
        {QStringLiteral("home"), wide, home},
        {QStringLiteral("home-narrow"), narrow, home},
        {QStringLiteral("side-menu"), wide,
         [home](TestApp &t, QQuickWindow &window) {
             home(t, window);
             settle(200);
             if (QObject *drawer = findNamed(window.contentItem(), QStringLiteral("menuLeft")))
                 QMetaObject::invokeMethod(drawer, "open");
         }},
        {QStringLiteral("terms"), wide,
         [home](TestApp &t, QQuickWindow &window) {
             home(t, window);
             t.nav().pushNamed(QStringLiteral("Term"));
         }},
        {QStringLiteral("error-dialog"), wide,
         [home](TestApp &t, QQuickWindow &window) {
             home(t, window);
             settle(100);
             HttpResponse failure;
             failure.failure = HttpResponse::Failure::ConnectionError;
             t.app->notifier().showDialogError(failure);
         }},
        {QStringLiteral("success-dialog"), narrow,
         [](TestApp &t, QQuickWindow &) {
             t.nav().replaceAllWith(QStringLiteral("Login"));
             t.server.onJson("POST", QStringLiteral("/user/login"), 200,
                             QJsonObject{{QStringLiteral("access_token"), QStringLiteral("t")}, {QStringLiteral("user"), TestApp::defaultUser()}});
             t.useServer();
             QObject *screen = t.nav().top()->screen();
             screen->setProperty("email", QStringLiteral("shop@example.la"));
             screen->setProperty("password", QStringLiteral("secret"));
             QMetaObject::invokeMethod(screen, "submit");
         }},
        {QStringLiteral("products"), wide,
         [](TestApp &t, QQuickWindow &) {
             catalogueShop(t, true);
             settle(200);
             // Editing marks the row: open the form for the second product and come back.
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "editProduct", Q_ARG(int, 1));
             settle(100);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "back");
         }},
        {QStringLiteral("products-narrow"), narrow, [](TestApp &t, QQuickWindow &) { catalogueShop(t, true); }},
        {QStringLiteral("products-no-photos"), narrow, [](TestApp &t, QQuickWindow &) { catalogueShop(t, false); }},
        {QStringLiteral("products-empty"), narrow,
         [](TestApp &t, QQuickWindow &) {
             signedInShop(t);
             t.server.onJson("GET", QStringLiteral("/product/list"), 200, QJsonArray{});
             t.nav().replaceAllWith(QStringLiteral("ListProduct"));
         }},
        {QStringLiteral("product-menu"), narrow,
         [](TestApp &t, QQuickWindow &window) {
             catalogueShop(t, true);
             settle(300);
             if (QObject *list = findNamed(window.contentItem(), QStringLiteral("productList")))
                 if (QObject *popup = findNamed(list, QStringLiteral("cardMenu")))
                     QMetaObject::invokeMethod(popup, "open");
         }},
        {QStringLiteral("product-stock"), narrow,
         [](TestApp &t, QQuickWindow &) {
             catalogueShop(t, true);
             settle(200);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "changeStock", Q_ARG(int, 0));
             t.nav().top()->screen()->setProperty("change", QStringLiteral("-5"));
         }},
        {QStringLiteral("product-delete"), narrow,
         [](TestApp &t, QQuickWindow &) {
             catalogueShop(t, true);
             settle(200);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "deleteProduct", Q_ARG(int, 0));
         }},
        {QStringLiteral("product-form"), wide,
         [](TestApp &t, QQuickWindow &) {
             catalogueShop(t, true);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "addProduct");
         }},
        {QStringLiteral("product-form-edit"), narrow,
         [](TestApp &t, QQuickWindow &) {
             catalogueShop(t, true);
             settle(200);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "editProduct", Q_ARG(int, 1));
         }},
        {QStringLiteral("product-form-errors"), narrow,
         [](TestApp &t, QQuickWindow &) {
             catalogueShop(t, true);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "addProduct");
             QObject *form = t.nav().topScreen()->screen();
             form->setProperty("name", QStringLiteral("ນ້ຳໝາກພ້າວ"));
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
             form->setProperty("unit", QStringLiteral("ກ"));
         }},
        {QStringLiteral("watermark-empty"), narrow, [](TestApp &t, QQuickWindow &) { watermark(t, {}); }},
        {QStringLiteral("watermark-empty-wide"), wide, [](TestApp &t, QQuickWindow &) { watermark(t, {}); }},
        {QStringLiteral("watermark-batch"), narrow, [](TestApp &t, QQuickWindow &) { watermark(t, watermarkBatch(t)); }},
        {QStringLiteral("watermark-batch-wide"), wide, [](TestApp &t, QQuickWindow &) { watermark(t, watermarkBatch(t)); }},
        {QStringLiteral("watermark-corner-1"), narrow, [](TestApp &t, QQuickWindow &window) { watermarkPanel(t, window, 1); }},
        {QStringLiteral("watermark-corner-2"), narrow, [](TestApp &t, QQuickWindow &window) { watermarkPanel(t, window, 2); }},
        {QStringLiteral("watermark-corner-3"), narrow, [](TestApp &t, QQuickWindow &window) { watermarkPanel(t, window, 3); }},
        {QStringLiteral("watermark-corner-4"), wide, [](TestApp &t, QQuickWindow &window) { watermarkPanel(t, window, 4); }},
        {QStringLiteral("watermark-progress"), narrow,
         [](TestApp &t, QQuickWindow &) {
             // Large photos, so that the run is still going when the picture is taken.
             const QString big = watermarkPhoto(t, QStringLiteral("big.jpg"), QSize(6000, 4000), QColor(0xFF2E7D32));
             MultiImageWatermark *screen = watermark(t, QStringList(12, big));
             screen->runBatch();
             awaitRun([&t] { return t.nav().top()->screen()->property("done").toInt() >= 1; }, "its first photo");
         }},
        {QStringLiteral("watermark-done"), narrow,
         [](TestApp &t, QQuickWindow &) {
             MultiImageWatermark *screen = watermark(t, watermarkBatch(t).mid(0, 2));
             screen->runBatch();
             awaitRun([screen] { return !screen->processing(); }, "its end");
         }},
        {QStringLiteral("watermark-error"), narrow,
         [](TestApp &t, QQuickWindow &) {
             t.prefs().setString(QStringLiteral("logoPath"), t.dir.filePath(QStringLiteral("ໂລໂກ້ ຮ້ານ.png")));
             MultiImageWatermark *screen = watermark(t, watermarkBatch(t));
             screen->runBatch();
             awaitRun([screen] { return !screen->processing(); }, "its end");
         }},
        {QStringLiteral("orders"), wide, [](TestApp &t, QQuickWindow &) { orderShop(t, onlineOrders()); }},
        {QStringLiteral("orders-narrow"), narrow, [](TestApp &t, QQuickWindow &) { orderShop(t, onlineOrders()); }},
        {QStringLiteral("orders-empty"), narrow, [](TestApp &t, QQuickWindow &) { orderShop(t, QJsonArray{}); }},
        {QStringLiteral("order-platform"), narrow,
         [](TestApp &t, QQuickWindow &) {
             orderShop(t, onlineOrders());
             settle(200);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "addOrder");
             QMetaObject::invokeMethod(t.nav().top()->screen(), "choose", Q_ARG(QString, QStringLiteral("WhatsApp")));
         }},
        {QStringLiteral("order-created"), narrow,
         [](TestApp &t, QQuickWindow &) {
             orderShop(t, onlineOrders());
             settle(200);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "addOrder");
             QMetaObject::invokeMethod(t.nav().top()->screen(), "choose", Q_ARG(QString, QStringLiteral("Facebook")));
             QMetaObject::invokeMethod(t.nav().top()->screen(), "confirm");
             settle(300);
         }},
        {QStringLiteral("order-copied"), narrow,
         [](TestApp &t, QQuickWindow &) {
             orderShop(t, onlineOrders());
             settle(200);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "copyOrder", Q_ARG(int, 0));
         }},
        {QStringLiteral("order-delete"), narrow,
         [](TestApp &t, QQuickWindow &) {
             orderShop(t, onlineOrders());
             settle(200);
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "deleteOrder", Q_ARG(int, 1));
         }},
    };
}

const RenderShots::Register registerProductShots(productShots);

} // namespace

QList<Shot> &RenderShots::all()
{
    static QList<Shot> shots;
    return shots;
}

QString &RenderShots::outDir()
{
    static QString dir;
    return dir;
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    // The web view's pages draw with a context shared with the window's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: render_screens OUTPUT_DIR [NAME...]\n");
        return 2;
    }
    const QDir out(args.takeFirst());
    RenderShots::outDir() = out.path();
    QDir().mkpath(out.path());
    int written = 0;
    for (const Shot &shot : RenderShots::all()) {
        if (!args.isEmpty() && !args.contains(shot.name))
            continue;
        QQmlEngine engine;
        // Real delays, so a success dialog is still up when the picture is taken.
        TestApp t(false, TestApp::Time::Real);
        QQuickWindow *window = t.app->createWindow(engine);
        if (!window)
            return 1;
        window->resize(shot.size);
        shot.show(t, *window);
        settle(400);
        const QImage frame = window->grabWindow();
        const QString path = out.filePath(shot.name + QStringLiteral(".png"));
        if (!frame.save(path))
            return 1;
        std::printf("%s\n", qPrintable(path));
        ++written;
    }
    if (const int faults = QmlWarningNet::faultsOutsideTests()) {
        std::fprintf(stderr, "%d QML fault(s) while drawing: see the warnings above\n", faults);
        return 1;
    }
    return written > 0 ? 0 : 1;
}
