// Accounts, sessions, the push token and the version endpoints.
#include "api_error.h"
#include "crypto.h"
#include "json_input.h"
#include "shop_server.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

// A check of the rough shape only, used for sign-up and profile changes; whether the address
// exists is not tested.
QString checkedEmail(const QJsonObject &body)
{
    const QString email = input::nonEmptyText(body, u"email"_s, 254);
    const qsizetype at = email.indexOf(u'@');
    // The first "@" needs something on both sides: "@b" has it at 0 and "a@" at the last position,
    // so both are refused, as is a text without one (-1). "a@b" passes.
    if (at < 1 || at == email.size() - 1 || email.contains(u' '))
        throw ApiError{400, u"ອີເມວບໍ່ຖືກຕ້ອງ"_s, u"\"email\" is not an e-mail address"_s};
    return email;
}

} // namespace

// Creates an account in two steps, since hashing a password is slow on purpose. The first step
// works on copies alone and touches neither the server object nor the database; the second
// receives the hash and does the writing.
QHttpServerResponse ShopServer::signup(Call &call)
{
    const QString name = input::nonEmptyText(call.body, u"name"_s);
    const QString phone = input::nonEmptyText(call.body, u"phone"_s, 32);
    const QString email = checkedEmail(call.body);
    const QString password = input::text(call.body, u"password"_s, 1024);
    if (password.size() < 6)
        throw ApiError{400, u"ລະຫັດຜ່ານຕ້ອງມີຢ່າງໜ້ອຍ 6 ຕົວອັກສອນ"_s, u"The password must have at least 6 characters"_s};
    // Refuses a taken phone or address before any hashing is spent on it. The 0 stands for no
    // account yet, where editProfile() passes the user's own id.
    checkUniqueContact(phone, email, 0);
    const crypto::HashCost cost = m_settings.passwordCost;
    call.deferred = Deferred{
        [password, cost] { return QVariant(crypto::hashPassword(password, cost)); },
        [this, name, phone, email](const QVariant &hashed) -> QHttpServerResponse {
            const QString hash = hashed.toString();
            // Stops here so that no account is stored with an empty hash.
            if (hash.isEmpty())
                throw std::runtime_error("password hashing failed");
            // Another sign-up may have taken the phone or address while the password was hashed.
            checkUniqueContact(phone, email, 0);
            const qint64 id = insert(u"INSERT INTO users (name, phone, email, password_hash, created_at) VALUES (?, ?, ?, ?, ?)"_s,
                                     {name, phone, email, hash, stamp(now())});
            return QJsonObject{{u"status"_s, true},
                               {u"detail"_s, u"ສ້າງບັນຊີສຳເລັດ"_s},
                               {u"user"_s, QJsonObject{{u"id"_s, id}, {u"name"_s, name}, {u"phone"_s, phone}, {u"email"_s, email}}}};
        }};
    // Only fills the return value; the answer with the new user comes from the second step above.
    return QHttpServerResponse(QHttpServerResponse::StatusCode::Ok);
}

