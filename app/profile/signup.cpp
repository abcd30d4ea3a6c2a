/*
 * Collects the details of a new shop, checks them and sends them to the server as one JSON object.
 * submit() is the way in: it runs the rules set up in the constructor and starts signUp() only
 * when they all pass. The typed fields also decide, through unsavedWork(), whether there is
 * something to lose on leaving.
 */
#include "profile/signup.h"

#include "services/services.h"
#include "core/detached.h"
#include "kit/route_names.h"
#include "kit/notifier.h"
#include "kit/app_context.h"
#include "kit/leave_guard.h"
#include "kit/navigator.h"

#include <QJsonObject>
#include <QPointer>

Signup::Signup(AppContext &context, QObject *parent) : Screen(context, parent)
{
    m_errors.required(QStringLiteral("name"), [this] { return m_name; }, QStringLiteral("ກະລຸນາປ້ອນຊື້ຮ້ານ"));
    m_errors.phone(QStringLiteral("phone"), [this] { return m_phone; }, QStringLiteral("ກະລຸນາປ້ອນເບີໂທ"));
    m_errors.required(QStringLiteral("email"), [this] { return m_email; }, QStringLiteral("ກະລຸນາປ້ອນອີເມວ"));
    m_errors.add(QStringLiteral("password"), [this] { return passwordMessage(m_password); });
}

QString Signup::passwordMessage(const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral("ກະລຸນາປ້ອນລະຫັດຜ່ານ");
    // The length is counted in UTF-16 units: five give this message, six pass. Empty text was
    // handled above with a message of its own.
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
    const bool passes = m_errors.submit();
    Q_EMIT changed();
    if (!passes)
        return false;
    startDetached(signUp(QJsonObject{
                      {QStringLiteral("name"), m_name},
                      {QStringLiteral("phone"), m_phone},
                      {QStringLiteral("email"), m_email},
                      {QStringLiteral("password"), m_password},
                  }),
                  "sign-up");
    // True means the request was started, not that the server accepted it.
    return true;
}

void Signup::back()
{
    LeaveGuard::closeScreen(*this);
}

QString Signup::unsavedWork() const
{
    // Spaces alone count as typed, and the empty text returned otherwise means nothing is unsaved.
    const bool typed = !m_name.isEmpty() || !m_phone.isEmpty() || !m_email.isEmpty() || !m_password.isEmpty();
    return typed ? LeaveGuard::unsavedForm() : QString();
}

QCoro::Task<> Signup::signUp(QJsonObject shop)
{
    // On success the notice, then the sign-in screen two seconds later, whether or not this
    // screen still shows.
    QPointer<Notifier> notifier(context().notifier);
    const QJsonObject answer = co_await services().user.signup(std::move(shop));
    // An empty answer is treated as failure: no notice is given and the form keeps its text for
    // another try.
    if (!answer.isEmpty() && notifier)
        notifier->successThenReplace(QStringLiteral("ສຳເລັດການລົງທະບຽນ"), RouteNames::Login, std::chrono::seconds(2));
}
