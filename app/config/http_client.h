#pragma once

#include "config/ordered_json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QNetworkAccessManager;

struct HttpTimeouts
{
    std::chrono::milliseconds connect{30000};
    std::chrono::milliseconds send{30000};
    std::chrono::milliseconds receive{60000};
};

using QueryList = QList<std::pair<QString, QString>>;

struct HttpRequest
{
    QByteArray method = "GET";
    QString path;
    QueryList query;                // keys in order, repeats allowed
    std::optional<QByteArray> body; // JSON text, sent when present
    QHash<QByteArray, QByteArray> headers;
    HttpTimeouts timeouts;
    // Whether a failure reaches the error dialog: always; only when the server answered (a
    // write the program keeps for later when no answer came); never (a send in the
    // background). The console hears of every failure.
    enum class Shown { Always, WhenAnswered, Never };
    Shown failureShown = Shown::Always;
};

// The outcome of one request. A request "fails" when no answer came (time-out, refused
// connection, ...) or when the answer's status is not 2xx; `hasResponse` tells the two apart.
struct HttpResponse
{
    enum class Failure { None, ConnectionTimeout, SendTimeout, ReceiveTimeout, BadResponse, ConnectionError, Cancelled, TooLarge };

    Failure failure = Failure::None;
    bool hasResponse = false;
    int status = 0;
    QByteArray body;
    QString message; // one readable English line about the failure

    bool failed() const { return failure != Failure::None; }
    bool isOk200() const { return !failed() && status == 200; }

    // The body read as JSON; undefined when it is not JSON at all.
    QJsonValue json() const;
    QJsonObject object() const { return json().toObject(); }
    QJsonArray array() const { return json().toArray(); }
    QString failureName() const;
};

// What Config.baseDioApi() prepares: a base address, headers, time-outs and one error hook.
// Requests go through one connection pool shared by all clients of the thread.
class HttpClient
{
public:
    using ErrorHook = std::function<QCoro::Task<HttpResponse>(HttpClient &client, HttpRequest request, HttpResponse failure)>;

    static constexpr qint64 kMaxBodyBytes = 256LL * 1024 * 1024;

    QString baseUrl;
    QHash<QByteArray, QByteArray> headers;
    HttpTimeouts timeouts;
    ErrorHook onError;

    QCoro::Task<HttpResponse> get(QString path, QueryList query = {}, std::optional<HttpTimeouts> overrideTimeouts = std::nullopt);
    QCoro::Task<HttpResponse> post(QString path, QJsonValue body, std::optional<HttpTimeouts> overrideTimeouts = std::nullopt);
    // A body whose keys reach the server in the order they were added.
    QCoro::Task<HttpResponse> post(QString path, OrderedJson body, std::optional<HttpTimeouts> overrideTimeouts = std::nullopt);
    QCoro::Task<HttpResponse> postRaw(QString path, QByteArray json, std::optional<HttpTimeouts> overrideTimeouts);

    // The request through the error hook (what every caller uses).
    QCoro::Task<HttpResponse> fetch(HttpRequest request);
    // The bare request: no hook.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    // Largest file download() accepts when the server announces no size.
    static constexpr qint64 kMaxDownloadBytes = 2LL * 1024 * 1024 * 1024;
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // Streams the answer into the file `destination`, reporting the bytes received so far and
    // the announced size (-1 when none). The file is written under a temporary name and takes
    // its name only when the whole answer arrived: a refused, cut or oversized download leaves
    // no file behind (and an earlier file of that name untouched). No hook: the failure is
    // the caller's to handle.
    QCoro::Task<HttpResponse> download(HttpRequest request, QString destination, Progress onProgress);

    QUrl resolve(const HttpRequest &request) const;
    // Requests of this thread sent and not yet answered (tests wait for none).
    static int inFlight();
    static QNetworkAccessManager &network();
};