// Signs in by e-mail or phone. The account is looked up and the attempt registered first, then the
// password is checked as deferred work, and the last step records the outcome and opens the
// session.
QHttpServerResponse ShopServer::login(Call &call)
{
    // The field is called "email" but may hold a phone number, so it is bound to both columns. The
    // e-mail matches in any letter case, the phone only exactly.
    const QString name = input::nonEmptyText(call.body, u"email"_s, 254);
    const QString password = input::text(call.body, u"password"_s, 1024);
    // Folded so that attempts on "A@b" and "a@b" are counted against the same account.
    const QString account = name.trimmed().toCaseFolded();
    const QString peer = call.peer;
    QSqlQuery query = sql(u"SELECT id, password_hash FROM users WHERE email = ? COLLATE NOCASE OR phone = ?"_s,
                          {name, name});
    const bool known = query.next();
    const qint64 userId = known ? query.value(0).toLongLong() : 0;
    // Has to come before begin(): an attempt refused here for lack of room would otherwise be
    // registered without a finished() to close it.
    if (!deferredRoom())
        throw serverBusy();
    // A returned value is the number of seconds to wait. Without one the attempt is open, and
    // finished() must later be called with the same account and peer.
    if (const std::optional<qint64> wait = m_signIns.begin(account, peer, now().toSecsSinceEpoch()))
        throw ApiError{429, u"ເຂົ້າລະບົບຜິດຫຼາຍເທື່ອເກີນໄປ, ກະລຸນາລອງໃໝ່ໃນອີກ %1 ວິນາທີ"_s.arg(*wait),
                       u"Too many sign-in attempts; try again in %1 seconds"_s.arg(*wait), *wait};
    // An unknown account is checked against a hash of the same cost, so the answer takes as long
    // as for a real account with a wrong password.
    const QString hash = known ? query.value(1).toString() : m_unknownAccountHash;
    call.deferred = Deferred{
        [hash, password, known, hold = m_settings.beforePasswordCheck] {
            // An optional hook of the settings, run just before the check; an empty function is
            // skipped.
            if (hold)
                hold();
            // The order matters: with "known" in front, an unknown account would skip the
            // verification and answer sooner than a real one.
            return QVariant(crypto::verifyPassword(hash, password) && known);
        },
        [this, userId, account, peer](const QVariant &verified) -> QHttpServerResponse {
            const bool right = verified.toBool();
            // Comes before every throw below, so a wrong password is counted and the open attempt
            // is closed whatever the answer is.
            m_signIns.finished(account, peer, right, now().toSecsSinceEpoch());
            // A refused sign-in answers 400, not 401: the program shows the "detail" of other
            // statuses, while a 401 without a stored session passes silently.
            if (!right)
                throw ApiError{400, u"ອີເມວ, ເບີໂທ ຫຼື ລະຫັດຜ່ານບໍ່ຖືກຕ້ອງ"_s, u"The e-mail, phone number or password is wrong"_s};
            // Read again, as the account may have been blocked or removed during the check. Only
            // someone with the right password learns that it is blocked.
            QSqlQuery blocked = sql(u"SELECT blocked FROM users WHERE id = ?"_s, {userId});
            if (!blocked.next())
                throw ApiError{400, u"ອີເມວ, ເບີໂທ ຫຼື ລະຫັດຜ່ານບໍ່ຖືກຕ້ອງ"_s, u"The e-mail, phone number or password is wrong"_s};
            if (blocked.value(0).toInt() != 0)
                throw ApiError{403, u"ບັນຊີນີ້ຖືກລະງັບການໃຊ້ງານ, ກະລຸນາຕິດຕໍ່ຜູ້ດູແລລະບົບ"_s, u"This account is blocked; contact the system's administrator"_s};
            const Issued issued = openSession(userId);
            return QJsonObject{{u"access_token"_s, issued.accessToken},
                               {u"token_type"_s, u"bearer"_s},
                               {u"expires_in"_s, m_settings.tokenLifetimeSeconds},
                               {u"user"_s, sessionRecord(userId, issued.keyActive)}};
        }};
    return QHttpServerResponse(QHttpServerResponse::StatusCode::Ok);
}

