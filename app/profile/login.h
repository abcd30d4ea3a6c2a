#pragma once

#include <QtQml/qqmlregistration.h>
#include "kit/field_errors.h"
#include <QJsonObject>

#include "kit/screen.h"

#include <QCoroTask>

// The sign-in screen. Opening it signs the user out (token and session record removed) and
// fills in remembered credentials.
class Login : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LoginState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(bool rememberChecked READ rememberChecked NOTIFY changed)
    Q_PROPERTY(bool obscure READ obscure NOTIFY changed)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
    // The program's logo above the form, shown through the picture store.
    Q_PROPERTY(QString logoSource READ logoSource CONSTANT)
public:
    explicit Login(AppContext &context, QObject *parent = nullptr);

    void initState() override;

    QString email() const { return m_email; }
    void setEmail(const QString &value);
    QString password() const { return m_password; }
    void setPassword(const QString &value);
    bool rememberChecked() const { return m_remember == QStringLiteral("true"); }
    bool obscure() const { return m_obscure; }
    QString emailError() const { return m_errors.error(QStringLiteral("email")); }
    QString passwordError() const { return m_errors.error(QStringLiteral("password")); }
    QString logoSource() const;

    QCoro::Task<> removeData();
    QCoro::Task<> remember();
    // Signs in with `credentials`; on success the notice, then home a second later.
    QCoro::Task<> signIn(QJsonObject credentials);

    Q_INVOKABLE void setRememberChecked(bool checked);
    Q_INVOKABLE void toggleObscure();
    Q_INVOKABLE bool submit();
    Q_INVOKABLE void openSignup();

Q_SIGNALS:
    void changed();

private:
    bool validate();

    QString m_email;
    QString m_password;
    QString m_remember;
    bool m_obscure = true;
    FieldErrors m_errors{FieldErrors::Shown::OnSave};
};
