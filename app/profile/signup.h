#pragma once

#include <QtQml/qqmlregistration.h>
#include "kit/field_errors.h"
#include <QCoroTask>

#include <QJsonObject>

#include "kit/screen.h"

// The sign-up screen: shop name, phone, e-mail and password.
class Signup : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SignupState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QString name MEMBER m_name NOTIFY changed)
    Q_PROPERTY(QString phone MEMBER m_phone NOTIFY changed)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY changed)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY changed)
    Q_PROPERTY(bool obscure READ obscure NOTIFY changed)
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY changed)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
public:
    explicit Signup(AppContext &context, QObject *parent = nullptr);

    bool obscure() const { return m_obscure; }
    // The key must be spelled as in the constructor's rule for this field, because the two are
    // matched only by this string.
    QString nameError() const { return m_errors.error(QStringLiteral("name")); }
    QString phoneError() const { return m_errors.error(QStringLiteral("phone")); }
    QString emailError() const { return m_errors.error(QStringLiteral("email")); }
    QString passwordError() const { return m_errors.error(QStringLiteral("password")); }

    // The password rule on its own, for the form and for tests.
    static QString passwordMessage(const QString &password);

    Q_INVOKABLE void toggleObscure();
    Q_INVOKABLE bool submit();
    // Back to sign-in, after asking once something has been typed.
    Q_INVOKABLE void back();
    QString unsavedWork() const override;
    // Sends the new shop; on success the notice, then the sign-in screen.
    QCoro::Task<> signUp(QJsonObject shop);

Q_SIGNALS:
    void changed();

private:
    // No setter stands between QML and these texts, so they hold exactly what was typed, spaces
    // included.
    QString m_name;
    QString m_phone;
    QString m_email;
    QString m_password;
    bool m_obscure = true;
    FieldErrors m_errors{FieldErrors::Shown::OnSave};
};
