// Sales series for the summary's chart: sales, cost and profit per day and per month.
#include "json_input.h"
#include "shop_server.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

// One point of a series, summed as the sales come.
struct Point
{
    qint64 count = 0;
    qint64 all = 0;
    qint64 capital = 0;
    qint64 profit = 0;
};

} // namespace

QJsonArray ShopServer::saleSeries(qint64 userId, const QStringList &keys, const QDate &from, const QDate &until)
{
    // Every key is a prefix of the sale's time ("yyyy-MM-dd" or "yyyy-MM"), all of one length.
    const int keyLength = int(keys.value(0).size());
    QHash<QString, Point> points;
    // One read for the whole series; the sums are checked step by step, as the summaries are.
    QSqlQuery query = sql(u"SELECT substr(payment_date, 1, ?), total_payment, total_capital, total_profit FROM payments "
                          u"WHERE user_id = ? AND cancelled = 0 AND payment_date >= ? AND payment_date < ?"_s,
                          {keyLength, userId, dayStart(from), dayStart(until)});
    while (query.next()) {
        Point &point = points[query.value(0).toString()];
        ++point.count;
        point.all = input::addKip(point.all, query.value(1).toLongLong());
        point.capital = input::addKip(point.capital, query.value(2).toLongLong());
        point.profit = input::addKip(point.profit, query.value(3).toLongLong());
    }
    QJsonArray series;
    for (const QString &key : keys) {
        const Point point = points.value(key);
        series.append(QJsonObject{{u"date"_s, key},
                                  {u"count_item"_s, point.count},
                                  {u"total_all"_s, point.all},
                                  {u"total_capital"_s, point.capital},
                                  {u"total_profit"_s, point.profit}});
    }
    return series;
}

QHttpServerResponse ShopServer::reportSaleByDay(Call &call)
{
    // The last 30 days, today the last, each present even without a sale.
    const QDate today = now().date();
    const QDate first = today.addDays(1 - saleSeriesDays);
    QStringList keys;
    for (QDate day = first; day <= today; day = day.addDays(1))
        keys.append(day.toString(u"yyyy-MM-dd"_s));
    return saleSeries(call.userId, keys, first, today.addDays(1));
}

QHttpServerResponse ShopServer::reportSaleByMonth(Call &call)
{
    // The last 12 months, this month the last.
    const QDate today = now().date();
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate first = thisMonth.addMonths(1 - saleSeriesMonths);
    QStringList keys;
    for (QDate month = first; month <= thisMonth; month = month.addMonths(1))
        keys.append(month.toString(u"yyyy-MM"_s));
    return saleSeries(call.userId, keys, first, thisMonth.addMonths(1));
}

} // namespace brisko::server
