#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QThreadPool>
#include <optional>

// The program's own store on the machine: one SQLite file in the user's data folder holding
// the last catalogue each shop's server gave (its answer as it came, photos included) and the
// outbox of writes made while the server could not be reached. Every write is committed before
// it returns, in write-ahead mode with full syncs, so what was stored survives a crash or a
// power cut at any moment. The schema carries its version; an older file is brought up to date
// when opened, and a file from a newer program is left untouched and not used.
class LocalStore
{
public:
    static constexpr int schemaVersion = 1;

    // A write waiting in the outbox: exactly the request that was (or would have been) sent.
    struct Entry
    {
        qint64 id = 0;          // order of arrival
        qint64 userId = 0;      // the shop it belongs to
        QString path;           // "/payment/create"
        QByteArray body;        // the request body, byte for byte
        QString key;            // its Idempotency-Key
        QDateTime madeAt;       // when the cashier made it
        qint64 total = 0;       // what the customer paid, for the list
        QString refusal;        // the server's reason when it refused it; empty while it waits
    };

    struct Catalogue
    {
        QByteArray json; // the answer of the product list, as it came
        QDateTime savedAt;
    };

    explicit LocalStore(const QString &path);
    ~LocalStore();
    LocalStore(const LocalStore &) = delete;
    LocalStore &operator=(const LocalStore &) = delete;

    // False when the file could not be opened or made (then nothing is stored; `error` says why).
    // The file is opened the first time anything asks for it, not with the store: the sign-in
    // screen, the program's first, needs none of it.
    bool isOpen() const { return ready(); }
    QString error() const
    {
        ready();
        return m_error;
    }
    QString path() const { return m_path; }

    bool saveCatalogue(qint64 userId, const QByteArray &json);
    // The same on a thread of the store's own, so that a large catalogue (megabytes of photos)
    // costs the caller nothing; saves run one at a time in the order asked. A read of the
    // catalogue waits for them.
    void saveCatalogueLater(qint64 userId, const QByteArray &json);
    std::optional<Catalogue> catalogue(qint64 userId) const;

    // Adds an entry in one transaction; its id, or 0 when it could not be stored.
    qint64 add(const Entry &entry);
    // The shop's entries, oldest first; how many there are; the oldest still waiting (not refused).
    QList<Entry> entries(qint64 userId) const;
    int count(qint64 userId) const;
    std::optional<Entry> nextWaiting(qint64 userId) const;
    std::optional<Entry> entry(qint64 id) const;
    // Removes an entry the server has recorded. Not synced to the disk at once: should a power
    // cut undo it, the entry is sent again with its key and answered as the first time.
    bool remove(qint64 id);
    // Marks an entry refused with the server's reason, or waiting again with an empty one.
    bool setRefusal(qint64 id, const QString &reason);

private:
    bool ready() const;
    bool open() const;
    bool upgrade() const;
    // The entries that `condition` (a WHERE clause and its order, with one bound value) picks.
    QList<Entry> select(const QString &condition, qint64 value) const;

    QString m_path;
    QString m_connection;
    mutable bool m_tried = false;
    mutable bool m_open = false;
    mutable QString m_error;
    mutable QThreadPool m_writer; // one thread: the catalogue saves in order
};
