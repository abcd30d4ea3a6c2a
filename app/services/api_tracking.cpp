#include "services/api_tracking.h"

#include "services/service_request.h"

QCoro::Task<QJsonArray> ApiTracking::listNotificationTrackingLong(QStringList statuses)
{
    co_return (co_await ServiceRequest::get(QStringLiteral("/tracking/list-notification-tracking-long")).query(QStringLiteral("tracking_status"), statuses).send()).list();
}

QCoro::Task<QJsonArray> ApiTracking::listTrackingCheckingStatus(QStringList statuses, int notifyArrived, int notifyDelivered)
{
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/logistics/list-notification-tracking"))
                                     .query(QStringLiteral("tracking_status"), statuses)
                                     .query(QStringLiteral("notify_arrived"), QString::number(notifyArrived))
                                     .query(QStringLiteral("notify_delivered"), QString::number(notifyDelivered))
                                     .send();
    co_return result.list();
}
