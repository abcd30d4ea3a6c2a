// Carrier accounts, the carrier synchronisation and the shipment notice flags.
#include "api_error.h"
#include "crypto.h"
#include "json_input.h"
#include "shop_server.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

// The carrier password is never part of an answer.
QJsonObject accountRecord(const QSqlQuery &query)
{
    // The value numbers follow the order of accountColumns, so a column added or moved there must
    // be moved here too. A missing token is answered as JSON null, which keeps it apart from a
    // token stored as empty text.
    return QJsonObject{{u"id"_s, query.value(0).toLongLong()},
                       {u"user_id"_s, query.value(1).toLongLong()},
                       {u"logistics_name"_s, query.value(2).toString()},
                       {u"user_lg"_s, query.value(3).toString()},
                       {u"token"_s, query.value(4).isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(query.value(4).toString())},
                       {u"created_at"_s, query.value(5).toString()}};
}

// The one column list for both reads of this table. It leaves out password_sealed, so
// accountRecord cannot return it even by mistake.
const QString accountColumns = u"id, user_id, logistics_name, user_lg, token, created_at"_s;

} // namespace

// Stores one carrier account and answers with the row as read back, plus "status". The input is
// read first and the key checked next, so nothing is written unless both pass.
QHttpServerResponse ShopServer::saveLogistics(Call &call)
{
    const QString name = input::nonEmptyText(call.body, u"logistics_name"_s, 100);
    const QString login = input::nonEmptyText(call.body, u"user_lg"_s, 200);
    // Trimmed before sealing, so spaces around a pasted password do not become part of it.
    const QString password = input::text(call.body, u"password_lg"_s, 200).trimmed();
    const std::optional<QString> token = input::optionalText(call.body, u"token"_s, 2000);
    // crypto::seal below depends on this key. A key of the wrong length is a fault of the server's
    // settings and not of the request, hence a runtime_error instead of an ApiError.
    if (m_settings.carrierKey.size() != crypto::keyBytes)
        throw std::runtime_error("the carrier key is not set");
    const qint64 id = insert(u"INSERT INTO logistics (user_id, logistics_name, user_lg, password_sealed, token, created_at) "
                             u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                             {call.userId, name, login, crypto::seal(m_settings.carrierKey, password.toUtf8()),
                              token ? QVariant(*token) : QVariant(), stamp(now())});
    // Read back so that the answer has the same form as an entry of listLogistics.
    QSqlQuery query = sql(u"SELECT "_s + accountColumns + u" FROM logistics WHERE id = ?"_s, {id});
    query.next();
    QJsonObject record = accountRecord(query);
    record.insert(u"status"_s, true);
    return record;
}

QHttpServerResponse ShopServer::listLogistics(Call &call)
{
    // The path names the user whose accounts are listed; only one's own may be read.
    if (call.pathId != call.userId)
        throw ApiError{403, u"ບັນຊີຂົນສົ່ງເຫຼົ່ານີ້ເປັນຂອງຮ້ານອື່ນ"_s, u"These carrier accounts belong to another account"_s};
    // Oldest account first; a user without accounts gets an empty list, not an error.
    QSqlQuery query = sql(u"SELECT "_s + accountColumns + u" FROM logistics WHERE user_id = ? ORDER BY id"_s, {call.userId});
    QJsonArray list;
    while (query.next())
        list.append(accountRecord(query));
    return list;
}

QHttpServerResponse ShopServer::deleteLogistics(Call &call)
{
    // The user id in the condition makes one statement do both checks: an unknown id and another
    // shop's account each affect no row and get the same 404.
    if (sql(u"DELETE FROM logistics WHERE id = ? AND user_id = ?"_s, {call.pathId, call.userId}).numRowsAffected() != 1)
        throw ApiError{404, u"ບໍ່ພົບບັນຊີຂົນສົ່ງນີ້ໃນຮ້ານຂອງທ່ານ"_s, u"No carrier account with this id in this shop"_s};
    return QJsonObject{{u"status"_s, true}, {u"id"_s, call.pathId}};
}

QHttpServerResponse ShopServer::synchroniseCarriers(Call &call)
{
    // No carrier system is reachable from a shop's own server: the run is recorded with what it
    // would have asked for (the parcels still without a tracking number) and changes nothing.
    QSqlQuery accounts = sql(u"SELECT COUNT(*) FROM logistics WHERE user_id = ?"_s, {call.userId});
    // A COUNT without grouping gives exactly one row, even when nothing matches, so the result of
    // next() needs no check.
    accounts.next();
    QSqlQuery pending = sql(u"SELECT COUNT(*) FROM trackings WHERE user_id = ? AND tracking_number = ''"_s, {call.userId});
    pending.next();
    const qint64 accountCount = accounts.value(0).toLongLong();
    const qint64 pendingCount = pending.value(0).toLongLong();
    // Taken once, so the recorded run and the answer carry the same time.
    const QString time = stamp(now());
    insert(u"INSERT INTO sync_runs (user_id, ran_at, accounts, pending) VALUES (?, ?, ?, ?)"_s,
           {call.userId, time, accountCount, pendingCount});
    return QJsonObject{{u"status"_s, true},
                       {u"ran_at"_s, time},
                       {u"accounts"_s, accountCount},
                       {u"pending"_s, pendingCount},
                       {u"updated"_s, 0},
                       {u"detail"_s, u"ເຊີບເວີນີ້ເຊື່ອມຕໍ່ລະບົບຂອງບໍລິສັດຂົນສົ່ງບໍ່ໄດ້, ຈຶ່ງບໍ່ມີຫຍັງປ່ຽນແປງ"_s}};
}

// Sets both notice flags of one shipment together. A flag left out of the body counts as 0 and is
// written as such: sending only notify_arrived = 1 clears notify_delivered. A caller that wants to
// keep a flag must send it again.
QHttpServerResponse ShopServer::updateNotify(Call &call)
{
    const qint64 id = input::id(call.body, u"tracking_id"_s);
    const qint64 arrived = input::optionalWholeNumber(call.body, u"notify_arrived"_s).value_or(0);
    const qint64 delivered = input::optionalWholeNumber(call.body, u"notify_delivered"_s).value_or(0);
    if (arrived > 1 || delivered > 1)
        throw ApiError{400, u"ການແຈ້ງເຕືອນຕ້ອງເປັນ 0 ຫຼື 1"_s, u"The notice flags must be 0 or 1"_s};
    // SQLite counts a matched row as affected even when its values stay the same, so repeating a
    // request succeeds; any count but 1 means the shipment is not this shop's or does not exist.
    if (sql(u"UPDATE trackings SET notify_arrived = ?, notify_delivered = ? WHERE id = ? AND user_id = ?"_s,
            {arrived, delivered, id, call.userId})
            .numRowsAffected()
        != 1)
        throw ApiError{404, u"ບໍ່ພົບລາຍການຈັດສົ່ງນີ້ໃນຮ້ານຂອງທ່ານ"_s, u"No shipment with this id in this shop"_s};
    return QJsonObject{{u"status"_s, true}, {u"tracking_id"_s, id}, {u"notify_arrived"_s, arrived},
                       {u"notify_delivered"_s, delivered}};
}

} // namespace brisko::server
