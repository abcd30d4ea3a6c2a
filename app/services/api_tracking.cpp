/*
 * Turns shipment calls into HTTP requests on the shop's server and their answers into JSON lists
 * or write results. Reads go out as GET with their filters in the query; writes, deletion
 * included, go out as POST with a JSON body. The methods are coroutines that keep no state between
 * calls, so they share only the client. Two of them are thin forms of a fuller sibling that
 * reports more about a failure.
 */
#include "services/api_tracking.h"

#include "services/service_request.h"

// Folds a failed request into an empty list, so a caller that must tell "no shipments" from "no
// answer" needs listTrackingPage instead.
QCoro::Task<QJsonArray> ApiTracking::listTracking(int offset, int limit, QString keyword) const
{
    const std::optional<QJsonArray> page = co_await listTrackingPage(offset, limit, std::move(keyword));
    co_return page.value_or(QJsonArray());
}

// The keyword is taken by value because the coroutine suspends while the request runs; its own
// copy stays alive until the answer comes, where a reference to a caller's temporary could dangle.
QCoro::Task<std::optional<QJsonArray>> ApiTracking::listTrackingPage(int offset, int limit, QString keyword) const
{
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/tracking/list"))
                                     .query(QStringLiteral("offset"), QString::number(offset))
                                     .query(QStringLiteral("limit"), QString::number(limit))
                                     .query(QStringLiteral("keyword"), keyword)
                                     .send(m_client);
    co_return result.page();
}

QCoro::Task<QJsonArray> ApiTracking::listNotificationTrackingLong(QStringList statuses) const
{
    co_return (co_await ServiceRequest::get(QStringLiteral("/tracking/list-notification-tracking-long")).query(QStringLiteral("tracking_status"), statuses).send(m_client)).list();
}

// The two flags are sent as decimal text, so 0 goes out as "0" and is not left out.
QCoro::Task<QJsonArray> ApiTracking::listTrackingCheckingStatus(QStringList statuses, int notifyArrived, int notifyDelivered) const
{
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/logistics/list-notification-tracking"))
                                     .query(QStringLiteral("tracking_status"), statuses)
                                     .query(QStringLiteral("notify_arrived"), QString::number(notifyArrived))
                                     .query(QStringLiteral("notify_delivered"), QString::number(notifyDelivered))
                                     .send(m_client);
    co_return result.list();
}

QCoro::Task<QJsonArray> ApiTracking::getAddress() const
{
    co_return (co_await ServiceRequest::get(QStringLiteral("/tracking/address")).send(m_client)).list();
}

QCoro::Task<QJsonObject> ApiTracking::createTracking(OrderedJson record) const
{
    // The empty key marks a create without protection against being sent twice. Only the answer is
    // passed on, so whatever else the WriteResult says is dropped here.
    co_return (co_await createTracking(std::move(record), QString())).answer;
}

QCoro::Task<WriteResult> ApiTracking::createTracking(OrderedJson record, QString idempotencyKey) const
{
    // The key travels as a header and not in the record. A repeat after a lost answer must pass
    // the same key again, since a new one would make it another create.
    co_return WriteResult::of(co_await ServiceRequest::post(QStringLiteral("/tracking/create"), record).header("Idempotency-Key", idempotencyKey).send(m_client));
}

QCoro::Task<WriteResult> ApiTracking::updateTracking(OrderedJson record) const
{
    co_return WriteResult::of(co_await ServiceRequest::post(QStringLiteral("/tracking/update"), record).send(m_client));
}

// Addresses the shipment by its payment code, unlike the two updates below, which need the
// tracking id.
QCoro::Task<WriteResult> ApiTracking::deleteTrackingByPaymentCode(QString paymentCode) const
{
    OrderedJson body;
    body.add(QStringLiteral("payment_code"), paymentCode);
    co_return WriteResult::of(co_await ServiceRequest::post(QStringLiteral("/tracking/delete-by-payment-code"), body).send(m_client));
}

QCoro::Task<WriteResult> ApiTracking::updateTrackingStatus(int trackingId, QString status) const
{
    OrderedJson body;
    body.add(QStringLiteral("tracking_id"), trackingId).add(QStringLiteral("tracking_status"), status);
    co_return WriteResult::of(co_await ServiceRequest::post(QStringLiteral("/tracking/tracking_status"), body).send(m_client));
}

QCoro::Task<WriteResult> ApiTracking::updateTrackingNumber(int trackingId, QString number) const
{
    OrderedJson body;
    body.add(QStringLiteral("tracking_id"), trackingId).add(QStringLiteral("tracking_number"), number);
    co_return WriteResult::of(co_await ServiceRequest::post(QStringLiteral("/tracking/tracking_number"), body).send(m_client));
}
