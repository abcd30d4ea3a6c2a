#pragma once

#include "records/route_args.h"
#include "kit/screen.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QVariantMap>

// The form in which the shop connects one of its accounts at a carrier: the login (a name or a
// phone number) and the password, checked only when "ເຊື່ອມຕໍ່" is pressed. It is shown
// inside a dialog, which a successful connection closes; whoever opened it reloads the
// connected accounts when it closes. The password is sent once and kept nowhere: the form's
// copy is wiped when the form goes with its dialog.
class FormLogistics : public Screen
{
    Q_OBJECT
    Q_CLASSINFO("DialogAccept", "submit") // Enter presses it
    QML_NAMED_ELEMENT(FormLogisticsState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QString logisticsName READ logisticsName CONSTANT)
    Q_PROPERTY(QString login READ login WRITE setLogin NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(bool obscure READ obscure NOTIFY changed)
    Q_PROPERTY(QString loginError READ loginError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
public:
    using Args = RouteArgs::FormLogistics;

    FormLogistics(AppContext &context, const Args &args, QObject *parent = nullptr);
    ~FormLogistics() override;

    QString logisticsName() const { return m_logisticsName; }
    QString login() const { return m_login; }
    void setLogin(const QString &value);
    QString password() const { return m_password; }
    void setPassword(const QString &value);
    bool obscure() const { return m_obscure; }
    QString loginError() const { return m_loginError; }
    QString passwordError() const { return m_passwordError; }

    Q_INVOKABLE void toggleObscure();
    // The "ເຊື່ອມຕໍ່" button.
    Q_INVOKABLE void submit();
    QCoro::Task<> _saveLogistics();

Q_SIGNALS:
    void changed();

private:
    bool validate();
    void wipePassword();

    QString m_logisticsName;
    QString m_login;
    QString m_password;
    bool m_obscure = true;
    QString m_loginError;
    QString m_passwordError;
    bool m_saving = false;
};
