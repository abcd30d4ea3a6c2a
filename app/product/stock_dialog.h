#pragma once

#include "kit/dialog_state.h"

#include <QtQml/qqmlregistration.h>
#include <QString>

// The stock dialog: the product's current stock, read-only, and the signed change the user
// types. Confirming closes it with the trimmed change; an empty change keeps it open.
// Cancelling closes it without a result.
class StockDialog : public DialogState
{
    Q_OBJECT
    Q_CLASSINFO("DialogAccept", "confirm") // Enter presses it
    QML_NAMED_ELEMENT(StockDialogState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QString currentQuantity READ currentQuantity CONSTANT)
    Q_PROPERTY(QString change READ change WRITE setChange NOTIFY changeChanged)
public:
    StockDialog(Navigator &navigator, QString currentQuantity, QObject *parent = nullptr);

    QString currentQuantity() const { return m_currentQuantity; }
    QString change() const { return m_change; }
    void setChange(const QString &change);

    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changeChanged();

private:
    QString m_currentQuantity;
    QString m_change;
};
