#pragma once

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
    // Sales grouped by day, `limit` day groups from `offset`; `date` ("yyyy-MM-dd" or empty)
    // keeps one day.
    static QCoro::Task<QJsonArray> reportSale(int limit, int offset, QString date);
    // Five maps in order: "data_day", "data_week", "data_month", "data_year", "data_all".
    static QCoro::Task<QJsonArray> reportSaleSummaryDMY();
    // A list whose first element sums the sales from `dateStart` to `dateEnd`.
    static QCoro::Task<QJsonArray> reportSaleSummarySearch(QString dateStart, QString dateEnd);
    // Shipment totals of the whole shop.
    static QCoro::Task<QJsonObject> summaryReportTracking();
    // Shipment totals of one status; nothing when the server answered 200 with something
    // that is not a map (the caller shows that as an error, apart from "no data").
    static QCoro::Task<std::optional<QJsonObject>> reportTrackingByStatus(QString status);
    // Totals of one order (a sale code).
    static QCoro::Task<QJsonObject> ReportTrackingByOrderNumber(QString orderNumber);
};
