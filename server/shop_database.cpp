#include "shop_database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

const QStringList &schema()
{
    static const QStringList statements = {
        uR"(CREATE TABLE IF NOT EXISTS users (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            name TEXT NOT NULL,
            phone TEXT NOT NULL UNIQUE,
            email TEXT NOT NULL UNIQUE COLLATE NOCASE,
            password_hash TEXT NOT NULL,
            logo TEXT,
            platform_order TEXT NOT NULL DEFAULT '',
            blocked INTEGER NOT NULL DEFAULT 0,
            app_version TEXT,
            app_version_at TEXT,
            firebase_token TEXT,
            created_at TEXT NOT NULL))"_s,
        uR"(CREATE TABLE IF NOT EXISTS sessions (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            token_hash TEXT NOT NULL UNIQUE,
            token_expires INTEGER NOT NULL,
            refresh_hash TEXT NOT NULL UNIQUE,
            refresh_expires INTEGER NOT NULL,
            created_at TEXT NOT NULL))"_s,
        uR"(CREATE TABLE IF NOT EXISTS products (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            product_name TEXT NOT NULL,
            product_code TEXT NOT NULL,
            product_quantity INTEGER NOT NULL CHECK (product_quantity >= 0),
            product_unit TEXT NOT NULL,
            buy_price INTEGER NOT NULL,
            sale_price INTEGER NOT NULL,
            product_photo TEXT,
            product_status INTEGER NOT NULL DEFAULT 1,
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL))"_s,
        uR"(CREATE TABLE IF NOT EXISTS orders (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            order_number TEXT NOT NULL UNIQUE,
            platform_order TEXT,
            order_date TEXT NOT NULL))"_s,
        uR"(CREATE TABLE IF NOT EXISTS payments (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            payment_code TEXT NOT NULL UNIQUE,
            total_amount REAL NOT NULL,
            total_discount REAL NOT NULL,
            total_payment REAL NOT NULL,
            total_capital REAL NOT NULL,
            total_profit REAL NOT NULL,
            payment_date TEXT NOT NULL,
            cancelled INTEGER NOT NULL DEFAULT 0,
            cancelled_at TEXT))"_s,
        uR"(CREATE TABLE IF NOT EXISTS payment_items (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            payment_id INTEGER NOT NULL REFERENCES payments(id) ON DELETE CASCADE,
            product_id INTEGER NOT NULL,
            product_name TEXT NOT NULL,
            quantity INTEGER NOT NULL,
            buy_price REAL NOT NULL,
            sale_price REAL NOT NULL))"_s,
        uR"(CREATE TABLE IF NOT EXISTS trackings (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            payment_code TEXT,
            product_detail TEXT NOT NULL,
            sale_price TEXT NOT NULL,
            client_name TEXT NOT NULL,
            client_phone TEXT NOT NULL,
            client_address TEXT NOT NULL,
            company_logistic TEXT NOT NULL,
            date_order TEXT NOT NULL,
            date_update TEXT NOT NULL,
            pay_option TEXT NOT NULL,
            pay_hipping TEXT NOT NULL,
            tracking_status TEXT NOT NULL,
            tracking_number TEXT NOT NULL DEFAULT '',
            notify_arrived INTEGER NOT NULL DEFAULT 0,
            notify_delivered INTEGER NOT NULL DEFAULT 0,
            created_at TEXT NOT NULL))"_s,
        uR"(CREATE TABLE IF NOT EXISTS logistics (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            logistics_name TEXT NOT NULL,
            user_lg TEXT NOT NULL,
            password_sealed BLOB NOT NULL,
            token TEXT,
            created_at TEXT NOT NULL))"_s,
        uR"(CREATE TABLE IF NOT EXISTS sync_runs (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            ran_at TEXT NOT NULL,
            accounts INTEGER NOT NULL,
            pending INTEGER NOT NULL))"_s,
        u"CREATE INDEX IF NOT EXISTS products_user ON products(user_id, product_status)"_s,
        u"CREATE INDEX IF NOT EXISTS orders_user ON orders(user_id)"_s,
        u"CREATE INDEX IF NOT EXISTS payments_user ON payments(user_id, payment_date)"_s,
        u"CREATE INDEX IF NOT EXISTS items_payment ON payment_items(payment_id)"_s,
        u"CREATE INDEX IF NOT EXISTS trackings_user ON trackings(user_id, date_order)"_s,
        u"CREATE INDEX IF NOT EXISTS trackings_code ON trackings(user_id, payment_code)"_s,
        u"CREATE INDEX IF NOT EXISTS logistics_user ON logistics(user_id)"_s,
        u"CREATE INDEX IF NOT EXISTS sessions_user ON sessions(user_id)"_s,
    };
    return statements;
}

} // namespace

bool openShopDatabase(const QString &path, const QString &connectionName, QString *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connectionName);
    db.setDatabaseName(path);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    // WAL keeps readers and the writer apart; FULL makes each commit durable before it returns,
    // so a signal or a power cut after an answer never loses that answer's write.
    const QStringList pragmas = {u"PRAGMA foreign_keys = ON"_s, u"PRAGMA journal_mode = WAL"_s,
                                 u"PRAGMA synchronous = FULL"_s, u"PRAGMA busy_timeout = 5000"_s};
    for (const QString &statement : pragmas + schema()) {
        if (!query.exec(statement)) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace brisko::server
