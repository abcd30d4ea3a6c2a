#include "services/api_logistics.h"

#include "config/registry.h"
#include "kit/app_context.h"
#include "services/service_request.h"
#include "services/session.h"

namespace {

QString userPath()
{
    AppContext *context = Registry::get<AppContext>();
    Preferences *preferences = context ? context->preferences : nullptr;
    return QStringLiteral("/logistics/") + QString::number(preferences ? Session::userId(*preferences) : 0);
}

} // namespace

QCoro::Task<ServiceResult> ApiLogistics::saveLogistics(OrderedJson account)
{
    co_return co_await ServiceRequest::post(QStringLiteral("/logistics/"), account).send();
}

QCoro::Task<QJsonArray> ApiLogistics::getLogisticsByUser(int userId)
{
    co_return (co_await ServiceRequest::get(QStringLiteral("/logistics/") + QString::number(userId)).withoutUser().send()).list();
}

QCoro::Task<ServiceResult> ApiLogistics::getListLogicsConnected()
{
    // The id goes in the path and, as every list request, as "user_id".
    co_return co_await ServiceRequest::get(userPath()).send();
}

QCoro::Task<bool> ApiLogistics::deleteLogistics(int accountId)
{
    co_return (co_await ServiceRequest::remove(QStringLiteral("/logistics/") + QString::number(accountId)).send()).ok;
}

QCoro::Task<ServiceResult> ApiLogistics::saveAllTrackingID()
{
    co_return co_await ServiceRequest::get(QStringLiteral("/logistics/all-logistics-processing")).send();
}

QCoro::Task<std::optional<QJsonObject>> ApiLogistics::updateNotify(QString trackingId)
{
    OrderedJson body;
    body.add(QStringLiteral("tracking_id"), trackingId).add(QStringLiteral("notify_arrived"), 0).add(QStringLiteral("notify_delivered"), 0);
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/logistics/update-notify"), body).send();
    if (!result.ok)
        co_return std::nullopt;
    co_return result.object();
}
