#include "services/api_report.h"

#include "config/config.h"
#include "core/console.h"
#include "services/service_request.h"
#include "services/session.h"

namespace {

bool signedIn()
{
    Config config;
    Preferences *preferences = config.preferences();
    return preferences && Session::hasRecord(*preferences);
}

// The map of a good answer; the empty map for a failure, a 2xx other than 200, or a 200 that
// is not a map (logged).
QJsonObject mapOf(const ServiceResult &result)
{
    if (result.ok && !result.response.json().isObject()) {
        console(QStringLiteral("A report answer that is not a map"));
        return {};
    }
    return result.object();
}

} // namespace

QCoro::Task<QJsonArray> ApiReport::reportSale(int limit, int offset, QString date)
{
    if (!signedIn())
        co_return QJsonArray();
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/product/report-sale"))
                                     .query(QStringLiteral("limit"), QString::number(limit))
                                     .query(QStringLiteral("offset"), QString::number(offset))
                                     .query(QStringLiteral("date"), date)
                                     .send();
    co_return result.list();
}

QCoro::Task<QJsonArray> ApiReport::reportSaleSummaryDMY()
{
    if (!signedIn())
        co_return QJsonArray();
    co_return (co_await ServiceRequest::get(QStringLiteral("/payment/report-sale-summary-dmy")).send()).list();
}

QCoro::Task<QJsonArray> ApiReport::reportSaleSummarySearch(QString dateStart, QString dateEnd)
{
    if (!signedIn())
        co_return QJsonArray();
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/payment/report-sale-summary-by-search"))
                                     .query(QStringLiteral("date_start"), dateStart)
                                     .query(QStringLiteral("date_end"), dateEnd)
                                     .send();
    co_return result.list();
}

QCoro::Task<QJsonObject> ApiReport::summaryReportTracking()
{
    if (!signedIn())
        co_return QJsonObject();
    co_return mapOf(co_await ServiceRequest::get(QStringLiteral("/tracking/summary-report")).send());
}

QCoro::Task<std::optional<QJsonObject>> ApiReport::reportTrackingByStatus(QString status)
{
    if (!signedIn())
        co_return QJsonObject();
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/tracking/report-tracking-by-status")).query(QStringLiteral("status"), status).send();
    if (result.ok && !result.response.json().isObject()) {
        console(QStringLiteral("A status report that is not a map"));
        co_return std::nullopt;
    }
    co_return result.object();
}

QCoro::Task<QJsonObject> ApiReport::ReportTrackingByOrderNumber(QString orderNumber)
{
    if (!signedIn())
        co_return QJsonObject();
    co_return mapOf(co_await ServiceRequest::get(QStringLiteral("/tracking/report-by-order-number")).query(QStringLiteral("order_number"), orderNumber).send());
}
