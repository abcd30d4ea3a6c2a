// A database written when sale amounts were REAL and a parcel's amount TEXT is brought to whole kip
// when the server opens it: every row kept, a copy left beside it, and a value that is not an
// amount stops the upgrade with the database untouched.
#include "server_fixture.h"
#include "shop_database.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The tables that held money before amounts were whole kip, as they were then.
const QStringList oldSchema = {
    u"CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, phone TEXT NOT NULL UNIQUE, "
    u"email TEXT NOT NULL UNIQUE COLLATE NOCASE, password_hash TEXT NOT NULL, logo TEXT, platform_order TEXT NOT NULL DEFAULT '', "
    u"blocked INTEGER NOT NULL DEFAULT 0, app_version TEXT, app_version_at TEXT, firebase_token TEXT, created_at TEXT NOT NULL)"_s,
    u"CREATE TABLE payments (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, "
    u"payment_code TEXT NOT NULL UNIQUE, total_amount REAL NOT NULL, total_discount REAL NOT NULL, total_payment REAL NOT NULL, "
    u"total_capital REAL NOT NULL, total_profit REAL NOT NULL, payment_date TEXT NOT NULL, cancelled INTEGER NOT NULL DEFAULT 0, "
    u"cancelled_at TEXT)"_s,
    u"CREATE TABLE payment_items (id INTEGER PRIMARY KEY AUTOINCREMENT, payment_id INTEGER NOT NULL REFERENCES payments(id) ON DELETE CASCADE, "
    u"product_id INTEGER NOT NULL, product_name TEXT NOT NULL, quantity INTEGER NOT NULL, buy_price REAL NOT NULL, sale_price REAL NOT NULL)"_s,
    u"CREATE TABLE trackings (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, "
    u"payment_code TEXT, product_detail TEXT NOT NULL, sale_price TEXT NOT NULL, client_name TEXT NOT NULL, client_phone TEXT NOT NULL, "
    u"client_address TEXT NOT NULL, company_logistic TEXT NOT NULL, date_order TEXT NOT NULL, date_update TEXT NOT NULL, "
    u"pay_option TEXT NOT NULL, pay_hipping TEXT NOT NULL, tracking_status TEXT NOT NULL, tracking_number TEXT NOT NULL DEFAULT '', "
    u"notify_arrived INTEGER NOT NULL DEFAULT 0, notify_delivered INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL)"_s,
    u"INSERT INTO users (name, phone, email, password_hash, created_at) VALUES ('ຮ້ານ', '0201', 'a@b.la', 'x', '2024-01-01 08:00:00')"_s,
    u"INSERT INTO payments (user_id, payment_code, total_amount, total_discount, total_payment, total_capital, total_profit, payment_date) "
    u"VALUES (1, 'PM1', 41000.0, 1000.0, 40000.0, 19000.0, 21000.0, '2024-05-01 10:00:00')"_s,
    u"INSERT INTO payments (user_id, payment_code, total_amount, total_discount, total_payment, total_capital, total_profit, payment_date) "
    u"VALUES (1, 'PM2', 2500.4, 0, 2500.4, 1200.6, 1299.8, '2024-05-02 10:00:00')"_s,
    u"INSERT INTO payments (user_id, payment_code, total_amount, total_discount, total_payment, total_capital, total_profit, payment_date) "
    u"VALUES (1, 'PM3', 1, 0, 1, 1, 0, '2024-05-03 10:00:00')"_s,
    u"DELETE FROM payments WHERE payment_code = 'PM3'"_s,
    u"INSERT INTO payment_items (payment_id, product_id, product_name, quantity, buy_price, sale_price) VALUES (1, 7, 'ກາເຟ', 2, 8000.0, 18000.0)"_s,
    u"INSERT INTO payment_items (payment_id, product_id, product_name, quantity, buy_price, sale_price) VALUES (2, 8, 'ຊາ', 1, 1200.6, 2500.4)"_s,
    u"INSERT INTO trackings (user_id, payment_code, product_detail, sale_price, client_name, client_phone, client_address, "
    u"company_logistic, date_order, date_update, pay_option, pay_hipping, tracking_status, created_at) VALUES "
    u"(1, 'PM1', 'ກາເຟ', '54000', 'ນາງ ແກ້ວ', '020', 'ສາຂາ', 'ອານຸສິດ', '2024-05-01 10:00:00', '2024-05-01 10:00:00', 'x', 'false', 'x', "
    u"'2024-05-01 10:00:00')"_s,
};

