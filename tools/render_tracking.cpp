// The shipment area's pictures: the list (empty, in several statuses, wide and narrow, with a
// marked row, with the search panel and its status menu) and every dialog of the row actions.
#include "quick_helpers.h"
#include "render_shots.h"
#include "test_app.h"

#include "kit/route_names.h"
#include "tracking/list_tracking.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>
#include <cstdio>

namespace {

// Builds one row in the shape the list route answers with: a "Tracking" object beside an "Order"
// value. `status` is a position in the label list below and must lie between 0 and 8, since at()
// does no fallback. Most other fields are derived from `id`, so rows differ without more
// arguments: id 2 gives payment code PM-20240501-0002 and the price "170000", sent as text.
QJsonObject shipment(int id, int status, const QString &number, const QString &carrier, const QString &client, const QString &goods)
{
    // The order is what gives `status` its meaning: inserting or moving a label changes the status
    // of every row built in shipments().
    static const QStringList statuses{
        QStringLiteral("ລໍຖ້າແພັກເຄື່ອງ"), QStringLiteral("ແພັກເຄື່ອງແລ້ວ"), QStringLiteral("ຈັດສົ່ງຕົ້ນທາງແລ້ວ"),
        QStringLiteral("ຮອດໄປທາງແລ້ວ"),   QStringLiteral("ລູກຄ້າເອົາເຄື່ອງແລ້ວ"), QStringLiteral("ລໍຖ້າຂົນສົ່ງໂອນເງີນ"),
        QStringLiteral("ສໍາເລັດ"),         QStringLiteral("ເຄື່ອງຕີກັບ"),    QStringLiteral("ເຄື່ອງຕີກັບສໍາເລັດ"),
    };
    // In `date_order` one arg() call fills both %1 marks with the same digit: id 2 gives 2 % 9 + 1
    // = 3, hence 2024-05-03 14:33:00. The modulo keeps that digit within 1 to 9, so day and minute
    // stay valid for larger ids. Odd ids get the first payment option, even ids the COD one.
    const QJsonObject tracking{
        {QStringLiteral("id"), id},
        {QStringLiteral("user_id"), 7},
        {QStringLiteral("payment_code"), QStringLiteral("PM-20240501-%1").arg(id, 4, 10, QLatin1Char('0'))},
        {QStringLiteral("product_detail"), goods},
        {QStringLiteral("sale_price"), QString::number(85000 * id)},
        {QStringLiteral("client_name"), client},
        {QStringLiteral("client_phone"), QStringLiteral("5551230%1").arg(id)},
        {QStringLiteral("client_address"), QStringLiteral("ສາຂາ ໂພນຕ້ອງ, ບ້ານ ໂພນຕ້ອງ, ເມືອງ ຈັນທະບູລີ, ນະຄອນຫຼວງວຽງຈັນ")},
        {QStringLiteral("company_logistic"), carrier},
        {QStringLiteral("date_order"), QStringLiteral("2024-05-0%1 14:3%1:00").arg(id % 9 + 1)},
        {QStringLiteral("pay_option"), id % 2 ? QStringLiteral("ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)") : QStringLiteral("ຈ່າຍເຄື່ອງປາຍທາງ (COD)")},
        {QStringLiteral("pay_hipping"), QStringLiteral("true")},
        {QStringLiteral("tracking_status"), statuses.at(status)},
        {QStringLiteral("tracking_number"), number},
    };
    // Only id 2 carries an order. The other rows keep the "Order" key with a JSON null, so the
    // list is drawn from both forms.
    const QJsonValue order = id == 2 ? QJsonValue(QJsonObject{{QStringLiteral("platform_order"), QStringLiteral("Facebook")}}) : QJsonValue();
    return QJsonObject{{QStringLiteral("Tracking"), tracking}, {QStringLiteral("Order"), order}};
}

// Five rows with statuses 0, 1, 2, 6 and 7; only the first has no tracking number. The shots
// address rows by zero-based position, not by id, so position 2 means id 3. Reordering the rows
// changes what those shots show.
QJsonArray shipments()
{
    return QJsonArray{
        shipment(1, 0, QString(), QStringLiteral("ອານຸສິດ"), QStringLiteral("ນາງ ແກ້ວມະນີ ສຸລິຍະວົງ"), QStringLiteral("ເສື້ອຢືດ ຝ້າຍ, ໂສ້ງຢີນ, ກະເປົາຜ້າ")),
        shipment(2, 1, QStringLiteral("HAL2405010002"), QStringLiteral("ຮຸ່ງອາລູນ"), QStringLiteral("ທ້າວ ບຸນມີ"), QStringLiteral("ຫູຟັງ")),
        shipment(3, 2, QStringLiteral("MX-88213"), QStringLiteral("ມີໄຊ"), QStringLiteral("ນາງ ສີດາ"), QStringLiteral("ນ້ຳຫອມ, ຄີມກັນແດດ")),
        shipment(4, 6, QStringLiteral("KK-5521"), QStringLiteral("ກຽງໄກ"), QStringLiteral("ທ້າວ ສົມພອນ"), QStringLiteral("ພາວເວີແບງ")),
        shipment(5, 7, QStringLiteral("AN-77120"), QStringLiteral("ອານຸສິດ"), QStringLiteral("ນາງ ວັນນາ"), QStringLiteral("ເກີບແຕະ")),
    };
}

// Common start of the shots: signs in, scripts the list route's answer, then replaces the
// navigation stack with the list screen. The answer is scripted before navigating so that it is in
// place when the screen asks for its rows.
ListTracking *openList(TestApp &t, const QJsonArray &rows)
{
    t.signIn();
    t.server.onJson("GET", QStringLiteral("/tracking/list"), 200, rows);
    t.nav().replaceAllWith(RouteNames::ListTracking);
    auto *list = qobject_cast<ListTracking *>(t.nav().topScreen()->screen());
    // qWaitFor keeps processing events while it waits, which lets the reply arrive. After five
    // seconds the failure is only reported on stderr; the picture is still drawn, in whatever
    // state the screen is.
    if (!QTest::qWaitFor([list] { return !list->loading(); }, 5000))
        std::fprintf(stderr, "the shipments did not load\n");
    settle(200);
    return list;
}

// The page's root item, on which the menu shots invoke QML functions by name. Callers test the
// result for null before using it.
QQuickItem *page(QQuickWindow &window)
{
    return findItem(window.contentItem(), QStringLiteral("listTrackingPage"));
}

// Building the list opens nothing: the lambdas are only stored, and each runs when its picture is
// drawn. Each one opens the list afresh, so no shot relies on what an earlier one left behind.
QList<Shot> trackingShots()
{
    using RenderShots::narrow;
    using RenderShots::wide;
    return {
        {QStringLiteral("tracking-empty"), narrow, [](TestApp &t, QQuickWindow &) { openList(t, QJsonArray{}); }},
        {QStringLiteral("tracking-list"), wide,
         [](TestApp &t, QQuickWindow &) {
             ListTracking *list = openList(t, shipments());
             // The row acted upon stays marked.
             list->enterTrackingNumber(1);
             settle(50);
             // Closes what enterTrackingNumber() opened, leaving just the mark on the row;
             // "tracking-number-dialog" makes the same call and keeps it open.
             t.nav().closeTop();
         }},
        {QStringLiteral("tracking-list-narrow"), narrow, [](TestApp &t, QQuickWindow &) { openList(t, shipments()); }},
        // The export's formats, over the floating buttons.
        {QStringLiteral("tracking-export-menu"), narrow,
         [](TestApp &t, QQuickWindow &window) {
             openList(t, shipments());
             clickShown(&window, QStringLiteral("exportButton"));
             settle(300);
         }},
        {QStringLiteral("tracking-export-menu-wide"), wide,
         [](TestApp &t, QQuickWindow &window) {
             openList(t, shipments());
             clickShown(&window, QStringLiteral("exportButton"));
             settle(300);
         }},
        {QStringLiteral("tracking-list-narrow-later-rows"), narrow,
         [](TestApp &t, QQuickWindow &window) {
             openList(t, shipments());
             // Writing contentY moves the view at once, without a flick. 1100 is more than the
             // narrow window's height of 800, so the rows seen on opening are scrolled out.
             if (QQuickItem *list = findItem(window.contentItem(), QStringLiteral("trackingList")))
                 list->setProperty("contentY", 1100);
         }},
        {QStringLiteral("tracking-search-panel"), narrow,
         [](TestApp &t, QQuickWindow &window) {
             ListTracking *list = openList(t, shipments());
             list->toggleSearchPanel();
             list->chooseFilterStatus(3);
             settle(100);
             // This openStatusMenu belongs to the search panel; the page has another of the same
             // name that takes arguments. The panel is looked up only after it has been toggled
             // and given time to appear.
             if (QQuickItem *panel = findItem(window.contentItem(), QStringLiteral("searchPanel")))
                 QMetaObject::invokeMethod(panel, "openStatusMenu");
         }},
        {QStringLiteral("tracking-date-picker"), narrow,
         [](TestApp &t, QQuickWindow &) {
             ListTracking *list = openList(t, shipments());
             list->toggleSearchPanel();
             list->pickDate();
         }},
        {QStringLiteral("tracking-row-menu"), narrow,
         [](TestApp &t, QQuickWindow &window) {
             openList(t, shipments());
             QQuickItem *card = findItem(window.contentItem(), QStringLiteral("rowMenuButton"));
             // Untyped QML function parameters are QVariants to the meta-object system, so each
             // argument is wrapped as one. The menu is given row 0 and the item that holds the
             // button.
             if (QQuickItem *host = page(window); host && card)
                 QMetaObject::invokeMethod(host, "openRowMenu", Q_ARG(QVariant, 0), Q_ARG(QVariant, QVariant::fromValue(card->parentItem())));
         }},
        {QStringLiteral("tracking-status-menu"), narrow,
         [](TestApp &t, QQuickWindow &window) {
             openList(t, shipments());
             QQuickItem *line = findItem(window.contentItem(), QStringLiteral("statusMenuButton"));
             // The second argument repeats the label at status 0, which is the one row 0 is built
             // with; change them together.
             if (QQuickItem *host = page(window); host && line)
                 QMetaObject::invokeMethod(host, "openStatusMenu", Q_ARG(QVariant, 0), Q_ARG(QVariant, QStringLiteral("ລໍຖ້າແພັກເຄື່ອງ")),
                                           Q_ARG(QVariant, QVariant::fromValue(line->parentItem())));
         }},
        {QStringLiteral("tracking-delete-confirm"), narrow, [](TestApp &t, QQuickWindow &) { openList(t, shipments())->deleteTracking(0); }},
        {QStringLiteral("tracking-delete-refused"), narrow, [](TestApp &t, QQuickWindow &) { openList(t, shipments())->deleteTracking(2); }},
        {QStringLiteral("tracking-status-error"), narrow, [](TestApp &t, QQuickWindow &) { openList(t, shipments())->chooseStatus(0, 3); }},
        {QStringLiteral("tracking-number-dialog"), narrow,
         [](TestApp &t, QQuickWindow &) {
             openList(t, shipments())->enterTrackingNumber(1);
         }},
        {QStringLiteral("tracking-sync-loading"), narrow,
         [](TestApp &t, QQuickWindow &) {
             ListTracking *list = openList(t, shipments());
             // Scripted before synchronise(), which would otherwise ask a route with no prepared
             // answer. Here the request is left waiting, which keeps the loading state on screen
             // for the picture.
             t.server.on("GET", QStringLiteral("/logistics/7"), ScriptedAnswer::silent());
             list->synchronise();
         }},
        {QStringLiteral("tracking-go-connect"), narrow,
         [](TestApp &t, QQuickWindow &) {
             ListTracking *list = openList(t, shipments());
             // Same route as in the loading shot, but answered with an empty list, which leads to
             // a different picture.
             t.server.onJson("GET", QStringLiteral("/logistics/7"), 200, QJsonArray{});
             list->synchronise();
         }},
        {QStringLiteral("tracking-copy-bar"), narrow, [](TestApp &t, QQuickWindow &) { openList(t, shipments())->copyOrderCode(0); }},
        {QStringLiteral("tracking-notify-alert"), narrow,
         [](TestApp &t, QQuickWindow &) { openList(t, shipments())->notifyCustomer(0, ListTracking::WhatsApp); }},
    };
}

// Its constructor calls trackingShots() and appends the result during static initialisation,
// before main(). The sizes it reads are defined earlier in this translation unit, so they are
// ready. The order between source files is not fixed by the language, so no picture should count
// on another file's shots coming first.
const RenderShots::Register reg(trackingShots);

} // namespace
