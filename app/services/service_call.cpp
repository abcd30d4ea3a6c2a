/*
 * Turns answers into plain results: listOf() relies on succeeded() for the status and checks only
 * the shape of the body itself.
 */
#include "services/service_call.h"

#include "kit/console.h"
#include "services/session.h"

bool ServiceCall::succeeded(const HttpResponse &response)
{
    if (response.failed()) {
        console(response.message);
        return false;
    }
    // Other success codes, such as 204, count as failure too, but without a console line.
    return response.status == 200;
}

QJsonArray ServiceCall::listOf(const HttpResponse &response)
{
    if (!succeeded(response))
        return {};
    const QJsonValue body = response.json();
    // An empty array passes, so callers cannot tell it from a failure.
    if (!body.isArray()) {
        console(QStringLiteral("A list answer from %1 that is not a list").arg(response.status));
        return {};
    }
    return body.toArray();
}

QueryList ServiceCall::userQuery(Preferences &preferences)
{
    QueryList query;
    query.append({QStringLiteral("user_id"), QString::number(Session::userId(preferences))});
    return query;
}
