#pragma once

#include <QCoroTask>
#include <QString>

class AppContext;

// The shipment writes that several screens make (the shipment list, the long-pending list, the
// carrier's web page), each with the notice the shop sees once the server took it. True when
// it did.
namespace TrackingWrites {

QCoro::Task<bool> updateStatus(AppContext &context, int trackingId, QString status);
QCoro::Task<bool> updateNumber(AppContext &context, int trackingId, QString number);

} // namespace TrackingWrites
