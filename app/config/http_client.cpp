/*
 * Runs HTTP requests as coroutines and reports the outcome as an HttpResponse instead of throwing.
 * get() and post() build an HttpRequest from the client's headers and time-outs, fetch() hands it
 * to send() and passes a failure on to the error hook. send() and download() take the same path:
 * resolve the address, start the reply, let a ReplyWatch guard it, wait in finished(), then let
 * describeOutcome() settle status and failure. The network manager and the count of open requests
 * belong to the thread, so clients of one thread share them. A request cut off by the program's
 * end comes back as Cancelled.
 */
#include "config/http_client.h"

#include "core/clock.h"
#include "core/endable_wait.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QUrlQuery>

// Parses the body anew on each call, so a caller that reads several fields should keep the result.
// Undefined turns into an empty object or array in object() and array().
QJsonValue HttpResponse::json() const
{
    if (body.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(QJsonValue::Undefined);
}

// The switch has no default, so the compiler can warn when a new failure is left out; the last
// return catches a value outside the enumeration.
QString HttpResponse::failureName() const
{
    switch (failure) {
    case Failure::None:
        return QStringLiteral("none");
    case Failure::ConnectionTimeout:
        return QStringLiteral("connection timeout");
    case Failure::SendTimeout:
        return QStringLiteral("send timeout");
    case Failure::ReceiveTimeout:
        return QStringLiteral("receive timeout");
    case Failure::BadResponse:
        return QStringLiteral("bad response");
    case Failure::ConnectionError:
        return QStringLiteral("connection error");
    case Failure::Cancelled:
        return QStringLiteral("cancelled");
    case Failure::TooLarge:
        return QStringLiteral("response too large");
    }
    return QStringLiteral("unknown");
}

namespace {
// Kept per thread, like the network manager, so it needs no lock. Only the counter object in
// finished() changes it.
thread_local int t_inFlight = 0;
}

int HttpClient::inFlight()
{
    return t_inFlight;
}

QNetworkAccessManager &HttpClient::network()
{
    // A QNetworkAccessManager may only be used from the thread it lives in, hence one per thread,
    // made at the first call.
    thread_local QNetworkAccessManager s_network;
    return s_network;
}

// With an empty baseUrl the path has to be a complete address of its own; send() and download()
// turn down a result without scheme or host.
QUrl HttpClient::resolve(const HttpRequest &request) const
{
    QString path = request.path;
    QUrl url;
    if (baseUrl.isEmpty()) {
        url = QUrl(path);
    } else {
        QString base = baseUrl;
        // Leaves exactly one slash at the joint: "/api/" and "/orders" lose one, "/api" and
        // "orders" gain one, and "/api" with "/orders" stays as it is.
        if (base.endsWith(QLatin1Char('/')) && path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        else if (!base.endsWith(QLatin1Char('/')) && !path.startsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        url = QUrl(base + path);
    }
    // A non-empty list replaces a query already written in the path; an empty list leaves that
    // query alone.
    if (!request.query.isEmpty()) {
        QUrlQuery query;
        // Encoded before QUrlQuery sees them, because it would leave a plus sign as it is and many
        // servers read that as a space: "a+b" goes out as "a%2Bb".
        for (const auto &[key, value] : request.query)
            query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(key)), QString::fromUtf8(QUrl::toPercentEncoding(value)));
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return url;
}

// Parameters are taken by value because the coroutine can outlive the caller's temporaries.
// Headers and time-outs are copied into the request, so later changes to the client do not reach
// one already under way.
QCoro::Task<HttpResponse> HttpClient::get(QString path, QueryList query, std::optional<HttpTimeouts> overrideTimeouts)
{
    HttpRequest request;
    request.method = "GET";
    request.path = std::move(path);
    request.query = std::move(query);
    request.headers = headers;
    request.timeouts = overrideTimeouts.value_or(timeouts);
    co_return co_await fetch(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, QJsonValue body, std::optional<HttpTimeouts> overrideTimeouts)
{
    // QJsonDocument holds only an object or an array at the top, so another value is wrapped in an
    // array and the brackets are cut off: 5 becomes "[5]", mid(1) leaves "5]" and chopped(1)
    // leaves "5".
    QByteArray json;
    if (body.isObject())
        json = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        json = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    else
        json = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    co_return co_await postRaw(std::move(path), std::move(json), overrideTimeouts);
}

// The body goes straight to text without passing through a QJsonObject, which would sort its keys.
QCoro::Task<HttpResponse> HttpClient::post(QString path, OrderedJson body, std::optional<HttpTimeouts> overrideTimeouts)
{
    co_return co_await postRaw(std::move(path), body.toJson(), overrideTimeouts);
}

// Sends the bytes unchanged and adds no content type; that has to be in the client's headers.
QCoro::Task<HttpResponse> HttpClient::postRaw(QString path, QByteArray json, std::optional<HttpTimeouts> overrideTimeouts)
{
    HttpRequest request;
    request.method = "POST";
    request.path = std::move(path);
    request.body = std::move(json);
    request.headers = headers;
    request.timeouts = overrideTimeouts.value_or(timeouts);
    co_return co_await fetch(std::move(request));
}

// send() gets a copy of the request because the hook needs the original after a failure. The
// client is used again after the wait, so it must stay alive until the task has ended.
QCoro::Task<HttpResponse> HttpClient::fetch(HttpRequest request)
{
    HttpResponse response = co_await send(request);
    // A request cancelled because the program ended is nobody's failure to handle or show.
    if (response.failed() && response.failure != HttpResponse::Failure::Cancelled && onError) {
        // Copy the hook: it may replace this client's settings while it runs.
        ErrorHook hook = onError;
        // The hook's result takes the place of the failure: if it returns a successful response,
        // the caller sees a success.
        response = co_await hook(*this, std::move(request), std::move(response));
    }
    co_return response;
}

namespace {

// Watches one reply with the three time-outs: until the request has gone out, the connect
// time-out (then the send time-out while the body is being written); afterwards the receive
// time-out, restarted whenever bytes arrive.
class ReplyWatch : public QObject
{
public:
    // The connections use the watch as context, so they end with it. It must be made before the
    // wait begins, as the connect limit starts running here.
    ReplyWatch(QNetworkReply *reply, const HttpTimeouts &timeouts)
        : m_reply(reply)
        , m_timeouts(timeouts)
    {
        QObject::connect(&m_timer, &DelayTimer::timeout, this, [this] { expire(); });
        arm(HttpResponse::Failure::ConnectionTimeout, m_timeouts.connect);
        // The first progress report moves the watch from connecting to sending, and further ones
        // restart the send limit only while bytes go out. Once the receive phase has begun, a late
        // report changes nothing.
        QObject::connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
            if (m_phase == HttpResponse::Failure::ConnectionTimeout || (m_phase == HttpResponse::Failure::SendTimeout && sent > 0))
                arm(HttpResponse::Failure::SendTimeout, m_timeouts.send);
        });
        QObject::connect(reply, &QNetworkReply::requestSent, this, [this] { arm(HttpResponse::Failure::ReceiveTimeout, m_timeouts.receive); });
        auto received = [this] { arm(HttpResponse::Failure::ReceiveTimeout, m_timeouts.receive); };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, this, received);
        // Only unread bytes are counted. send() reads nothing until the end, so there it is the
        // whole body so far; download() empties the buffer as it goes, so there it is just what
        // has newly come in.
        QObject::connect(reply, &QNetworkReply::readyRead, this, [this, received] {
            received();
            if (m_reply && m_reply->bytesAvailable() > HttpClient::kMaxBodyBytes) {
                // Set before abort(), which emits finished() at once: whoever waits on the reply
                // must already find the reason.
                m_expired = HttpResponse::Failure::TooLarge;
                m_reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, this, [this] { m_timer.stop(); });
    }

    HttpResponse::Failure expired() const { return m_expired; }

private:
    // The phases are named by the failure they lead to, so expire() can hand the current phase on
    // as the reason.
    void arm(HttpResponse::Failure phase, std::chrono::milliseconds limit)
    {
        m_phase = phase;
        m_limit = limit;
        if (limit.count() > 0)
            m_timer.start(limit);
    }

    void expire()
    {
        m_expired = m_phase;
        if (m_reply)
            m_reply->abort();
    }

    QPointer<QNetworkReply> m_reply;
    HttpTimeouts m_timeouts;
    DelayTimer m_timer;
    HttpResponse::Failure m_phase = HttpResponse::Failure::ConnectionTimeout;
    HttpResponse::Failure m_expired = HttpResponse::Failure::None;
    std::chrono::milliseconds m_limit{0};
};

// Whole seconds show no decimals: 30000 ms reads "30", 1500 ms reads "1.5".
QString timeoutMessage(HttpResponse::Failure failure, std::chrono::milliseconds limit)
{
    const QString seconds = QString::number(double(limit.count()) / 1000.0);
    switch (failure) {
    case HttpResponse::Failure::ConnectionTimeout:
        return QStringLiteral("The connection took longer than %1 s").arg(seconds);
    case HttpResponse::Failure::SendTimeout:
        return QStringLiteral("Sending the request took longer than %1 s").arg(seconds);
    case HttpResponse::Failure::ReceiveTimeout:
        return QStringLiteral("No answer arrived within %1 s").arg(seconds);
    default:
        return QStringLiteral("The request failed");
    }
}

QNetworkReply *startRequest(const HttpRequest &request, const QUrl &url)
{
    QNetworkRequest netRequest(url);
    // Zero turns Qt's own transfer time-out off; ReplyWatch keeps separate limits for each phase
    // instead.
    netRequest.setTransferTimeout(0);
    // Redirects are followed, but not from https down to http.
    netRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
        netRequest.setRawHeader(it.key(), it.value());
    return request.body ? HttpClient::network().sendCustomRequest(netRequest, request.method, *request.body)
                        : HttpClient::network().sendCustomRequest(netRequest, request.method);
}

// Waits until the reply has finished: true, or false when the program ended first
// (EndableWait::endAll), and then the request has been aborted.
QCoro::Task<bool> finished(QNetworkReply *reply)
{
    // Counted until answered, also when the waiting frame is destroyed instead.
    struct InFlight
    {
        InFlight() { ++t_inFlight; }
        ~InFlight() { --t_inFlight; }
    } counted;
    // A reply that has already finished will not emit finished() again, so waiting for the signal
    // would not end.
    if (reply->isFinished())
        co_return true;
    const bool answered = co_await EndableWait(reply, &QNetworkReply::finished);
    if (!answered)
        reply->abort();
    co_return answered;
}

// Expects a fresh response, whose status and hasResponse still say that no answer came. Cancelled
// is the one failure that fetch() keeps from the hook.
void describeCancelled(HttpResponse &response, const HttpRequest &request)
{
    response.failure = HttpResponse::Failure::Cancelled;
    response.message = QStringLiteral("The program ended before %1 %2 was answered").arg(QString::fromLatin1(request.method), request.path);
}

// Status, failure and message of a finished reply (the body is the caller's).
void describeOutcome(HttpResponse &response, const HttpRequest &request, QNetworkReply *reply, HttpResponse::Failure expired)
{
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.hasResponse = statusAttr.isValid();
    response.status = statusAttr.toInt();
    // Tested first because the watch aborts the reply, which may already carry a status. A 200
    // followed by silence past the receive limit ends as ReceiveTimeout with status 0, so it
    // counts as unanswered.
    if (expired != HttpResponse::Failure::None) {
        response.failure = expired;
        response.hasResponse = false;
        response.status = 0;
        std::chrono::milliseconds limit = expired == HttpResponse::Failure::ConnectionTimeout ? request.timeouts.connect
            : expired == HttpResponse::Failure::SendTimeout                                  ? request.timeouts.send
                                                                                              : request.timeouts.receive;
        response.message = expired == HttpResponse::Failure::TooLarge ? QStringLiteral("The answer was larger than allowed")
                                                                      : timeoutMessage(expired, limit);
    } else if (response.hasResponse && reply->error() != QNetworkReply::NoError && response.status >= 200 && response.status < 300) {
        // A good status whose body broke off on the way.
        response.failure = HttpResponse::Failure::ConnectionError;
        response.message = reply->errorString();
    } else if (response.hasResponse) {
        // A 404 becomes BadResponse here. Any 2xx passes with failure None, though isOk200() still
        // turns down a 204.
        if (response.status < 200 || response.status >= 300) {
            response.failure = HttpResponse::Failure::BadResponse;
            response.message = QStringLiteral("The server answered %1 to %2 %3")
                                   .arg(response.status)
                                   .arg(QString::fromLatin1(request.method), request.path);
        }
    } else {
        // No status line came at all, as with a refused connection or an unknown host.
        response.failure = HttpResponse::Failure::ConnectionError;
        response.message = reply->errorString();
    }
}

} // namespace

// The bare exchange without the hook; both early returns happen before anything goes out.
QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    HttpResponse response;
    const QUrl url = resolve(request);
    // Catches an empty baseUrl too: "/orders" alone has neither scheme nor host.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        response.failure = HttpResponse::Failure::ConnectionError;
        response.message = QStringLiteral("No server address for ") + request.path;
        co_return response;
    }

    if (EndableWait::ending()) {
        describeCancelled(response, request);
        co_return response;
    }
    QNetworkReply *reply = startRequest(request, url);
    ReplyWatch watch(reply, request.timeouts);
    const bool answered = co_await finished(reply);
    if (!answered) {
        // Not resumed from the reply's own signal: it can go now, as the loop that would delete it
        // later may not run again.
        delete reply;
        describeCancelled(response, request);
        co_return response;
    }

    // An error status keeps its body, so the caller can read what the server said; after a
    // time-out or an oversized answer the body stays empty.
    if (watch.expired() == HttpResponse::Failure::None)
        response.body = reply->readAll();
    describeOutcome(response, request, reply, watch.expired());
    // The coroutine may be running inside the reply's own finished() signal, so the reply must not
    // be deleted directly here.
    reply->deleteLater();
    co_return response;
}

