#include "logistics/form_logistics.h"

#include "services/services.h"
#include "config/ordered_json.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/notifier.h"
#include "services/session.h"

#include <QPointer>

FormLogistics::FormLogistics(AppContext &context, const Args &args, QObject *parent)
    : Screen(context, parent)
    , m_logisticsName(args.logisticsName)
{
}

FormLogistics::~FormLogistics()
{
    wipePassword();
}

void FormLogistics::wipePassword()
{
    // Overwrites the characters in place when this form holds the only copy, then lets go.
    if (m_password.isDetached())
        m_password.fill(QChar(u'\0'));
    m_password.clear();
}

void FormLogistics::setLogin(const QString &value)
{
    m_login = value;
    Q_EMIT changed();
}

void FormLogistics::setPassword(const QString &value)
{
    wipePassword();
    m_password = value;
    Q_EMIT changed();
}

void FormLogistics::toggleObscure()
{
    m_obscure = !m_obscure;
    Q_EMIT changed();
}

bool FormLogistics::validate()
{
    // The texts as typed: a field of blanks passes, and its trimmed text is sent.
    m_loginError = m_login.isEmpty() ? QStringLiteral("ກະລຸນາປ້ອນຊື່ຜູ້ ຫຼຶ ເບີໂທ ເຂົ້່າລະບົບ") : QString();
    m_passwordError = m_password.isEmpty() ? QStringLiteral("ກະລຸນາປ້ອນລະຫັດຜ່ານ") : QString();
    Q_EMIT changed();
    return m_loginError.isEmpty() && m_passwordError.isEmpty();
}

void FormLogistics::submit()
{
    startDetached(_saveLogistics(), "carrier connect");
}

QCoro::Task<> FormLogistics::_saveLogistics()
{
    QPointer<FormLogistics> self(this);
    if (m_saving || !validate() || !Session::hasRecord(preferences()))
        co_return;
    OrderedJson account;
    account.add(QStringLiteral("user_id"), Session::userId(preferences()));
    account.add(QStringLiteral("user_lg"), m_login.trimmed());
    account.add(QStringLiteral("password_lg"), m_password.trimmed());
    account.add(QStringLiteral("logistics_name"), m_logisticsName);
    account.add(QStringLiteral("token"), QJsonValue(QJsonValue::Null));
    m_saving = true;
    QPointer<Notifier> notifier = context().notifier;
    QPointer<Navigator> nav(&navigator());
    const ServiceResult result = co_await services().logistics.saveLogistics(std::move(account));
    if (!result.ok) {
        // The form stays, with the error over it for two seconds.
        if (notifier)
            notifier->reportFailureUnderDialog(result.response);
        if (self)
            self->m_saving = false;
        co_return;
    }
    // Connected: the dialog that holds this form closes, and a bar says so.
    if (self && nav)
        nav->closeRouteOf(self.get());
    if (notifier)
        notifier->done(QStringLiteral("ການເຊື່ອມຕໍ່ສຳເລັດ"), QColor(0xFF4CAF50));
    if (self)
        self->m_saving = false;
}
