// The notice screens' pictures: the arrival check with notified and not-notified rows, the
// pick-up check, the long-pending list with its status menu open, and their empty states,
// wide and narrow.
#include "quick_helpers.h"
#include "render_shots.h"
#include "test_app.h"

#include "config/config.h"
#include "kit/route_names.h"
#include "tracking/check_tracking_arrived.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>
#include <cstdio>

namespace {

// Builds one row of the notice lists. The id drives the variations: it sets the price, the last
// digits of the payment code and phone, the pay option (odd ids paid at the origin, even ids cash
// on delivery), and whether there is an order. The date counts back from the current clock, so the
// date in the pictures moves with the day of the run.
QJsonObject shipment(int id, const QString &status, const QString &number, const QString &carrier, const QString &client, int daysAgo)
{
    // Id 3 gives the payment code PM-20240501-0003 (padded to four digits) and the sale price
    // "255000". The price is sent as text, not as a JSON number. The phone number takes the id
    // unpadded, so a two-digit id would make it one digit longer.
    const QJsonObject tracking{
        {QStringLiteral("id"), id},
        {QStringLiteral("payment_code"), QStringLiteral("PM-20240501-%1").arg(id, 4, 10, QLatin1Char('0'))},
        {QStringLiteral("sale_price"), QString::number(85000 * id)},
        {QStringLiteral("client_name"), client},
        {QStringLiteral("client_phone"), QStringLiteral("5551230%1").arg(id)},
        {QStringLiteral("client_address"), QStringLiteral("ສາຂາ ໂພນຕ້ອງ, ບ້ານ ໂພນຕ້ອງ, ເມືອງ ຈັນທະບູລີ, ນະຄອນຫຼວງວຽງຈັນ")},
        {QStringLiteral("company_logistic"), carrier},
        {QStringLiteral("date_order"), QDateTime::currentDateTime().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))},
        {QStringLiteral("pay_option"), id % 2 ? QStringLiteral("ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)") : QStringLiteral("ຈ່າຍເຄື່ອງປາຍທາງ (COD)")},
        {QStringLiteral("tracking_status"), status},
        {QStringLiteral("tracking_number"), number},
    };
    // Shipment 2 alone carries an order with a platform; the others get a default QJsonValue,
    // which is JSON null, so the key is present in the row without an object behind it. Both
    // branches must be QJsonValue for the conditional to compile.
    const QJsonValue order = id == 2 ? QJsonValue(QJsonObject{{QStringLiteral("platform_order"), QStringLiteral("Facebook")}}) : QJsonValue();
    return QJsonObject{{QStringLiteral("Tracking"), tracking}, {QStringLiteral("Order"), order}};
}

// Four shipments in the status at `status`, the third in the one after it when that is the
// last but two (a returned parcel among the completed ones); the last with a date that cannot
// be read.
QJsonArray shipments(TestApp &t, int status)
{
    // The names come from the app's own configuration, so the rows follow it when a status is
    // reworded. value() gives an empty string for an index outside the list, where at() would
    // assert.
    const QStringList statuses = t.app->config().trackingStatuses;
    // For Config::Done the third row becomes Config::ReturnDone, so the long-pending list shows
    // both kinds together; for Arrived or Collected it keeps the same status as its neighbours.
    const QString third = statuses.value(status == Config::Done ? Config::ReturnDone : status);
    // The 0 days here are a placeholder: the date is overwritten below.
    QJsonObject unreadable = shipment(4, statuses.value(status), QString(), QStringLiteral("ກຽງໄກ"), QStringLiteral("ທ້າວ ສົມພອນ"), 0);
    // toObject() returns a copy, so the changed tracking part has to be inserted back into the
    // row, or the readable date would stay.
    QJsonObject tracking = unreadable.value(QStringLiteral("Tracking")).toObject();
    tracking.insert(QStringLiteral("date_order"), QStringLiteral("ບໍ່ຮູ້"));
    unreadable.insert(QStringLiteral("Tracking"), tracking);
    // The order here is the row order the screens and callers count from: row 0 is shipment 1, row
    // 1 is shipment 2. The first two have tracking numbers and the last two have empty ones. The
    // ages of 12, 9 and 30 days are deliberately left unsorted in the array.
    return QJsonArray{
        shipment(1, statuses.value(status), QStringLiteral("AN-240501771"), QStringLiteral("ອານຸສິດ"),
                 QStringLiteral("ນາງ ແກ້ວມະນີ ສຸລິຍະວົງ ແລະ ທ້າວ ບຸນມີ ພົມມະຈັນ ຜູ້ຮັບແທນ"), 12),
        shipment(2, statuses.value(status), QStringLiteral("HAL2405010002"), QStringLiteral("ຮຸ່ງອາລູນ"), QStringLiteral("ທ້າວ ບຸນມີ"), 9),
        shipment(3, third, QString(), QStringLiteral("ມີໄຊ"), QStringLiteral("ນາງ ສີດາ"), 30),
        unreadable,
    };
}

