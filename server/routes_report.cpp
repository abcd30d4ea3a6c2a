// Reports computed from the stored sales and shipments.
#include "api_error.h"
#include "json_input.h"
#include "shop_server.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QLocale>
#include <QSet>

using namespace Qt::StringLiterals;

namespace brisko::server {

// The first second of a day in the form the sale times are stored in. In this form text order is
// time order, so plain string comparison in SQL selects by time. Callers also use the start of the
// following day as an upper bound that is itself left out.
QString ShopServer::dayStart(const QDate &date)
{
    return date.toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s;
}

// Narrows a condition to times from "from" up to but not including "until"; an empty text leaves
// that side open. The condition must already hold a first term, since each part begins with AND.
// The column name goes into the SQL as it stands, so it must be a fixed name from the code, never
// request input.
void ShopServer::addRange(QString *where, QVariantList *values, const QString &column, const QString &from, const QString &until)
{
    if (!from.isEmpty()) {
        *where += u" AND "_s + column + u" >= ?"_s;
        // Text and value are added in step, because the placeholders are bound by position; values
        // for anything earlier in the condition must already be in the list.
        values->append(from);
    }
    if (!until.isEmpty()) {
        *where += u" AND "_s + column + u" < ?"_s;
        values->append(until);
    }
}

// Answers the sales grouped by day. A first query picks the days of the page, three more read
// everything within them, and the hashes then join lines and shipments to their sales in memory.
QHttpServerResponse ShopServer::reportSale(Call &call)
{
    const qint64 limit = input::queryLimit(call.query, 10);
    const qint64 offset = input::queryWholeNumber(call.query, u"offset"_s, 0, 0, 1'000'000);
    const QString date = input::queryDate(call.query, u"date"_s);
    // A range of days ("date_start" to "date_end", each optional) narrows the days as well.
    const auto [start, end] = input::queryDayRange(call.query);
    // Paging counts day groups: "limit" days, newest first, each with every sale of that day.
    QString where = u"user_id = ?"_s;
    QVariantList values{call.userId};
    if (!date.isEmpty()) {
        where += u" AND substr(payment_date, 1, 10) = ?"_s;
        values.append(date);
    }
    // "start" goes in as a bare day. It is a prefix of every time on that day and so sorts before
    // them all, which includes the whole day. The end moves to the next midnight: an end on the
    // 31st becomes "before 00:00:00 on the 1st", so sales late on the 31st still count.
    addRange(&where, &values, u"payment_date"_s, start,
             end.isEmpty() ? QString() : dayStart(QDate::fromString(end, u"yyyy-MM-dd"_s).addDays(1)));
    // Has to follow all the filters, as LIMIT and OFFSET are the last placeholders of the query.
    values << limit << offset;
    QSqlQuery days = sql(u"SELECT DISTINCT substr(payment_date, 1, 10) AS day FROM payments WHERE "_s + where
                             + u" ORDER BY day DESC LIMIT ? OFFSET ?"_s,
                         values);
    QStringList pageDays;
    while (days.next())
        pageDays.append(days.value(0).toString());
    // Without this return, last() and first() below would be called on an empty list, which Qt
    // does not allow.
    if (pageDays.isEmpty())
        return QJsonArray();

    // The page's days follow each other among the days with sales, so its sales are exactly those
    // from the oldest day's start to the end of the newest day. Three more reads fetch the sales,
    // their lines and their shipments, however many days and sales the page holds.
    const QVariantList range{call.userId, pageDays.last(),
                             dayStart(QDate::fromString(pageDays.first(), u"yyyy-MM-dd"_s).addDays(1))};
    // Used in three queries, each time with the three values of "range" in this order.
    const QString inRange = u"user_id = ? AND payment_date >= ? AND payment_date < ?"_s;

    QHash<qint64, QJsonArray> itemsOf;
    QSqlQuery lines = sql(u"SELECT payment_id, product_id, product_name, quantity, sale_price FROM payment_items "
                          u"WHERE payment_id IN (SELECT id FROM payments WHERE "_s
                              + inRange + u") ORDER BY id"_s,
                          range);
    while (lines.next()) {
        // operator[] creates the empty array at a sale's first line, and ORDER BY id keeps the
        // lines in the order they were recorded.
        itemsOf[lines.value(0).toLongLong()].append(QJsonObject{{u"product_id"_s, lines.value(1).toLongLong()},
                                                                {u"item"_s, lines.value(2).toString()},
                                                                {u"quantity"_s, lines.value(3).toLongLong()},
                                                                {u"amount"_s, lines.value(4).toLongLong()}});
    }
    QHash<QString, QJsonArray> shippingOf;
    // The user id is bound twice: once for the shipments themselves and once, at the head of
    // "range", for the sales inside the subquery.
    QSqlQuery shipments = sql(u"SELECT "_s + trackingColumns()
                                  + u" FROM trackings WHERE user_id = ? AND payment_code IN (SELECT payment_code FROM payments WHERE "_s
                                  + inRange + u") ORDER BY id"_s,
                              QVariantList{call.userId} + range);
    while (shipments.next()) {
        const QJsonObject record = trackingRecord(shipments);
        shippingOf[record.value(u"payment_code"_s).toString()].append(record);
    }

    QSqlQuery sales = sql(u"SELECT id, payment_code, total_amount, total_discount, total_payment, total_capital, "
                          u"total_profit, payment_date, cancelled, made_offline FROM payments WHERE "_s
                              + inRange + u" ORDER BY payment_date DESC, id DESC"_s,
                          range);
    QJsonArray groups;
    QString day;
    QJsonArray records;
    // Finishes the day being collected. It does nothing while no sale has been collected, so the
    // first change from the empty day adds no empty group.
    auto closeDay = [&] {
        if (!records.isEmpty())
            groups.append(QJsonObject{{u"date"_s, day}, {u"payment_code"_s, records}});
        records = QJsonArray();
    };
    while (sales.next()) {
        const QString saleDay = sales.value(7).toString().left(10);
        // Comparing with the previous day only is enough because the sales arrive sorted by time;
        // in another order one day would be split into several groups.
        if (saleDay != day) {
            closeDay();
            day = saleDay;
        }
        const QString code = sales.value(1).toString();
        records.append(QJsonObject{{u"payment_code"_s, code},
                                   {u"payment_date"_s, sales.value(7).toString()},
                                   {u"items"_s, itemsOf.value(sales.value(0).toLongLong())},
                                   {u"total_amount"_s, sales.value(2).toLongLong()},
                                   {u"total_discount"_s, sales.value(3).toLongLong()},
                                   {u"total_payment"_s, sales.value(4).toLongLong()},
                                   {u"total_capital"_s, sales.value(5).toLongLong()},
                                   {u"total_profit"_s, sales.value(6).toLongLong()},
                                   {u"cancelled"_s, sales.value(8).toInt() != 0},
                                   {u"made_offline"_s, sales.value(9).toInt() != 0},
                                   {u"shipping"_s, shippingOf.value(code)}});
    }
    // The loop closes a day only when the next one begins, so the last day must be closed here or
    // it would be lost.
    closeDay();
    return groups;
}

// Counts and adds up the sales from "from" up to but not including "to"; an empty text means no
// bound on that side. Cancelled sales are left out of the count as well. A period without sales
// gives zeros, and callers recognise it by count_item being 0.
QJsonObject ShopServer::saleSummary(qint64 userId, const QString &from, const QString &to)
{
    QString where = u"user_id = ? AND cancelled = 0"_s;
    QVariantList values{userId};
    addRange(&where, &values, u"payment_date"_s, from, to);
    // Added up here, each step checked: SQLite's SUM fails the whole answer on an overflow.
    QSqlQuery query = sql(u"SELECT total_payment, total_capital, total_profit FROM payments WHERE "_s + where, values);
    qint64 count = 0;
    qint64 all = 0;
    qint64 capital = 0;
    qint64 profit = 0;
    while (query.next()) {
        ++count;
        all = input::addKip(all, query.value(0).toLongLong());
        capital = input::addKip(capital, query.value(1).toLongLong());
        profit = input::addKip(profit, query.value(2).toLongLong());
    }
    return QJsonObject{{u"count_item"_s, count}, {u"total_all"_s, all}, {u"total_capital"_s, capital}, {u"total_profit"_s, profit}};
}

// Must run after saleSummary has filled the summary, as it takes total_profit from there. Only the
// days of the bounds are passed on, and "to" is still the day after the last one: a period ending
// on the 31st hands over the 1st.
void ShopServer::addExpenses(qint64 userId, QJsonObject *summary, const QString &from, const QString &to)
{
    // The expenses of the same days, and what the profit comes to after them.
    const qint64 expenses = expenseTotal(userId, from.left(10), to.left(10));
    summary->insert(u"total_expense"_s, expenses);
    summary->insert(u"profit_after_expense"_s, summary->value(u"total_profit"_s).toInteger() - expenses);
}

QString ShopServer::dailyReportBody(qint64 userId)
{
    const QDate today = now().date();
    const QJsonObject summary = saleSummary(userId, dayStart(today), dayStart(today.addDays(1)));
    // The English locale fixes the comma as separator, so 1250000 reads 1,250,000 whatever locale
    // the server runs under.
    const QLocale grouping(QLocale::English);
    return u"ມື້ນີ້ຂາຍໄດ້ %1 ລາຍການ, ລວມ %2 ກີບ"_s.arg(summary.value(u"count_item"_s).toInteger())
        .arg(grouping.toString(summary.value(u"total_all"_s).toInteger()));
}

QHttpServerResponse ShopServer::reportSummaryPeriods(Call &call)
{
    const QDate today = now().date();
    // Qt numbers the days from Monday = 1 to Sunday = 7. On a Wednesday 1 - 3 goes back two days,
    // on a Sunday 1 - 7 goes back six. The week may therefore begin in the previous month, and its
    // total can exceed the month's.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate firstOfMonth(today.year(), today.month(), 1);
    const QDate firstOfYear(today.year(), 1, 1);
    const QString tomorrow = dayStart(today.addDays(1));
    // The answer keeps this order, with one single-key object for each period. The empty start of
    // data_all stands for no limit; the loop then drops the upper bound too.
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
        else
            addExpenses(call.userId, &summary, from, from.isEmpty() ? QString() : tomorrow);
        list.append(QJsonObject{{key, summary}});
    }
    return list;
}

