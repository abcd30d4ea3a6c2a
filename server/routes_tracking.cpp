// Shipments: the list and its searches, the notices, and the writes of the shipment screens.
#include "api_error.h"
#include "json_input.h"
#include "shop_server.h"

#include "core/search_key.h"

#include <QDate>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

// The numbers are column positions in trackingColumns(): cId is 0, cDelivered is 16.
// trackingRecord() reads by them, so a column added or moved in one of the three places has to
// change in the other two, or values end up under the wrong names.
enum TrackingColumn {
    cId, cUser, cPaymentCode, cProductDetail, cSalePrice, cClientName, cClientPhone, cClientAddress,
    cCompany, cDateOrder, cDateUpdate, cPayOption, cPayHipping, cStatus, cNumber, cArrived, cDelivered
};

// Makes the inside of an IN (...) list: a count of 3 gives "?, ?, ?". The caller has to bind
// exactly that many values at the same place in its list. A count of 0 gives an empty string, so
// both callers leave the whole condition out when they have no statuses.
QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(u"?"_s);
    return marks.join(u", "_s);
}

// Collects the repeated "tracking_status" parameters of a list request. Without the parameter the
// list is empty, which the callers take as no condition on the status. One unknown entry refuses
// the whole request.
QStringList checkedStatuses(const QUrlQuery &query)
{
    QStringList statuses = query.allQueryItemValues(u"tracking_status"_s, QUrl::FullyDecoded);
    // Repeats of the same status count too. The limit also bounds how many marks placeholders()
    // puts into the statement.
    if (statuses.size() > 9)
        throw ApiError{400, u"ເລືອກສະຖານະການຈັດສົ່ງຫຼາຍເກີນໄປ"_s, u"\"tracking_status\" is repeated too often"_s};
    for (const QString &status : std::as_const(statuses)) {
        // The refused text comes from the client, so at most 60 characters of it go back into the
        // message.
        if (!ShopServer::trackingStatuses().contains(status))
            throw ApiError{400, u"ສະຖານະການຈັດສົ່ງບໍ່ຖືກຕ້ອງ: \""_s + status.left(60) + u'"',
                           u"\"tracking_status\" holds an unknown status: "_s + status.left(60)};
    }
    return statuses;
}

// Accepts a status only in the exact spelling of trackingStatuses(). applyStatus() compares
// statuses character by character, so a variant let through here would be taken for a different
// status and raise no notice.
QString checkedStatus(const QJsonObject &body, const QString &key)
{
    const QString status = input::text(body, key, 100);
    if (!ShopServer::trackingStatuses().contains(status))
        throw ApiError{400, input::fieldName(key) + u": ບໍ່ແມ່ນໜຶ່ງໃນ 9 ສະຖານະການຈັດສົ່ງ"_s,
                       u"\""_s + key + u"\" is not one of the nine shipment statuses"_s};
    return status;
}

// A keyword typed as a day ("2024-05-01", "01/05/2024", "2024-05") becomes the prefix of
// the stored "yyyy-MM-dd HH:mm:ss" order date.
QString datePrefix(const QString &keyword)
{
    // The first format that fits wins. The one with single letters takes days without leading
    // zeros: "1/5/2024" becomes "2024-05-01".
    for (const QString &format : {u"yyyy-MM-dd"_s, u"dd/MM/yyyy"_s, u"d/M/yyyy"_s}) {
        const QDate date = QDate::fromString(keyword, format);
        if (date.isValid())
            return date.toString(u"yyyy-MM-dd"_s);
    }
    // A month alone is completed with day 01 to have it checked as a date: "2024-05" is tried as
    // "2024-05-01" and passes, "2024-13" fails. Only seven characters are returned, so the prefix
    // fits every day of that month.
    const QDate month = QDate::fromString(keyword + u"-01"_s, u"yyyy-MM-dd"_s);
    if (month.isValid())
        return month.toString(u"yyyy-MM"_s);
    // The same for a month typed with a slash: "05/2024" is tried as "01/05/2024" and gives
    // "2024-05".
    const QDate monthSlash = QDate::fromString(u"01/"_s + keyword, u"dd/MM/yyyy"_s);
    if (monthSlash.isValid())
        return monthSlash.toString(u"yyyy-MM"_s);
    // An empty result means the keyword is no date, and listTracking() then adds no date
    // condition.
    return {};
}

} // namespace

