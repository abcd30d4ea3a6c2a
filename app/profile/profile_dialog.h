#pragma once

#include "kit/dialog_state.h"
#include "kit/field_errors.h"

#include <QtQml/qqmlregistration.h>
#include <QJsonObject>
#include <QString>

// The edit dialog of the shop's details: name, phone, e-mail and ordering channels, filled from
// the session record. Confirming with a name and a phone asks its owner to save them (the
// dialog stays open until the save closes it); without one, the empty field says so. A save
// the server refused is said under the fields until the next try. Cancelling clears the fields
// and closes it.
class ProfileDialog : public DialogState
{
    Q_OBJECT
    Q_CLASSINFO("DialogAccept", "confirm") // Enter presses it
    QML_NAMED_ELEMENT(ProfileDialogState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY fieldsChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY fieldsChanged)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY fieldsChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY fieldsChanged)
    Q_PROPERTY(QString platformOrder READ platformOrder WRITE setPlatformOrder NOTIFY fieldsChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY fieldsChanged)
public:
    ProfileDialog(Navigator &navigator, const QJsonObject &user, QObject *parent = nullptr);

    QString name() const { return m_name; }
    QString nameError() const { return m_errors.error(QStringLiteral("name")); }
    void setName(const QString &value);
    QString phone() const { return m_phone; }
    QString phoneError() const { return m_errors.error(QStringLiteral("phone")); }
    void setPhone(const QString &value);
    QString email() const { return m_email; }
    void setEmail(const QString &value);
    QString platformOrder() const { return m_platformOrder; }
    void setPlatformOrder(const QString &value);

    // Whether a save it asked for is still running (a second press then does nothing).
    bool saving() const { return m_saving; }
    void setSaving(bool saving) { m_saving = saving; }
    // Why the last save did not go through ("" while none failed).
    QString failure() const { return m_failure; }
    void setFailure(const QString &text);

    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void fieldsChanged();
    void confirmed();

private:
    QString m_name;
    QString m_phone;
    QString m_email;
    QString m_platformOrder;
    QString m_failure;
    bool m_saving = false;
    FieldErrors m_errors{FieldErrors::Shown::AsTyped};
};