QHttpServerResponse ShopServer::reportSummaryRange(Call &call)
{
    const auto [start, end] = input::queryDayRange(call.query);
    const QString from = start.isEmpty() ? QString() : start + u" 00:00:00"_s;
    // The last day is meant to count in full, so the bound is the midnight after it.
    const QString to = end.isEmpty() ? QString() : dayStart(QDate::fromString(end, u"yyyy-MM-dd"_s).addDays(1));
    QJsonObject summary = saleSummary(call.userId, from, to);
    addExpenses(call.userId, &summary, from, to);
    summary.insert(u"date_start"_s, start);
    summary.insert(u"date_end"_s, end);
    // The one summary is wrapped in a list. Unlike in reportSummaryPeriods, a range without sales
    // still comes with its zeros and its expenses.
    return QJsonArray{summary};
}

// Adds up orders, not parcels. Take a sale of 500,000 with a cost of 350,000 sent in two parcels,
// and a parcel of 80,000 without a sale: that makes 2 orders, 580,000 sold, 350,000 cost and
// 230,000 profit. With a status filter, a sale whose parcels differ in status counts under each of
// them, so the figures by status can add up to more than the overall total.
QJsonObject ShopServer::shipmentTotals(qint64 userId, const ShipmentFilter &filter)
{
    QString condition;
    QVariantList bound{userId};
    switch (filter.kind) {
    case ShipmentFilter::Kind::All:
        break;
    case ShipmentFilter::Kind::Status:
        condition = u" AND t.tracking_status = ?"_s;
        bound.append(filter.value);
        break;
    case ShipmentFilter::Kind::PaymentCode:
        condition = u" AND t.payment_code = ?"_s;
        bound.append(filter.value);
        break;
    }
    // Shipments of one sale make one order: its money is the sale's, counted once. A parcel
    // recorded without a sale counts alone, with its own amount and no known cost.
    QSqlQuery query = sql(u"SELECT t.payment_code, t.sale_price, p.id, p.total_payment, p.total_capital "
                          u"FROM trackings t LEFT JOIN payments p ON p.payment_code = t.payment_code AND p.user_id = t.user_id "
                          u"WHERE t.user_id = ?"_s
                              + condition,
                          bound);
    qint64 orders = 0;
    qint64 sale = 0;
    qint64 cost = 0;
    QSet<qint64> counted;
    while (query.next()) {
        // The sale's id is null only when the join found no payment of this shop with the parcel's
        // code.
        if (query.value(2).isNull()) {
            ++orders;
            sale = input::addKip(sale, query.value(1).toLongLong());
            continue;
        }
        const qint64 paymentId = query.value(2).toLongLong();
        // A further parcel of a sale already counted; adding it would double the sale's money.
        if (counted.contains(paymentId))
            continue;
        counted.insert(paymentId);
        ++orders;
        sale = input::addKip(sale, query.value(3).toLongLong());
        cost = input::addKip(cost, query.value(4).toLongLong());
    }
    return QJsonObject{{u"total"_s, orders},
                       {u"total_price_sale"_s, sale},
                       {u"total_price_buy"_s, cost},
                       {u"total_profit"_s, sale - cost}};
}