// Runs statements on a database file through a connection of its own.
class Direct
{
public:
    // Each instance takes the next number from s_count for its connection name. Qt replaces a
    // connection when the same name is added again, so without the number two instances alive
    // together, such as db and copy in the first test, would cut each other off.
    explicit Direct(const QString &path)
        : m_name(u"direct-%1"_s.arg(++s_count))
    {
        // The handle is local and only the name is kept as a member. The methods look the
        // connection up by name, so no stored handle is in the way when the destructor removes it.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(path);
        // SQLite creates the file if it is not there yet, which is how writeOldDatabase gets a
        // database from a bare path.
        db.open();
    }
    ~Direct()
    {
        // The handle returned here is a temporary that is gone at the end of the statement. Qt
        // warns that a connection is still in use if it is removed while a handle or query on it
        // lives, so the close comes first and on its own line.
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Returns true for a statement that succeeds even if it yields no rows, because a query is
    // active after any successful exec. A failure is logged with the first 60 characters of the
    // statement and returns false.
    bool run(const QString &statement)
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        if (!query.exec(statement))
            qWarning("%s: %s", qPrintable(statement.left(60)), qPrintable(query.lastError().text()));
        return query.isActive();
    }
    // Turns each row into one string with its columns joined by a bar, so the row (1, 'PM1',
    // 41000) becomes 1|PM1|41000. NULL and empty text look the same in it. A failed statement
    // gives a single entry starting with "failed: ", so it cannot pass for an empty result and the
    // error shows up in the comparison.
    QStringList rows(const QString &statement)
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        QStringList result;
        if (!query.exec(statement))
            return {u"failed: "_s + query.lastError().text()};
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values.append(query.value(i).toString());
            result.append(values.join(u'|'));
        }
        return result;
    }

private:
    QString m_name;
    static inline int s_count = 0;
};

// Runs the old schema and then the extra statements, which can therefore rely on user 1 and the
// old tables. It stops at the first failure. The connection closes on return, so the server later
// opens a file that nothing here still holds.
bool writeOldDatabase(const QString &path, const QStringList &extra = {})
{
    Direct db(path);
    for (const QString &statement : oldSchema + extra) {
        if (!db.run(statement))
            return false;
    }
    return true;
}

// Gives bare file names, not paths, so a caller has to join one with the directory before opening
// it.
QStringList copiesBeside(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList({u"shop.sqlite.before-whole-kip-*"_s}, QDir::Files);
}

} // namespace

