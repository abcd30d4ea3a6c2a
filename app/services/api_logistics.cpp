/*
 * Sends the requests for carrier accounts and shipment notices to the server. Each method builds
 * one request, awaits it through m_client and hands back the whole result or just the part its
 * caller needs; nothing is remembered between calls.
 */
#include "services/api_logistics.h"

#include "services/service_request.h"
#include "services/session.h"

namespace {

QString userPath(const ServiceClient &client)
{
    // Preferences may be null; the path then ends in 0. User 12 gives "/logistics/12".
    Preferences *preferences = client.preferences();
    return QStringLiteral("/logistics/") + QString::number(preferences ? Session::userId(*preferences) : 0);
}

} // namespace

QCoro::Task<ServiceResult> ApiLogistics::saveLogistics(OrderedJson account) const
{
    co_return co_await ServiceRequest::post(QStringLiteral("/logistics/"), account).send(m_client);
}

QCoro::Task<QJsonArray> ApiLogistics::getLogisticsByUser(int userId) const
{
    // The id is the caller's, not the session's as in userPath.
    co_return (co_await ServiceRequest::get(QStringLiteral("/logistics/") + QString::number(userId)).withoutUser().send(m_client)).list();
}

QCoro::Task<ServiceResult> ApiLogistics::getListLogicsConnected() const
{
    // The id goes in the path and, as every list request, as "user_id".
    co_return co_await ServiceRequest::get(userPath(m_client)).send(m_client);
}

QCoro::Task<bool> ApiLogistics::deleteLogistics(int accountId) const
{
    // The number is an account id here, while the same path in the two list requests carries a
    // user id.
    co_return (co_await ServiceRequest::remove(QStringLiteral("/logistics/") + QString::number(accountId)).send(m_client)).ok;
}

QCoro::Task<ServiceResult> ApiLogistics::saveAllTrackingID() const
{
    co_return co_await ServiceRequest::get(QStringLiteral("/logistics/all-logistics-processing")).send(m_client);
}

QCoro::Task<std::optional<QJsonObject>> ApiLogistics::updateNotify(QString trackingId) const
{
    OrderedJson body;
    // Both flags go out as 0 in one body, so this call cannot clear just one of them.
    body.add(QStringLiteral("tracking_id"), trackingId).add(QStringLiteral("notify_arrived"), 0).add(QStringLiteral("notify_delivered"), 0);
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/logistics/update-notify"), body).send(m_client);
    if (!result.ok)
        co_return std::nullopt;
    co_return result.object();
}