QHttpServerResponse ShopServer::trackingSummary(Call &call)
{
    return shipmentTotals(call.userId, ShipmentFilter::all());
}

QHttpServerResponse ShopServer::trackingByStatus(Call &call)
{
    const QString status = input::queryText(call.query, u"status"_s, 100);
    // Checked before the query, so a misspelt status is an error and not a total of zero.
    if (!trackingStatuses().contains(status))
        throw ApiError{400, u"ສະຖານະການຈັດສົ່ງບໍ່ຖືກຕ້ອງ"_s, u"\"status\" is not one of the nine shipment statuses"_s};
    QJsonObject totals = shipmentTotals(call.userId, ShipmentFilter::byStatus(status));
    totals.insert(u"status"_s, status);
    return totals;
}

QHttpServerResponse ShopServer::trackingByOrderNumber(Call &call)
{
    const QString code = input::queryText(call.query, u"order_number"_s, 64).trimmed();
    if (code.isEmpty())
        throw ApiError{400, u"ຍັງບໍ່ໄດ້ໃສ່ລະຫັດສັ່ງຊື້"_s, u"\"order_number\" is missing"_s};
    QJsonObject totals = shipmentTotals(call.userId, ShipmentFilter::byPaymentCode(code));
    // Zero means that no shipment matched at all, since the first row found always raises the
    // count. The sale then stands for itself as one order.
    if (totals.value(u"total"_s).toInteger() == 0) {
        // A sale not shipped yet still has its figures.
        QSqlQuery sale = sql(u"SELECT total_payment, total_capital FROM payments WHERE payment_code = ? AND user_id = ?"_s,
                             {code, call.userId});
        if (!sale.next())
            throw ApiError{404, u"ບໍ່ພົບບິນຂາຍ ຫຼື ລາຍການຈັດສົ່ງທີ່ມີລະຫັດນີ້"_s, u"No sale or shipment with this code in this shop"_s};
        totals = QJsonObject{{u"total"_s, 1},
                             {u"total_price_sale"_s, sale.value(0).toLongLong()},
                             {u"total_price_buy"_s, sale.value(1).toLongLong()},
                             {u"total_profit"_s, sale.value(0).toLongLong() - sale.value(1).toLongLong()}};
    }
    totals.insert(u"order_number"_s, code);
    return totals;
}

} // namespace brisko::server
