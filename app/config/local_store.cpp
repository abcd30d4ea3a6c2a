/*
 * Keeps each user's product catalogue and an outbox of writes to be sent later in one SQLite file.
 * The first use goes through ready(), which opens the file and brings its schema up to date; if
 * that fails, reads come back empty and writes report failure or do nothing. Outbox entries are
 * added with a full sync, while catalogue saves and removals make do with a weaker one. Entries
 * are read back in the order they were added, and a refusal text takes one out of the waiting
 * queue. saveCatalogueLater() works on a background thread with its own connection; the other
 * methods use the store's connection and belong on the thread that first opened it.
 */
#include "config/local_store.h"

#include "core/console.h"
#include "core/freed_memory.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

// Each step brings the schema from its position to the next version.
const QList<QStringList> &upgradeSteps()
{
    // The step at position n leads from version n to n + 1, so the list needs at least
    // schemaVersion steps. Add changes as a new step at the end: a file that has passed a step
    // does not run it again.
    static const QList<QStringList> steps = {
        // 0 -> 1
        {QStringLiteral("CREATE TABLE catalogue (user_id INTEGER PRIMARY KEY, saved_at TEXT NOT NULL, products BLOB NOT NULL)"),
         QStringLiteral("CREATE TABLE outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL, path TEXT NOT NULL, "
                        "body BLOB NOT NULL, idempotency_key TEXT NOT NULL, made_at TEXT NOT NULL, total INTEGER NOT NULL, "
                        "refusal TEXT NOT NULL DEFAULT '')"),
         QStringLiteral("CREATE INDEX outbox_user ON outbox (user_id, id)")},
    };
    return steps;
}

// Local time to the second, without a zone. Writing and reading share it, so with another format
// the stored times would no longer be read back.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// For the life of the object, commits on `connection` reach the disk with the next full sync
// rather than each at once: for writes that may be lost to a power cut without harm.
class Relaxed
{
public:
    explicit Relaxed(const QString &connection) : m_connection(connection) { set(QStringLiteral("NORMAL")); }
    ~Relaxed() { set(QStringLiteral("FULL")); }
    // A copy would set FULL again at its own end, while the original still counts on NORMAL.
    Relaxed(const Relaxed &) = delete;
    Relaxed &operator=(const Relaxed &) = delete;

private:
    void set(const QString &level)
    {
        // The false keeps Qt from opening a closed connection as a side effect of looking it up.
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.exec(QStringLiteral("PRAGMA synchronous = ") + level);
    }
    QString m_connection;
};

} // namespace

// Nothing is opened yet. The random part of the name keeps two stores in one process from sharing
// a Qt connection, even on the same path.
LocalStore::LocalStore(const QString &path) : m_path(path), m_connection(QStringLiteral("local-store-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // With one thread the queued saves run in the order they were asked for, so the latest
    // catalogue is the one that stays.
    m_writer.setMaxThreadCount(1);
}

// Opens the file on the first call and remembers the result; a failed opening is not tried again.
// m_tried is set before anything else because ready() calls itself here and would otherwise not
// come to an end.
bool LocalStore::ready() const
{
    if (!m_tried) {
        m_tried = true;
        m_open = open();
        if (!ready())
            console(QStringLiteral("The local store %1 is not used: %2").arg(m_path, m_error));
    }
    return m_open;
}

// Waits for queued saves first, so that a catalogue handed over just before the end is still
// written.
LocalStore::~LocalStore()
{
    m_writer.waitForDone();
    if (!m_tried)
        return; // never opened
    {
        // The handle lives in its own block because removeDatabase() expects that no QSqlDatabase
        // for the connection is left.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

// On failure the reason is left in m_error, which ready() prints.
bool LocalStore::open() const
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        m_error = QStringLiteral("its folder cannot be made");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    if (!db.open()) {
        m_error = db.lastError().text();
        return false;
    }
    // The busy time-out makes this connection wait up to 2 s for a lock, such as one held by a
    // background save, instead of failing at once.
    QSqlQuery query(db);
    // Write-ahead, and every commit on the disk before it returns.
    for (const QString &pragma : {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = FULL"),
                                  QStringLiteral("PRAGMA busy_timeout = 2000")}) {
        if (!query.exec(pragma)) {
            m_error = query.lastError().text();
            return false;
        }
    }
    query.finish();
    return upgrade();
}

// A new file reports version 0 and so starts at the first step; a file already at schemaVersion
// skips the loop.
bool LocalStore::upgrade() const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        m_error = query.lastError().text();
        return false;
    }
    const int version = query.value(0).toInt();
    query.finish();
    // Tables of an unknown later layout are not touched; the store counts as unusable instead.
    if (version > schemaVersion) {
        m_error = QStringLiteral("it was written by a newer version of the program (schema %1)").arg(version);
        return false;
    }
    // The statements of a step and its new version number are committed together, so an
    // interruption leaves the file at the old version or the new one, not between them.
    for (int step = version; step < schemaVersion; ++step) {
        if (!db.transaction()) {
            m_error = db.lastError().text();
            return false;
        }
        bool done = true;
        // After the first failure the short circuit skips the remaining statements.
        for (const QString &statement : upgradeSteps().at(step))
            done = done && query.exec(statement);
        done = done && query.exec(QStringLiteral("PRAGMA user_version = %1").arg(step + 1));
        if (!done || !db.commit()) {
            m_error = query.lastError().text();
            db.rollback();
            return false;
        }
    }
    return true;
}

