/*
 * Turns four fields of a user record into editable texts, announces edits through `fieldsChanged`,
 * and leaves saving to whoever listens to `confirmed`. The phone error is worked out from the
 * current text on each read, so it cannot go stale.
 */
#include "profile/profile_dialog.h"

#include "kit/field_errors.h"

namespace {

// A record's field as the text of a field; absent, null or any other kind gives an empty one.
QString fieldText(const QJsonObject &user, const QString &key)
{
    // Numbers need their own branch because toString() gives an empty string for them. A number
    // with a fraction has no integer form and shows as "0".
    const QJsonValue value = user.value(key);
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

} // namespace

ProfileDialog::ProfileDialog(Navigator &navigator, const QJsonObject &user, QObject *parent)
    : DialogState(navigator, parent)
    , m_name(fieldText(user, QStringLiteral("name")))
    , m_phone(fieldText(user, QStringLiteral("phone")))
    , m_email(fieldText(user, QStringLiteral("email")))
    , m_platformOrder(fieldText(user, QStringLiteral("platform_order")))
{
}

void ProfileDialog::setName(const QString &value)
{
    m_name = value;
    Q_EMIT fieldsChanged();
}

void ProfileDialog::setPhone(const QString &value)
{
    m_phone = value;
    Q_EMIT fieldsChanged();
}

void ProfileDialog::setEmail(const QString &value)
{
    m_email = value;
    Q_EMIT fieldsChanged();
}

void ProfileDialog::setPlatformOrder(const QString &value)
{
    m_platformOrder = value;
    Q_EMIT fieldsChanged();
}

QString ProfileDialog::phoneError() const
{
    return FieldErrors::phoneProblem(m_phone);
}

void ProfileDialog::confirm()
{
    // A refused press is silent. E-mail and ordering channels may be empty.
    if (m_name.isEmpty() || m_phone.isEmpty() || !phoneError().isEmpty() || m_saving)
        return;
    Q_EMIT confirmed();
}

void ProfileDialog::cancel()
{
    m_name.clear();
    m_phone.clear();
    m_email.clear();
    m_platformOrder.clear();
    Q_EMIT fieldsChanged();
    close();
}