// Trades a refresh key for a new pair of tokens. A current key is turned over, a key replaced
// shortly before gets the stored answer again, and anything else ends in sessionEnded().
QHttpServerResponse ShopServer::refreshToken(Call &call)
{
    const QString keyActive = input::text(call.body, u"key_active"_s, 256);
    // The sessions table holds digests of the keys, so the lookup goes by digest as well.
    const QString digest = crypto::digest(keyActive);
    const qint64 nowSecs = now().toSecsSinceEpoch();
    QSqlQuery query = sql(u"SELECT s.id, s.user_id, s.refresh_expires, u.blocked FROM sessions s "
                          u"JOIN users u ON u.id = s.user_id WHERE s.refresh_hash = ?"_s,
                          {digest});
    qint64 sessionId = 0;
    // The order of the tests keeps value(2) from being read without a row. A key is still good in
    // the very second it expires; one second later it goes to the next branch, where it is looked
    // up as a previous key.
    if (!keyActive.isEmpty() && query.next() && query.value(2).toLongLong() >= nowSecs) {
        sessionId = query.value(0).toLongLong();
    } else if (!keyActive.isEmpty()) {
        // A key replaced a moment ago: the same replacement again, so parallel refreshes with one
        // key all get the pair the first one got. Sent again later, the key has been copied:
        // the session ends.
        QSqlQuery previous = sql(u"SELECT id, prev_refresh_until, prev_answer FROM sessions WHERE prev_refresh_hash = ?"_s,
                                 {digest});
        if (!previous.next())
            return sessionEnded(0);
        sessionId = previous.value(0).toLongLong();
        // With prev_refresh_until at 1000, a repeat at 1000 is still answered, while one at 1001
        // ends the session.
        if (previous.value(1).toLongLong() < nowSecs)
            return sessionEnded(sessionId);
        QByteArray answer;
        // If nothing is stored or it cannot be opened, control falls through to a new turn-over
        // instead of ending the session.
        if (!previous.value(2).isNull() && crypto::open(m_settings.carrierKey, previous.value(2).toByteArray(), &answer)) {
            const QJsonDocument document = QJsonDocument::fromJson(answer);
            if (document.isObject())
                return document.object();
        }
        // Replaced by a profile change rather than a refresh: the session's key turns over again.
    } else {
        return sessionEnded(0);
    }
    // The way through a previous key brings only the session's id, so the user and the block are
    // read here for both ways.
    QSqlQuery owner = sql(u"SELECT s.user_id, u.blocked FROM sessions s JOIN users u ON u.id = s.user_id WHERE s.id = ?"_s,
                          {sessionId});
    if (!owner.next())
        return sessionEnded(0);
    if (owner.value(1).toInt() != 0)
        throw ApiError{403, u"ບັນຊີນີ້ຖືກລະງັບການໃຊ້ງານ, ກະລຸນາຕິດຕໍ່ຜູ້ດູແລລະບົບ"_s, u"This account is blocked; contact the system's administrator"_s};
    const qint64 userId = owner.value(0).toLongLong();
    // The old credential is used up: both the access token and the refresh key are replaced.
    const QString accessToken = crypto::randomToken();
    // The table gets the digest of the token; the token itself goes into the answer.
    sql(u"UPDATE sessions SET token_hash = ?, token_expires = ? WHERE id = ?"_s,
        {crypto::digest(accessToken), nowSecs + m_settings.tokenLifetimeSeconds, sessionId});
    const QString rotated = rotateRefresh(sessionId);
    const QJsonObject answer{{u"access_token"_s, accessToken},
                             {u"token_type"_s, u"bearer"_s},
                             {u"expires_in"_s, m_settings.tokenLifetimeSeconds},
                             {u"user"_s, sessionRecord(userId, rotated)}};
    // Kept sealed, never in the clear, for the grace window only (the next turn-over clears it).
    if (m_settings.carrierKey.size() == crypto::keyBytes) {
        // Must follow rotateRefresh(), whose turn-over clears this column and would wipe an answer
        // stored earlier. With a carrier key of another length nothing is stored, and a repeated
        // key leads to one more turn-over.
        sql(u"UPDATE sessions SET prev_answer = ? WHERE id = ?"_s,
            {crypto::seal(m_settings.carrierKey, QJsonDocument(answer).toJson(QJsonDocument::Compact)), sessionId});
    }
    return answer;
}

// Takes 0 when no session could be found, and then only answers. Otherwise the row is deleted and
// the session's event channel is told.
QHttpServerResponse ShopServer::sessionEnded(qint64 sessionId)
{
    if (sessionId > 0) {
        sql(u"DELETE FROM sessions WHERE id = ?"_s, {sessionId});
        m_events.endSession(sessionId);
    }
    // The end is told in an ordinary answer, not as an error: access_token is the number 0, where
    // a successful refresh has a string.
    return QJsonObject{{u"access_token"_s, 0}, {u"detail"_s, u"ການເຂົ້າລະບົບໝົດອາຍຸ, ກະລຸນາເຂົ້າລະບົບໃໝ່"_s}};
}

