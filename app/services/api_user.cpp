#include "services/api_user.h"

#include "config/config.h"
#include "config/deployment.h"
#include "config/preferences.h"
#include "core/console.h"
#include "kit/app_context.h"
#include "services/service_request.h"
#include "services/session.h"
#include "config/preference_keys.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>

using namespace std::chrono_literals;

namespace {

QString jsonText(const QJsonValue &value)
{
    return value.isObject() ? QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)) : QString();
}

// Only a record replaces the stored one: any other answer would sign the shop out unseen.
bool isRecord(const HttpResponse &response)
{
    return response.json().isObject();
}

} // namespace

QString ApiUser::appVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QString::fromUtf8(BRISKO_VERSION) : version;
}

QCoro::Task<bool> ApiUser::refreshToken(QJsonObject body) const
{
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/user/refresh-token"), body).send(m_client);
    if (!result.context)
        co_return false;
    const QJsonObject answer = result.object();
    const QJsonValue token = answer.value(QStringLiteral("access_token"));
    if (result.ok && token.isString() && !token.toString().isEmpty() && answer.value(QStringLiteral("user")).isObject()) {
        result.context->preferences->setString(PrefKeys::apiKey, token.toString());
        result.context->preferences->setString(PrefKeys::user, jsonText(answer.value(QStringLiteral("user"))));
        co_return true;
    }
    co_return false;
}

QCoro::Task<ApiUser::ServerChoice> ApiUser::protectedRoute() const
{
    ServerChoice choice;
    // The service may be gone when an answer comes: the loop works with its own copy.
    const ServiceClient client = m_client;
    // The candidates are asked directly, without storing them: requests that start meanwhile
    // keep using the address in use, and only an address that answered replaces it.
    const QStringList servers = Config(client.environment()).apiServers;
    for (const QString &address : servers) {
        Config config(client.environment());
        Preferences *preferences = config.preferences();
        if (!preferences)
            co_return choice;
        if (preferences->string(PrefKeys::urlAPI).isEmpty())
            preferences->setString(PrefKeys::urlAPI, address); // nothing chosen yet: a first guess
        HttpClient &http = config.baseDioApi();
        http.baseUrl = address;
        HttpRequest probe;
        probe.path = QStringLiteral("/user/protected");
        probe.headers = http.headers;
        probe.timeouts = http.timeouts;
        probe.timeouts.send = 5s;
        probe.timeouts.receive = 5s;
        const HttpResponse answer = co_await http.send(probe);
        if (answer.failure == HttpResponse::Failure::Cancelled)
            co_return choice; // the program is ending
        // The shop server answers this with 200, or refuses the token (401) or the shop (403):
        // either way it is there. No answer, or any other, and the next address is tried.
        const bool serverThere = answer.hasResponse && (answer.status == 200 || answer.status == 401 || answer.status == 403);
        if (!serverThere) {
            if (answer.failed()) {
                // Logged here; the caller shows it as any failed request is shown.
                console(QStringLiteral("Request GET %1 failed: %2").arg(probe.path, answer.message));
                choice.unreachable.append(answer);
                console(QStringLiteral("❌ Cannot connect to ") + address);
                console(QStringLiteral("Reason: ") + answer.failureName());
            }
            continue; // another success status goes on to the next address too
        }
        if (Preferences *current = client.preferences())
            current->setString(PrefKeys::urlAPI, address);
        if (answer.isOk200()) {
            choice.answer = answer.object();
            co_return choice;
        }
        // A refusal (an expired token, a blocked shop) goes through the error hook as every
        // request's does: the token is refreshed, or the shop is sent to sign-in.
        const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/user/protected")).withoutUser().timeouts(probe.timeouts).send(client);
        choice.answer = result.object();
        co_return choice;
    }
    co_return choice;
}

