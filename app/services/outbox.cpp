/*
 * Keeps writes that could not reach the server in a local store and sends them again, one at a
 * time, until the server takes or refuses them. A sale enters through addSale; a timer, an answer
 * seen by the client environment or sendAgain then starts replay. Replay removes an accepted
 * entry, stores the reason on a refused one and stops when the server is away. The sending flag,
 * shared by these paths, keeps two replays from running at once.
 */
#include "services/outbox.h"

#include "config/config.h"
#include "core/console.h"
#include "core/detached.h"
#include "records/record_field.h"
#include "services/service_request.h"
#include "services/session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace {

const QString kSalePath = QStringLiteral("/payment/create");

// Whether a failed send means the server could not be reached (try again later) rather than
// that it refused the write.
bool unreachable(const HttpResponse &response)
{
    // Without a response there is no status to judge, so this test comes first. Further down, 503
    // counts as unreachable and is tried again, while 409 is a refusal.
    if (!response.hasResponse)
        return true;
    // The server is there but cannot take it now: a fault of its own, or one of its limits.
    return response.status >= 500 || response.status == 429 || response.status == 408;
}

QString refusalOf(const HttpResponse &response)
{
    // Only a text detail is used, cut to 300 characters. A detail "No stock" with status 409 gives
    // "No stock (HTTP 409)"; a list, an object or no detail gives "HTTP 409".
    const QJsonValue detail = response.object().value(QStringLiteral("detail"));
    const QString text = detail.isString() ? detail.toString().left(300) : QString();
    return text.isEmpty() ? QStringLiteral("HTTP %1").arg(response.status) : QStringLiteral("%1 (HTTP %2)").arg(text).arg(response.status);
}

} // namespace

Outbox::Outbox(ServiceClient client, LocalStore *store, QObject *parent) : QObject(parent), m_client(std::move(client)), m_store(store)
{
    QObject::connect(&m_retry, &DelayTimer::timeout, this, &Outbox::sendSoon);
    // Any answer in this environment suggests the server is back, so waiting entries go out
    // without waiting for the timer. The flag check keeps answers that arrive during a replay from
    // starting another.
    if (ClientEnvironment *environment = m_client.environment())
        QObject::connect(environment, &ClientEnvironment::answered, this, [this] {
            if (!m_sending && count() > 0)
                sendSoon();
            Q_EMIT reachable();
        });
}

bool Outbox::available() const
{
    return m_store && m_store->isOpen();
}

// Read from the preferences at each call, so the entries and counts follow whoever is signed in
// now. 0 stands for nobody, and addSale then stores nothing.
qint64 Outbox::userId() const
{
    Preferences *preferences = m_client.preferences();
    return preferences ? Session::userId(*preferences) : 0;
}

qint64 Outbox::addSale(const QByteArray &body, const QString &key, qint64 total, const QDateTime &madeAt)
{
    if (!available() || userId() == 0)
        return 0;
    LocalStore::Entry entry;
    entry.userId = userId();
    entry.path = kSalePath;
    entry.body = body;
    entry.key = key;
    entry.madeAt = madeAt;
    entry.total = total;
    const qint64 id = m_store->add(entry);
    if (id > 0) {
        Q_EMIT changed();
        // A timer already running is left alone, as starting it again would postpone the send and
        // double the next delay. A running replay asks the store again after each entry it
        // handles.
        if (!m_retry.isActive() && !m_sending)
            retryLater();
    }
    return id;
}

QList<LocalStore::Entry> Outbox::entries() const
{
    return available() ? m_store->entries(userId()) : QList<LocalStore::Entry>();
}

int Outbox::count() const
{
    return available() ? m_store->count(userId()) : 0;
}

