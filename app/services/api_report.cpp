/*
 * Fetches the shop's sales, income and shipment reports. Each method checks for a signed-in shop,
 * sends one GET and reduces the answer to a list or a map, leaving the entries as the server sent
 * them. Most results do not separate a failure from an empty report; reportSaleRange() and
 * reportTrackingByStatus() can answer nothing as well, each with its own meaning for it.
 */
#include "services/api_report.h"

#include "core/console.h"
#include "services/service_request.h"
#include "services/session.h"

namespace {

// No preferences counts as signed out, and the callers then return without sending anything.
bool signedIn(const ServiceClient &client)
{
    Preferences *preferences = client.preferences();
    return preferences && Session::hasRecord(*preferences);
}

// The map of a good answer; the empty map for a failure, a 2xx other than 200, or a 200 that
// is not a map (logged).
QJsonObject mapOf(const ServiceResult &result)
{
    // Only a good answer of the wrong kind is logged; a failed request goes straight to object().
    if (result.ok && !result.response.json().isObject()) {
        console(QStringLiteral("A report answer that is not a map"));
        return {};
    }
    return result.object();
}

} // namespace

QCoro::Task<QJsonArray> ApiReport::reportSale(int limit, int offset, QString date) const
{
    if (!signedIn(m_client))
        co_return QJsonArray();
    // Same path as reportSaleRange(), but with a single "date" in place of the two range ends.
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/product/report-sale"))
                                     .query(QStringLiteral("limit"), QString::number(limit))
                                     .query(QStringLiteral("offset"), QString::number(offset))
                                     .query(QStringLiteral("date"), date)
                                     .send(m_client);
    // Signed out, failed and no sales all look the same to the caller: an empty list.
    co_return result.list();
}

QCoro::Task<std::optional<QJsonArray>> ApiReport::reportSaleRange(int limit, int offset, QString dateStart, QString dateEnd) const
{
    // Nothing, not an empty list: a caller reading page after page could take an empty one for the
    // end of the range and stop with part of the sales.
    if (!signedIn(m_client))
        co_return std::nullopt;
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/product/report-sale"))
                                     .query(QStringLiteral("limit"), QString::number(limit))
                                     .query(QStringLiteral("offset"), QString::number(offset))
                                     .query(QStringLiteral("date_start"), dateStart)
                                     .query(QStringLiteral("date_end"), dateEnd)
                                     .send(m_client);
    // page() keeps that difference for the request itself: an empty page is a real answer, while a
    // failure is nothing.
    co_return result.page();
}

QCoro::Task<QJsonArray> ApiReport::reportSaleSummaryDMY() const
{
    if (!signedIn(m_client))
        co_return QJsonArray();
    co_return (co_await ServiceRequest::get(QStringLiteral("/payment/report-sale-summary-dmy")).send(m_client)).list();
}

QCoro::Task<QJsonArray> ApiReport::reportSaleSummarySearch(QString dateStart, QString dateEnd) const
{
    if (!signedIn(m_client))
        co_return QJsonArray();
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/payment/report-sale-summary-by-search"))
                                     .query(QStringLiteral("date_start"), dateStart)
                                     .query(QStringLiteral("date_end"), dateEnd)
                                     .send(m_client);
    // As in reportSale(), an empty list can mean a failure as well as a range without sales.
    co_return result.list();
}

QCoro::Task<QJsonObject> ApiReport::summaryReportTracking() const
{
    if (!signedIn(m_client))
        co_return QJsonObject();
    // mapOf() makes a wrong kind of answer an empty map, so readers can look up keys without
    // checking first.
    co_return mapOf(co_await ServiceRequest::get(QStringLiteral("/tracking/summary-report")).send(m_client));
}

QCoro::Task<std::optional<QJsonObject>> ApiReport::reportTrackingByStatus(QString status) const
{
    // Signed out gives an empty map here, not nothing, so the caller sees a report without
    // entries.
    if (!signedIn(m_client))
        co_return QJsonObject();
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/tracking/report-tracking-by-status")).query(QStringLiteral("status"), status).send(m_client);
    // Checked here instead of through mapOf(), which would turn this case into an empty map.
    // Nothing therefore means that the server answered well but not with a map; a failed request
    // goes on to object() below.
    if (result.ok && !result.response.json().isObject()) {
        console(QStringLiteral("A status report that is not a map"));
        co_return std::nullopt;
    }
    co_return result.object();
}

QCoro::Task<QJsonObject> ApiReport::ReportTrackingByOrderNumber(QString orderNumber) const
{
    if (!signedIn(m_client))
        co_return QJsonObject();
    co_return mapOf(co_await ServiceRequest::get(QStringLiteral("/tracking/report-by-order-number")).query(QStringLiteral("order_number"), orderNumber).send(m_client));
}

QCoro::Task<QJsonArray> ApiReport::reportSaleSeries(SeriesPeriod period) const
{
    if (!signedIn(m_client))
        co_return QJsonArray();
    // Any period but Days asks for the months. The list does not say which it is, so the caller
    // has to hand SalesChart::setSeries() the same period it asked for here.
    const QString path = period == SeriesPeriod::Days ? QStringLiteral("/payment/report-sale-by-day") : QStringLiteral("/payment/report-sale-by-month");
    co_return (co_await ServiceRequest::get(path).send(m_client)).list();
}

QCoro::Task<QJsonObject> ApiReport::reportIncome(QString dateStart, QString dateEnd) const
{
    if (!signedIn(m_client))
        co_return QJsonObject();
    // The dates go out as given, with no check of their form or order; a failure comes back as an
    // empty map.
    co_return mapOf(co_await ServiceRequest::get(QStringLiteral("/payment/report-income"))
                        .query(QStringLiteral("date_start"), dateStart)
                        .query(QStringLiteral("date_end"), dateEnd)
                        .send(m_client));
}