// Opens the notice screen `route` over the home screen's place, as the home screen does.
QObject *openNotices(TestApp &t, const QString &route, const QString &path, const QJsonArray &rows, const QStringList &statuses)
{
    // Signing in and scripting the answers come before the route is opened, so that the screen's
    // first request already finds its rows.
    t.signIn();
    t.server.onJson("GET", path, 200, rows);
    // Answers the post that marks a customer as told. Pictures that don't notify leave it unused.
    t.server.onJson("POST", QStringLiteral("/logistics/update-notify"), 200, QJsonObject{{QStringLiteral("status"), true}});
    // The statuses travel as a route argument, and replacing the whole stack leaves no earlier
    // screen beneath this one.
    t.nav().replaceAllWith(route, {{QStringLiteral("statuses"), statuses}});
    QObject *screen = t.nav().topScreen()->screen();
    // The condition is tested at once, so this relies on the screen reporting "loading" as soon as
    // it is open; a missing property would read as false and end the wait immediately. After 5
    // seconds the run only prints a line and goes on, so a picture is still taken.
    if (!QTest::qWaitFor([screen] { return !screen->property("loading").toBool(); }, 5000))
        std::fprintf(stderr, "the notices did not load\n");
    // A pause after the data is in, before callers look up items or act on rows.
    settle(200);
    return screen;
}

// Shares its path with pickUps; the route and the status argument are what differ. The rows are
// answered as given, so the caller has to pass shipments in the status this screen is about.
QObject *arrivals(TestApp &t, const QJsonArray &rows)
{
    return openNotices(t, RouteNames::CheckTrackingArrived, QStringLiteral("/logistics/list-notification-tracking"), rows, {QStringLiteral("ຮອດໄປທາງແລ້ວ")});
}

// The pick-up counterpart of arrivals, normally given shipments(t, Config::Collected) or an empty
// array for the empty state.
QObject *pickUps(TestApp &t, const QJsonArray &rows)
{
    return openNotices(t, RouteNames::CheckTrackingReceived, QStringLiteral("/logistics/list-notification-tracking"), rows,
                       {QStringLiteral("ລູກຄ້າເອົາເຄື່ອງແລ້ວ")});
}

// Uses a path of its own and passes two statuses, completed and completed return, which fits the
// mixture shipments() makes for Config::Done.
QObject *longPending(TestApp &t, const QJsonArray &rows)
{
    return openNotices(t, RouteNames::ListNotificationTrackingLong, QStringLiteral("/tracking/list-notification-tracking-long"), rows,
                       {QStringLiteral("ສໍາເລັດ"), QStringLiteral("ເຄື່ອງຕີກັບສໍາເລັດ")});
}

// The arrival check with its second row told.
void notifiedArrivals(TestApp &t)
{
    // The concrete type is needed because notify() and rows() are called directly here, not by
    // name through the meta-object. arrivals() has already waited for the load, so row 1 exists.
    auto *screen = qobject_cast<CheckTrackingArrived *>(arrivals(t, shipments(t, Config::Arrived)));
    // Rows count from zero, so this tells the customer of shipment 2.
    screen->notify(1);
    // The mark depends on the server's answer, so the model's role is polled instead of being read
    // straight after the call.
    if (!QTest::qWaitFor([screen] { return screen->rows()->data(screen->rows()->index(1), TrackingModel::NotifiedRole).toBool(); }, 5000))
        std::fprintf(stderr, "the notice was not marked\n");
    settle(100);
}

// The list scrolled to its end: the shipment without a tracking number and the one whose date
// cannot be read.
void laterRows(QQuickWindow &window)
{
    // Without the list, as on an empty screen, nothing is scrolled and the picture shows the
    // screen as it stands.
    if (QQuickItem *list = findItem(window.contentItem(), QStringLiteral("noticeList"))) {
        // A QML list view's method, reached by name because Qt has no public C++ class for it.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        settle(100);
    }
}