// Sums the pieces per product over the waiting sales: two sales with 2 and 3 pieces of product 7
// give 5 under key 7. Lines without a positive id and quantity are skipped.
QHash<int, qint64> Outbox::heldStock() const
{
    QHash<int, qint64> held;
    for (const LocalStore::Entry &entry : entries()) {
        if (entry.path != kSalePath)
            continue;
        const QJsonArray items = QJsonDocument::fromJson(entry.body).object().value(QStringLiteral("items")).toArray();
        for (const QJsonValue &item : items) {
            const QJsonObject line = item.toObject();
            const int id = RecordField::id(line.value(QStringLiteral("id")));
            const int quantity = RecordField::count(line.value(QStringLiteral("product_quantity"))).value_or(0);
            if (id > 0 && quantity > 0)
                held[id] += quantity;
        }
    }
    return held;
}

void Outbox::sendSoon()
{
    if (!m_sending)
        startDetached(replay(), "outbox");
}

void Outbox::retryLater()
{
    // The current delay is used first and doubled afterwards, so the waits run d, 2d, 4d and so
    // on, up to lastRetry.
    m_retry.start(m_nextRetry);
    m_nextRetry = std::min(m_nextRetry * 2, lastRetry);
}

QCoro::Task<> Outbox::replay()
{
    if (m_sending || !available())
        co_return;
    // The outbox may be destroyed while a request is pending. After the wait this pointer is
    // checked before any member is touched.
    QPointer<Outbox> self(this);
    m_sending = true;
    m_retry.stop();
    bool away = false;
    for (;;) {
        // Store and user are asked anew on each pass, so entries added during a send are found
        // too.
        const std::optional<LocalStore::Entry> next = m_store->nextWaiting(userId());
        if (!next)
            break;
        // The stored key goes with every attempt, so a sale whose answer was lost is not recorded
        // twice.
        ServiceRequest request = ServiceRequest::postBytes(next->path, next->body).header("Idempotency-Key", next->key).failureShown(HttpRequest::Shown::Never);
        if (next->path == kSalePath)
            request.header("Brisko-Made-Offline", next->madeAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        const ServiceResult result = co_await request.send(m_client);
        if (!self)
            co_return;
        if (result.ok) {
            // Removed before the signals, so that a listener asking for the count no longer finds
            // it.
            m_store->remove(next->id);
            console(QStringLiteral("A waiting write was recorded: %1 #%2").arg(next->path).arg(next->id));
            Q_EMIT sent(next->id, result.object());
            Q_EMIT changed();
            continue;
        }
        const HttpResponse &response = result.response;
        if (!result.context || unreachable(response)) {
            away = true;
            break;
        }
        if (response.status == 401 || response.status == 403)
            break; // the session's business (refreshed or back to sign-in); tried again later
        // A refused entry stays in the store with its reason until it is sent again or discarded.
        m_store->setRefusal(next->id, refusalOf(response));
        console(QStringLiteral("A waiting write was refused: %1 #%2: %3").arg(next->path).arg(next->id).arg(refusalOf(response)));
        Q_EMIT changed();
    }
    // Must be reached on every way out of the loop while the object lives; otherwise no later
    // replay would start.
    m_sending = false;
    if (away) {
        retryLater();
    } else {
        m_nextRetry = firstRetry;
    }
}

QCoro::Task<> Outbox::sendAgain(qint64 id)
{
    if (!available())
        co_return;
    // An empty refusal text means the entry has none, which makes it a waiting one again.
    m_store->setRefusal(id, QString());
    Q_EMIT changed();
    co_await replay();
}

bool Outbox::discard(qint64 id)
{
    if (!available())
        return false;
    // Read before the removal, both to check that the entry belongs to the current user and to
    // have its details for the log.
    const std::optional<LocalStore::Entry> entry = m_store->entry(id);
    if (!entry || entry->userId != userId() || !m_store->remove(id))
        return false;
    console(QStringLiteral("A waiting write was discarded by the owner: %1 #%2 made %3, total %4, key %5, reason: %6")
                .arg(entry->path)
                .arg(entry->id)
                .arg(entry->madeAt.toString(Qt::ISODate))
                .arg(entry->total)
                .arg(entry->key, entry->refusal.isEmpty() ? QStringLiteral("none") : entry->refusal));
    Q_EMIT changed();
    return true;
}
