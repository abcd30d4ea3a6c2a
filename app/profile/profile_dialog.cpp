/*
 * Holds the text of the shop's details while they are edited and decides when a save may be asked
 * for. The fields are copied from the session record once, at construction, so edits stay here
 * until the owner reads them on confirmed(). The owner then reports back through setSaving() and
 * setFailure().
 */
#include "profile/profile_dialog.h"

namespace {

// A record's field as the text of a field; absent, null or any other kind gives an empty one.
QString fieldText(const QJsonObject &user, const QString &key)
{
    const QJsonValue value = user.value(key);
    // toString() gives empty text for a JSON number, so a phone sent as 2055 is written out here
    // as "2055".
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
    m_errors.required(QStringLiteral("name"), [this] { return m_name; }, QStringLiteral("ກະລຸນາປ້ອນຊື້ຮ້ານ"));
    m_errors.phone(QStringLiteral("phone"), [this] { return m_phone; }, QStringLiteral("ກະລຸນາປ້ອນເບີໂທ"));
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

void ProfileDialog::setFailure(const QString &text)
{
    m_failure = text;
    Q_EMIT fieldsChanged();
}

void ProfileDialog::confirm()
{
    if (m_saving)
        return;
    const bool passes = m_errors.submit();
    // The last refusal is cleared even when the checks fail, so it never stands beside a newer
    // field error.
    m_failure.clear();
    Q_EMIT fieldsChanged();
    if (passes)
        Q_EMIT confirmed();
}

void ProfileDialog::cancel()
{
    m_name.clear();
    m_phone.clear();
    m_email.clear();
    m_platformOrder.clear();
    m_failure.clear();
    Q_EMIT fieldsChanged();
    close();
}
