#pragma once

#include "config/ordered_json.h"
#include "services/service_request.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

// The shipment endpoints of the shop's server: the list and its notices, address suggestions,
// and the five writes, each answering whether the server took it.
class ApiTracking
{
public:
    static QCoro::Task<QJsonArray> listTracking(int offset, int limit, QString keyword);
    static QCoro::Task<QJsonArray> listNotificationTrackingLong(QStringList statuses);
    static QCoro::Task<QJsonArray> listTrackingCheckingStatus(QStringList statuses, int notifyArrived, int notifyDelivered);
    static QCoro::Task<QJsonArray> getAddress();
    static QCoro::Task<QJsonObject> createTracking(OrderedJson record);
    // With a key, the parcel is recorded once however often it is sent (see IdempotencyKey); the
    // attempt tells a refusal from a lost answer.
    static QCoro::Task<WriteResult> createTracking(OrderedJson record, QString idempotencyKey);
    static QCoro::Task<WriteResult> updateTracking(OrderedJson record);
    static QCoro::Task<WriteResult> deleteTrackingByPaymentCode(QString paymentCode);
    static QCoro::Task<WriteResult> updateTrackingStatus(int trackingId, QString status);
    static QCoro::Task<WriteResult> updateTrackingNumber(int trackingId, QString number);
};
