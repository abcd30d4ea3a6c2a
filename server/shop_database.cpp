#include "shop_database.h"

#include "core/search_key.h"

#include <QSqlDriver>
#include <sqlite3.h>

#include <QFileInfo>
#include <QFile>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QRegularExpression>
#include <QUrl>

#include <functional>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

struct Table
{
    QString name;
    QString columns;
};

// Every amount of money is a whole number of kip in an INTEGER column.
const QList<Table> &tables()
{
    static const QList<Table> list = {
        {u"users"_s, uR"(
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
            created_at TEXT NOT NULL)"_s},
        {u"sessions"_s, uR"(
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            token_hash TEXT NOT NULL UNIQUE,
            token_expires INTEGER NOT NULL,
            refresh_hash TEXT NOT NULL UNIQUE,
            refresh_expires INTEGER NOT NULL,
            created_at TEXT NOT NULL,
            prev_refresh_hash TEXT,
            prev_refresh_until INTEGER NOT NULL DEFAULT 0,
            prev_answer BLOB)"_s},
        {u"products"_s, uR"(
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            product_name TEXT NOT NULL,
            product_code TEXT NOT NULL,
            product_quantity INTEGER NOT NULL,
            product_unit TEXT NOT NULL,
            buy_price INTEGER NOT NULL,
            sale_price INTEGER NOT NULL,
            product_photo TEXT,
            product_status INTEGER NOT NULL DEFAULT 1,
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL)"_s},
        {u"orders"_s, uR"(
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            order_number TEXT NOT NULL UNIQUE,
            platform_order TEXT,
            order_date TEXT NOT NULL)"_s},
        {u"payments"_s, uR"(
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            payment_code TEXT NOT NULL UNIQUE,
            total_amount INTEGER NOT NULL,
            total_discount INTEGER NOT NULL,
            total_payment INTEGER NOT NULL,
            total_capital INTEGER NOT NULL,
            total_profit INTEGER NOT NULL,
            payment_date TEXT NOT NULL,
            cancelled INTEGER NOT NULL DEFAULT 0,
            cancelled_at TEXT,
            made_offline INTEGER NOT NULL DEFAULT 0)"_s},
        {u"payment_items"_s, uR"(
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            payment_id INTEGER NOT NULL REFERENCES payments(id) ON DELETE CASCADE,
            product_id INTEGER NOT NULL,
            product_name TEXT NOT NULL,
            quantity INTEGER NOT NULL,
            buy_price INTEGER NOT NULL,
            sale_price INTEGER NOT NULL)"_s},
        {u"trackings"_s, uR"(
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            payment_code TEXT,
            product_detail TEXT NOT NULL,
            sale_price INTEGER NOT NULL,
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
            created_at TEXT NOT NULL)"_s},
        {u"logistics"_s, uR"(
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            logistics_name TEXT NOT NULL,
            user_lg TEXT NOT NULL,
            password_sealed BLOB NOT NULL,
            token TEXT,
            created_at TEXT NOT NULL)"_s},
        {u"sync_runs"_s, uR"(
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            ran_at TEXT NOT NULL,
            accounts INTEGER NOT NULL,
            pending INTEGER NOT NULL)"_s},
        // The shop's expenses, a day each, and the categories it files them under.
        {u"expenses"_s, uR"(
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            expense_date TEXT NOT NULL,
            amount INTEGER NOT NULL,
            category TEXT NOT NULL,
            note TEXT NOT NULL DEFAULT '',
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL)"_s},
        {u"expense_categories"_s, uR"(
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            position INTEGER NOT NULL,
            name TEXT NOT NULL,
            PRIMARY KEY (user_id, position))"_s},
        // One row per Idempotency-Key a shop used: the request it came with (as a digest) and the
        // answer given, so that a repeat is answered the same without doing the write again.
        {u"idempotency_keys"_s, uR"(
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            idempotency_key TEXT NOT NULL,
            request_digest TEXT NOT NULL,
            status INTEGER NOT NULL,
            answer BLOB NOT NULL,
            created_at INTEGER NOT NULL,
            PRIMARY KEY (user_id, idempotency_key))"_s},
    };
    return list;
}

