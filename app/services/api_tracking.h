#pragma once

#include "services/service_client.h"
#include "config/ordered_json.h"
#include "services/service_request.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <optional>

// The shipment endpoints of the shop's server: the list and its notices, address suggestions,
// and the five writes, each answering whether the server took it.
class ApiTracking
{
public:
    explicit ApiTracking(ServiceClient client) : m_client(std::move(client)) { }

    QCoro::Task<QJsonArray> listTracking(int offset, int limit, QString keyword) const;
    // The same page; nothing when the request failed or the answer is not a list.
    QCoro::Task<std::optional<QJsonArray>> listTrackingPage(int offset, int limit, QString keyword) const;
    QCoro::Task<QJsonArray> listNotificationTrackingLong(QStringList statuses) const;
    QCoro::Task<QJsonArray> listTrackingCheckingStatus(QStringList statuses, int notifyArrived, int notifyDelivered) const;
    QCoro::Task<QJsonArray> getAddress() const;
    QCoro::Task<QJsonObject> createTracking(OrderedJson record) const;
    // With a key, the parcel is recorded once however often it is sent (see IdempotencyKey); the
    // attempt tells a refusal from a lost answer.
    QCoro::Task<WriteResult> createTracking(OrderedJson record, QString idempotencyKey) const;
    QCoro::Task<WriteResult> updateTracking(OrderedJson record) const;
    QCoro::Task<WriteResult> deleteTrackingByPaymentCode(QString paymentCode) const;
    QCoro::Task<WriteResult> updateTrackingStatus(int trackingId, QString status) const;
    QCoro::Task<WriteResult> updateTrackingNumber(int trackingId, QString number) const;

private:
    ServiceClient m_client;
};
