#pragma once

#include "kit/dialog_state.h"

#include <QtQml/qqmlregistration.h>
#include <QStringList>

// The choice of the platform an order came from. Confirming closes it with the chosen name
// (and does nothing while none is chosen); cancelling closes it without a result.
class PlatformDialog : public DialogState
{
    Q_OBJECT
    Q_CLASSINFO("DialogAccept", "confirm") // Enter presses it
    QML_NAMED_ELEMENT(PlatformDialogState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QStringList platforms READ platforms CONSTANT)
    Q_PROPERTY(QString chosen READ chosen NOTIFY chosenChanged)
public:
    PlatformDialog(Navigator &navigator, QStringList platforms, QString chosen, QObject *parent = nullptr);

    // The shop's platform text split on "," with each name trimmed; empty names are dropped.
    static QStringList split(const QString &platformText);

    QStringList platforms() const { return m_platforms; }
    QString chosen() const { return m_chosen; }

    Q_INVOKABLE void choose(const QString &platform);
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void chosenChanged();

private:
    QStringList m_platforms;
    QString m_chosen;
};