// Opens the long-pending list and then its status menu for the zero-based `row`. The current
// status passed to the menu is fixed to completed, so `row` should be one in that status: row 0
// is, while row 2 is the completed return.
void statusMenuOpen(TestApp &t, QQuickWindow &window, int row)
{
    longPending(t, shipments(t, Config::Done));
    // Looked up after longPending() has loaded the rows, because the buttons inside the rows don't
    // exist before that. The button is found by name alone; `row` plays no part in the search.
    QQuickItem *page = findItem(window.contentItem(), QStringLiteral("listNotificationTrackingLongPage"));
    QQuickItem *line = findItem(window.contentItem(), QStringLiteral("statusMenuButton"));
    // Functions written in QML take QVariant arguments, so each value is wrapped, the item pointer
    // through fromValue(). The menu gets the button's parent item, not the button. If either item
    // is missing the menu stays closed.
    if (page && line)
        QMetaObject::invokeMethod(page, "openStatusMenu", Q_ARG(QVariant, row), Q_ARG(QVariant, QStringLiteral("ສໍາເລັດ")),
                                  Q_ARG(QVariant, QVariant::fromValue(line->parentItem())));
}

// Pairs a picture name and a window size with the steps that bring the app into the state to draw.
// The steps are stored as lambdas and do not run while the list is built. The copied picture needs
// no wait of its own, since arrivals() returns after loading.
QList<Shot> checkShots()
{
    using RenderShots::narrow;
    using RenderShots::wide;
    return {
        {QStringLiteral("checks-arrived"), wide, [](TestApp &t, QQuickWindow &) { notifiedArrivals(t); }},
        {QStringLiteral("checks-arrived-narrow"), narrow, [](TestApp &t, QQuickWindow &) { notifiedArrivals(t); }},
        {QStringLiteral("checks-arrived-narrow-later-rows"), narrow,
         [](TestApp &t, QQuickWindow &window) {
             // The rows must be in place before scrolling; with an empty list there would be no
             // end to go to.
             arrivals(t, shipments(t, Config::Arrived));
             laterRows(window);
         }},
        {QStringLiteral("checks-arrived-copied"), narrow,
         [](TestApp &t, QQuickWindow &) { QMetaObject::invokeMethod(arrivals(t, shipments(t, Config::Arrived)), "copyTrackingNumber", Q_ARG(int, 0)); }},
        {QStringLiteral("checks-arrived-empty"), narrow, [](TestApp &t, QQuickWindow &) { arrivals(t, QJsonArray{}); }},
        {QStringLiteral("checks-received"), wide, [](TestApp &t, QQuickWindow &) { pickUps(t, shipments(t, Config::Collected)); }},
        {QStringLiteral("checks-received-narrow"), narrow, [](TestApp &t, QQuickWindow &) { pickUps(t, shipments(t, Config::Collected)); }},
        {QStringLiteral("checks-received-empty"), wide, [](TestApp &t, QQuickWindow &) { pickUps(t, QJsonArray{}); }},
        {QStringLiteral("checks-long"), wide, [](TestApp &t, QQuickWindow &) { longPending(t, shipments(t, Config::Done)); }},
        {QStringLiteral("checks-long-narrow"), narrow, [](TestApp &t, QQuickWindow &) { longPending(t, shipments(t, Config::Done)); }},
        {QStringLiteral("checks-long-narrow-later-rows"), narrow,
         [](TestApp &t, QQuickWindow &window) {
             // Here the scrolled part includes the completed return, which the arrival picture
             // does not have.
             longPending(t, shipments(t, Config::Done));
             laterRows(window);
         }},
        {QStringLiteral("checks-long-status-menu"), narrow, [](TestApp &t, QQuickWindow &window) { statusMenuOpen(t, window, 0); }},
        {QStringLiteral("checks-long-status-menu-wide"), wide, [](TestApp &t, QQuickWindow &window) { statusMenuOpen(t, window, 0); }},
        {QStringLiteral("checks-long-empty"), narrow, [](TestApp &t, QQuickWindow &) { longPending(t, QJsonArray{}); }},
    };
}

// The constructor hands the function over during static initialisation, before main() runs.
// Nothing refers to `reg` by name, so this file has to be linked in as an object; from a static
// library the linker could drop it.
const RenderShots::Register reg(checkShots);

} // namespace