const QStringList &indexes()
{
    static const QStringList statements = {
        u"CREATE INDEX IF NOT EXISTS products_user ON products(user_id, product_status)"_s,
        u"CREATE INDEX IF NOT EXISTS orders_user ON orders(user_id)"_s,
        u"CREATE INDEX IF NOT EXISTS payments_user ON payments(user_id, payment_date)"_s,
        u"CREATE INDEX IF NOT EXISTS items_payment ON payment_items(payment_id)"_s,
        u"CREATE INDEX IF NOT EXISTS trackings_user ON trackings(user_id, date_order)"_s,
        u"CREATE INDEX IF NOT EXISTS trackings_code ON trackings(user_id, payment_code)"_s,
        u"CREATE INDEX IF NOT EXISTS logistics_user ON logistics(user_id)"_s,
        u"CREATE INDEX IF NOT EXISTS sessions_user ON sessions(user_id)"_s,
        u"CREATE INDEX IF NOT EXISTS sessions_previous ON sessions(prev_refresh_hash)"_s,
        u"CREATE INDEX IF NOT EXISTS idempotency_age ON idempotency_keys(created_at)"_s,
        u"CREATE INDEX IF NOT EXISTS expenses_user ON expenses(user_id, expense_date)"_s,
    };
    return statements;
}

// Columns that hold money, by table. Databases made before amounts were whole kip declared some
// of them REAL (sale totals, sold lines) or TEXT (a parcel's amount); they are rebuilt on open.
struct MoneyColumns
{
    QString table;
    QStringList columns;
};

const QList<MoneyColumns> &moneyColumns()
{
    static const QList<MoneyColumns> list = {
        {u"products"_s, {u"buy_price"_s, u"sale_price"_s}},
        {u"payments"_s, {u"total_amount"_s, u"total_discount"_s, u"total_payment"_s, u"total_capital"_s, u"total_profit"_s}},
        {u"payment_items"_s, {u"buy_price"_s, u"sale_price"_s}},
        {u"trackings"_s, {u"sale_price"_s}},
    };
    return list;
}

const Table &tableNamed(const QString &name)
{
    for (const Table &table : tables()) {
        if (table.name == name)
            return table;
    }
    qFatal("no table %s", qPrintable(name));
}

class Upgrade
{
public:
    explicit Upgrade(QSqlDatabase db)
        : m_db(std::move(db))
        , m_query(m_db)
    {
    }

    bool run(const QString &statement, QString *error)
    {
        if (m_query.exec(statement))
            return true;
        *error = statement.simplified().left(80) + u": "_s + m_query.lastError().text();
        return false;
    }

    // The stored columns of a table and their declared types; empty when the table is missing.
    QList<std::pair<QString, QString>> columns(const QString &table)
    {
        QList<std::pair<QString, QString>> result;
        if (m_query.exec(u"PRAGMA table_info(\"%1\")"_s.arg(table))) {
            while (m_query.next())
                result.append({m_query.value(1).toString(), m_query.value(2).toString().toUpper()});
        }
        m_query.finish();
        return result;
    }

    // Ends the upgrade's transaction without its changes; false, for the caller to return.
    bool rollBack()
    {
        QString ignored;
        run(u"ROLLBACK"_s, &ignored);
        return false;
    }

    QSqlQuery &query() { return m_query; }

private:
    QSqlDatabase m_db;
    QSqlQuery m_query;
};

