#include "services/api_tracking.h"

#include "config/config.h"
#include "kit/app_context.h"
#include "services/service_call.h"
#include "services/session.h"

namespace {

QueryList withStatuses(int userId, const QStringList &statuses)
{
    QueryList query{{QStringLiteral("user_id"), QString::number(userId)}};
    for (const QString &status : statuses)
        query.append({QStringLiteral("tracking_status"), status});
    return query;
}

} // namespace

QCoro::Task<QJsonArray> ApiTracking::listNotificationTrackingLong(QStringList statuses)
{
    Config config;
    if (!config.context())
        co_return {};
    HttpClient &client = config.baseDioApi();
    const int userId = Session::userId(*config.context()->preferences);
    co_return ServiceCall::listOf(co_await client.get(QStringLiteral("/tracking/list-notification-tracking-long"), withStatuses(userId, statuses)));
}

QCoro::Task<QJsonArray> ApiTracking::listTrackingCheckingStatus(QStringList statuses, int notifyArrived, int notifyDelivered)
{
    Config config;
    if (!config.context())
        co_return {};
    HttpClient &client = config.baseDioApi();
    const int userId = Session::userId(*config.context()->preferences);
    QueryList query = withStatuses(userId, statuses);
    query.append({QStringLiteral("notify_arrived"), QString::number(notifyArrived)});
    query.append({QStringLiteral("notify_delivered"), QString::number(notifyDelivered)});
    co_return ServiceCall::listOf(co_await client.get(QStringLiteral("/logistics/list-notification-tracking"), query));
}