QHttpServerResponse ShopServer::eventsProbe(Call &call)
{
    // A plain GET of the event channel's address: tells a client that its token opens the
    // channel (the WebSocket upgrade itself cannot answer 401).
    return QJsonObject{{u"status"_s, true}, {u"user_id"_s, call.userId}};
}

QHttpServerResponse ShopServer::protectedRoute(Call &call)
{
    QSqlQuery query = sql(u"SELECT name FROM users WHERE id = ?"_s, {call.userId});
    query.next();
    return QJsonObject{{u"status"_s, true}, {u"user_id"_s, call.userId}, {u"name"_s, query.value(0).toString()},
                       {u"server_time"_s, stamp(now())}};
}

// The token belongs to the user, not the session, so an account holds one at a time and the latest
// one sent replaces it.
QHttpServerResponse ShopServer::saveFirebaseToken(Call &call)
{
    const QString token = input::text(call.body, u"firebase_token"_s, 4096);
    sql(u"UPDATE users SET firebase_token = ? WHERE id = ?"_s, {token, call.userId});
    return QJsonObject{{u"status"_s, true}};
}

// The platform is only echoed, with "windows" when none is given; version and download address are
// the same for every platform.
QHttpServerResponse ShopServer::checkVersion(Call &call)
{
    const QString platform = input::queryText(call.query, u"platform"_s, 32);
    return QJsonObject{{u"platform"_s, platform.isEmpty() ? u"windows"_s : platform},
                       {u"latest_version"_s, m_settings.latestVersion},
                       {u"download_url"_s, m_settings.downloadUrl}};
}

// Keeps the version a user last reported together with the time; each report overwrites the one
// before.
QHttpServerResponse ShopServer::updateVersionCurrent(Call &call)
{
    const QString version = input::queryText(call.query, u"version"_s, 64).trimmed();
    if (version.isEmpty())
        throw ApiError{400, u"ບໍ່ຮູ້ເວີຊັນຂອງໂປຣແກຣມ"_s, u"\"version\" is missing"_s};
    sql(u"UPDATE users SET app_version = ?, app_version_at = ? WHERE id = ?"_s, {version, stamp(now()), call.userId});
    return QJsonObject{{u"result"_s, true}};
}

QHttpServerResponse ShopServer::editProfile(Call &call)
{
    const QString name = input::nonEmptyText(call.body, u"name"_s);
    const QString phone = input::nonEmptyText(call.body, u"phone"_s, 32);
    const QString email = checkedEmail(call.body);
    // A missing field counts as empty and replaces the stored platforms.
    const QString platforms = input::optionalText(call.body, u"platform_order"_s).value_or(QString()).trimmed();
    // The user's own id is passed so that keeping one's phone or address is not taken for a clash.
    checkUniqueContact(phone, email, call.userId);
    sql(u"UPDATE users SET name = ?, phone = ?, email = ?, platform_order = ? WHERE id = ?"_s,
        {name, phone, email, platforms, call.userId});
    // The program stores this answer whole as its session record, so it carries a fresh refresh key.
    return sessionRecord(call.userId, rotateRefresh(call.sessionId));
}

// Replaces the shop's logo. An empty picture is refused, so a logo cannot be removed this way.
QHttpServerResponse ShopServer::editLogo(Call &call)
{
    const std::optional<QString> logo = input::optionalPicture(call.body, u"logo"_s);
    if (!logo || logo->isEmpty())
        throw ApiError{400, u"ຍັງບໍ່ໄດ້ເລືອກໂລໂກ້ຮ້ານ"_s, u"\"logo\" is missing"_s};
    sql(u"UPDATE users SET logo = ? WHERE id = ?"_s, {*logo, call.userId});
    // The key replaced here leaves no stored answer behind, so a client that still sends it within
    // the grace time gets a new turn-over in refreshToken().
    return sessionRecord(call.userId, rotateRefresh(call.sessionId));
}

} // namespace brisko::server