// Writes on the calling thread. user_id is the primary key, so the user's earlier catalogue is
// replaced.
bool LocalStore::saveCatalogue(qint64 userId, const QByteArray &json)
{
    if (!ready())
        return false;
    // A catalogue lost to a power cut is only an older one: not worth a sync of its own.
    const Relaxed relaxed(m_connection);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO catalogue (user_id, saved_at, products) VALUES (?, ?, ?)"));
    query.addBindValue(userId);
    query.addBindValue(QDateTime::currentDateTime().toString(kTimeFormat));
    query.addBindValue(json);
    if (!query.exec()) {
        console(QStringLiteral("The catalogue could not be stored: ") + query.lastError().text());
        return false;
    }
    return true;
}

// ready() runs first on the caller's thread, so the tables exist before the task opens the file.
// The time is taken here too and tells when the save was asked for, not when it ran.
void LocalStore::saveCatalogueLater(qint64 userId, const QByteArray &json)
{
    if (!ready())
        return;
    const QString path = m_path;
    const QString saved = QDateTime::currentDateTime().toString(kTimeFormat);
    m_writer.start([path, saved, userId, json]() mutable {
        // A connection belongs to the thread that made it: this save has one of its own.
        const QString name = QStringLiteral("local-store-writer-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            // Let go of here, not when the pool drops the task: the memory is given back below.
            const QByteArray products = std::move(json);
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            QSqlQuery query(db);
            // The chain stops at the first step that fails. Waiting 5 s for a lock holds up only
            // the background thread.
            const bool done = db.open() && query.exec(QStringLiteral("PRAGMA busy_timeout = 5000"))
                              && query.exec(QStringLiteral("PRAGMA synchronous = NORMAL")) // an older catalogue is no loss
                              && query.prepare(QStringLiteral("INSERT OR REPLACE INTO catalogue (user_id, saved_at, products) VALUES (?, ?, ?)"));
            if (done) {
                query.addBindValue(userId);
                query.addBindValue(saved);
                query.addBindValue(products);
            }
            if (!done || !query.exec())
                console(QStringLiteral("The catalogue could not be stored: ") + query.lastError().text());
        }
        // Called after the inner block, once the handle and the query of this connection are gone.
        QSqlDatabase::removeDatabase(name);
        // The answer's text was the largest thing the program held, and the last holder may be
        // this task.
        FreedMemory::release();
    });
}

std::optional<LocalStore::Catalogue> LocalStore::catalogue(qint64 userId) const
{
    if (!ready())
        return std::nullopt;
    // Lets queued saves finish, so a catalogue handed over just before is the one read. This can
    // block the caller for as long as they take.
    m_writer.waitForDone();
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT products, saved_at FROM catalogue WHERE user_id = ?"));
    query.addBindValue(userId);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return Catalogue{query.value(0).toByteArray(), QDateTime::fromString(query.value(1).toString(), kTimeFormat)};
}

