/*
 * Drives the start screen from sign-in check to counters. initState starts getUser, which either
 * replaces everything with the login screen or, after the first frame, starts the server choice,
 * the version check and the loaders side by side. Each loader stores its answer in this object and
 * emits changed, on which the bound counters are read again. The open methods mostly push a route,
 * passing on statuses from the configuration.
 */
#include "home/home.h"

#include "services/services.h"
#include "records/route_args.h"
#include "config/config.h"
#include "config/preferences.h"
#include "core/detached.h"
#include "kit/first_frame.h"
#include "kit/app_context.h"
#include "kit/helpers.h"
#include "kit/nav_table.h"
#include "kit/navigator.h"
#include "kit/notifier.h"
#include "home/app_update.h"
#include "kit/route_names.h"
#include "config/preference_keys.h"

#include <QPointer>

Home::Home(AppContext &context, QObject *parent) : Screen(context, parent)
{
    // The count is not copied here: the signal only makes the badge call waitingCount again, which
    // asks the outbox.
    QObject::connect(&context.services->outbox, &Outbox::changed, this, &Home::waitingChanged);
}

int Home::waitingCount() const
{
    return services().outbox.count();
}

void Home::openWaitingSales()
{
    navigator().pushNamed(RouteNames::WaitingSales);
}

void Home::initState()
{
    startDetached(getUser(), "home");
}

QVariantList Home::tiles() const
{
    return NavTable::toVariant(NavTable::homeTiles());
}

QCoro::Task<> Home::chooseServer(AppContext &context)
{
    // A static task that holds the notifier weakly instead of a Home, so it can outlast the screen
    // that started it.
    QPointer<Notifier> notifier = context.notifier;
    const ApiUser::ServerChoice choice = co_await context.services->user.protectedRoute();
    for (const HttpResponse &failure : choice.unreachable)
        if (notifier)
            notifier->showFailure(failure);
}

QCoro::Task<> Home::getUser()
{
    // This runs detached, so the screen may be destroyed during a wait; self turns null then and
    // is tested after resuming.
    QPointer<Home> self(this);
    // Without a stored user no request is made, and m_loading stays true.
    if (!preferences().contains(PrefKeys::user)) {
        navigator().replaceAllWith(RouteNames::Login);
        co_return;
    }
    // The requests read the token from the desktop's secret service: not before Home is drawn.
    bool drawn = true;
    // With no FirstFrame object, drawn keeps its initial true and the start-up goes on at once.
    if (FirstFrame *frame = context().firstFrame)
        drawn = co_await frame->drawn();
    if (!self || !drawn)
        co_return;
    startDetached(chooseServer(context()), "server choice");
    startDetached(AppUpdate::checkVersion(context()), "version check");
    startDetached(services().user.checkUsedVersion(), "version report");
    startDetached(services().user.saveFirebaseToken(), "push token upload");
    startDetached(loadListTrackingArrivedOrReceived(), "shipment counters");
    startDetached(getListNotificationTracking(), "long-pending shipments");
    if (self) {
        // Loading ends once the tasks are started, not finished, so a counter reads 0 until its
        // loader emits changed.
        m_loading = false;
        Q_EMIT changed();
    }
}

QCoro::Task<> Home::loadListTrackingArrivedOrReceived()
{
    QPointer<Home> self(this);
    const QStringList arrivedStatus(config()->status(Config::Arrived));
    const QJsonArray arrived = co_await services().tracking.listTrackingCheckingStatus(arrivedStatus, 1, 0);
    if (!self)
        co_return;
    // An empty answer keeps the earlier array: after 3 arrivals, an empty reply still counts 3.
    if (!arrived.isEmpty())
        m_arrived = arrived;
    const QStringList collectedStatus(config()->status(Config::Collected));
    const QJsonArray collected = co_await services().tracking.listTrackingCheckingStatus(collectedStatus, 0, 1);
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
    // at() requires the configured list to reach both indexes; a shorter list breaks its
    // precondition.
    const QStringList pendingStatuses{statuses.at(Config::Done), statuses.at(Config::ReturnDone)};
    const QJsonArray pending = co_await services().tracking.listNotificationTrackingLong(pendingStatuses);
    if (!self)
        co_return;
    // Unlike the two counters above, an empty answer is stored too, so this count can fall back to
    // 0.
    m_longPending = pending;
    Q_EMIT changed();
}

void Home::openTile(int index)
{
    // The index refers to the same homeTiles() list that tiles() exposes, so both must keep one
    // order.
    NavTable::open(context(), NavTable::homeTiles(), index);
}

void Home::openArrived()
{
    // With a count of 0 the tap does nothing. The route receives the status, not the loaded array.
    if (!m_arrived.isEmpty())
        navigator().pushNamed(RouteNames::CheckTrackingArrived, RouteArgs::NoticeList{{config()->status(Config::Arrived)}}.toArgs());
}

void Home::openCollected()
{
    if (!m_collected.isEmpty())
        navigator().pushNamed(RouteNames::CheckTrackingReceived, RouteArgs::NoticeList{{config()->status(Config::Collected)}}.toArgs());
}

void Home::openByStatus()
{
    navigator().pushNamed(RouteNames::ReportTracking);
}

void Home::openLongPending()
{
    // The same two statuses as in getListNotificationTracking, so the list opened matches the
    // count.
    const QStringList statuses = config()->trackingStatuses;
    navigator().pushNamed(RouteNames::ListNotificationTrackingLong, RouteArgs::NoticeList{{statuses.at(Config::Done), statuses.at(Config::ReturnDone)}}.toArgs());
}

void Home::help()
{
    // The country code is added here, so supportPhone must be configured without it.
    startDetached(Helpers::openWhatsApp(context(), QStringLiteral("+856") + config()->supportPhone, QStringLiteral("ສະບາຍດີ")), "help");
}
