#pragma once

#include "kit/dialog_state.h"

#include <QtQml/qqmlregistration.h>
#include <QString>

// The confirmation before a carrier account is disconnected. Its red button asks its owner to
// remove the account (a removal closes it; a failed one leaves it open); "ຍົກເລີກ" closes it.
class DisconnectDialog : public DialogState
{
    Q_OBJECT
    Q_CLASSINFO("DialogAccept", "confirm") // Enter presses it
    QML_NAMED_ELEMENT(DisconnectDialogState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    DisconnectDialog(Navigator &navigator, QString carrier, int accountId, QObject *parent = nullptr);

    QString title() const { return QStringLiteral("ປິດເຊື່ອມຕໍ່ຂົນສົ່ງ") + m_carrier; }
    int accountId() const { return m_accountId; }
    bool removing() const { return m_removing; }
    void setRemoving(bool removing) { m_removing = removing; }

    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void confirmed();

private:
    QString m_carrier;
    int m_accountId;
    bool m_removing = false;
};
