#pragma once

#include "config/local_store.h"
#include "core/clock.h"
#include "services/service_client.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <chrono>

// The writes made while the shop's server could not be reached (no answer, a refused
// connection, a time limit), kept in the local store with their exact body and their
// Idempotency-Key and sent, oldest first and one at a time, as soon as the server answers
// again: after any request of the program is answered, and on a timer that waits longer after
// each attempt that finds the server still away. The server records each once however often
// an answer is lost on the way, because each goes with its own key. A write the server refuses
// (a 4xx: a product deleted meanwhile) stays with the server's reason until the owner sends it
// again or discards it. Only the signed-in shop's writes are shown and sent.
//
// It only answers: what the owner sees of it is the screens' to decide.
class Outbox : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds firstRetry{5000};
    static constexpr std::chrono::milliseconds lastRetry{300000};

    Outbox(ServiceClient client, LocalStore *store, QObject *parent = nullptr);

    // Whether writes can be kept at all (the local store opened).
    bool available() const;
    // Keeps a sale that got no answer; its entry's id, or 0 when it could not be kept.
    qint64 addSale(const QByteArray &body, const QString &key, qint64 total, const QDateTime &madeAt);
    // The signed-in shop's entries, oldest first, and how many there are.
    QList<LocalStore::Entry> entries() const;
    int count() const;
    // Units of each product (by id) in the sales still waiting: goods that have left the shop.
    QHash<int, qint64> heldStock() const;

    // Sends what waits, unless a send is under way already.
    void sendSoon();
    QCoro::Task<> replay();
    // A refused entry waits again and is sent at once.
    QCoro::Task<> sendAgain(qint64 id);
    // The entry goes for good (the console says which).
    bool discard(qint64 id);

    bool sending() const { return m_sending; }

Q_SIGNALS:
    // The entries changed (added, sent, refused, discarded).
    void changed();
    // An entry was recorded by the server, with its answer.
    void sent(qint64 id, const QJsonObject &answer);
    // A request of the program was answered: the server can be reached again.
    void reachable();

private:
    qint64 userId() const;
    void retryLater();

    ServiceClient m_client;
    LocalStore *m_store;
    DelayTimer m_retry;
    std::chrono::milliseconds m_nextRetry = firstRetry;
    bool m_sending = false;
};
