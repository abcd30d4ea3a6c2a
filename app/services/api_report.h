#pragma once

#include "services/service_client.h"
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <optional>

// The report endpoints of the shop's server: six reads whose figures the server computes.
// None of them fails towards its caller: a failed request (already reported by the error
// hook) or an answer of the wrong kind gives the empty default, and the message is logged.
// Nothing is sent while no shop is signed in.
class ApiReport
{
public:
    explicit ApiReport(ServiceClient client) : m_client(std::move(client)) { }

    // Sales grouped by day, `limit` day groups from `offset`; `date` ("yyyy-MM-dd" or empty)
    // keeps one day.
    QCoro::Task<QJsonArray> reportSale(int limit, int offset, QString date) const;
    // The day groups from `dateStart` to `dateEnd` ("yyyy-MM-dd", either empty), newest first;
    // nothing when the request failed or the answer is not a list.
    QCoro::Task<std::optional<QJsonArray>> reportSaleRange(int limit, int offset, QString dateStart, QString dateEnd) const;
    // Five maps in order: "data_day", "data_week", "data_month", "data_year", "data_all".
    QCoro::Task<QJsonArray> reportSaleSummaryDMY() const;
    // A list whose first element sums the sales from `dateStart` to `dateEnd`.
    QCoro::Task<QJsonArray> reportSaleSummarySearch(QString dateStart, QString dateEnd) const;
    // Shipment totals of the whole shop.
    QCoro::Task<QJsonObject> summaryReportTracking() const;
    // Shipment totals of one status; nothing when the server answered 200 with something
    // that is not a map (the caller shows that as an error, apart from "no data").
    QCoro::Task<std::optional<QJsonObject>> reportTrackingByStatus(QString status) const;
    // Totals of one order (a sale code).
    QCoro::Task<QJsonObject> ReportTrackingByOrderNumber(QString orderNumber) const;

    // The sales summary's chart: one entry per day of the last 30 days, or per month of the last
    // 12, oldest first: {"date", "count_item", "total_all", "total_capital", "total_profit"}.
    enum class SeriesPeriod { Days, Months };
    QCoro::Task<QJsonArray> reportSaleSeries(SeriesPeriod period) const;
    // Money received from `dateStart` to `dateEnd`: {"days", "platforms", "totals"}; empty when
    // the request failed or the answer is not a map.
    QCoro::Task<QJsonObject> reportIncome(QString dateStart, QString dateEnd) const;

private:
    ServiceClient m_client;
};
