// Accounts, sessions, the push token and the version endpoints.
#include "api_error.h"
#include "crypto.h"
#include "json_input.h"
#include "shop_server.h"

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

QString checkedEmail(const QJsonObject &body)
{
    const QString email = input::nonEmptyText(body, u"email"_s, 254);
    const qsizetype at = email.indexOf(u'@');
    if (at < 1 || at == email.size() - 1 || email.contains(u' '))
        throw ApiError{400, u"\"email\" is not an e-mail address"_s};
    return email;
}

} // namespace

QHttpServerResponse ShopServer::signup(Call &call)
{
    const QString name = input::nonEmptyText(call.body, u"name"_s);
    const QString phone = input::nonEmptyText(call.body, u"phone"_s, 32);
    const QString email = checkedEmail(call.body);
    const QString password = input::text(call.body, u"password"_s, 1024);
    if (password.size() < 6)
        throw ApiError{400, u"The password must have at least 6 characters"_s};
    checkUniqueContact(phone, email, 0);
    const QString hash = crypto::hashPassword(password, m_settings.passwordCost);
    if (hash.isEmpty())
        throw std::runtime_error("password hashing failed");
    const qint64 id = insert(u"INSERT INTO users (name, phone, email, password_hash, created_at) VALUES (?, ?, ?, ?, ?)"_s,
                             {name, phone, email, hash, stamp(now())});
    return QJsonObject{{u"status"_s, true},
                       {u"detail"_s, u"The account was created"_s},
                       {u"user"_s, QJsonObject{{u"id"_s, id}, {u"name"_s, name}, {u"phone"_s, phone}, {u"email"_s, email}}}};
}

QHttpServerResponse ShopServer::login(Call &call)
{
    const QString name = input::nonEmptyText(call.body, u"email"_s, 254);
    const QString password = input::text(call.body, u"password"_s, 1024);
    QSqlQuery query = sql(u"SELECT id, password_hash, blocked FROM users WHERE email = ? COLLATE NOCASE OR phone = ?"_s,
                          {name, name});
    // A refused sign-in answers 400, not 401: the program shows the "detail" of other statuses,
    // while a 401 without a stored session passes silently.
    if (!query.next() || !crypto::verifyPassword(query.value(1).toString(), password))
        throw ApiError{400, u"The e-mail, phone number or password is wrong"_s};
    if (query.value(2).toInt() != 0)
        throw ApiError{403, u"This account is blocked; contact the system's administrator"_s};
    const qint64 userId = query.value(0).toLongLong();
    const Issued issued = openSession(userId);
    return QJsonObject{{u"access_token"_s, issued.accessToken},
                       {u"token_type"_s, u"bearer"_s},
                       {u"expires_in"_s, m_settings.tokenLifetimeSeconds},
                       {u"user"_s, sessionRecord(userId, issued.keyActive)}};
}

QHttpServerResponse ShopServer::refreshToken(Call &call)
{
    const QString keyActive = input::text(call.body, u"key_active"_s, 256);
    QSqlQuery query = sql(u"SELECT s.id, s.user_id, s.refresh_expires, u.blocked FROM sessions s "
                          u"JOIN users u ON u.id = s.user_id WHERE s.refresh_hash = ?"_s,
                          {crypto::digest(keyActive)});
    if (keyActive.isEmpty() || !query.next() || query.value(2).toLongLong() < now().toSecsSinceEpoch()) {
        return QJsonObject{{u"access_token"_s, 0}, {u"detail"_s, u"The session has ended; sign in again"_s}};
    }
    if (query.value(3).toInt() != 0)
        throw ApiError{403, u"This account is blocked; contact the system's administrator"_s};
    const qint64 sessionId = query.value(0).toLongLong();
    const qint64 userId = query.value(1).toLongLong();
    // The old credential is used up: both the access token and the refresh key are replaced.
    const QString accessToken = crypto::randomToken();
    sql(u"UPDATE sessions SET token_hash = ?, token_expires = ? WHERE id = ?"_s,
        {crypto::digest(accessToken), now().toSecsSinceEpoch() + m_settings.tokenLifetimeSeconds, sessionId});
    const QString rotated = rotateRefresh(sessionId);
    return QJsonObject{{u"access_token"_s, accessToken},
                       {u"token_type"_s, u"bearer"_s},
                       {u"expires_in"_s, m_settings.tokenLifetimeSeconds},
                       {u"user"_s, sessionRecord(userId, rotated)}};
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

QHttpServerResponse ShopServer::saveFirebaseToken(Call &call)
{
    const QString token = input::text(call.body, u"firebase_token"_s, 4096);
    sql(u"UPDATE users SET firebase_token = ? WHERE id = ?"_s, {token, call.userId});
    return QJsonObject{{u"status"_s, true}};
}

QHttpServerResponse ShopServer::checkVersion(Call &call)
{
    const QString platform = input::queryText(call.query, u"platform"_s, 32);
    return QJsonObject{{u"platform"_s, platform.isEmpty() ? u"windows"_s : platform},
                       {u"latest_version"_s, m_settings.latestVersion},
                       {u"download_url"_s, m_settings.downloadUrl}};
}

QHttpServerResponse ShopServer::updateVersionCurrent(Call &call)
{
    const QString version = input::queryText(call.query, u"version"_s, 64).trimmed();
    if (version.isEmpty())
        throw ApiError{400, u"\"version\" is missing"_s};
    sql(u"UPDATE users SET app_version = ?, app_version_at = ? WHERE id = ?"_s, {version, stamp(now()), call.userId});
    return QJsonObject{{u"result"_s, true}};
}

QHttpServerResponse ShopServer::editProfile(Call &call)
{
    const QString name = input::nonEmptyText(call.body, u"name"_s);
    const QString phone = input::nonEmptyText(call.body, u"phone"_s, 32);
    const QString email = checkedEmail(call.body);
    const QString platforms = input::optionalText(call.body, u"platform_order"_s).value_or(QString()).trimmed();
    checkUniqueContact(phone, email, call.userId);
    sql(u"UPDATE users SET name = ?, phone = ?, email = ?, platform_order = ? WHERE id = ?"_s,
        {name, phone, email, platforms, call.userId});
    // The program stores this answer whole as its session record, so it carries a fresh refresh key.
    return sessionRecord(call.userId, rotateRefresh(call.sessionId));
}

QHttpServerResponse ShopServer::editLogo(Call &call)
{
    const std::optional<QString> logo = input::optionalPicture(call.body, u"logo"_s);
    if (!logo || logo->isEmpty())
        throw ApiError{400, u"\"logo\" is missing"_s};
    sql(u"UPDATE users SET logo = ? WHERE id = ?"_s, {*logo, call.userId});
    return sessionRecord(call.userId, rotateRefresh(call.sessionId));
}

} // namespace brisko::server
