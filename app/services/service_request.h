#pragma once

#include "config/http_client.h"
#include "config/ordered_json.h"
#include "services/service_client.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <optional>

class AppContext;
class Preferences;

// What a service operation got back. `ok` means the answer was a 200 (and passed the
// operation's own test); anything else leaves the operation to return its neutral default.
struct ServiceResult
{
    bool ok = false;
    // No answer came (time limit, dropped connection): the server may or may not have done it.
    bool outcomeUnknown() const { return response.failed() && !response.hasResponse; }
    HttpResponse response;
    QPointer<AppContext> context; // null when the program went away meanwhile

    // The array of a good answer; an empty list for anything else (a 200 that is not a list
    // too). `listed`, when given, says whether the answer was a list.
    QJsonArray list(bool *listed = nullptr) const;
    QJsonObject object() const { return ok ? response.object() : QJsonObject(); }
};

// What a write (a create, an update, a delete) came to: whether the server took it (`ok`,
// a 200 that passed the operation's test), its answer ({"status": false} unless that is an
// object), and whether no answer came at all, so that the server may have recorded it and the
// same request, with the same Idempotency-Key, is to be sent again. The screen that asked
// decides what to show.
struct WriteResult
{
    bool ok = false;
    QJsonObject answer;
    bool outcomeUnknown = false;

    static WriteResult of(const ServiceResult &result);
};

// One request of a service operation, described declaratively: method, path, query or body,
// and the success test. Every operation sends through here with its service's client: a fresh
// Config prepares the HTTP client from the client's environment, a failed request is reported once by the error hook, and only a 200 counts as
// success. It only answers: what the user sees of it is the screen's to decide.
class ServiceRequest
{
public:
    // A GET whose query starts with the signed-in shop's "user_id".
    static ServiceRequest get(QString path);
    // A POST of a body whose keys reach the server in the order they were added.
    static ServiceRequest post(QString path, const OrderedJson &body);
    static ServiceRequest post(QString path, const QJsonObject &body);
    // A POST of a body sent byte for byte as it is given (a stored request sent again).
    static ServiceRequest postBytes(QString path, QByteArray json);
    // A DELETE of the resource at `path`, with no query and no body.
    static ServiceRequest remove(QString path);

    ServiceRequest &query(const QString &key, const QString &value);
    ServiceRequest &query(const QString &key, const QStringList &values); // the key repeated
    ServiceRequest &withoutUser();
    // An extra request header (empty values are not sent).
    ServiceRequest &header(const QByteArray &name, const QString &value);
    ServiceRequest &timeouts(HttpTimeouts timeouts);
    // Which of its failures the error dialog shows (HttpRequest::Shown); all by default.
    ServiceRequest &failureShown(HttpRequest::Shown shown);
    // An extra condition on a 200 answer (for example "it is a JSON object").
    ServiceRequest &accept(std::function<bool(const HttpResponse &)> test);

    QCoro::Task<ServiceResult> send(const ServiceClient &client) const;

    // The query that names the signed-in shop: "user_id" from the stored session record.
    static QueryList userQuery(Preferences &preferences);

private:
    static ServiceRequest postJson(QString path, QByteArray json);
    static QCoro::Task<ServiceResult> run(ServiceRequest request, ServiceClient service);

    QByteArray m_method = "GET";
    QString m_path;
    QueryList m_query;
    bool m_withUser = true;
    HttpRequest::Shown m_failureShown = HttpRequest::Shown::Always;
    std::optional<QByteArray> m_body;
    std::optional<HttpTimeouts> m_timeouts;
    std::function<bool(const HttpResponse &)> m_accept;
    QHash<QByteArray, QByteArray> m_headers;
};