QCoro::Task<QJsonObject> ApiUser::login(QJsonObject body) const
{
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/user/login"), body).send(m_client);
    if (!result.ok)
        co_return {};
    const QJsonObject answer = result.object();
    const QJsonValue token = answer.value(QStringLiteral("access_token"));
    const QJsonValue user = answer.value(QStringLiteral("user"));
    if (!token.isString() || !user.isObject()) {
        // An answer without a token or a user record cannot sign anybody in.
        console(QStringLiteral("Sign-in answer without access_token or user"));
        co_return {};
    }
    result.context->preferences->setString(PrefKeys::apiKey, token.toString());
    result.context->preferences->setString(PrefKeys::user, jsonText(user));
    co_return answer;
}

QCoro::Task<QJsonObject> ApiUser::signup(QJsonObject body) const
{
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/user/signup"), body).send(m_client);
    if (!result.ok)
        co_return {};
    Preferences &preferences = *result.context->preferences;
    preferences.setString(PrefKeys::remember, QStringLiteral("true"));
    preferences.setString(PrefKeys::email, body.value(QStringLiteral("phone")).toString());
    preferences.setString(PrefKeys::password, body.value(QStringLiteral("password")).toString());
    co_return result.object();
}

QCoro::Task<bool> ApiUser::saveFirebaseToken() const
{
    Preferences *preferences = m_client.preferences();
    if (!preferences)
        co_return false;
    const int userId = Session::userId(*preferences);
    const QString token = preferences->string(PrefKeys::firebaseToken, QStringLiteral("canot_get_firebase_token"));
    QJsonObject body;
    body.insert(QStringLiteral("firebase_token"), token);
    body.insert(QStringLiteral("user_id"), userId);
    co_return (co_await ServiceRequest::post(QStringLiteral("/user/save-firebase-token"), body).send(m_client)).ok;
}

QCoro::Task<std::optional<ApiUser::VersionOffer>> ApiUser::offeredVersion() const
{
    const QString version = appVersion();
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/user/check-version")).withoutUser().query(QStringLiteral("platform"), QStringLiteral("windows")).send(m_client);
    if (!result.ok) {
        console(QStringLiteral("Error: ") + (result.response.failed() ? result.response.message : QStringLiteral("the server answered %1").arg(result.response.status)));
        co_return std::nullopt;
    }
    const QJsonObject answer = result.object();
    const QJsonValue latest = answer.value(QStringLiteral("latest_version"));
    if (!latest.isString()) {
        console(QStringLiteral("Error: the version answer has no \"latest_version\" text"));
        co_return std::nullopt;
    }
    // Compared as texts: any difference, older or newer, offers the server's version.
    if (latest.toString() == version)
        co_return std::nullopt;
    co_return VersionOffer{latest.toString(), answer.value(QStringLiteral("download_url")).toString()};
}

QCoro::Task<bool> ApiUser::checkUsedVersion() const
{
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/user/update-version-curent")).query(QStringLiteral("version"), appVersion()).send(m_client);
    co_return result.ok && result.object().value(QStringLiteral("result")).toBool();
}

QCoro::Task<ServiceResult> ApiUser::editProfile(int userId, QString name, QString phone, QString email, QString platformOrder) const
{
    OrderedJson body;
    body.add(QStringLiteral("user_id"), userId);
    body.add(QStringLiteral("name"), name);
    body.add(QStringLiteral("phone"), phone);
    body.add(QStringLiteral("email"), email);
    body.add(QStringLiteral("platform_order"), platformOrder);
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/user/edit-profile"), body).accept(isRecord).send(m_client);
    if (!result.ok) {
        if (result.context && !result.response.failed())
            console(QStringLiteral("The profile answer was not a shop record (status %1)").arg(result.response.status));
        co_return result;
    }
    result.context->preferences->setString(PrefKeys::user, jsonText(result.object()));
    co_return result;
}

QCoro::Task<int> ApiUser::editLogo(QString userId, QString logo) const
{
    QJsonObject body;
    body.insert(QStringLiteral("user_id"), userId);
    body.insert(QStringLiteral("logo"), logo);
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/user/edit-logo"), body).accept(isRecord).send(m_client);
    if (!result.ok)
        co_return 0;
    result.context->preferences->setString(PrefKeys::user, jsonText(result.object()));
    co_return 1;
}
