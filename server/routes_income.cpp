// Money received, per day and by how it came: from the sales and the parcels the server holds.
#include "json_input.h"
#include "shop_server.h"

#include <QDate>
#include <QJsonArray>
#include <QMap>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

// A day's (or the range's) money by how it came.
struct Received
{
    qint64 cash = 0;     // sold at the counter and not shipped
    qint64 transfer = 0; // shipped, paid by transfer before it left
    qint64 cod = 0;      // shipped, collected on delivery by the carrier
    qint64 count = 0;

    void add(const QString &kind, qint64 amount)
    {
        qint64 &sum = kind == u"transfer"_s ? transfer : kind == u"cod"_s ? cod : cash;
        sum = input::addKip(sum, amount);
        ++count;
    }
    qint64 total() const { return input::addKip(input::addKip(cash, transfer), cod); }
    QJsonObject json() const
    {
        return {{u"cash"_s, cash}, {u"transfer"_s, transfer}, {u"cod"_s, cod}, {u"total"_s, total()}, {u"count"_s, count}};
    }
};

} // namespace

QHttpServerResponse ShopServer::reportIncome(Call &call)
{
    const auto [start, end] = input::queryDayRange(call.query);
    QString range;
    QVariantList values{call.userId};
    addRange(&range, &values, u"p.payment_date"_s, start.isEmpty() ? QString() : dayStart(QDate::fromString(start, u"yyyy-MM-dd"_s)),
             end.isEmpty() ? QString() : dayStart(QDate::fromString(end, u"yyyy-MM-dd"_s).addDays(1)));
    // One read: each sale with how its first parcel is paid (none for a counter sale) and the
    // platform of the order it sold.
    QSqlQuery query = sql(u"SELECT substr(p.payment_date, 1, 10), p.total_payment, "
                          u"(SELECT t.pay_option FROM trackings t WHERE t.user_id = p.user_id AND t.payment_code = p.payment_code "
                          u"ORDER BY t.id LIMIT 1), o.platform_order "
                          u"FROM payments p LEFT JOIN orders o ON o.order_number = p.payment_code AND o.user_id = p.user_id "
                          u"WHERE p.user_id = ? AND p.cancelled = 0"_s
                              + range,
                          values);
    QMap<QString, Received> days;
    QMap<QString, std::pair<qint64, qint64>> platforms;
    Received all;
    while (query.next()) {
        const qint64 amount = query.value(1).toLongLong();
        const QVariant payOption = query.value(2);
        const QString kind = payOption.isNull() ? u"cash"_s : payOption.toString() == paymentTypes().value(1) ? u"transfer"_s : u"cod"_s;
        days[query.value(0).toString()].add(kind, amount);
        all.add(kind, amount);
        // A counter sale has no platform: it is the counter's.
        const QString platform = query.value(3).toString().trimmed();
        auto &sold = platforms[platform.isEmpty() ? u"ໜ້າຮ້ານ"_s : platform];
        sold.first = input::addKip(sold.first, amount);
        ++sold.second;
    }
    // And how many of the range's sales were cancelled since.
    QSqlQuery cancelled = sql(u"SELECT COUNT(*) FROM payments p WHERE p.user_id = ? AND p.cancelled = 1"_s + range, values);
    QJsonObject totals = all.json();
    totals.insert(u"cancelled"_s, cancelled.next() ? cancelled.value(0).toLongLong() : 0);
    QJsonArray dayList;
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        QJsonObject day = it.value().json();
        day.insert(u"date"_s, it.key());
        dayList.append(day);
    }
    QJsonArray platformList;
    for (auto it = platforms.cbegin(); it != platforms.cend(); ++it)
        platformList.append(QJsonObject{{u"platform"_s, it.key()}, {u"total"_s, it.value().first}, {u"count"_s, it.value().second}});
    return QJsonObject{{u"days"_s, dayList}, {u"platforms"_s, platformList}, {u"totals"_s, totals}, {u"date_start"_s, start}, {u"date_end"_s, end}};
}

} // namespace brisko::server
