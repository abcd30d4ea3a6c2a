#pragma once

#include <QCoroTask>
#include <QJsonArray>
#include <QStringList>

// The shipment endpoints of the shop's server.
class ApiTracking
{
public:
    static QCoro::Task<QJsonArray> listNotificationTrackingLong(QStringList statuses);
    static QCoro::Task<QJsonArray> listTrackingCheckingStatus(QStringList statuses, int notifyArrived, int notifyDelivered);
};
