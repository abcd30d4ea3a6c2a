/*
 * Backs the home screen: it sends a user who is not logged in to the login page, starts the
 * background requests for one who is, and turns taps into navigation. The shipment requests run
 * side by side, and each stores its answer in a member and emits changed() when it is done. The
 * taps on arrived and collected shipments read those members, so they do nothing until a non-empty
 * answer has come in. Statuses are picked by position in config()->trackingStatuses, which must
 * hold at least nine entries because index 8 is read.
 */
#include "home.h"

#include "config/config.h"
#include "config/preferences.h"
#include "kit/detached.h"
#include "kit/navigator.h"
#include "services/api_tracking.h"
#include "services/api_user.h"

#include <QPointer>

Home::Home(AppContext &context, QObject *parent) : Screen(context, parent) { }

void Home::initState()
{
    startDetached(getUser(), "home");
}

// The order is a contract with openTile(), which receives only the position: moving a tile here
// means moving its case there.
QVariantList Home::tiles() const
{
    auto tile = [](const QString &title, const QString &icon) { return QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("icon"), icon}}; };
    return {
        tile(QStringLiteral("ບໍລິຫານສີນຄ້າ"), QStringLiteral("home")),
        tile(QStringLiteral("ຂາຍເຄື່ອງ"), QStringLiteral("shopping_cart")),
        tile(QStringLiteral("ຈັດສົ່ງສີນຄ້າ"), QStringLiteral("local_shipping")),
        tile(QStringLiteral("ລາຍງານ"), QStringLiteral("settings")),
        tile(QStringLiteral("ເກັບກໍາລາຍຮັບ"), QStringLiteral("list")),
        tile(QStringLiteral("ເກັບກໍາລາຍຈ່າຍ"), QStringLiteral("pie_chart")),
    };
}

QCoro::Task<> Home::getUser()
{
    QPointer<Home> self(this);
    if (!preferences().contains(QStringLiteral("user"))) {
        navigator().replaceAllWith(QStringLiteral("Login"));
        co_return;
    }
    // None of these is awaited, so a slow request does not hold up the others.
    startDetached(ApiUser::protectedRoute(), "server choice");
    startDetached(ApiUser::checkUsedVersion(), "version report");
    startDetached(ApiUser::saveFirebaseToken(), "push token upload");
    startDetached(loadListTrackingArrivedOrReceived(), "shipment counters");
    startDetached(getListNotificationTracking(), "long-pending shipments");
    // Loading ends once the requests are started, not answered; the figures follow with later
    // changed() signals.
    if (self) {
        m_loading = false;
        Q_EMIT changed();
    }
}

QCoro::Task<> Home::loadListTrackingArrivedOrReceived()
{
    QPointer<Home> self(this);
    const QStringList statuses = config()->trackingStatuses;
    const QStringList arrivedStatus(statuses.at(3));
    const QJsonArray arrived = co_await ApiTracking::listTrackingCheckingStatus(arrivedStatus, 1, 0);
    // The screen may be destroyed while the request is pending, so self is tested after each
    // co_await before a member is touched.
    if (!self)
        co_return;
    // An empty answer keeps the earlier list, unlike m_longPending, which is replaced even by an
    // empty one.
    if (!arrived.isEmpty())
        m_arrived = arrived;
    const QStringList collectedStatus(statuses.at(4));
    const QJsonArray collected = co_await ApiTracking::listTrackingCheckingStatus(collectedStatus, 0, 1);
    if (!self)
        co_return;
    if (!collected.isEmpty())
        m_collected = collected;
    Q_EMIT changed();
}

QCoro::Task<> Home::getListNotificationTracking()
{
    QPointer<Home> self(this);
    const QStringList statuses = config()->trackingStatuses;
    const QStringList pendingStatuses{statuses.at(6), statuses.at(8)};
    const QJsonArray pending = co_await ApiTracking::listNotificationTrackingLong(pendingStatuses);
    if (!self)
        co_return;
    m_longPending = pending;
    Q_EMIT changed();
}

void Home::openTile(int index)
{
    switch (index) {
    case 0:
        navigator().replaceAllWith(QStringLiteral("ListProduct"));
        break;
    case 1:
        navigator().replaceAllWith(QStringLiteral("Pos"));
        break;
    case 2:
        navigator().replaceAllWith(QStringLiteral("ListTracking"));
        break;
    case 3:
        navigator().pushNamed(QStringLiteral("MenuReport"));
        break;
    case 4:
    case 5:
        navigator().replaceAllWith(QStringLiteral("Home"));
        break;
    default:
        break;
    }
}

void Home::openArrived()
{
    if (!m_arrived.isEmpty())
        navigator().pushNamed(QStringLiteral("CheckTrackingArrived"), {{QStringLiteral("statuses"), QStringList{config()->trackingStatuses.at(3)}}});
}

// Index 4 must match the one loadListTrackingArrivedOrReceived() asks for, or the page opened
// would list another status than the one counted.
void Home::openCollected()
{
    if (!m_collected.isEmpty())
        navigator().pushNamed(QStringLiteral("CheckTrackingReceived"), {{QStringLiteral("statuses"), QStringList{config()->trackingStatuses.at(4)}}});
}

void Home::openByStatus()
{
    navigator().pushNamed(QStringLiteral("ReportTracking"));
}

void Home::openLongPending()
{
    const QStringList statuses = config()->trackingStatuses;
    navigator().pushNamed(QStringLiteral("ListNotificationTrackingLong"), {{QStringLiteral("statuses"), QStringList{statuses.at(6), statuses.at(8)}}});
}

void Home::help()
{
    // The country code is put in front here, so supportPhone has to be stored without it.
    startDetached(config()->openWhatsApp(QStringLiteral("+856") + config()->supportPhone, QStringLiteral("ສະບາຍດີ")), "help");
}
