#pragma once

#include "tracking/notice_list.h"

#include <QtQml/qqmlregistration.h>

// The parcels that reached the destination branch while the customer has not been told: the
// shop tells the customer (Facebook, WhatsApp or TikTok) and marks the notice as done.
class CheckTrackingArrived : public NoticeList
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CheckTrackingArrivedState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QVariantList notifyPages READ notifyPages CONSTANT)
public:
    CheckTrackingArrived(AppContext &context, Args args, QObject *parent = nullptr);

    QVariantList notifyPages() const;
    // Has the server clear the row's notices; the row shows as notified once the server
    // accepted it. Each press asks again.
    Q_INVOKABLE void notify(int row);
    // Clears the row's notices as notify() does, without waiting, copies the order code and
    // opens the page (a RowActions::Page) that tells the customer to collect the parcel.
    Q_INVOKABLE void notifyCustomer(int row, int page);

protected:
    QCoro::Task<QJsonArray> request() override;

private:
    QCoro::Task<> updateNotify(int row, int trackingId);
};