// Brings every money column to INTEGER. Each text or real amount is rounded to the nearest kip
// (half away from zero); a value that is not a number stops the upgrade with the database as it
// was. A copy of the database is written beside it first, and the whole change is one transaction
// that is checked row by row before it commits.
// A sale made offline may take a product's stock below zero (the goods have left the shop), so
// the stock column no longer refuses it; the requests that lower the stock check it themselves.
// Databases made before hold a CHECK that SQLite cannot drop: the table is made again without
// it and its rows copied as they are, in one transaction (foreign keys are not on yet).
bool allowStockBelowZero(const QSqlDatabase &db, QString *error)
{
    Upgrade upgrade(db);
    QSqlQuery &query = upgrade.query();
    QString stored;
    if (query.exec(u"SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'products'"_s) && query.next())
        stored = query.value(0).toString();
    query.finish();
    if (!stored.contains(u"CHECK (product_quantity >= 0)"_s))
        return true; // a fresh database, or one done already
    const auto definition = std::find_if(tables().cbegin(), tables().cend(), [](const Table &t) { return t.name == u"products"_s; });
    QStringList columns;
    for (const auto &[name, type] : upgrade.columns(u"products"_s))
        columns << u"\"%1\""_s.arg(name);
    const QString list = columns.join(u", "_s);
    QSqlDatabase connection = db;
    if (!connection.transaction()) {
        *error = connection.lastError().text();
        return false;
    }
    const bool done = upgrade.run(u"CREATE TABLE products_stock_upgrade (%1)"_s.arg(definition->columns), error)
                      && upgrade.run(u"INSERT INTO products_stock_upgrade (%1) SELECT %1 FROM products"_s.arg(list), error)
                      && upgrade.run(u"DROP TABLE products"_s, error)
                      && upgrade.run(u"ALTER TABLE products_stock_upgrade RENAME TO products"_s, error);
    if (!done || !connection.commit()) {
        if (done)
            *error = connection.lastError().text();
        connection.rollback();
        return false;
    }
    return true;
}

bool upgradeMoneyColumns(const QSqlDatabase &db, const QString &path, QString *error)
{
    Upgrade upgrade(db);
    QList<MoneyColumns> stale;
    for (const MoneyColumns &money : moneyColumns()) {
        const auto stored = upgrade.columns(money.table);
        for (const auto &[name, type] : stored) {
            if (money.columns.contains(name) && type != u"INTEGER"_s) {
                stale.append(money);
                break;
            }
        }
    }
    if (stale.isEmpty())
        return true;

    for (const MoneyColumns &money : std::as_const(stale)) {
        for (const QString &column : money.columns) {
            if (!upgrade.run(u"SELECT rowid, \"%1\" FROM \"%2\" WHERE typeof(\"%1\") NOT IN ('integer', 'real') "
                             u"OR abs(\"%1\") > 1e15"_s.arg(column, money.table),
                             error))
                return false;
            while (upgrade.query().next()) {
                bool ok = false;
                const double value = upgrade.query().value(1).toString().trimmed().toDouble(&ok);
                if (!ok || !std::isfinite(value) || std::fabs(value) > 1e15) {
                    *error = u"%1.%2 of row %3 holds \"%4\", which is not an amount; the database was left unchanged"_s
                                 .arg(money.table, column, upgrade.query().value(0).toString(),
                                      upgrade.query().value(1).toString().left(40));
                    return false;
                }
            }
        }
    }

    upgrade.query().finish(); // VACUUM needs every statement of the connection finished
    const QString copy = path + u".before-whole-kip-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QSqlQuery backup(db);
    if (!backup.prepare(u"VACUUM INTO ?"_s) || (backup.addBindValue(copy), !backup.exec())) {
        *error = u"Cannot write the copy "_s + copy + u" before upgrading the database: "_s + backup.lastError().text();
        return false;
    }

    // Rebuilding a table that others refer to needs the foreign keys off (outside a transaction),
    // else dropping the old table would delete the rows that refer to it.
    if (!upgrade.run(u"PRAGMA foreign_keys = OFF"_s, error) || !upgrade.run(u"BEGIN IMMEDIATE"_s, error))
        return false;
    auto fail = [&] { return upgrade.rollBack(); };
    for (const MoneyColumns &money : std::as_const(stale)) {
        const QString fresh = money.table + u"_whole_kip"_s;
        QStringList names;
        QStringList values;
        for (const auto &[name, type] : upgrade.columns(money.table)) {
            names.append(u'"' + name + u'"');
            values.append(money.columns.contains(name)
                              ? u"CAST(round(CAST(\"%1\" AS REAL)) AS INTEGER)"_s.arg(name)
                              : u'"' + name + u'"');
        }
        if (!upgrade.run(u"CREATE TABLE \"%1\" (%2)"_s.arg(fresh, tableNamed(money.table).columns), error)
            || !upgrade.run(u"INSERT INTO \"%1\" (%2) SELECT %3 FROM \"%4\" ORDER BY rowid"_s.arg(
                                fresh, names.join(u", "_s), values.join(u", "_s), money.table),
                            error))
            return fail();
        // Every row came across, and no amount moved by more than the rounding.
        QStringList moved;
        for (const QString &column : money.columns)
            moved.append(u"abs(n.\"%1\" - CAST(o.\"%1\" AS REAL)) > 0.5"_s.arg(column));
        if (!upgrade.run(u"SELECT (SELECT COUNT(*) FROM \"%1\") - (SELECT COUNT(*) FROM \"%2\"), "
                         u"(SELECT COUNT(*) FROM \"%1\" o JOIN \"%2\" n ON n.rowid = o.rowid WHERE %3)"_s.arg(
                             money.table, fresh, moved.join(u" OR "_s)),
                         error)
            || !upgrade.query().next())
            return fail();
        if (upgrade.query().value(0).toLongLong() != 0 || upgrade.query().value(1).toLongLong() != 0) {
            *error = u"Upgrading the amounts of %1 did not keep every row; the database was left unchanged"_s.arg(money.table);
            return fail();
        }
        // Ids of deleted rows are not handed out again: the table's id counter comes across too.
        if (!upgrade.run(u"SELECT seq FROM sqlite_sequence WHERE name = '%1'"_s.arg(money.table), error))
            return fail();
        const qint64 lastId = upgrade.query().next() ? upgrade.query().value(0).toLongLong() : 0;
        if (!upgrade.run(u"DROP TABLE \"%1\""_s.arg(money.table), error)
            || !upgrade.run(u"ALTER TABLE \"%1\" RENAME TO \"%2\""_s.arg(fresh, money.table), error)
            || !upgrade.run(u"SELECT COALESCE(MAX(id), 0) FROM \"%1\""_s.arg(money.table), error) || !upgrade.query().next())
            return fail();
        const qint64 highest = std::max(lastId, upgrade.query().value(0).toLongLong());
        if (!upgrade.run(u"DELETE FROM sqlite_sequence WHERE name = '%1'"_s.arg(money.table), error)
            || !upgrade.run(u"INSERT INTO sqlite_sequence (name, seq) VALUES ('%1', %2)"_s.arg(money.table).arg(highest), error))
            return fail();
    }
    if (!upgrade.run(u"PRAGMA foreign_key_check"_s, error))
        return fail();
    if (upgrade.query().next()) {
        *error = u"Upgrading the amounts left a broken reference in %1; the database was left unchanged"_s.arg(
            upgrade.query().value(0).toString());
        return fail();
    }
    if (!upgrade.run(u"COMMIT"_s, error))
        return fail();
    qInfo("Amounts of money are now stored as whole kip; the database before the change is in %s", qPrintable(copy));
    return true;
}

} // namespace

