// Reports computed from the stored sales and shipments.
#include "api_error.h"
#include "json_input.h"
#include "shop_server.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QSet>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

QString dayStart(const QDate &date)
{
    return date.toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s;
}

} // namespace

QHttpServerResponse ShopServer::reportSale(Call &call)
{
    const qint64 limit = input::queryWholeNumber(call.query, u"limit"_s, 10, 1, 100'000);
    const qint64 offset = input::queryWholeNumber(call.query, u"offset"_s, 0, 0, 1'000'000);
    const QString date = input::queryDate(call.query, u"date"_s);
    // Paging counts day groups: "limit" days, newest first, each with every sale of that day.
    QString where = u"user_id = ?"_s;
    QVariantList values{call.userId};
    if (!date.isEmpty()) {
        where += u" AND substr(payment_date, 1, 10) = ?"_s;
        values.append(date);
    }
    values << limit << offset;
    QSqlQuery days = sql(u"SELECT DISTINCT substr(payment_date, 1, 10) AS day FROM payments WHERE "_s + where
                             + u" ORDER BY day DESC LIMIT ? OFFSET ?"_s,
                         values);
    QJsonArray groups;
    while (days.next()) {
        const QString day = days.value(0).toString();
        QSqlQuery sales = sql(u"SELECT id, payment_code, total_amount, total_discount, total_payment, total_capital, "
                              u"total_profit, payment_date, cancelled FROM payments "
                              u"WHERE user_id = ? AND substr(payment_date, 1, 10) = ? ORDER BY payment_date DESC, id DESC"_s,
                              {call.userId, day});
        QJsonArray records;
        while (sales.next()) {
            QJsonArray items;
            QSqlQuery lines = sql(u"SELECT product_id, product_name, quantity, sale_price FROM payment_items "
                                  u"WHERE payment_id = ? ORDER BY id"_s,
                                  {sales.value(0).toLongLong()});
            while (lines.next()) {
                items.append(QJsonObject{{u"product_id"_s, lines.value(0).toLongLong()},
                                         {u"item"_s, lines.value(1).toString()},
                                         {u"quantity"_s, lines.value(2).toLongLong()},
                                         {u"amount"_s, lines.value(3).toDouble()}});
            }
            const QString code = sales.value(1).toString();
            QSqlQuery shipments = sql(u"SELECT "_s + trackingColumns()
                                          + u" FROM trackings WHERE user_id = ? AND payment_code = ? ORDER BY id"_s,
                                      {call.userId, code});
            QJsonArray shipping;
            while (shipments.next())
                shipping.append(trackingRecord(shipments));
            records.append(QJsonObject{{u"payment_code"_s, code},
                                       {u"payment_date"_s, sales.value(7).toString()},
                                       {u"items"_s, items},
                                       {u"total_amount"_s, sales.value(2).toDouble()},
                                       {u"total_discount"_s, sales.value(3).toDouble()},
                                       {u"total_payment"_s, sales.value(4).toDouble()},
                                       {u"total_capital"_s, sales.value(5).toDouble()},
                                       {u"total_profit"_s, sales.value(6).toDouble()},
                                       {u"cancelled"_s, sales.value(8).toInt() != 0},
                                       {u"shipping"_s, shipping}});
        }
        groups.append(QJsonObject{{u"date"_s, day}, {u"payment_code"_s, records}});
    }
    return groups;
}

QJsonObject ShopServer::saleSummary(qint64 userId, const QString &from, const QString &to)
{
    QString where = u"user_id = ? AND cancelled = 0"_s;
    QVariantList values{userId};
    if (!from.isEmpty()) {
        where += u" AND payment_date >= ?"_s;
        values.append(from);
    }
    if (!to.isEmpty()) {
        where += u" AND payment_date < ?"_s;
        values.append(to);
    }
    QSqlQuery query = sql(u"SELECT COUNT(*), TOTAL(total_payment), TOTAL(total_capital), TOTAL(total_profit) FROM payments WHERE "_s
                              + where,
                          values);
    query.next();
    return QJsonObject{{u"count_item"_s, query.value(0).toLongLong()},
                       {u"total_all"_s, query.value(1).toDouble()},
                       {u"total_capital"_s, query.value(2).toDouble()},
                       {u"total_profit"_s, query.value(3).toDouble()}};
}

QHttpServerResponse ShopServer::reportSummaryPeriods(Call &call)
{
    const QDate today = now().date();
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate firstOfMonth(today.year(), today.month(), 1);
    const QDate firstOfYear(today.year(), 1, 1);
    const QString tomorrow = dayStart(today.addDays(1));
    const std::pair<QString, QString> periods[] = {
        {u"data_day"_s, dayStart(today)},
        {u"data_week"_s, dayStart(monday)},
        {u"data_month"_s, dayStart(firstOfMonth)},
        {u"data_year"_s, dayStart(firstOfYear)},
        {u"data_all"_s, QString()},
    };
    QJsonArray list;
    for (const auto &[key, from] : periods) {
        QJsonObject summary = saleSummary(call.userId, from, from.isEmpty() ? QString() : tomorrow);
        // A period without a sale is an empty map: the program then leaves its card out.
        if (summary.value(u"count_item"_s).toInteger() == 0)
            summary = QJsonObject();
        list.append(QJsonObject{{key, summary}});
    }
    return list;
}

QHttpServerResponse ShopServer::reportSummaryRange(Call &call)
{
    QString start = input::queryDate(call.query, u"date_start"_s);
    QString end = input::queryDate(call.query, u"date_end"_s);
    if (!start.isEmpty() && !end.isEmpty() && start > end)
        std::swap(start, end);
    const QString from = start.isEmpty() ? QString() : start + u" 00:00:00"_s;
    const QString to = end.isEmpty() ? QString() : dayStart(QDate::fromString(end, u"yyyy-MM-dd"_s).addDays(1));
    QJsonObject summary = saleSummary(call.userId, from, to);
    summary.insert(u"date_start"_s, start);
    summary.insert(u"date_end"_s, end);
    return QJsonArray{summary};
}

QJsonObject ShopServer::shipmentTotals(qint64 userId, const QString &condition, const QVariantList &values)
{
    // Shipments of one sale make one order: its money is the sale's, counted once. A parcel
    // recorded without a sale counts alone, with its own amount and no known cost.
    QVariantList bound{userId};
    bound += values;
    QSqlQuery query = sql(u"SELECT t.payment_code, t.sale_price, p.id, p.total_payment, p.total_capital "
                          u"FROM trackings t LEFT JOIN payments p ON p.payment_code = t.payment_code AND p.user_id = t.user_id "
                          u"WHERE t.user_id = ?"_s
                              + condition,
                          bound);
    qint64 orders = 0;
    double sale = 0;
    double cost = 0;
    QSet<qint64> counted;
    while (query.next()) {
        if (query.value(2).isNull()) {
            ++orders;
            sale += query.value(1).toString().toDouble();
            continue;
        }
        const qint64 paymentId = query.value(2).toLongLong();
        if (counted.contains(paymentId))
            continue;
        counted.insert(paymentId);
        ++orders;
        sale += query.value(3).toDouble();
        cost += query.value(4).toDouble();
    }
    return QJsonObject{{u"total"_s, orders},
                       {u"total_price_sale"_s, sale},
                       {u"total_price_buy"_s, cost},
                       {u"total_profit"_s, sale - cost}};
}

QHttpServerResponse ShopServer::trackingSummary(Call &call)
{
    return shipmentTotals(call.userId, QString(), {});
}

QHttpServerResponse ShopServer::trackingByStatus(Call &call)
{
    const QString status = input::queryText(call.query, u"status"_s, 100);
    if (!trackingStatuses().contains(status))
        throw ApiError{400, u"\"status\" is not one of the nine shipment statuses"_s};
    QJsonObject totals = shipmentTotals(call.userId, u" AND t.tracking_status = ?"_s, {status});
    totals.insert(u"status"_s, status);
    return totals;
}

QHttpServerResponse ShopServer::trackingByOrderNumber(Call &call)
{
    const QString code = input::queryText(call.query, u"order_number"_s, 64).trimmed();
    if (code.isEmpty())
        throw ApiError{400, u"\"order_number\" is missing"_s};
    QJsonObject totals = shipmentTotals(call.userId, u" AND t.payment_code = ?"_s, {code});
    if (totals.value(u"total"_s).toInteger() == 0) {
        // A sale not shipped yet still has its figures.
        QSqlQuery sale = sql(u"SELECT total_payment, total_capital FROM payments WHERE payment_code = ? AND user_id = ?"_s,
                             {code, call.userId});
        if (!sale.next())
            throw ApiError{404, u"No sale or shipment with this code in this shop"_s};
        totals = QJsonObject{{u"total"_s, 1},
                             {u"total_price_sale"_s, sale.value(0).toDouble()},
                             {u"total_price_buy"_s, sale.value(1).toDouble()},
                             {u"total_profit"_s, sale.value(0).toDouble() - sale.value(1).toDouble()}};
    }
    totals.insert(u"order_number"_s, code);
    return totals;
}

} // namespace brisko::server