QCoro::Task<HttpResponse> HttpClient::download(HttpRequest request, QString destination, Progress onProgress)
{
    HttpResponse response;
    const QUrl url = resolve(request);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        response.failure = HttpResponse::Failure::ConnectionError;
        response.message = QStringLiteral("Not a download address: ") + request.path;
        co_return response;
    }
    // Opened before the request, so an unwritable destination costs no traffic. A return without
    // commit() drops the temporary file.
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly)) {
        response.failure = HttpResponse::Failure::ConnectionError;
        response.message = QStringLiteral("Cannot write ") + destination + QStringLiteral(": ") + file.errorString();
        co_return response;
    }

    if (EndableWait::ending()) {
        describeCancelled(response, request);
        co_return response;
    }
    QNetworkReply *reply = startRequest(request, url);
    ReplyWatch watch(reply, request.timeouts);
    qint64 received = 0;
    qint64 total = -1;
    QString fault; // why the bytes were refused on the way
    // Read from the reply each time, as the status is known only once the headers are in.
    auto good = [reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status < 300;
    };
    // The size counts only for a 2xx answer; -1 means unknown and switches the length checks off.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        total = good() && length.isValid() ? length.toLongLong() : -1;
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        // The body of an error answer must not end up in the file. It is thrown away as it comes,
        // so it does not pile up in the reply's buffer.
        if (!good() || !fault.isEmpty()) {
            reply->skip(reply->bytesAvailable());
            return;
        }
        // With 1000 bytes announced and 900 received, a chunk of 200 makes 1100 and is refused
        // before it is written. kMaxDownloadBytes holds whether or not a size was announced.
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if ((total >= 0 && received > total) || received > kMaxDownloadBytes)
            fault = QStringLiteral("The download was larger than announced");
        else if (file.write(chunk) != chunk.size())
            fault = QStringLiteral("Cannot write ") + destination + QStringLiteral(": ") + file.errorString();
        if (!fault.isEmpty()) {
            // abort() emits finished(), which can run the rest of download() before it returns, so
            // nothing of this frame may be touched afterwards.
            reply->abort();
            return;
        }
        if (onProgress)
            onProgress(received, total);
    });
    const bool answered = co_await finished(reply);
    if (!answered) {
        delete reply;
        file.cancelWriting();
        describeCancelled(response, request);
        co_return response;
    }

    describeOutcome(response, request, reply, watch.expired());
    if (!response.failed() && !fault.isEmpty()) {
        response.failure = HttpResponse::Failure::BadResponse;
        response.message = fault;
    } else if (!response.failed() && total >= 0 && received != total) {
        // The reply ended without an error but short, such as 900 bytes of an announced 1000.
        response.failure = HttpResponse::Failure::BadResponse;
        response.message = QStringLiteral("The download ended after %1 of %2 bytes").arg(received).arg(total);
    }
    if (response.failed()) {
        file.cancelWriting();
    } else if (!file.commit()) {
        // Writing can still fail at this last step, for instance on a full disk. The status keeps
        // its 2xx value then, so callers have to ask failed().
        response.failure = HttpResponse::Failure::ConnectionError;
        response.message = QStringLiteral("Cannot write ") + destination + QStringLiteral(": ") + file.errorString();
    }
    reply->deleteLater();
    co_return response;
}
