#pragma once

#include "tracking/notice_list.h"

#include <QtQml/qqmlregistration.h>

// The shipments the server reports as taking too long, each with its age in days and a
// status menu that moves it on.
class ListNotificationTrackingLong : public NoticeList
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ListNotificationTrackingLongState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QStringList statusChoices READ statusChoices CONSTANT)
public:
    ListNotificationTrackingLong(AppContext &context, Args args, QObject *parent = nullptr);

    // The status menu: the statuses from "handed to the carrier" to "return completed", in
    // order; never the two before handing over.
    QStringList statusChoices() const;
    // Gives the row's shipment the status at `choice` in the menu, then reads the list again.
    Q_INVOKABLE void chooseStatus(int row, int choice);

protected:
    QCoro::Task<QJsonArray> request() override;

private:
    QCoro::Task<> updateStatus(int trackingId, QString status);
};
