#pragma once

#include "shop_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <functional>
#include <memory>

// The database a test's server keeps its data in: a SQLite file in `folder`, or, when the tests
// run against PostgreSQL (BRISKO_TEST_POSTGRES names the file holding the test server's address),
// a fresh database on that server, dropped again at the end.
class TestDatabase
{
public:
    explicit TestDatabase(const QString &folder);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    static bool postgres();
    // What --database and openShopDatabase take.
    QString location() const { return m_location; }

private:
    QString m_location;
    QString m_name; // the PostgreSQL database's name
};

// Runs a ShopServer in this process on a free loopback port with a fresh database, and talks
// to it over real HTTP.
class ServerFixture
{
public:
    struct Reply
    {
        int status = 0;
        QByteArray raw;
        QJsonDocument json;
        QJsonObject object() const { return json.object(); }
        QJsonArray array() const { return json.array(); }
        QString detail() const { return json.object().value(QStringLiteral("detail")).toString(); }
    };
    struct Shop
    {
        qint64 id = 0;
        QString token;
        QJsonObject user;
    };

    // `adjust` changes the test settings before the server starts.
    explicit ServerFixture(const std::function<void(brisko::server::ServerSettings &)> &adjust = {});
    ~ServerFixture();

    brisko::server::ShopServer &server() { return *m_server; }
    QSqlDatabase database() const;
    QByteArray carrierKey() const { return m_settings.carrierKey; }
    quint16 port() const { return m_port; }

    Reply get(const QString &path, const QUrlQuery &query = {}, const QString &token = {});
    Reply post(const QString &path, const QJsonObject &body, const QString &token = {});
    Reply postRaw(const QString &path, const QByteArray &body, const QString &token = {});
    Reply remove(const QString &path, const QString &token = {});
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    Reply send(const QByteArray &verb, const QString &path, const QUrlQuery &query, const QByteArray &body,
               const QString &token, const Headers &headers = {});

    // Signs up and signs in a shop; fails the current test when either step is refused.
    Shop openShop(const QString &name, const QString &phone, const QString &email,
                  const QString &password = QStringLiteral("secret-pass"));

    // Every row of every table as text, to prove that a refused request changed nothing.
    QString snapshot() const;

private:
    QTemporaryDir m_dir;
    TestDatabase m_database;
    QString m_connection;
    brisko::server::ServerSettings m_settings;
    std::unique_ptr<brisko::server::ShopServer> m_server;
    QNetworkAccessManager m_network;
    quint16 m_port = 0;
};

// A body as the program sends it: compact JSON.
QByteArray json(const QJsonObject &object);
// The nine statuses by position, as the program uses them.
QString statusAt(int index);
QString userIdText(qint64 id);
// A real picture (PNG) of the given size in Base64, as a photo or logo is sent.
QString pictureBase64(int width = 8, int height = 8);
