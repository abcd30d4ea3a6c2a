#pragma once

#include "kit/screen.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QVariantList>

// The sales made while the server could not be reached, oldest first, with when they were made
// and their total: those still waiting to be sent, and those the server refused, with its
// reason. A refused sale can be sent again, or discarded once the owner has said yes to the
// question (the discard is written to the console).
class WaitingSales : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WaitingSalesState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
public:
    explicit WaitingSales(AppContext &context, QObject *parent = nullptr);

    // Each row: "id", "timeText", "totalText", "refused" (bool), "reasonText".
    QVariantList rows() const;
    bool sending() const;

    Q_INVOKABLE void sendAgain(qint64 id);
    Q_INVOKABLE void discard(qint64 id);
    QCoro::Task<> confirmDiscard(qint64 id);
    Q_INVOKABLE void back();

Q_SIGNALS:
    void changed();
};