// The one column list for the SELECTs whose rows go to trackingRecord(). Its order is the order of
// TrackingColumn.
QString ShopServer::trackingColumns()
{
    return u"id, user_id, payment_code, product_detail, sale_price, client_name, client_phone, client_address, "
           u"company_logistic, date_order, date_update, pay_option, pay_hipping, tracking_status, tracking_number, "
           u"notify_arrived, notify_delivered"_s;
}

// Turns the row the query stands on into JSON, so next() must have succeeded before. A shipment
// without a sale keeps a null payment_code instead of an empty text, and sale_price goes out as a
// string of digits.
QJsonObject ShopServer::trackingRecord(const QSqlQuery &q)
{
    return QJsonObject{
        {u"id"_s, q.value(cId).toLongLong()},
        {u"user_id"_s, q.value(cUser).toLongLong()},
        {u"payment_code"_s, q.value(cPaymentCode).isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(q.value(cPaymentCode).toString())},
        {u"product_detail"_s, q.value(cProductDetail).toString()},
        {u"sale_price"_s, QString::number(q.value(cSalePrice).toLongLong())},
        {u"client_name"_s, q.value(cClientName).toString()},
        {u"client_phone"_s, q.value(cClientPhone).toString()},
        {u"client_address"_s, q.value(cClientAddress).toString()},
        {u"company_logistic"_s, q.value(cCompany).toString()},
        {u"date_order"_s, q.value(cDateOrder).toString()},
        {u"date_update"_s, q.value(cDateUpdate).toString()},
        {u"pay_option"_s, q.value(cPayOption).toString()},
        {u"pay_hipping"_s, q.value(cPayHipping).toString()},
        {u"tracking_status"_s, q.value(cStatus).toString()},
        {u"tracking_number"_s, q.value(cNumber).toString()},
        {u"notify_arrived"_s, q.value(cArrived).toInt()},
        {u"notify_delivered"_s, q.value(cDelivered).toInt()},
    };
}

// Reads the query to its end and pairs each shipment with the order whose number equals its
// payment code. The order is looked up within the same user, with one extra read per shipment that
// has a code. "Order" stays null when there is no code or no such order.
QJsonArray ShopServer::trackingEntries(QSqlQuery &query, qint64 userId)
{
    QJsonArray entries;
    while (query.next()) {
        const QJsonObject record = trackingRecord(query);
        QJsonValue order(QJsonValue::Null);
        // toString() of a JSON null is an empty string, so shipments without a sale skip the
        // lookup.
        const QString code = record.value(u"payment_code"_s).toString();
        if (!code.isEmpty()) {
            QSqlQuery found = sql(u"SELECT id, order_number, platform_order, order_date FROM orders "
                                  u"WHERE order_number = ? AND user_id = ?"_s,
                                  {code, userId});
            if (found.next()) {
                order = QJsonObject{{u"id"_s, found.value(0).toLongLong()},
                                    {u"order_number"_s, found.value(1).toString()},
                                    {u"platform_order"_s, found.value(2).isNull() ? QJsonValue(QJsonValue::Null)
                                                                                   : QJsonValue(found.value(2).toString())},
                                    {u"order_date"_s, found.value(3).toString()}};
            }
        }
        entries.append(QJsonObject{{u"Tracking"_s, record}, {u"Order"_s, order}});
    }
    return entries;
}

