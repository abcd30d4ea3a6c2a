#pragma once

#include "config/local_store.h"
#include "services/service_client.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>

class Outbox;

// The shop's product list for the counter: the server's when it answers (and then kept in the
// local store, photos and all), else the last one kept, when the server cannot be reached (no
// answer, a refused connection, a time limit; not a refusal). The stock of a kept list is what
// it was then, less what the sales waiting in the outbox took.
class StoredCatalogue
{
public:
    struct Listing
    {
        QJsonArray products;
        bool stored = false;   // the kept list: the server could not be reached
        QDateTime savedAt;     // when the kept list came from the server
    };

    StoredCatalogue(ServiceClient client, LocalStore *store, const Outbox *outbox)
        : m_client(std::move(client)), m_store(store), m_outbox(outbox)
    {
    }

    QCoro::Task<Listing> listProduct() const;
    // The kept list for the signed-in shop, with the outbox's sales taken off its stock.
    Listing stored() const;

private:
    ServiceClient m_client;
    LocalStore *m_store;
    const Outbox *m_outbox;
};