// The tests share no state: each has its own temporary directory and its own connection names.
// Connections opened through openShopDatabase are closed and removed by the test itself.
class DatabaseUpgradeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every amount is rounded on its own, not worked out again from the others. For PM2 the
    // payment 2500.4 becomes 2500, the capital 1200.6 becomes 1201 and the profit 1299.8 becomes
    // 1300, although 2500 less 1201 is 1299.
    void amountsBecomeWholeKip()
    {
        if (TestDatabase::postgres())
            QSKIP("files from before whole kip are SQLite's alone");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"shop.sqlite"_s);
        QVERIFY(writeOldDatabase(path));

        QString error;
        QVERIFY2(brisko::server::openShopDatabase(path, u"upgraded"_s, &error), qPrintable(error));
        // The server's connection is given up before the file is examined, so what follows reads
        // what was really stored in it.
        QSqlDatabase::database(u"upgraded"_s).close();
        QSqlDatabase::removeDatabase(u"upgraded"_s);

        Direct db(path);
        // This checks the declared column type. The typeof() checks further down are needed as
        // well, since SQLite lets a column declared INTEGER hold a value such as 2500.4 as a real.
        for (const auto &[table, column] : {std::pair(u"payments"_s, u"total_amount"_s), std::pair(u"payments"_s, u"total_profit"_s),
                                            std::pair(u"payment_items"_s, u"buy_price"_s), std::pair(u"trackings"_s, u"sale_price"_s)}) {
            QCOMPARE(db.rows(u"SELECT type FROM pragma_table_info('%1') WHERE name = '%2'"_s.arg(table, column)), QStringList{u"INTEGER"_s});
        }
        // Whole amounts kept, fractions rounded to the nearest kip, every row and id in place.
        QCOMPARE(db.rows(u"SELECT id, payment_code, total_amount, total_discount, total_payment, total_capital, total_profit, "
                         u"typeof(total_amount) FROM payments ORDER BY id"_s),
                 (QStringList{u"1|PM1|41000|1000|40000|19000|21000|integer"_s, u"2|PM2|2500|0|2500|1201|1300|integer"_s}));
        QCOMPARE(db.rows(u"SELECT payment_id, buy_price, sale_price, typeof(sale_price) FROM payment_items ORDER BY id"_s),
                 (QStringList{u"1|8000|18000|integer"_s, u"2|1201|2500|integer"_s}));
        // The text '54000' and the number 54000 print alike, so only typeof() shows that the value
        // was converted.
        QCOMPARE(db.rows(u"SELECT sale_price, typeof(sale_price) FROM trackings"_s), QStringList{u"54000|integer"_s});
        // From here on the schema's steps are counted.
        QCOMPARE(db.rows(u"SELECT version FROM schema_version"_s), QStringList{u"1"_s});

        // The lines still belong to their sale, and the id of the deleted third sale is not handed out again.
        QVERIFY(db.run(u"PRAGMA foreign_keys = ON"_s));
        QVERIFY(db.run(u"DELETE FROM payments WHERE id = 2"_s));
        QCOMPARE(db.rows(u"SELECT payment_id FROM payment_items"_s), QStringList{u"1"_s});
        // PM3 had id 3 and was deleted before the upgrade. AUTOINCREMENT remembers the highest id
        // ever used, so PM4 must get 4. If the upgrade lost that memory, the new sale would get 3
        // or lower.
        QVERIFY(db.run(u"INSERT INTO payments (user_id, payment_code, total_amount, total_discount, total_payment, total_capital, "
                       u"total_profit, payment_date) VALUES (1, 'PM4', 1, 0, 1, 0, 1, '2024-06-01 10:00:00')"_s));
        QCOMPARE(db.rows(u"SELECT id FROM payments WHERE payment_code = 'PM4'"_s), QStringList{u"4"_s});

        // The database as it was is kept beside it.
        const QStringList copies = copiesBeside(dir);
        QCOMPARE(copies.size(), 1);
        Direct copy(dir.filePath(copies.first()));
        // The fraction and the real type show that the copy was taken before any amount was
        // converted.
        QCOMPARE(copy.rows(u"SELECT total_amount, typeof(total_amount) FROM payments WHERE id = 2"_s), QStringList{u"2500.4|real"_s});

        // An up-to-date database opens without another copy.
        QVERIFY2(brisko::server::openShopDatabase(path, u"again"_s, &error), qPrintable(error));
        QSqlDatabase::database(u"again"_s).close();
        QSqlDatabase::removeDatabase(u"again"_s);
        QCOMPARE(copiesBeside(dir).size(), 1);
    }

    // A database whose stock column refused a stock below zero is made to take one (a sale made
    // offline), with every product kept as it was.
    void stockMayFallBelowZeroAfterTheUpgrade()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"shop.sqlite"_s);
        // The two rows differ where a careless copy would show: stock 4 and stock 0, status 1 from
        // the default and status 0 set explicitly, and different update times. The prices are
        // already INTEGER here.
        const QStringList products = {
            u"CREATE TABLE products (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, "
            u"product_name TEXT NOT NULL, product_code TEXT NOT NULL, product_quantity INTEGER NOT NULL CHECK (product_quantity >= 0), "
            u"product_unit TEXT NOT NULL, buy_price INTEGER NOT NULL, sale_price INTEGER NOT NULL, product_photo TEXT, "
            u"product_status INTEGER NOT NULL DEFAULT 1, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"_s,
            u"INSERT INTO products (user_id, product_name, product_code, product_quantity, product_unit, buy_price, sale_price, "
            u"created_at, updated_at) VALUES (1, 'ກາເຟ', 'C1', 4, 'ຖົງ', 8000, 18000, '2024-05-01 10:00:00', '2024-05-01 10:00:00')"_s,
            u"INSERT INTO products (user_id, product_name, product_code, product_quantity, product_unit, buy_price, sale_price, "
            u"product_status, created_at, updated_at) VALUES (1, 'ຊາ', 'T1', 0, 'ກັບ', 1000, 2500, 0, '2024-05-01 10:00:00', '2024-05-02 10:00:00')"_s,
        };
        QVERIFY(writeOldDatabase(path, products));
        {
            // RETURNING would give the id 1 if the update went through. A refusal gives either the
            // "failed: " entry or no row, for which value(0) is an empty string, and both pass.
            // The braces close this connection before the server opens the file.
            Direct old(path);
            QVERIFY(!old.rows(u"UPDATE products SET product_quantity = -1 WHERE id = 1 RETURNING id"_s).value(0).startsWith(u"1"_s));
        }

        QString error;
        // The file also has the REAL and TEXT amounts of the old schema, so a single open has to
        // manage both changes.
        QVERIFY2(brisko::server::openShopDatabase(path, u"stock"_s, &error), qPrintable(error));
        QSqlDatabase::database(u"stock"_s).close();
        QSqlDatabase::removeDatabase(u"stock"_s);

        Direct db(path);
        QCOMPARE(db.rows(u"SELECT id, user_id, product_name, product_code, product_quantity, product_unit, buy_price, sale_price, "
                         u"product_status, updated_at FROM products ORDER BY id"_s),
                 (QStringList{u"1|1|ກາເຟ|C1|4|ຖົງ|8000|18000|1|2024-05-01 10:00:00"_s, u"2|1|ຊາ|T1|0|ກັບ|1000|2500|0|2024-05-02 10:00:00"_s}));
        QVERIFY(db.run(u"UPDATE products SET product_quantity = -3 WHERE id = 1"_s));
        QCOMPARE(db.rows(u"SELECT product_quantity FROM products WHERE id = 1"_s), QStringList{u"-3"_s});
        // The old file had no products_user, so opening it has to add that. The exact list also
        // shows that no helper table with a name starting with products is left behind.
        QCOMPARE(db.rows(u"SELECT name FROM sqlite_master WHERE name LIKE 'products%' ORDER BY name"_s),
                 (QStringList{u"products"_s, u"products_user"_s}));
    }

    void valueThatIsNotAnAmountStopsTheUpgrade()
    {
        if (TestDatabase::postgres())
            QSKIP("files from before whole kip are SQLite's alone");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"shop.sqlite"_s);
        // Overwrites the sale price of the only tracking. The amounts in payments stay
        // convertible, so comparing them later shows that the refusal covers the whole database
        // and not just the table with the bad value.
        QVERIFY(writeOldDatabase(path, {u"UPDATE trackings SET sale_price = 'about 50,000'"_s}));
        // Puts the sales and the text of every schema entry in one result. UNION ALL needs the
        // same number of columns on both sides: payments has eleven, so sql is followed by ten
        // zeros.
        const QString dump = u"SELECT * FROM payments UNION ALL SELECT sql, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM sqlite_master"_s;
        QStringList before;
        {
            Direct db(path);
            before = db.rows(dump);
        }

        QString error;
        QVERIFY(!brisko::server::openShopDatabase(path, u"refused"_s, &error));
        QSqlDatabase::database(u"refused"_s).close();
        QSqlDatabase::removeDatabase(u"refused"_s);
        // The message has to name the table and column, so that the owner of the database can find
        // the value.
        QVERIFY2(error.contains(u"trackings.sale_price"_s), qPrintable(error));

        Direct db(path);
        QCOMPARE(db.rows(dump), before);
        // The dump covers trackings only by its schema text, so its value is read separately.
        QCOMPARE(db.rows(u"SELECT sale_price FROM trackings"_s), QStringList{u"about 50,000"_s});
        QVERIFY(copiesBeside(dir).isEmpty());
    }

    // A database that a newer server has brought further is not opened by this one, and is left
    // as it was; a database at this server's own step opens again without a change.
    void newerSchemaIsRefused()
    {
        QTemporaryDir dir;
        // All the opens below use this one location, so each finds what the one before it left.
        const TestDatabase store(dir.path());
        QString error;
        {
            QVERIFY2(brisko::server::openShopDatabase(store.location(), u"first"_s, &error), qPrintable(error));
            QSqlDatabase::database(u"first"_s).close();
        }
        QSqlDatabase::removeDatabase(u"first"_s);
        {
            QVERIFY2(brisko::server::openShopDatabase(store.location(), u"newer"_s, &error), qPrintable(error));
            // The query holds on to the connection, so the braces end its life before
            // removeDatabase is called.
            QSqlQuery query(QSqlDatabase::database(u"newer"_s));
            QVERIFY(query.exec(u"SELECT COUNT(*), MAX(version) FROM schema_version"_s) && query.next());
            // Still one row after a second open, so opening a current database records no further
            // step.
            QCOMPARE(query.value(0).toInt(), 1);
            // The server's own step is read from the table instead of being written here, so the
            // test keeps working when steps are added. If it is 1, the row inserted next says 2.
            const int known = query.value(1).toInt();
            QVERIFY(query.exec(u"INSERT INTO schema_version (version, applied_at) VALUES (%1, 'later')"_s.arg(known + 1)));
            QSqlDatabase::database(u"newer"_s).close();
        }
        QSqlDatabase::removeDatabase(u"newer"_s);
        QVERIFY(!brisko::server::openShopDatabase(store.location(), u"refused"_s, &error));
        QVERIFY2(error.contains(u"newer than this server knows"_s), qPrintable(error));
        QSqlDatabase::database(u"refused"_s).close();
        QSqlDatabase::removeDatabase(u"refused"_s);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(DatabaseUpgradeTest)
#include "tst_database_upgrade.moc"
