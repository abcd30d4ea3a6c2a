// The program's local store: its schema version, what it keeps across a reopen, the order of the
// outbox, and a file it cannot use.
#include "config/local_store.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds an outbox entry whose path, time and total are fixed, so entries differ only in user,
// body and key, and a test can compare the time read back with a known value.
LocalStore::Entry sale(qint64 userId, const QByteArray &body, const QString &key)
{
    LocalStore::Entry entry;
    entry.userId = userId;
    entry.path = u"/payment/create"_s;
    entry.body = body;
    entry.key = key;
    entry.madeAt = QDateTime(QDate(2024, 5, 1), QTime(9, 30));
    entry.total = 15000;
    return entry;
}

// Reads the schema version straight from the file over a connection of its own, without going
// through LocalStore. The result stays -1 if the query fails, which differs from the 0 SQLite
// reports for a file whose version was never set.
int userVersion(const QString &path)
{
    int version = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"probe"_s);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        if (query.exec(u"PRAGMA user_version"_s) && query.next())
            version = query.value(0).toInt();
    }
    // A connection may be removed only once no QSqlDatabase or QSqlQuery uses it, hence the inner
    // block above. Removing it also frees the name for the next call.
    QSqlDatabase::removeDatabase(u"probe"_s);
    return version;
}

} // namespace

class TestLocalStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keepsWhatItStoredAcrossAReopen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"data/local-store.sqlite"_s); // its folder made as needed
        {
            // Lives only in this block, so the store is destroyed before the file is probed and
            // opened again.
            LocalStore store(path);
            QVERIFY2(store.isOpen(), qPrintable(store.error()));
            QVERIFY(store.saveCatalogue(7, R"([{"id":1,"product_quantity":"9"}])"));
            // A later save on the store's thread replaces it, and a read waits for it.
            store.saveCatalogueLater(7, R"([{"id":1,"product_quantity":"4"}])");
            QCOMPARE(store.catalogue(7)->json, R"([{"id":1,"product_quantity":"4"}])"_ba);
            QVERIFY(store.add(sale(7, R"({"a":1})", u"k1"_s)) > 0);
            // Another user's entry placed between the two of user 7: the later count of 2 shows
            // that entries are kept apart by user.
            QVERIFY(store.add(sale(8, R"({"other":1})", u"k2"_s)) > 0);
            QVERIFY(store.add(sale(7, R"({"a":2})", u"k3"_s)) > 0);
        }
        QCOMPARE(userVersion(path), LocalStore::schemaVersion);
        LocalStore store(path);
        QVERIFY(store.isOpen());
        QCOMPARE(store.catalogue(7)->json, R"([{"id":1,"product_quantity":"4"}])"_ba);
        QVERIFY(!store.catalogue(8));
        // A shop's own entries, oldest first, each as it was given.
        const QList<LocalStore::Entry> entries = store.entries(7);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(store.count(7), 2);
        QCOMPARE(entries.at(0).body, R"({"a":1})"_ba);
        QCOMPARE(entries.at(0).key, u"k1"_s);
        QCOMPARE(entries.at(0).madeAt, QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
        QCOMPARE(entries.at(1).key, u"k3"_s);
        // A refused entry is passed over until it waits again.
        QVERIFY(store.setRefusal(entries.at(0).id, u"no longer on sale"_s));
        QCOMPARE(store.nextWaiting(7)->key, u"k3"_s);
        // A null reason clears the refusal, so k1, the older entry, comes before k3 again.
        QVERIFY(store.setRefusal(entries.at(0).id, QString()));
        QCOMPARE(store.nextWaiting(7)->key, u"k1"_s);
        QVERIFY(store.remove(entries.at(0).id));
        QCOMPARE(store.count(7), 1);
        QCOMPARE(store.count(8), 1);
    }

    void fileFromANewerProgramIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"local-store.sqlite"_s);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"newer"_s);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery(db).exec(u"PRAGMA user_version = %1"_s.arg(LocalStore::schemaVersion + 1));
        }
        QSqlDatabase::removeDatabase(u"newer"_s);
        LocalStore store(path);
        QVERIFY(!store.isOpen());
        QVERIFY(store.error().contains(u"newer"_s));
        // A failed add gives 0, while a stored entry gets an id above 0.
        QCOMPARE(store.add(sale(7, "{}", u"k"_s)), 0);
        QVERIFY(store.entries(7).isEmpty());
        // Neither the attempt to open the file nor the calls after it changed its version.
        QCOMPARE(userVersion(path), LocalStore::schemaVersion + 1);
    }

    void unusableFolderKeepsNothing()
    {
        // On Linux, /proc is a kernel file system where no folder can be made, even by root.
        LocalStore store(u"/proc/brisko-no-store/local-store.sqlite"_s);
        QVERIFY(!store.isOpen());
        QVERIFY(!store.saveCatalogue(7, "[]"));
        QCOMPARE(store.add(sale(7, "{}", u"k"_s)), 0);
        QCOMPARE(store.count(7), 0);
    }
};

QTEST_GUILESS_MAIN(TestLocalStore)
#include "tst_local_store.moc"
