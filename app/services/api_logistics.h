#pragma once

#include "services/service_client.h"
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
    explicit ApiLogistics(ServiceClient client) : m_client(std::move(client)) { }

    // Connects a carrier account (the record's keys are sent in their order).
    QCoro::Task<ServiceResult> saveLogistics(OrderedJson account) const;
    // The accounts of the user `userId`; empty when the request failed.
    QCoro::Task<QJsonArray> getLogisticsByUser(int userId) const;
    // The signed-in shop's accounts (`list()`: empty when the request failed or the answer is
    // not a list; either way no account counts as connected).
    QCoro::Task<ServiceResult> getListLogicsConnected() const;
    // Removes an account; true when the server did.
    QCoro::Task<bool> deleteLogistics(int accountId) const;
    // Has the server fetch the tracking numbers of the shop's shipments from its accounts.
    // The answer's body is not used: `ok` when the server did it (a 200).
    QCoro::Task<ServiceResult> saveAllTrackingID() const;
    // Clears both notice flags of a shipment. The answer (empty when its body is not an object)
    // when the server accepted it with a 200; nothing when the request failed.
    QCoro::Task<std::optional<QJsonObject>> updateNotify(QString trackingId) const;

private:
    ServiceClient m_client;
};
