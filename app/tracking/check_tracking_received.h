#pragma once

#include "tracking/notice_list.h"

#include <QtQml/qqmlregistration.h>

// The parcels the customer collected, as a reminder to change their status in the shipment
// list.
class CheckTrackingReceived : public NoticeList
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CheckTrackingReceivedState)
    QML_UNCREATABLE("made by the program")
public:
    CheckTrackingReceived(AppContext &context, Args args, QObject *parent = nullptr);

protected:
    QCoro::Task<QJsonArray> request() override;
};