// Sets the two notice flags to fit a change of status. The row must already exist, since it is
// updated by its id. An unchanged status returns at once: saving the same form again neither
// rewrites the flags nor sends the arrival event a second time.
void ShopServer::applyStatus(qint64 trackingId, const QString &oldStatus, const QString &newStatus)
{
    if (oldStatus == newStatus)
        return;
    // Entering "arrived at the branch" raises the arrival notice, entering "collected" the
    // pick-up notice; any other move retires both, since neither check applies any more.
    const int arrived = newStatus == trackingStatuses().at(3) ? 1 : 0;
    // The statuses are picked by position, 3 for arrived and 4 for collected, so the order of
    // trackingStatuses() is part of this logic. Reordering that list would raise the notices for
    // other statuses.
    const int delivered = newStatus == trackingStatuses().at(4) ? 1 : 0;
    // Both flags are written together: a move from position 3 to position 4 clears notify_arrived
    // and sets notify_delivered in one statement.
    sql(u"UPDATE trackings SET notify_arrived = ?, notify_delivered = ? WHERE id = ?"_s, {arrived, delivered, trackingId});
    if (arrived) {
        // The shop hears of it over its event channel once the change is committed.
        QSqlQuery shipment = sql(u"SELECT user_id, client_name, tracking_number FROM trackings WHERE id = ?"_s, {trackingId});
        // The event needs the shipment's own user and texts, which the callers do not pass in.
        if (shipment.next()) {
            const QString number = shipment.value(2).toString();
            const QString who = shipment.value(1).toString();
            // With a tracking number the text starts "number · client"; without one it starts with
            // the client's name alone, so no stray separator shows.
            m_events.queue(shipment.value(0).toLongLong(), u"Tracking_Arrived"_s, QString::number(trackingId), u"ເຄື່ອງຮອດສາຂາແລ້ວ"_s,
                           (number.isEmpty() ? who : number + u" · "_s + who) + u" ຮອດສາຂາປາຍທາງແລ້ວ"_s);
        }
    }
}

