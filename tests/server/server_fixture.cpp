/*
 * Gives server tests a throwaway database, a running shop server and a way to send it requests.
 * The fixture's constructor opens the database under a named connection, builds the server on that
 * name and listens on loopback. Each request helper then goes through send(), which turns the
 * event loop until the reply has finished. Teardown runs the other way: server, connection, then
 * database. Setup failures abort the whole process through qFatal, while a refused sign-up or
 * sign-in fails just the current test.
 */
#include "server_fixture.h"

#include "crypto.h"
#include "shop_database.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QUrl>
#include <QEventLoop>
#include <QImage>
#include <QHostAddress>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;
using brisko::server::ShopServer;

namespace {
// Both counters are raised before use, so fixtures in one process never share a connection name or
// a PostgreSQL database name.
int fixtureCount = 0;
int databaseCount = 0;

QString postgresServer()
{
    QFile file(qEnvironmentVariable("BRISKO_TEST_POSTGRES"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the PostgreSQL test server's address from %s", qPrintable(file.fileName()));
    // Trimmed because a line break at the end of the file would otherwise become part of the
    // address.
    return QString::fromUtf8(file.readAll()).trimmed();
}

// Runs one statement on the test server's maintenance database.
void administer(const QString &statement)
{
    {
        // The inner block makes the query and its database handle go out of scope before
        // removeDatabase, which requires that nothing still uses the connection.
        QString error;
        if (!brisko::server::connectPostgres(postgresServer(), u"test-administration"_s, &error))
            qFatal("cannot reach the PostgreSQL test server: %s", qPrintable(error));
        QSqlQuery query(QSqlDatabase::database(u"test-administration"_s));
        if (!query.exec(statement))
            qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(u"test-administration"_s);
}

} // namespace

bool TestDatabase::postgres()
{
    return qEnvironmentVariableIsSet("BRISKO_TEST_POSTGRES");
}

TestDatabase::TestDatabase(const QString &folder)
{
    if (!postgres()) {
        m_location = folder + u"/shop.sqlite"_s;
        return;
    }
    // The process id keeps test programs running side by side apart: process 4711 creating its
    // third database gets brisko_test_4711_3.
    m_name = u"brisko_test_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++databaseCount);
    // A process id can come round again, so a database left by a run that aborted may already hold
    // this name, and CREATE DATABASE would then fail.
    administer(u"DROP DATABASE IF EXISTS %1"_s.arg(m_name));
    administer(u"CREATE DATABASE %1"_s.arg(m_name));
    QUrl url(postgresServer());
    // Only the path is swapped, so host, port and credentials stay those of the test server's
    // address.
    url.setPath(u'/' + m_name);
    m_location = url.toString();
}

TestDatabase::~TestDatabase()
{
    // The name stays empty for SQLite, where there is nothing to drop. FORCE ends sessions still
    // connected, which would otherwise make PostgreSQL refuse the drop.
    if (!m_name.isEmpty())
        administer(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(m_name));
}

ServerFixture::ServerFixture(const std::function<void(brisko::server::ServerSettings &)> &adjust)
    : m_database(m_dir.path())
    , m_connection(u"fixture-%1"_s.arg(++fixtureCount))
{
    if (!brisko::server::crypto::initialise())
        qFatal("libsodium could not start");
    // Must come before the server is built, since ShopServer is handed just the connection's name,
    // not a handle.
    QString error;
    if (!brisko::server::openShopDatabase(m_database.location(), m_connection, &error))
        qFatal("cannot open the test database: %s", qPrintable(error));
    m_settings.tokenLifetimeSeconds = 3600;
    m_settings.longPendingDays = 7;
    m_settings.latestVersion = u"2.0.1"_s;
    m_settings.downloadUrl = u"http://127.0.0.1/download/brisko-setup.exe"_s;
    m_settings.carrierKey = brisko::server::crypto::randomKey();
    m_settings.connections.maxBodyBytes = 1024 * 1024;
    m_settings.passwordCost = brisko::server::crypto::HashCost::Minimal;
    // Runs after the defaults, so a test's own values win, and carrierKey() returns the key as
    // adjusted.
    if (adjust)
        adjust(m_settings);
    m_server = std::make_unique<ShopServer>(m_settings, m_connection);
    // Port 0 lets the system choose a free port; a returned 0 means that listening failed.
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        qFatal("cannot listen on loopback");
}

ServerFixture::~ServerFixture()
{
    // The server goes first because it works on the connection closed next. The database member is
    // destroyed after this body, so it is dropped once the connection is gone.
    m_server.reset();
    QSqlDatabase::database(m_connection).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase ServerFixture::database() const
{
    return QSqlDatabase::database(m_connection);
}

ServerFixture::Reply ServerFixture::send(const QByteArray &verb, const QString &path, const QUrlQuery &query,
                                         const QByteArray &body, const QString &token, const Headers &headers)
{
    QUrl url(u"http://127.0.0.1:%1"_s.arg(m_port) + path);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    request.setRawHeader("Accept", "application/json");
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    // Applied last, so a caller's header replaces a default of the same name, such as
    // Content-Type.
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, and the loop would then
    // never quit.
    if (!reply->isFinished())
        loop.exec();
    Reply result;
    // Without an HTTP response the attribute is unset and the status becomes 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.raw = reply->readAll();
    result.json = QJsonDocument::fromJson(result.raw);
    reply->deleteLater();
    return result;
}

ServerFixture::Reply ServerFixture::get(const QString &path, const QUrlQuery &query, const QString &token)
{
    return send("GET", path, query, {}, token);
}

ServerFixture::Reply ServerFixture::post(const QString &path, const QJsonObject &body, const QString &token)
{
    return send("POST", path, {}, json(body), token);
}

ServerFixture::Reply ServerFixture::postRaw(const QString &path, const QByteArray &body, const QString &token)
{
    // The bytes go out unserialised, so a test can send a body that is not valid JSON.
    return send("POST", path, {}, body, token);
}

ServerFixture::Reply ServerFixture::remove(const QString &path, const QString &token)
{
    return send("DELETE", path, {}, {}, token);
}

ServerFixture::Shop ServerFixture::openShop(const QString &name, const QString &phone, const QString &email,
                                            const QString &password)
{
    Shop shop;
    const Reply signup = post(u"/user/signup"_s,
                              {{u"name"_s, name}, {u"phone"_s, phone}, {u"email"_s, email}, {u"password"_s, password}});
    if (signup.status != 200) {
        // qFail records the failure but does not leave the test function, so the caller goes on
        // with a shop whose id is 0 and whose token is empty.
        QTest::qFail(qPrintable(u"sign-up refused: "_s + QString::fromUtf8(signup.raw)), __FILE__, __LINE__);
        return shop;
    }
    const Reply login = post(u"/user/login"_s, {{u"email"_s, email}, {u"password"_s, password}});
    if (login.status != 200) {
        QTest::qFail(qPrintable(u"sign-in refused: "_s + QString::fromUtf8(login.raw)), __FILE__, __LINE__);
        return shop;
    }
    shop.token = login.object().value(u"access_token"_s).toString();
    shop.user = login.object().value(u"user"_s).toObject();
    shop.id = shop.user.value(u"id"_s).toInteger();
    return shop;
}

QString ServerFixture::snapshot() const
{
    QString out;
    QSqlQuery tables(database());
    tables.exec(brisko::server::backendOf(database()) == brisko::server::Backend::PostgreSQL
                    ? u"SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' ORDER BY 1"_s
                    : u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s);
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        out += u"# "_s + table + u'\n';
        QSqlQuery rows(database());
        // The quotes keep a table name that is also an SQL keyword from being parsed as one.
        rows.exec(u"SELECT * FROM \"%1\""_s.arg(table));
        QStringList lines;
        while (rows.next()) {
            QString line;
            for (int i = 0; i < rows.record().count(); ++i)
                line += rows.value(i).toString() + u'|';
            lines.append(line);
        }
        // A SELECT without ORDER BY promises no row order, so sorting the text makes two snapshots
        // of equal data compare equal. The order is textual: "10|" comes before "2|".
        lines.sort();
        out += lines.join(u'\n') + u'\n';
    }
    return out;
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString statusAt(int index)
{
    return ShopServer::trackingStatuses().at(index);
}

QString userIdText(qint64 id)
{
    return QString::number(id);
}

QString pictureBase64(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}