// Returns the new id, or 0 on failure; SQLite hands out ids from 1 here. The entry's own id and
// refusal are ignored: the column default '' makes it a waiting one. AUTOINCREMENT does not reuse
// ids of removed rows, so id order is the order of adding.
qint64 LocalStore::add(const Entry &entry)
{
    if (!ready())
        return 0;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        return 0;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO outbox (user_id, path, body, idempotency_key, made_at, total) VALUES (?, ?, ?, ?, ?, ?)"));
    query.addBindValue(entry.userId);
    query.addBindValue(entry.path);
    query.addBindValue(entry.body);
    query.addBindValue(entry.key);
    query.addBindValue(entry.madeAt.toString(kTimeFormat));
    query.addBindValue(entry.total);
    if (!query.exec()) {
        console(QStringLiteral("A write could not be kept for later: ") + query.lastError().text());
        db.rollback();
        return 0;
    }
    const qint64 id = query.lastInsertId().toLongLong();
    // The id is handed out only after the commit, which with full sync means the entry is on the
    // disk.
    if (!db.commit()) {
        console(QStringLiteral("A write could not be kept for later: ") + db.lastError().text());
        db.rollback();
        return 0;
    }
    return id;
}

namespace {

// Reads by position, so the numbers must follow the column order in kEntryColumns; change both
// together.
LocalStore::Entry readEntry(const QSqlQuery &query)
{
    LocalStore::Entry entry;
    entry.id = query.value(0).toLongLong();
    entry.userId = query.value(1).toLongLong();
    entry.path = query.value(2).toString();
    entry.body = query.value(3).toByteArray();
    entry.key = query.value(4).toString();
    entry.madeAt = QDateTime::fromString(query.value(5).toString(), kTimeFormat);
    entry.total = query.value(6).toLongLong();
    entry.refusal = query.value(7).toString();
    return entry;
}

const QString kEntryColumns = QStringLiteral("SELECT id, user_id, path, body, idempotency_key, made_at, total, refusal FROM outbox ");

} // namespace

// The condition becomes part of the SQL text and must hold exactly one placeholder, for the value.
// A failed query also gives an empty list, so callers cannot tell it from no match.
QList<LocalStore::Entry> LocalStore::select(const QString &condition, qint64 value) const
{
    QList<Entry> found;
    if (!ready())
        return found;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(kEntryColumns + condition);
    query.addBindValue(value);
    if (!query.exec())
        return found;
    while (query.next())
        found.append(readEntry(query));
    return found;
}

QList<LocalStore::Entry> LocalStore::entries(qint64 userId) const
{
    return select(QStringLiteral("WHERE user_id = ? ORDER BY id"), userId);
}

// Counts refused entries as well as waiting ones, like entries(); an unusable store gives 0.
int LocalStore::count(qint64 userId) const
{
    if (!ready())
        return 0;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE user_id = ?"));
    query.addBindValue(userId);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

// The oldest entry without a refusal. Refused ones are passed over, so they do not hold up those
// behind them.
std::optional<LocalStore::Entry> LocalStore::nextWaiting(qint64 userId) const
{
    const QList<Entry> next = select(QStringLiteral("WHERE user_id = ? AND refusal = '' ORDER BY id LIMIT 1"), userId);
    return next.isEmpty() ? std::nullopt : std::optional<Entry>(next.first());
}

std::optional<LocalStore::Entry> LocalStore::entry(qint64 id) const
{
    const QList<Entry> found = select(QStringLiteral("WHERE id = ?"), id);
    return found.isEmpty() ? std::nullopt : std::optional<Entry>(found.first());
}

// True means that the statement ran, even if no row had this id. After a power cut the removed
// entry may be there again.
bool LocalStore::remove(qint64 id)
{
    if (!ready())
        return false;
    const Relaxed relaxed(m_connection);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("DELETE FROM outbox WHERE id = ?"));
    query.addBindValue(id);
    return query.exec();
}

// A reason takes the entry out of nextWaiting(), an empty one puts it back at its old place by id.
// An unknown id changes no row and gives false.
bool LocalStore::setRefusal(qint64 id, const QString &reason)
{
    if (!ready())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("UPDATE outbox SET refusal = ? WHERE id = ?"));
    // A null QString would be bound as SQL NULL, which the NOT NULL column refuses.
    query.addBindValue(reason.isEmpty() ? QStringLiteral("") : reason); // never NULL: empty means waiting
    query.addBindValue(id);
    return query.exec() && query.numRowsAffected() == 1;
}