// Gives one page of the shop's shipments, newest order first. The condition's text and the list of
// values grow side by side; each "?" added to the text needs its value appended at the same point,
// or all later values shift.
QHttpServerResponse ShopServer::listTracking(Call &call)
{
    const qint64 offset = input::queryWholeNumber(call.query, u"offset"_s, 0, 0, 1'000'000'000);
    const qint64 limit = input::queryLimit(call.query, 10);
    const QString keyword = input::queryText(call.query, u"keyword"_s, 100).trimmed();
    // Keywords and stored texts are compared by their search keys: Lao typed either way, Latin
    // letters in any case.
    const QString key = SearchKey::of(keyword);
    // A keyword that equals a whole status narrows the list to that status instead of searching
    // all the fields. The two iterators come from separate calls, and a third call supplies the
    // end for the comparison, so trackingStatuses() has to hand out the same list each time.
    const auto status = std::find_if(trackingStatuses().cbegin(), trackingStatuses().cend(),
                                     [&key](const QString &s) { return SearchKey::of(s) == key; });
    QString where = u"user_id = ?"_s;
    QVariantList values{call.userId};
    if (!keyword.isEmpty() && status != trackingStatuses().cend()) {
        where += u" AND tracking_status = ?"_s;
        // The value bound is the status as stored, not as typed, because this comparison is an
        // exact one.
        values.append(*status);
    } else if (!keyword.isEmpty()) {
        where += u" AND (instr(search_key(tracking_number), ?) > 0 OR instr(search_key(client_phone), ?) > 0"
                 u" OR instr(search_key(tracking_status), ?) > 0 OR instr(date_order, ?) > 0"
                 u" OR instr(search_key(payment_code), ?) > 0 OR instr(search_key(client_name), ?) > 0"_s;
        // Six values for the six marks above, in their order. The fourth is the raw keyword, since
        // date_order is the one column searched without search_key().
        values << key << key << key << keyword << key << key;
        const QString prefix = datePrefix(keyword);
        if (!prefix.isEmpty()) {
            where += u" OR substr(date_order, 1, ?) = ?"_s;
            // The length goes first, for substr(): 10 for a day, 7 for a month. Typing
            // "01/05/2024" finds nothing through instr(), as dates are stored the other way round,
            // but here it matches every time on "2024-05-01".
            values << prefix.size() << prefix;
        }
        where += u")"_s;
    }
    // Bound last, because LIMIT and OFFSET close the statement after any conditions.
    values << limit << offset;
    QSqlQuery query = sql(u"SELECT "_s + trackingColumns() + u" FROM trackings WHERE "_s + where
                              + u" ORDER BY date_order DESC, id DESC LIMIT ? OFFSET ?"_s,
                          values);
    return trackingEntries(query, call.userId);
}

// Lists shipments ordered more than longPendingDays ago, oldest first and without paging. The
// statuses given are the ones to leave out, the reverse of listNotices(); with none given, every
// old shipment is listed.
QHttpServerResponse ShopServer::listLongPending(Call &call)
{
    const QStringList statuses = checkedStatuses(call.query);
    // Dates are compared as text, which works because year, month, day and time stand in that
    // order with fixed widths. With 7 days and a clock at 2024-05-10 12:00:00 the cutoff is
    // "2024-05-03 12:00:00"; an order of exactly that second is not listed yet.
    const QString cutoff = stamp(now().addDays(-m_settings.longPendingDays));
    QString where = u"user_id = ? AND date_order < ?"_s;
    QVariantList values{call.userId, cutoff};
    if (!statuses.isEmpty()) {
        where += u" AND tracking_status NOT IN ("_s + placeholders(statuses.size()) + u")"_s;
        // The statuses follow the user and the cutoff, as their marks do in the text.
        for (const QString &status : statuses)
            values.append(status);
    }
    QSqlQuery query = sql(u"SELECT "_s + trackingColumns() + u" FROM trackings WHERE "_s + where
                              + u" ORDER BY date_order ASC, id ASC"_s,
                          values);
    return trackingEntries(query, call.userId);
}

// Lists shipments with a raised notice, latest change first. Here the statuses given are the ones
// to keep.
QHttpServerResponse ShopServer::listNotices(Call &call)
{
    const QStringList statuses = checkedStatuses(call.query);
    const qint64 arrived = input::queryWholeNumber(call.query, u"notify_arrived"_s, 0, 0, 1);
    const qint64 delivered = input::queryWholeNumber(call.query, u"notify_delivered"_s, 0, 0, 1);
    QString where = u"user_id = ?"_s;
    QVariantList values{call.userId};
    if (!statuses.isEmpty()) {
        where += u" AND tracking_status IN ("_s + placeholders(statuses.size()) + u")"_s;
        for (const QString &status : statuses)
            values.append(status);
    }
    // A value of 1 demands the flag. A 0 does not demand that the flag is down; it only leaves
    // this condition out.
    if (arrived == 1)
        where += u" AND notify_arrived = 1"_s;
    if (delivered == 1)
        where += u" AND notify_delivered = 1"_s;
    // With neither notice asked for, a shipment with either one counts, so rows without a notice
    // stay out.
    if (arrived == 0 && delivered == 0)
        where += u" AND (notify_arrived = 1 OR notify_delivered = 1)"_s;
    QSqlQuery query = sql(u"SELECT "_s + trackingColumns() + u" FROM trackings WHERE "_s + where
                              + u" ORDER BY date_update DESC, id DESC"_s,
                          values);
    return trackingEntries(query, call.userId);
}

// Offers addresses used before, each once. Grouping folds equal texts together, and the highest id
// in a group puts the address of the newest shipment first; 100 at most are returned.
QHttpServerResponse ShopServer::addresses(Call &call)
{
    QSqlQuery query = sql(u"SELECT client_address, MAX(id) AS latest FROM trackings WHERE user_id = ? AND client_address <> '' "
                          u"GROUP BY client_address ORDER BY latest DESC LIMIT 100"_s,
                          {call.userId});
    QJsonArray list;
    while (query.next())
        list.append(QJsonObject{{u"client_address"_s, query.value(0).toString()}});
    return list;
}

namespace {

// The checked form values that creating and updating have in common. The payment code and the
// tracking number are not among them, because updateTracking() leaves those as stored.
struct TrackingFields
{
    QString productDetail;
    qint64 salePrice = 0;
    QString clientName, clientPhone, clientAddress, company, dateOrder, payOption, payHipping, status;
};

} // namespace

// Checks the form field by field and throws at the first bad one. Both callers run it before their
// first write, so a refused form changes nothing. The time parser is handed in as a function,
// which lets this free function do without a server object.
static TrackingFields readTracking(const QJsonObject &body, const std::function<QDateTime(const QString &)> &time)
{
    TrackingFields f;
    f.productDetail = input::text(body, u"product_detail"_s, input::longText).trimmed();
    f.salePrice = input::kipNumber(body, u"sale_price"_s);
    f.clientName = input::nonEmptyText(body, u"client_name"_s);
    f.clientPhone = input::nonEmptyText(body, u"client_phone"_s, 32);
    f.clientAddress = input::nonEmptyText(body, u"client_address"_s, input::longText);
    f.company = input::nonEmptyText(body, u"company_logistic"_s, 100);
    f.dateOrder = ShopServer::stamp(time(u"date_order"_s));
    f.payOption = input::text(body, u"pay_option"_s, 100);
    if (!ShopServer::paymentTypes().contains(f.payOption))
        throw ApiError{400, u"ເງື່ອນໄຂການຈ່າຍບໍ່ຖືກຕ້ອງ"_s, u"\"pay_option\" is not one of the two payment types"_s};
    const QJsonValue hipping = body.value(u"pay_hipping"_s);
    // The client may send a JSON boolean or a text; both end up as the text "true" or "false", the
    // form the column holds. Any other text is refused below.
    if (hipping.isBool())
        f.payHipping = hipping.toBool() ? u"true"_s : u"false"_s;
    else
        f.payHipping = input::text(body, u"pay_hipping"_s, 8);
    if (f.payHipping != u"true"_s && f.payHipping != u"false"_s)
        throw ApiError{400, u"ການຈ່າຍຄ່າຂົນສົ່ງບໍ່ຖືກຕ້ອງ"_s, u"\"pay_hipping\" must be \"true\" or \"false\""_s};
    f.status = checkedStatus(body, u"tracking_status"_s);
    return f;
}

// Stores a new shipment and answers with the row as it stands afterwards. The form and the sale
// code are checked before the insert.
QHttpServerResponse ShopServer::createTracking(Call &call)
{
    const TrackingFields f = readTracking(call.body, [&](const QString &key) { return parseClientTime(call.body, key); });
    const std::optional<QString> code = input::optionalText(call.body, u"payment_code"_s, 64);
    const QString number = input::optionalText(call.body, u"tracking_number"_s, 100).value_or(QString()).trimmed();
    // Stays null when the code is missing or only spaces, so the column gets NULL and the shipment
    // counts as one without a sale.
    QVariant codeValue;
    if (code && !code->trimmed().isEmpty()) {
        // The sale must belong to the same user, so a code from another shop is answered like one
        // that does not exist.
        if (!sql(u"SELECT 1 FROM payments WHERE payment_code = ? AND user_id = ?"_s, {code->trimmed(), call.userId}).next())
            throw ApiError{404, u"ບໍ່ພົບບິນຂາຍເລກທີ່ນີ້ໃນຮ້ານຂອງທ່ານ"_s, u"No sale with this code in this shop"_s};
        codeValue = code->trimmed();
    }
    // Taken once, so that date_update and created_at of a new shipment are equal.
    const QString time = stamp(now());
    const qint64 id = insert(u"INSERT INTO trackings (user_id, payment_code, product_detail, sale_price, client_name, "
                             u"client_phone, client_address, company_logistic, date_order, date_update, pay_option, "
                             u"pay_hipping, tracking_status, tracking_number, created_at) "
                             u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                             {call.userId, codeValue, f.productDetail, f.salePrice, f.clientName, f.clientPhone,
                              f.clientAddress, f.company, f.dateOrder, time, f.payOption, f.payHipping, f.status, number, time});
    // The empty old status makes the first status count as a move: a shipment created as already
    // arrived raises its notice and event at once. This runs before the row is read back, so the
    // answer carries the flags just set.
    applyStatus(id, QString(), f.status);
    QSqlQuery query = sql(u"SELECT "_s + trackingColumns() + u" FROM trackings WHERE id = ?"_s, {id});
    query.next();
    return QJsonObject{{u"status"_s, true}, {u"id"_s, id}, {u"Tracking"_s, trackingRecord(query)}};
}

QHttpServerResponse ShopServer::updateTracking(Call &call)
{
    const qint64 id = input::id(call.body, u"id"_s);
    QSqlQuery existing = sql(u"SELECT tracking_status FROM trackings WHERE id = ? AND user_id = ?"_s, {id, call.userId});
    if (!existing.next())
        throw ApiError{404, u"ບໍ່ພົບລາຍການຈັດສົ່ງນີ້ໃນຮ້ານຂອງທ່ານ"_s, u"No shipment with this id in this shop"_s};
    // Kept before the UPDATE overwrites it; applyStatus() needs the old value to see whether the
    // status moved.
    const QString oldStatus = existing.value(0).toString();
    const TrackingFields f = readTracking(call.body, [&](const QString &key) { return parseClientTime(call.body, key); });
    // The sale a parcel belongs to and its tracking number have their own operations; the form
    // sends them back unchanged and they are kept as stored.
    sql(u"UPDATE trackings SET product_detail = ?, sale_price = ?, client_name = ?, client_phone = ?, client_address = ?, "
        u"company_logistic = ?, date_order = ?, date_update = ?, pay_option = ?, pay_hipping = ?, tracking_status = ? "
        u"WHERE id = ? AND user_id = ?"_s,
        {f.productDetail, f.salePrice, f.clientName, f.clientPhone, f.clientAddress, f.company, f.dateOrder,
         stamp(now()), f.payOption, f.payHipping, f.status, id, call.userId});
    applyStatus(id, oldStatus, f.status);
    return QJsonObject{{u"status"_s, true}, {u"id"_s, id}};
}

// Removes every shipment of one sale in this shop, as several may carry the same code, and reports
// how many went.
QHttpServerResponse ShopServer::deleteByPaymentCode(Call &call)
{
    const QString code = input::nonEmptyText(call.body, u"payment_code"_s, 64);
    const int removed = sql(u"DELETE FROM trackings WHERE payment_code = ? AND user_id = ?"_s, {code, call.userId}).numRowsAffected();
    // No row removed means an unknown code or another shop's; both get the same 404.
    if (removed < 1)
        throw ApiError{404, u"ບໍ່ພົບລາຍການຈັດສົ່ງຂອງບິນນີ້ໃນຮ້ານຂອງທ່ານ"_s, u"No shipment with this sale code in this shop"_s};
    return QJsonObject{{u"status"_s, true}, {u"deleted"_s, removed}};
}

// Changes the status alone and returns it. Sending the current status again still renews
// date_update, but applyStatus() then leaves the notices as they are.
QHttpServerResponse ShopServer::setTrackingStatus(Call &call)
{
    const qint64 id = input::id(call.body, u"tracking_id"_s);
    const QString status = checkedStatus(call.body, u"tracking_status"_s);
    QSqlQuery existing = sql(u"SELECT tracking_status FROM trackings WHERE id = ? AND user_id = ?"_s, {id, call.userId});
    if (!existing.next())
        throw ApiError{404, u"ບໍ່ພົບລາຍການຈັດສົ່ງນີ້ໃນຮ້ານຂອງທ່ານ"_s, u"No shipment with this id in this shop"_s};
    // The user is not repeated in this condition, because the read above has already tied the id
    // to the shop. Keep that check in front of it.
    sql(u"UPDATE trackings SET tracking_status = ?, date_update = ? WHERE id = ?"_s, {status, stamp(now()), id});
    // The row was fetched before the UPDATE, so this is still the status the shipment had until
    // now.
    applyStatus(id, existing.value(0).toString(), status);
    return QJsonObject{{u"status"_s, true}, {u"tracking_id"_s, id}, {u"tracking_status"_s, status}};
}

// Needs no read beforehand: the user is part of the condition, and a count other than 1 means the
// shop has no such shipment. The notices depend on the status alone, so applyStatus() has no part
// here.
QHttpServerResponse ShopServer::setTrackingNumber(Call &call)
{
    const qint64 id = input::id(call.body, u"tracking_id"_s);
    const QString number = input::text(call.body, u"tracking_number"_s, 100).trimmed();
    if (sql(u"UPDATE trackings SET tracking_number = ?, date_update = ? WHERE id = ? AND user_id = ?"_s,
            {number, stamp(now()), id, call.userId})
            .numRowsAffected()
        != 1)
        throw ApiError{404, u"ບໍ່ພົບລາຍການຈັດສົ່ງນີ້ໃນຮ້ານຂອງທ່ານ"_s, u"No shipment with this id in this shop"_s};
    return QJsonObject{{u"status"_s, true}, {u"tracking_id"_s, id}, {u"tracking_number"_s, number}};
}

} // namespace brisko::server
