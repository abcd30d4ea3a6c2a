#pragma once

#include "config/ordered_json.h"
#include "services/service_request.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <optional>

// The shop's accounts at the carriers: connecting and disconnecting one, listing them, having
// the server bring the shop's shipments up to date from them, and clearing a shipment's
// arrival and pick-up notices. Answers only: the screens show what follows.
class ApiLogistics
{
public:
    // Connects a carrier account (the record's keys are sent in their order).
    static QCoro::Task<ServiceResult> saveLogistics(OrderedJson account);
    // The accounts of the user `userId`; empty when the request failed.
    static QCoro::Task<QJsonArray> getLogisticsByUser(int userId);
    // The signed-in shop's accounts (`list()`: empty when the request failed or the answer is
    // not a list; either way no account counts as connected).
    static QCoro::Task<ServiceResult> getListLogicsConnected();
    // Removes an account; true when the server did.
    static QCoro::Task<bool> deleteLogistics(int accountId);
    // Has the server fetch the tracking numbers of the shop's shipments from its accounts.
    // The answer's body is not used: `ok` when the server did it (a 200).
    static QCoro::Task<ServiceResult> saveAllTrackingID();
    // Clears both notice flags of a shipment. The answer (empty when its body is not an object)
    // when the server accepted it with a 200; nothing when the request failed.
    static QCoro::Task<std::optional<QJsonObject>> updateNotify(QString trackingId);
};
