/*
 * Supplies what sets this list apart from its base NoticeList: the request that fills it and a
 * status menu on its rows. A choice runs from chooseStatus through a detached updateStatus, which
 * awaits the server write and then has the base read the list again.
 */
#include "tracking/list_notification_tracking_long.h"

#include "core/console.h"
#include "core/detached.h"
#include "services/services.h"
#include "tracking/tracking_writes.h"

#include <QPointer>

ListNotificationTrackingLong::ListNotificationTrackingLong(AppContext &context, Args args, QObject *parent)
    : NoticeList(context, std::move(args), parent)
{
}

QCoro::Task<QJsonArray> ListNotificationTrackingLong::request()
{
    co_return co_await services().tracking.listNotificationTrackingLong(listedStatuses());
}

QStringList ListNotificationTrackingLong::statusChoices() const
{
    // The + 1 keeps ReturnDone in the slice. Choice 0 therefore means Config::Sent, so
    // chooseStatus must index this list and not the full one.
    return config() ? config()->trackingStatuses.mid(Config::Sent, Config::ReturnDone - Config::Sent + 1) : QStringList();
}

void ListNotificationTrackingLong::chooseStatus(int row, int choice)
{
    const QStringList choices = statusChoices();
    if (!validRow(row) || choice < 0 || choice >= choices.size())
        return;
    highlight(-1);
    const int trackingId = m_rows.record(row).id();
    // A shipment without its server id cannot be named in the request.
    if (trackingId <= 0) {
        console(QStringLiteral("Status not changed: the shipment has no id"));
        return;
    }
    startDetached(updateStatus(trackingId, choices.at(choice)), "status change");
}

QCoro::Task<> ListNotificationTrackingLong::updateStatus(int trackingId, QString status)
{
    QPointer<ListNotificationTrackingLong> self(this);
    co_await TrackingWrites::updateStatus(context(), trackingId, status);
    if (self)
        co_await getList();
}
