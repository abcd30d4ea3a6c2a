/*
 * Runs the sign-in form: opening it drops the stored session and refills remembered credentials,
 * and submitting checks the fields, sends them and, on success, leads to the home screen. The
 * field members are the shared state that the setters, the stored preferences and the checks work
 * on, and changed() tells the form to read them again. Storage and server work run as detached
 * coroutines, so the calls made by the form do not wait for the server's answer.
 */
#include "profile/login.h"

#include "kit/image_store.h"

#include "services/services.h"
#include "config/preferences.h"
#include "core/detached.h"
#include "kit/notifier.h"
#include "kit/app_context.h"
#include "kit/first_frame.h"
#include "kit/navigator.h"
#include "kit/route_names.h"
#include "config/preference_keys.h"

#include <QJsonObject>
#include <QPointer>

Login::Login(AppContext &context, QObject *parent) : Screen(context, parent)
{
    m_errors.required(QStringLiteral("email"), [this] { return m_email; }, QStringLiteral("ກະລຸນາປ້ອນອີເມວ ຫຼື ເບີໂທ"));
    m_errors.required(QStringLiteral("password"), [this] { return m_password; }, QStringLiteral("ກະລຸນາປ້ອນລະຫັດຜ່ານ"));
}

void Login::initState()
{
    startDetached(removeData(), "sign-in screen");
}

QString Login::logoSource() const
{
    const QString logo = QStringLiteral(":/qt/qml/Brisko/assets/logo/logo.png");
    // Without a picture store the resource path is turned into a URL by its prefix: ":/qt/qml/..."
    // becomes "qrc:/qt/qml/...".
    return context().images ? context().images->packagedSource(logo) : QStringLiteral("qrc") + logo;
}

void Login::setEmail(const QString &value)
{
    if (m_email != value) {
        m_email = value;
        Q_EMIT changed();
    }
}

void Login::setPassword(const QString &value)
{
    if (m_password != value) {
        m_password = value;
        Q_EMIT changed();
    }
}

QCoro::Task<> Login::removeData()
{
    // The saved token and the remembered password are in the desktop's secret service: the
    // first round trip to it waits until the sign-in screen is drawn.
    QPointer<Login> self(this);
    bool drawn = true;
    if (FirstFrame *frame = context().firstFrame)
        drawn = co_await frame->drawn();
    // The screen may be destroyed during the wait, so members are touched only after this check; a
    // false result from the wait also leaves the stored session as it is.
    if (!self || !drawn)
        co_return;
    Preferences &prefs = preferences();
    prefs.remove(PrefKeys::apiKey);
    prefs.remove(PrefKeys::user);
    // The stored e-mail is the sign that credentials were remembered, since remember() removes it
    // when the box is off.
    if (prefs.contains(PrefKeys::email)) {
        m_email = prefs.string(PrefKeys::email);
        m_password = prefs.string(PrefKeys::password);
        m_remember = prefs.string(PrefKeys::remember);
        Q_EMIT changed();
    }
    co_return;
}

QCoro::Task<> Login::remember()
{
    Preferences &prefs = preferences();
    // Anything but "true", including the empty text before a choice is made, counts as off and
    // erases the stored credentials.
    if (m_remember == QStringLiteral("true")) {
        prefs.setString(PrefKeys::remember, QStringLiteral("true"));
        prefs.setString(PrefKeys::email, m_email);
        prefs.setString(PrefKeys::password, m_password);
    } else {
        prefs.setString(PrefKeys::remember, QStringLiteral("false"));
        prefs.remove(PrefKeys::email);
        prefs.remove(PrefKeys::password);
    }
    Q_EMIT changed();
    co_return;
}

void Login::setRememberChecked(bool checked)
{
    m_remember = checked ? QStringLiteral("true") : QStringLiteral("false");
    startDetached(remember(), "remember me");
}

void Login::toggleObscure()
{
    m_obscure = !m_obscure;
    Q_EMIT changed();
}

bool Login::validate()
{
    const bool passes = m_errors.submit();
    Q_EMIT changed();
    return passes;
}

bool Login::submit()
{
    if (!validate())
        return false;
    startDetached(signIn(QJsonObject{{QStringLiteral("email"), m_email}, {QStringLiteral("password"), m_password}}), "sign-in");
    // Ticking the box stored the fields as they were then; this run stores the text now submitted,
    // whatever the server answers.
    startDetached(remember(), "remember me");
    return true;
}

void Login::openSignup()
{
    navigator().pushNamed(RouteNames::Signup);
}

QCoro::Task<> Login::signIn(QJsonObject credentials)
{
    // The notice and the move to home are the sign-in's, whether or not this screen still shows.
    QPointer<Notifier> notifier(context().notifier);
    const QJsonObject answer = co_await services().user.login(std::move(credentials));
    if (!answer.isEmpty() && notifier)
        notifier->successThenReplace(QStringLiteral("ສຳເລັດການລົງທະບຽນ"), RouteNames::Home, std::chrono::seconds(1));
}
