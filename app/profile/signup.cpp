#include "profile/signup.h"

#include "core/detached.h"
#include "kit/route_names.h"
#include "kit/notifier.h"
#include "kit/app_context.h"
#include "kit/navigator.h"
#include "services/api_user.h"

#include <QJsonObject>
#include <QPointer>

Signup::Signup(AppContext &context, QObject *parent) : Screen(context, parent) { }

QString Signup::passwordMessage(const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral("ກະລຸນາປ້ອນລະຫັດຜ່ານ");
    if (password.size() < 6)
        return QStringLiteral("ລະຫັດຜ່ານຕ້ອງມີຢ່າງໜ້ອຍ 6 ຕົວອັກສອນ");
    return {};
}

void Signup::toggleObscure()
{
    m_obscure = !m_obscure;
    Q_EMIT changed();
}

bool Signup::submit()
{
    m_nameError = m_name.isEmpty() ? QStringLiteral("ກະລຸນາປ້ອນຊື້ຮ້ານ") : QString();
    m_phoneError = m_phone.isEmpty() ? QStringLiteral("ກະລຸນາປ້ອນເບີໂທ") : QString();
    m_emailError = m_email.isEmpty() ? QStringLiteral("ກະລຸນາປ້ອນອີເມວ") : QString();
    m_passwordError = passwordMessage(m_password);
    Q_EMIT changed();
    if (!m_nameError.isEmpty() || !m_phoneError.isEmpty() || !m_emailError.isEmpty() || !m_passwordError.isEmpty())
        return false;
    startDetached(signUp(QJsonObject{
                      {QStringLiteral("name"), m_name},
                      {QStringLiteral("phone"), m_phone},
                      {QStringLiteral("email"), m_email},
                      {QStringLiteral("password"), m_password},
                  }),
                  "sign-up");
    return true;
}

void Signup::back()
{
    closeSelf();
}

QCoro::Task<> Signup::signUp(QJsonObject shop)
{
    // On success the notice, then the sign-in screen two seconds later, whether or not this
    // screen still shows.
    QPointer<Notifier> notifier(context().notifier);
    const QJsonObject answer = co_await ApiUser::signup(std::move(shop));
    if (!answer.isEmpty() && notifier)
        notifier->successThenReplace(QStringLiteral("ສຳເລັດການລົງທະບຽນ"), RouteNames::Login, std::chrono::seconds(2));
}