namespace {

void searchKeyFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray key = SearchKey::of(QString::fromUtf8(text, sqlite3_value_bytes(arguments[0]))).toUtf8();
    sqlite3_result_text(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

} // namespace

static bool addSearchKeyFunction(const QSqlDatabase &db, QString *error)
{
    // search_key(text): the key the program's searches compare (core/search_key.h), so that a
    // keyword matches however its Lao vowels and tone marks were typed.
    const QVariant handle = db.driver()->handle();
    sqlite3 *connection = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(handle.constData())
                                                                                         : nullptr;
    if (!connection || sqlite3_create_function_v2(connection, "search_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                                  &searchKeyFunction, nullptr, nullptr, nullptr)
                           != SQLITE_OK) {
        *error = u"Cannot add the search_key function to the database connection"_s;
        return false;
    }
    return true;
}

bool connectPostgres(const QString &location, const QString &connectionName, QString *error);

namespace {

// A numbered step of the schema, as each backend writes it. Steps are applied in order at start,
// all that are pending in one transaction, and each is recorded in "schema_version".
struct Migration
{
    int version;
    std::function<QStringList(Backend)> statements;
};

// The tables as PostgreSQL declares them: ids and amounts are 64-bit, byte strings are bytea,
// and ids come from an identity column.
QString postgresColumns(QString columns)
{
    columns.replace(u"INTEGER PRIMARY KEY AUTOINCREMENT"_s, u"BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"_s);
    static const QRegularExpression integer(u"\\bINTEGER\\b"_s);
    columns.replace(integer, u"BIGINT"_s);
    columns.replace(u" BLOB"_s, u" BYTEA"_s);
    return columns;
}

const QList<Migration> &migrations()
{
    static const QList<Migration> list = {
        {1, [](Backend backend) {
             QStringList statements;
             if (backend == Backend::PostgreSQL) {
                 // The SQL the routes share with SQLite: "COLLATE NOCASE" (unquoted, so "nocase"),
                 // instr() and search_key() (the program's key, core/search_key.cpp: NFKC, case
                 // folded, a Lao niggahita after the tone marks that follow it).
                 statements << u"CREATE COLLATION IF NOT EXISTS nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false)"_s
                            << u"CREATE OR REPLACE FUNCTION instr(haystack text, needle text) RETURNS integer "
                               u"LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT strpos(haystack, needle) $$"_s
                            << u"CREATE OR REPLACE FUNCTION search_key(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
                               u"$$ SELECT regexp_replace(lower(normalize(t, NFKC) COLLATE \"und-x-icu\"), "
                               u"U&'\\0ECD([\\0EC8-\\0ECB]+)', U&'\\\\1\\0ECD', 'g') $$"_s;
             }
             for (const Table &table : tables()) {
                 statements.append(u"CREATE TABLE IF NOT EXISTS %1 (%2)"_s.arg(
                     table.name, backend == Backend::PostgreSQL ? postgresColumns(table.columns) : table.columns));
             }
             statements.append(indexes());
             return statements;
         }},
    };
    return list;
}

// A database made before the schema had numbered steps: brought to the first step's shape by
// what its columns show (amounts stored as text or real, session columns added later). Only
// SQLite files can be that old.
bool upgradeUnversioned(const QSqlDatabase &db, const QString &path, QString *error)
{
    Upgrade upgrade(db);
    if (upgrade.columns(u"users"_s).isEmpty())
        return true; // a new file
    if (!upgradeMoneyColumns(db, path, error) || !allowStockBelowZero(db, error))
        return false;
    struct Added
    {
        QString table, column, declaration;
    };
    const QList<Added> added = {
        {u"sessions"_s, u"prev_refresh_hash"_s, u"TEXT"_s},
        {u"sessions"_s, u"prev_refresh_until"_s, u"INTEGER NOT NULL DEFAULT 0"_s},
        {u"sessions"_s, u"prev_answer"_s, u"BLOB"_s},
        // 1: the sale was made while the program could not reach the server, and sent later.
        {u"payments"_s, u"made_offline"_s, u"INTEGER NOT NULL DEFAULT 0"_s},
    };
    for (const Added &column : added) {
        const auto stored = upgrade.columns(column.table);
        const bool present = std::any_of(stored.cbegin(), stored.cend(), [&](const auto &c) { return c.first == column.column; });
        if (!stored.isEmpty() && !present
            && !upgrade.run(u"ALTER TABLE %1 ADD COLUMN %2 %3"_s.arg(column.table, column.column, column.declaration), error))
            return false;
    }
    return true;
}

bool migrate(const QSqlDatabase &db, Backend backend, const QString &path, QString *error)
{
    Upgrade upgrade(db);
    if (backend == Backend::SQLite) {
        if (!upgrade.run(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'"_s, error))
            return false;
        const bool versioned = upgrade.query().next();
        upgrade.query().finish();
        if (!versioned && !upgradeUnversioned(db, path, error))
            return false;
        if (!upgrade.run(u"PRAGMA foreign_keys = ON"_s, error) || !upgrade.run(u"BEGIN IMMEDIATE"_s, error))
            return false;
    } else {
        // Several processes may start at once: one at a time brings the schema up to date.
        if (!upgrade.run(u"BEGIN"_s, error) || !upgrade.run(u"SELECT pg_advisory_xact_lock(7452190301)"_s, error))
            return false;
    }
    auto fail = [&] { return upgrade.rollBack(); };
    if (!upgrade.run(u"CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL)"_s, error)
        || !upgrade.run(u"SELECT COALESCE(MAX(version), 0) FROM schema_version"_s, error) || !upgrade.query().next())
        return fail();
    const int current = upgrade.query().value(0).toInt();
    upgrade.query().finish();
    const int newest = migrations().constLast().version;
    if (current > newest) {
        *error = u"The database's schema is version %1, newer than this server knows (%2); use a newer server"_s.arg(current).arg(newest);
        return fail();
    }
    for (const Migration &migration : migrations()) {
        if (migration.version <= current)
            continue;
        for (const QString &statement : migration.statements(backend)) {
            if (!upgrade.run(statement, error))
                return fail();
        }
        QSqlQuery record(db);
        record.prepare(u"INSERT INTO schema_version (version, applied_at) VALUES (?, ?)"_s);
        record.addBindValue(migration.version);
        record.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        if (!record.exec()) {
            *error = record.lastError().text();
            return fail();
        }
    }
    if (!upgrade.run(u"COMMIT"_s, error))
        return fail();
    return true;
}

bool openPostgres(const QString &location, const QString &connectionName, QString *error)
{
    if (!connectPostgres(location, connectionName, error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(connectionName);
    // Every request's transaction is serializable: two processes that read and write the same
    // rows (a product's stock, an Idempotency-Key, a refresh key) cannot both commit; the loser
    // is told to retry (ShopServer::inTransaction does).
    Upgrade upgrade(db);
    return upgrade.run(u"SET client_min_messages = warning"_s, error)
        && upgrade.run(u"SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL SERIALIZABLE"_s, error)
        && migrate(db, Backend::PostgreSQL, {}, error);
}

} // namespace

bool connectPostgres(const QString &location, const QString &connectionName, QString *error)
{
    const QUrl url(location, QUrl::StrictMode);
    const QString name = url.path().mid(1);
    if (!url.isValid() || url.host().isEmpty() || name.isEmpty() || name.contains(u'/') || url.hasQuery() || url.hasFragment()) {
        *error = u"A PostgreSQL database is given as postgresql://user@host:port/database"_s;
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(u"QPSQL"_s)) {
        *error = u"Qt's PostgreSQL driver (QPSQL) is not installed"_s;
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, connectionName);
    db.setHostName(url.host());
    db.setPort(url.port(5432));
    db.setDatabaseName(name);
    db.setUserName(url.userName(QUrl::FullyDecoded));
    // A password in the address is taken, never shown; libpq also reads PGPASSWORD and ~/.pgpass.
    if (!url.password().isEmpty())
        db.setPassword(url.password(QUrl::FullyDecoded));
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

bool isPostgresLocation(const QString &location)
{
    return location.startsWith(u"postgresql://"_s) || location.startsWith(u"postgres://"_s);
}

Backend backendOf(const QSqlDatabase &db)
{
    return db.driverName() == u"QPSQL"_s ? Backend::PostgreSQL : Backend::SQLite;
}

QString withNewId(const QSqlDatabase &db, const QString &insert)
{
    return backendOf(db) == Backend::PostgreSQL ? insert + u" RETURNING id"_s : insert;
}

qint64 newId(QSqlQuery &query)
{
    // PostgreSQL answers the id as a row (RETURNING id); SQLite keeps it on the connection.
    if (query.isSelect())
        return query.next() ? query.value(0).toLongLong() : 0;
    return query.lastInsertId().toLongLong();
}

bool openShopDatabase(const QString &path, const QString &connectionName, QString *error)
{
    if (isPostgresLocation(path))
        return openPostgres(path, connectionName, error);
    // A new database is the shop owners' alone, as the key file is: made readable and writable
    // by the server's own user before SQLite opens it (its journal files take the same rights).
    if (!path.isEmpty() && !path.startsWith(u':') && !QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            *error = u"The database file %1 cannot be created: %2"_s.arg(path, file.errorString());
            return false;
        }
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connectionName);
    db.setDatabaseName(path);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    if (!addSearchKeyFunction(db, error))
        return false;
    // WAL keeps readers and the writer apart; FULL makes each commit durable before it returns,
    // so a signal or a power cut after an answer never loses that answer's write.
    const QStringList statements = {u"PRAGMA journal_mode = WAL"_s, u"PRAGMA synchronous = FULL"_s,
                                    u"PRAGMA busy_timeout = 5000"_s};
    Upgrade upgrade(db);
    for (const QString &statement : statements) {
        if (!upgrade.run(statement, error))
            return false;
    }
    upgrade.query().finish(); // "journal_mode" answers with a row
    return migrate(db, Backend::SQLite, path, error);
}

} // namespace brisko::server
