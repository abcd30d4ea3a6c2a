/*
 * Fetches the shop's product list and falls back to the last saved one when no answer came. A good
 * list goes to the local store as the body arrived; stored() reads it back for the signed-in user
 * and subtracts the outbox's held units on each reading, so the saved text keeps the server's own
 * figures and nothing is taken off twice.
 */
#include "services/stored_catalogue.h"

#include "config/preferences.h"
#include "records/record_field.h"
#include "services/outbox.h"
#include "services/service_request.h"
#include "services/session.h"

#include <QJsonDocument>
#include <QJsonObject>

QCoro::Task<StoredCatalogue::Listing> StoredCatalogue::listProduct() const
{
    // Members are read before the request: the service may go while it is out.
    LocalStore *store = m_store;
    const StoredCatalogue copy = *this;
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/product/list")).send(m_client);
    Listing listing;
    if (result.ok) {
        // Read once: with thousands of photos the parse is the largest part of the opening.
        std::optional<QJsonArray> page = result.page();
        const bool listed = page.has_value();
        listing.products = std::move(page).value_or(QJsonArray());
        Preferences *preferences = copy.m_client.preferences();
        // Only a real list is saved: a 200 with another body gives an empty listing and leaves the
        // kept one alone.
        if (store && preferences && listed)
            store->saveCatalogueLater(Session::userId(*preferences), result.response.body);
        co_return listing;
    }
    // A refusal, a cancelled request or a program that has gone away gives the empty listing
    // below, with `stored` false.
    if (result.context && result.outcomeUnknown() && result.response.failure != HttpResponse::Failure::Cancelled)
        co_return copy.stored();
    co_return listing;
}

StoredCatalogue::Listing StoredCatalogue::stored() const
{
    Listing listing;
    Preferences *preferences = m_client.preferences();
    if (!m_store || !preferences)
        return listing;
    const std::optional<LocalStore::Catalogue> kept = m_store->catalogue(Session::userId(*preferences));
    if (!kept)
        return listing;
    const QJsonValue list = QJsonDocument::fromJson(kept->json).array();
    listing.stored = true;
    listing.savedAt = kept->savedAt;
    const QHash<int, qint64> held = m_outbox ? m_outbox->heldStock() : QHash<int, qint64>();
    for (const QJsonValue &value : list.toArray()) {
        QJsonObject product = value.toObject();
        const int id = RecordField::id(product.value(QStringLiteral("id")));
        if (held.contains(id)) {
            // With 12 in the record and 5 held the product shows "7"; a count that cannot be read
            // is taken as 0 and shows "-5", since the result is not clamped.
            const qint64 stock = RecordField::count(product.value(QStringLiteral("product_quantity"))).value_or(0);
            product.insert(QStringLiteral("product_quantity"), QString::number(stock - held.value(id)));
        }
        listing.products.append(product);
    }
    return listing;
}
