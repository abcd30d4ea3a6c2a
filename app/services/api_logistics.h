#pragma once

#include "config/ordered_json.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <optional>

// The shop's accounts at the carriers: connecting and disconnecting one, listing them, having
// the server bring the shop's shipments up to date from them, and clearing a shipment's
// arrival and pick-up notices.
class ApiLogistics
{
public:
    // Connects a carrier account (the record's keys are sent in their order). On success the
    // dialog holding `dialog` is closed if it is still shown and a message bar confirms; on
    // failure the error dialog shows for two seconds. Empty when it failed.
    static QCoro::Task<QJsonObject> saveLogistics(OrderedJson account, QPointer<QObject> dialog = {});
    // The accounts of the user `userId`; empty when the request failed.
    static QCoro::Task<QJsonArray> getLogisticsByUser(int userId);
    // The signed-in shop's accounts. Empty when the request failed (the error dialog shows) or
    // the answer is not a list: either way no account counts as connected.
    static QCoro::Task<QJsonArray> getListLogicsConnected();
    // Removes an account. On success the dialog holding `dialog` (the confirmation) is closed
    // if still shown and a message bar confirms.
    static QCoro::Task<bool> deleteLogistics(int accountId, QPointer<QObject> dialog = {});
    // Has the server fetch the tracking numbers of the shop's shipments from its accounts.
    // The answer's body is not used: true when the server did it (a 200), false when it failed.
    static QCoro::Task<bool> saveAllTrackingID();
    // Clears both notice flags of a shipment. The answer (empty when its body is not an object)
    // when the server accepted it with a 200; nothing when the request failed.
    static QCoro::Task<std::optional<QJsonObject>> updateNotify(QString trackingId);
};
