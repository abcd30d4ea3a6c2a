#include "services/api_user.h"

#include "config/config.h"
#include "config/deployment.h"
#include "config/preferences.h"
#include "kit/app_context.h"
#include "kit/console.h"
#include "kit/delays.h"
#include "kit/detached.h"
#include "kit/dialogs.h"
#include "kit/navigator.h"
#include "services/service_call.h"
#include "services/session.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>

using namespace std::chrono_literals;

namespace {

QString jsonText(const QJsonValue &value)
{
    return value.isObject() ? QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)) : QString();
}

// The success dialog, then after `delay` every screen replaced by `screen`.
QCoro::Task<> successThenReplace(QPointer<Navigator> nav, QString screen, std::chrono::milliseconds delay)
{
    if (!nav)
        co_return;
    nav->push(Dialogs::success(QStringLiteral("ສຳເລັດການລົງທະບຽນ")));
    co_await Delays::wait(delay);
    if (nav)
        nav->replaceAllWith(screen);
}

} // namespace

QString ApiUser::appVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QString::fromUtf8(BRISKO_VERSION) : version;
}

QCoro::Task<bool> ApiUser::refreshToken(QJsonObject body)
{
    Config config;
    AppContext *context = config.context();
    if (!context)
        co_return false;
    QPointer<AppContext> guard(context);
    const HttpResponse response = co_await config.baseDioApi().post(QStringLiteral("/user/refresh-token"), body);
    if (!guard)
        co_return false;
    if (response.failed()) {
        guard->navigator->replaceAllWith(QStringLiteral("Login"));
        console(response.message);
        co_return false;
    }
    const QJsonObject answer = response.object();
    const QJsonValue token = answer.value(QStringLiteral("access_token"));
    if (response.status == 200 && token.isString() && !token.toString().isEmpty() && answer.value(QStringLiteral("user")).isObject()) {
        guard->preferences->setString(QStringLiteral("apiKey"), token.toString());
        guard->preferences->setString(QStringLiteral("user"), jsonText(answer.value(QStringLiteral("user"))));
        co_return true;
    }
    guard->navigator->replaceAllWith(QStringLiteral("Login"));
    co_return false;
}

QCoro::Task<QJsonObject> ApiUser::protectedRoute()
{
    const QStringList servers = Config().apiServers;
    for (const QString &address : servers) {
        Config config;
        if (!config.context())
            co_return {};
        config.context()->preferences->setString(QStringLiteral("urlAPI"), address);
        HttpClient &client = config.baseDioApi();
        HttpTimeouts timeouts = client.timeouts;
        timeouts.send = 5s;
        timeouts.receive = 5s;
        const HttpResponse response = co_await client.get(QStringLiteral("/user/protected"), {}, timeouts);
        if (response.failed()) {
            console(QStringLiteral("❌ Cannot connect to ") + address);
            console(QStringLiteral("Reason: ") + response.failureName());
            continue;
        }
        if (response.status == 200)
            co_return response.object();
    }
    co_return {};
}

QCoro::Task<QJsonObject> ApiUser::login(QJsonObject body)
{
    Config config;
    QPointer<AppContext> context(config.context());
    if (!context)
        co_return {};
    const HttpResponse response = co_await config.baseDioApi().post(QStringLiteral("/user/login"), body);
    if (!context || !ServiceCall::succeeded(response))
        co_return {};
    const QJsonObject answer = response.object();
    const QJsonValue token = answer.value(QStringLiteral("access_token"));
    const QJsonValue user = answer.value(QStringLiteral("user"));
    if (!token.isString() || !user.isObject()) {
        // An answer without a token or a user record cannot sign anybody in.
        console(QStringLiteral("Sign-in answer without access_token or user"));
        co_return {};
    }
    context->preferences->setString(QStringLiteral("apiKey"), token.toString());
    context->preferences->setString(QStringLiteral("user"), jsonText(user));
    startDetached(successThenReplace(context->navigator, QStringLiteral("Home"), 1s), "sign-in");
    co_return answer;
}

QCoro::Task<QJsonObject> ApiUser::signup(QJsonObject body)
{
    Config config;
    QPointer<AppContext> context(config.context());
    if (!context)
        co_return {};
    const HttpResponse response = co_await config.baseDioApi().post(QStringLiteral("/user/signup"), body);
    if (!context || !ServiceCall::succeeded(response))
        co_return {};
    context->preferences->setString(QStringLiteral("remember"), QStringLiteral("true"));
    context->preferences->setString(QStringLiteral("email"), body.value(QStringLiteral("phone")).toString());
    context->preferences->setString(QStringLiteral("password"), body.value(QStringLiteral("password")).toString());
    startDetached(successThenReplace(context->navigator, QStringLiteral("Login"), 2s), "sign-up");
    co_return response.object();
}

QCoro::Task<bool> ApiUser::saveFirebaseToken()
{
    Config config;
    AppContext *context = config.context();
    if (!context)
        co_return false;
    HttpClient &client = config.baseDioApi();
    const int userId = Session::userId(*context->preferences);
    const QString token = context->preferences->string(QStringLiteral("firebase_token"), QStringLiteral("canot_get_firebase_token"));
    QJsonObject body;
    body.insert(QStringLiteral("firebase_token"), token);
    body.insert(QStringLiteral("user_id"), userId);
    const HttpResponse response = co_await client.post(QStringLiteral("/user/save-firebase-token"), body);
    co_return ServiceCall::succeeded(response);
}

QCoro::Task<bool> ApiUser::checkUsedVersion()
{
    Config config;
    AppContext *context = config.context();
    if (!context)
        co_return false;
    HttpClient &client = config.baseDioApi();
    const int userId = Session::userId(*context->preferences);
    QueryList query;
    query.append({QStringLiteral("user_id"), QString::number(userId)});
    query.append({QStringLiteral("version"), appVersion()});
    const HttpResponse response = co_await client.get(QStringLiteral("/user/update-version-curent"), query);
    co_return ServiceCall::succeeded(response) && response.object().value(QStringLiteral("result")).toBool();
}

QCoro::Task<int> ApiUser::editLogo(QString userId, QString logo)
{
    Config config;
    QPointer<AppContext> context(config.context());
    if (!context)
        co_return 0;
    QJsonObject body;
    body.insert(QStringLiteral("user_id"), userId);
    body.insert(QStringLiteral("logo"), logo);
    const HttpResponse response = co_await config.baseDioApi().post(QStringLiteral("/user/edit-logo"), body);
    if (!context || !ServiceCall::succeeded(response) || !response.json().isObject())
        co_return 0;
    context->preferences->setString(QStringLiteral("user"), QString::fromUtf8(QJsonDocument(response.object()).toJson(QJsonDocument::Compact)));
    co_return 1;
}
