#pragma once

#include "kit/dialog_state.h"

#include <QtQml/qqmlregistration.h>
#include <QString>

// The tracking-number dialog: one field, starting with the number given (empty for a
// shipment without one). Saving closes it with the trimmed number; a blank field keeps it
// open. Cancelling closes it without a result.
class TrackingNumberDialog : public DialogState
{
    Q_OBJECT
    Q_CLASSINFO("DialogAccept", "save") // Enter presses it
    QML_NAMED_ELEMENT(TrackingNumberDialogState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QString number READ number WRITE setNumber NOTIFY numberChanged)
public:
    TrackingNumberDialog(Navigator &navigator, QString number, QObject *parent = nullptr);

    QString number() const { return m_number; }
    void setNumber(const QString &number);

    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void numberChanged();

private:
    QString m_number;
};
