#pragma once

#include "tracking/notice_list.h"

// The parcels the customer collected, as a reminder to change their status in the shipment
// list.
class CheckTrackingReceived : public NoticeList
{
    Q_OBJECT
public:
    CheckTrackingReceived(AppContext &context, Args args, QObject *parent = nullptr);

protected:
    QCoro::Task<QJsonArray> request() override;
};
