/*
 * Builds an HTTP request step by step, sends it and reduces the answer to a success flag with its
 * data. The factories fix method, path and body, the chained setters adjust them, and send()
 * copies the whole description into run(), which merges it with the prepared client's headers and
 * time limits and awaits the answer. ServiceResult and WriteResult then read that answer without
 * sending anything more.
 */
#include "services/service_request.h"

#include "config/config.h"
#include "core/console.h"
#include "kit/app_context.h"
#include "services/session.h"

#include <QJsonDocument>

WriteResult WriteResult::of(const ServiceResult &result)
{
    WriteResult attempt;
    // `ok` and `answer` can differ: a 200 carrying a JSON list, with no test set, gives ok true
    // but the answer {"status": false}, so `ok` is what tells whether the server took the write.
    attempt.ok = result.ok;
    attempt.outcomeUnknown = result.outcomeUnknown();
    const bool good = result.ok && result.response.json().isObject();
    attempt.answer = good ? result.object() : QJsonObject{{QStringLiteral("status"), false}};
    return attempt;
}

QJsonArray ServiceResult::list(bool *listed) const
{
    // Cleared first, so each early return leaves it false; an empty array still sets it to true.
    if (listed)
        *listed = false;
    if (!ok)
        return {};
    const QJsonValue body = response.json();
    if (!body.isArray()) {
        console(QStringLiteral("A list answer from %1 that is not a list").arg(response.status));
        return {};
    }
    if (listed)
        *listed = true;
    return body.toArray();
}

ServiceRequest ServiceRequest::get(QString path)
{
    ServiceRequest request;
    request.m_path = std::move(path);
    return request;
}

ServiceRequest ServiceRequest::post(QString path, const OrderedJson &body)
{
    return postJson(std::move(path), body.toJson());
}

ServiceRequest ServiceRequest::post(QString path, const QJsonObject &body)
{
    // QJsonObject keeps its keys sorted, so the order of insertion is lost here; the OrderedJson
    // overload is for bodies where it matters.
    return postJson(std::move(path), QJsonDocument(body).toJson(QJsonDocument::Compact));
}

ServiceRequest ServiceRequest::postBytes(QString path, QByteArray json)
{
    return postJson(std::move(path), std::move(json));
}

ServiceRequest ServiceRequest::remove(QString path)
{
    ServiceRequest request;
    request.m_method = "DELETE";
    request.m_path = std::move(path);
    request.m_withUser = false;
    return request;
}

ServiceRequest ServiceRequest::postJson(QString path, QByteArray json)
{
    ServiceRequest request;
    request.m_method = "POST";
    request.m_path = std::move(path);
    request.m_withUser = false;
    request.m_body = std::move(json);
    return request;
}

ServiceRequest &ServiceRequest::query(const QString &key, const QString &value)
{
    m_query.append({key, value});
    return *this;
}

ServiceRequest &ServiceRequest::query(const QString &key, const QStringList &values)
{
    for (const QString &value : values)
        m_query.append({key, value});
    return *this;
}

ServiceRequest &ServiceRequest::withoutUser()
{
    m_withUser = false;
    return *this;
}

ServiceRequest &ServiceRequest::header(const QByteArray &name, const QString &value)
{
    // A later value for the same name replaces the earlier one, but an empty one leaves it
    // standing.
    if (!value.isEmpty())
        m_headers.insert(name, value.toUtf8());
    return *this;
}

ServiceRequest &ServiceRequest::timeouts(HttpTimeouts timeouts)
{
    m_timeouts = timeouts;
    return *this;
}

ServiceRequest &ServiceRequest::failureShown(HttpRequest::Shown shown)
{
    m_failureShown = shown;
    return *this;
}

ServiceRequest &ServiceRequest::accept(std::function<bool(const HttpResponse &)> test)
{
    m_accept = std::move(test);
    return *this;
}

QCoro::Task<ServiceResult> ServiceRequest::send(const ServiceClient &client) const
{
    // The operation's description and the client are copied into the request's own frame.
    return run(*this, client);
}

QueryList ServiceRequest::userQuery(Preferences &preferences)
{
    QueryList query;
    query.append({QStringLiteral("user_id"), QString::number(Session::userId(preferences))});
    return query;
}

QCoro::Task<ServiceResult> ServiceRequest::run(ServiceRequest request, ServiceClient service)
{
    ServiceResult result;
    Config config(service.environment());
    result.context = service.context();
    if (!result.context || !config.preferences())
        co_return result;

    HttpClient &client = config.baseDioApi();
    HttpRequest http;
    http.method = request.m_method;
    http.path = request.m_path;
    // user_id comes first, then the operation's own pairs in the order they were added; without a
    // readable session record it goes out as 0.
    http.query = request.m_withUser ? userQuery(*config.preferences()) : QueryList();
    http.query.append(request.m_query);
    http.body = request.m_body;
    http.headers = client.headers;
    // Inserted after the client's headers, so the request's own value wins where both name the
    // same header.
    http.headers.insert(request.m_headers);
    http.timeouts = request.m_timeouts.value_or(client.timeouts);
    http.failureShown = request.m_failureShown;
    // The environment may go away while the request is out, so it is watched from before the wait
    // and tested after it.
    QPointer<ClientEnvironment> environment(service.environment());
    result.response = co_await client.fetch(std::move(http));

    if (result.response.failed()) {
        if (result.response.failure != HttpResponse::Failure::Cancelled)
            console(result.response.message);
        co_return result;
    }
    // The operation's test runs only on a 200 and while the context lives; a 201 leaves ok false.
    result.ok = result.context && result.response.status == 200 && (!request.m_accept || request.m_accept(result.response));
    // Independent of `ok`: a 200 whose body the test turned down still shows that the server
    // answers.
    if (result.response.status == 200 && environment)
        Q_EMIT environment->answered();
    co_return result;
}
