/*
 * A request that matches a route runs as one database transaction: dispatch picks the route, and
 * inTransaction wraps authentication, JSON parsing, the owner check and the handler. Refusals
 * travel as ApiError exceptions and database failures as StorageConflict or runtime_error, so a
 * handler that returns normally is committed and one that throws is rolled back. Statements go
 * through sql(), which shares m_inTransaction with inTransaction so that an aborted transaction is
 * ended once. Messages queued in m_events follow the same fate, leaving on commit and being
 * dropped on rollback. Slow work leaves through runDeferred after the commit and returns in a
 * second transaction, which makes the answer.
 */
#include "shop_server.h"

#include "api_error.h"
#include "connection_guard.h"
#include "crypto.h"
#include "json_input.h"
#include "shop_database.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSqlDriver>
#include <QSqlError>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QThread>
#include <QTextStream>
#include <QWebSocket>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <tuple>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

using Method = QHttpServerRequest::Method;

// The English of a refusal rides on its answer to the console line (handleRequest), in a header
// that is never sent: only the headers handleRequest names go out.
const QByteArray logHeader = QByteArrayLiteral("X-Brisko-Log");

QHttpServerResponse errorAnswer(const ApiError &error)
{
    QHttpServerResponse response(QJsonObject{{u"detail"_s, error.detail}}, static_cast<QHttpServerResponse::StatusCode>(error.status));
    // Zero or less means there is no waiting time to announce, so the header is left out.
    if (error.retryAfterSeconds > 0)
        response.addHeader("Retry-After", QByteArray::number(error.retryAfterSeconds));
    if (!error.log.isEmpty())
        response.addHeader(logHeader, error.log.toUtf8());
    return response;
}


// Returns the first value whose name matches without regard to case. Absent and empty stay
// distinct, which answerOnce relies on: no Idempotency-Key runs the handler plainly, an empty one
// is refused with 400.
std::optional<QByteArray> header(const QHttpServerRequest &request, QByteArrayView name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// The request as a text that two sends of the same request share: method, path, and the body as
// compact JSON with sorted keys (or, without a body, the query items in order).
QString requestFingerprint(const QHttpServerRequest &request, const QJsonObject &body, const QUrlQuery &query)
{
    QString text = QString::number(int(request.method())) + u' ' + request.url().path() + u'\n';
    if (request.method() == Method::Post) {
        text += QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
    } else {
        auto items = query.queryItems(QUrl::FullyDecoded);
        // Sorting makes ?b=2&a=1 and ?a=1&b=2 give the same text, so a client that orders its
        // items differently on the second send is still recognised.
        std::sort(items.begin(), items.end());
        for (const auto &[key, value] : std::as_const(items))
            text += key + u'=' + value + u'\n';
    }
    return text;
}

// Compares a JSON number or numeric string with an id: 7, 7.0 and " 7 " all match 7. The result is
// false for a malformed value as well as for another id, so callers must look at wellFormed first;
// checkOwner turns the one into 400 and the other into 403.
bool sameId(const QJsonValue &value, qint64 id, bool *wellFormed)
{
    qint64 parsed = 0;
    *wellFormed = true;
    if (value.isDouble()) {
        // The range is tested as a negation so that a NaN, which fails both comparisons, is
        // refused too. A fraction is caught by the round trip: 7.5 casts to 7, which differs from
        // 7.5.
        const double d = value.toDouble();
        // Within the range of whole numbers the inputs take (input::wholeNumber) before the
        // conversion, which is undefined for a value beyond qint64.
        if (!(d >= -1e15 && d <= 1e15) || d != static_cast<double>(static_cast<qint64>(d))) {
            *wellFormed = false;
            return false;
        }
        parsed = static_cast<qint64>(d);
    } else if (value.isString()) {
        if (!input::parseWhole(value.toString().trimmed(), &parsed, true)) {
            *wellFormed = false;
            return false;
        }
    } else {
        *wellFormed = false;
        return false;
    }
    return parsed == id;
}

// A transaction that lost to another one on the same rows (PostgreSQL: a serialization failure,
// a deadlock, or a unique key another process inserted first): worth running again.
class StorageConflict : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;

    // Sorts a database error by its native code and throws in either case. A duplicate key counts
    // as retryable because on the next run the handler's own lookup can see the row the other
    // process committed: checkUniqueContact then answers 409 where the first run only had a failed
    // insert.
    [[noreturn]] static void orFailure(const char *what, const QSqlError &error)
    {
        static const QStringList retried = {u"40001"_s, u"40P01"_s, u"23505"_s};
        const std::string text = what + error.text().toStdString();
        if (retried.contains(error.nativeErrorCode()))
            throw StorageConflict(text);
        throw std::runtime_error(text);
    }
};

} // namespace

// The connection must already be registered under connectionName, because listenForRelayedEvents
// looks it up at the end of construction.
ShopServer::ShopServer(ServerSettings settings, QString connectionName, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_settings(std::move(settings))
    , m_connectionName(std::move(connectionName))
{
    // The two flags after a handler are open (no sign-in needed) and idSuffix (the path is a
    // prefix followed by a positive id). Prefix and exact entries can share a start: GET
    // /logistics/12 reaches listLogistics, while "list-notification-tracking" is no number and so
    // matches its exact entry alone. GET /logistics/ without an id matches just the POST entry and
    // gets 405.
    m_routes = {
        {Method::Post, u"/user/login"_s, &ShopServer::login, true},
        {Method::Post, u"/user/signup"_s, &ShopServer::signup, true},
        {Method::Post, u"/user/refresh-token"_s, &ShopServer::refreshToken, true},
        {Method::Get, u"/user/check-version"_s, &ShopServer::checkVersion, true},
        {Method::Get, u"/user/protected"_s, &ShopServer::protectedRoute},
        {Method::Get, u"/user/events"_s, &ShopServer::eventsProbe},
        {Method::Post, u"/user/save-firebase-token"_s, &ShopServer::saveFirebaseToken},
        {Method::Get, u"/user/update-version-curent"_s, &ShopServer::updateVersionCurrent},
        {Method::Post, u"/user/edit-profile"_s, &ShopServer::editProfile},
        {Method::Post, u"/user/edit-logo"_s, &ShopServer::editLogo},

        {Method::Get, u"/product/list"_s, &ShopServer::listProduct},
        {Method::Get, u"/product/group_by_unit"_s, &ShopServer::groupByUnit},
        {Method::Post, u"/product/create"_s, &ShopServer::createProduct},
        {Method::Post, u"/product/update"_s, &ShopServer::updateProduct},
        {Method::Post, u"/product/inactive"_s, &ShopServer::inactiveProduct},
        {Method::Post, u"/product/edit_image"_s, &ShopServer::editImage},
        {Method::Post, u"/product/update-quantity"_s, &ShopServer::updateQuantity},
        {Method::Get, u"/product/list-order"_s, &ShopServer::listOrder},
        {.method = Method::Get, .path = u"/product/create-order"_s, .handler = &ShopServer::createOrder, .idempotent = true},
        {Method::Post, u"/product/delete-order"_s, &ShopServer::deleteOrder},
        {Method::Post, u"/product/cancle-order"_s, &ShopServer::cancelSale},
        {Method::Get, u"/product/report-sale"_s, &ShopServer::reportSale},

        {.method = Method::Post, .path = u"/payment/create"_s, .handler = &ShopServer::createPayment, .idempotent = true},
        {Method::Get, u"/payment/report-sale-summary-dmy"_s, &ShopServer::reportSummaryPeriods},
        {Method::Get, u"/payment/report-sale-summary-by-search"_s, &ShopServer::reportSummaryRange},
        {Method::Get, u"/payment/report-sale-by-day"_s, &ShopServer::reportSaleByDay},
        {Method::Get, u"/payment/report-sale-by-month"_s, &ShopServer::reportSaleByMonth},
        {Method::Get, u"/payment/report-income"_s, &ShopServer::reportIncome},

        {Method::Get, u"/tracking/list"_s, &ShopServer::listTracking},
        {Method::Get, u"/tracking/list-notification-tracking-long"_s, &ShopServer::listLongPending},
        {Method::Get, u"/tracking/address"_s, &ShopServer::addresses},
        {.method = Method::Post, .path = u"/tracking/create"_s, .handler = &ShopServer::createTracking, .idempotent = true},
        {Method::Post, u"/tracking/update"_s, &ShopServer::updateTracking},
        {Method::Post, u"/tracking/delete-by-payment-code"_s, &ShopServer::deleteByPaymentCode},
        {Method::Post, u"/tracking/tracking_status"_s, &ShopServer::setTrackingStatus},
        {Method::Post, u"/tracking/tracking_number"_s, &ShopServer::setTrackingNumber},
        {Method::Get, u"/tracking/summary-report"_s, &ShopServer::trackingSummary},
        {Method::Get, u"/tracking/report-tracking-by-status"_s, &ShopServer::trackingByStatus},
        {Method::Get, u"/tracking/report-by-order-number"_s, &ShopServer::trackingByOrderNumber},

        {Method::Get, u"/expense/categories"_s, &ShopServer::listExpenseCategories},
        {Method::Post, u"/expense/categories"_s, &ShopServer::saveExpenseCategories},
        {Method::Get, u"/expense/list"_s, &ShopServer::listExpenses},
        {.method = Method::Post, .path = u"/expense/create"_s, .handler = &ShopServer::createExpense, .idempotent = true},
        {Method::Post, u"/expense/update"_s, &ShopServer::updateExpense},
        {Method::Post, u"/expense/delete"_s, &ShopServer::deleteExpense},
        {Method::Get, u"/expense/summary"_s, &ShopServer::expenseSummary},

        {Method::Post, u"/logistics/"_s, &ShopServer::saveLogistics},
        {Method::Get, u"/logistics/list-notification-tracking"_s, &ShopServer::listNotices},
        {Method::Get, u"/logistics/all-logistics-processing"_s, &ShopServer::synchroniseCarriers},
        {Method::Post, u"/logistics/update-notify"_s, &ShopServer::updateNotify},
        {Method::Get, u"/logistics/"_s, &ShopServer::listLogistics, false, true},
        {Method::Delete, u"/logistics/"_s, &ShopServer::deleteLogistics, false, true},
    };
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &ShopServer::acceptEventConnections);
    // An invalid time leaves the daily report off. The schedule reads the clock through now(), so
    // it follows a stopped or shifted clock like the expiry checks do.
    if (m_settings.dailyReportTime.isValid())
        m_events.startDailyReport(m_settings.dailyReportTime, [this] { return now(); }, [this](qint64 userId) { return dailyReportBody(userId); });
    // Takes over when a worker is done. The entry is removed and the running count lowered before
    // the answer is made, so the slot is free again whatever finish does; a ticket that is not
    // waiting is ignored.
    connect(&m_workers, &WorkerPool::finished, this, [this](quint64 ticket, const QVariant &result) {
        const auto waiting = m_deferredWaiting.find(ticket);
        if (waiting == m_deferredWaiting.end())
            return;
        const DeferredReply pending = std::move(waiting->second);
        m_deferredWaiting.erase(waiting);
        --m_deferredRunning;
        // This is a new transaction, as the one that accepted the request has already been
        // committed. A conflict can make finish run more than once with the same result, so finish
        // must not consume it.
        pending.reply(inTransaction(pending.path, [&] { return pending.finish(result); }));
    });
    // The hashed token is thrown away at once, so no password is known to match this hash. It is
    // computed once, at the same cost setting the server is configured with.
    m_unknownAccountHash = crypto::hashPassword(crypto::randomToken(), m_settings.passwordCost);
    listenForRelayedEvents();
}

ShopServer::~ShopServer() = default;

// Returns the port actually bound, which matters when port 0 lets the system choose one; a return
// of 0 means that listening failed.
quint16 ShopServer::listen(const QHostAddress &address, quint16 port)
{
    auto *listener = new GuardedTcpServer(m_settings.connections, this);
    if (!listener->listen(address, port)) {
        qWarning("Cannot listen: %s", qPrintable(listener->errorString()));
        delete listener;
        return 0;
    }
    bind(listener);
    // Slots run in the order they were connected. Connecting after bind puts hookAfterParser
    // behind the HTTP server's own slot for the new connection; swapping the two lines would
    // reverse that.
    connect(listener, &QTcpServer::pendingConnectionAvailable, listener, &GuardedTcpServer::hookAfterParser);
    return listener->serverPort();
}

// Looked up by name on each call instead of being kept as a member. Qt allows a connection to be
// used just in the thread it belongs to, so work given to m_workers must not call this.
QSqlDatabase ShopServer::database() const
{
    return QSqlDatabase::database(m_connectionName);
}

// The server's clock, used for expiry, key age and stamps. A set m_stoppedAt replaces the system
// time, and the offset in seconds is added in both cases: with m_clockOffset at 3600 the server
// lives one hour ahead.
QDateTime ShopServer::now() const
{
    return m_stoppedAt.value_or(QDateTime::currentDateTime()).addSecs(m_clockOffset);
}

// Fixed-width fields from year down to second make the text sort in time order. Milliseconds and
// the time zone are lost, so stamps compare properly only when made from times in the same zone.
QString ShopServer::stamp(const QDateTime &time)
{
    return time.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

// The list is static, so the returned reference stays valid after the call.
const QStringList &ShopServer::trackingStatuses()
{
    static const QStringList statuses = {
        u"ລໍຖ້າແພັກເຄື່ອງ"_s,      u"ແພັກເຄື່ອງແລ້ວ"_s,    u"ຈັດສົ່ງຕົ້ນທາງແລ້ວ"_s,
        u"ຮອດໄປທາງແລ້ວ"_s,        u"ລູກຄ້າເອົາເຄື່ອງແລ້ວ"_s, u"ລໍຖ້າຂົນສົ່ງໂອນເງີນ"_s,
        u"ສໍາເລັດ"_s,              u"ເຄື່ອງຕີກັບ"_s,        u"ເຄື່ອງຕີກັບສໍາເລັດ"_s,
    };
    return statuses;
}

const QStringList &ShopServer::paymentTypes()
{
    static const QStringList types = {u"ຈ່າຍເຄື່ອງປາຍທາງ (COD)"_s, u"ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)"_s};
    return types;
}

// Returns true on every path, which tells the base class that the request is taken. The answer
// itself may be written later, from the reply callback, when the handler deferred its work.
bool ShopServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // A WebSocket upgrade is answered by the base class's handshake once this returns
    // (acceptEventConnections); nothing may be written before it.
    if (header(request, "upgrade").value_or(QByteArray()).compare("websocket", Qt::CaseInsensitive) == 0)
        return true;
    ConnectionGuard *guard = ConnectionGuard::of(socket);
    // A connection that has already been refused gets no further answer, and its request never
    // reaches the database.
    if (guard && guard->refused())
        return true;
    const quint64 ticket = guard ? guard->ticket() : 0;
    const QString path = request.url().path();
    // The callback can outlive this call, so it holds copies and QPointers, not the request. If
    // the client disconnects while deferred work runs, the pointers become null and the answer is
    // dropped instead of being written to a deleted object.
    dispatch(request, [path, ticket, guard = QPointer(guard), socket = QPointer(socket)](const QHttpServerResponse &response) {
        QTextStream line(stdout);
        line << path << u' ' << int(response.statusCode());
        for (const QByteArray &note : response.headers(logHeader))
            line << ": " << QString::fromUtf8(note);
        line << Qt::endl;
        QList<std::pair<QByteArray, QByteArray>> headers{{"Content-Type", response.mimeType()}};
        for (const QByteArray &value : response.headers("Retry-After"))
            headers.append({"Retry-After", value});
        const QByteArray bytes = httpAnswer(int(response.statusCode()), headers, response.data());
        if (guard)
            guard->answer(ticket, bytes);
        else if (socket && socket->isOpen())
            socket->write(bytes);
    });
    return true;
}

void ShopServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Q_UNUSED(request);
    if (socket && socket->isOpen())
        socket->write(closingAnswer(404, u"ບໍ່ມີທີ່ຢູ່ນີ້ໃນເຊີບເວີ"_s));
}

// Calls reply once for each request, either before returning or later through runDeferred. The
// routing and size checks come first and touch no database.
void ShopServer::dispatch(const QHttpServerRequest &request, const Reply &reply)
{
    const QString path = request.url().path();
    const Route *route = nullptr;
    bool pathKnown = false;
    qint64 pathId = 0;
    for (const Route &candidate : std::as_const(m_routes)) {
        bool matches = false;
        if (candidate.idSuffix) {
            if (path.startsWith(candidate.path) && path.size() > candidate.path.size()) {
                // "/logistics/12" yields pathId 12, while "/logistics/0" and "/logistics/abc" do
                // not match and so end as an unknown path.
                matches = input::parseWhole(path.mid(candidate.path.size()), &pathId, false) && pathId > 0;
            }
        } else {
            matches = path == candidate.path;
        }
        if (!matches)
            continue;
        pathKnown = true;
        // A path match with another method does not end the search, since the same path can occur
        // again: POST /expense/categories passes the GET entry first. If no later entry fits,
        // pathKnown makes the answer 405 and not 404.
        if (candidate.method == request.method()) {
            route = &candidate;
            break;
        }
    }
    if (!pathKnown)
        return reply(errorAnswer({404, u"ບໍ່ມີທີ່ຢູ່ນີ້ໃນເຊີບເວີ"_s, u"No such endpoint: "_s + path.left(200)}));
    if (!route)
        return reply(errorAnswer({405, u"ທີ່ຢູ່ນີ້ບໍ່ຮັບຄຳຂໍແບບນີ້"_s, u"This endpoint does not take that method"_s}));
    // Checked before the transaction opens, so an oversized body costs neither a database round
    // trip nor a JSON parse.
    if (request.body().size() > m_settings.connections.maxBodyBytes)
        return reply(errorAnswer({413, tooLargeText(m_settings.connections.maxBodyBytes),
                                  u"The request body is larger than %1 bytes"_s.arg(m_settings.connections.maxBodyBytes)}));

    // The call lives outside the lambda because its deferred work is collected after the commit.
    // The lambda may run several times; each run sets the session, user and body again.
    Call call{request};
    call.query = request.query();
    call.pathId = pathId;
    call.peer = request.remoteAddress().toString();
    QHttpServerResponse response = inTransaction(path, [&] {
        // A caller without a valid token is refused before its body is parsed. The owner check has
        // to wait until after the parse, as it needs both the token's user and the body.
        if (!route->open)
            authenticate(call);
        if (request.method() == Method::Post) {
            QJsonParseError parseError{};
            const QJsonDocument document = QJsonDocument::fromJson(request.body(), &parseError);
            if (parseError.error != QJsonParseError::NoError)
                throw ApiError{400, u"ຂໍ້ມູນທີ່ສົ່ງມາອ່ານບໍ່ໄດ້"_s, u"The body is not valid JSON: "_s + parseError.errorString()};
            if (!document.isObject())
                throw ApiError{400, u"ຂໍ້ມູນທີ່ສົ່ງມາອ່ານບໍ່ໄດ້"_s, u"The body must be a JSON object"_s};
            call.body = document.object();
        }
        if (!route->open)
            checkOwner(call);
        return route->idempotent ? answerOnce(*route, call) : (this->*route->handler)(call);
    });
    // Work starts only after its transaction has been committed with 200. The handler's own
    // response is then discarded, and the client gets the one finish builds; after any other
    // status the deferred work is dropped.
    if (call.deferred && response.statusCode() == QHttpServerResponse::StatusCode::Ok)
        runDeferred(std::move(*call.deferred), path, reply);
    else
        reply(response);
}

// Runs body and commits, or rolls back and answers with the error. Only an exception undoes the
// work: an error response that body returns normally is still committed. Since body can run up to
// kMaxAttempts times, its effects must stay within the database and the m_events queue, which are
// both undone between runs.
QHttpServerResponse ShopServer::inTransaction(const QString &path, const std::function<QHttpServerResponse()> &body)
{
    QSqlDatabase db = database();
    // Another process that touched the same rows first makes this transaction fail as a whole
    // (PostgreSQL only: SQLite has one process); it is then run again from the start, seeing
    // what the other one committed.
    auto endTransaction = [&] {
        // The flag is already false when failed() has ended an aborted PostgreSQL transaction,
        // which keeps it from being rolled back twice. Queued events are dropped in either case,
        // or a rerun would send them double.
        if (m_inTransaction)
            db.rollback();
        m_inTransaction = false;
        m_events.rollback();
    };
    for (int attempt = 1;; ++attempt) {
        try {
            if (!db.transaction())
                throw std::runtime_error("cannot begin a transaction: " + db.lastError().text().toStdString());
            m_inTransaction = true;
            QHttpServerResponse response = body();
            // The notifications must go out inside the transaction, so this stands before the
            // commit. After it, they would no longer be tied to whether the data was stored.
            relayEvents();
            // A serializable transaction can be refused as late as here, with every statement
            // already successful, so a failed commit takes the same retry path as a failed
            // statement.
            if (!db.commit())
                StorageConflict::orFailure("cannot commit: ", db.lastError());
            m_inTransaction = false;
            // Local clients are told only after the data is durable. Sent earlier, an event could
            // announce a change that a failed commit then undoes.
            m_events.commit();
            return response;
        } catch (const ApiError &error) {
            endTransaction();
            return errorAnswer(error);
        } catch (const StorageConflict &conflict) {
            // This handler must precede the one for std::exception: StorageConflict derives from
            // std::runtime_error and would be caught there without a retry.
            endTransaction();
            // The wait is 500 to 999 microseconds after the first attempt and 1500 to 2999 after
            // the third. It blocks this thread, so raising the attempts or the step also delays
            // other requests.
            if (attempt < kMaxAttempts) {
                // The other transaction, or the ones PostgreSQL summarised with it, get a moment
                // to finish; the wait grows with each attempt and is spread so that two losers
                // do not meet again.
                QThread::usleep(quint64(500 * attempt + QRandomGenerator::global()->bounded(500 * attempt)));
                continue;
            }
            qWarning("Request to %s failed after %d attempts: %s", qPrintable(path), attempt, conflict.what());
        } catch (const std::exception &error) {
            endTransaction();
            qWarning("Request to %s failed: %s", qPrintable(path), error.what());
        }
        // Reached after the last lost attempt and after any other failure. The cause goes to the
        // log alone; the client gets a general text.
        return errorAnswer({500, u"ເຊີບເວີເຮັດລາຍການນີ້ບໍ່ສຳເລັດ, ກະລຸນາລອງໃໝ່ອີກຄັ້ງ"_s, u"The server could not complete the request"_s});
    }
}

// Hands the slow part of a request to a worker, or answers busy at once when deferredRoom finds no
// space, in which case the work never starts. The count raised here is lowered in the
// constructor's handler for finished workers.
void ShopServer::runDeferred(Deferred deferred, const QString &path, const Reply &reply)
{
    if (!deferredRoom())
        return reply(errorAnswer(serverBusy()));
    ++m_deferredRunning;
    // Only the work goes to a worker; how its answer is made and sent stays on this thread. An
    // invalid result (the work threw) is a failure to `finish`.
    const quint64 ticket = m_workers.start(std::move(deferred.work));
    m_deferredWaiting.emplace(ticket, DeferredReply{std::move(deferred.finish), path, reply});
}

// A missing header is passed on as an empty one, which sessionFor refuses with 401.
void ShopServer::authenticate(Call &call)
{
    const Session session = sessionFor(header(call.request, "authorization").value_or(QByteArray()));
    call.sessionId = session.id;
    call.userId = session.userId;
}

// Resolves a bearer token for both HTTP requests and event connections, and throws ApiError
// otherwise. The session and its user are read in one query on each call, so blocking an account
// takes effect on its next request without ending its sessions.
ShopServer::Session ShopServer::sessionFor(const QByteArray &header)
{
    const QByteArray authorization = header.trimmed();
    // The scheme's name is case-insensitive ("bearer", "BEARER").
    if (authorization.size() <= 7 || authorization.left(7).toLower() != "bearer ")
        throw ApiError{401, u"ກະລຸນາເຂົ້າລະບົບກ່ອນ"_s, u"Sign in first: the request carries no bearer token"_s};
    // The length test above has left at least one character here: "Bearer " is 7 long, and a
    // header with nothing after it is trimmed to 6 and refused.
    const QString token = QString::fromLatin1(authorization.mid(7).trimmed());
    // The table holds digests, not tokens, so the presented token must be digested the same way
    // openSession did it.
    QSqlQuery query = sql(u"SELECT s.id, s.user_id, s.token_expires, u.blocked FROM sessions s "
                          u"JOIN users u ON u.id = s.user_id WHERE s.token_hash = ?"_s,
                          {crypto::digest(token)});
    if (!query.next())
        throw ApiError{401, u"ການເຂົ້າລະບົບໝົດອາຍຸ, ກະລຸນາເຂົ້າລະບົບໃໝ່"_s, u"The token is not known; sign in again"_s};
    // The last second still counts: a token that expires at 1000 is accepted at 1000 and refused
    // at 1001.
    if (query.value(2).toLongLong() < now().toSecsSinceEpoch())
        throw ApiError{401, u"ການເຂົ້າລະບົບໝົດອາຍຸ, ກະລຸນາເຂົ້າລະບົບໃໝ່"_s, u"The token has expired"_s};
    if (query.value(3).toInt() != 0)
        throw ApiError{403, u"ບັນຊີນີ້ຖືກລະງັບການໃຊ້ງານ, ກະລຸນາຕິດຕໍ່ຜູ້ດູແລລະບົບ"_s, u"This account is blocked; contact the system's administrator"_s};
    return {query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toLongLong()};
}

void ShopServer::acceptEventConnections()
{
    // The loop empties the queue, so connections that piled up before this slot ran are handled
    // too.
    while (std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection()) {
        // Only the event channel speaks WebSocket, and only to a shop whose token is good now.
        if (socket->requestUrl().path() != u"/user/events"_s) {
            EventChannel::refuse(std::move(socket), 4404, u"No such channel"_s);
            continue;
        }
        try {
            // This throws before the socket is moved into m_events, so the catch block still owns
            // it and can refuse it.
            const Session session = sessionFor(socket->request().rawHeader("Authorization"));
            QTextStream(stdout) << "/user/events 101 (shop " << session.userId << ')' << Qt::endl;
            // The last argument is the token's remaining life in milliseconds: 90 seconds left
            // gives 90000.
            m_events.accept(std::move(socket), session.userId, session.id,
                            (session.tokenExpires - now().toSecsSinceEpoch()) * 1000);
        } catch (const ApiError &error) {
            QTextStream(stdout) << "/user/events " << error.status << Qt::endl;
            // HTTP statuses map into the WebSocket range for private use: 401 becomes 4401 and 403
            // becomes 4403, in line with the 4404 above.
            EventChannel::refuse(std::move(socket), 4000 + error.status, error.log);
        }
    }
}

// Leaving user_id out is accepted; a value that is present must be a whole number and equal the
// token's user. It must run after authenticate, which fills call.userId.
void ShopServer::checkOwner(Call &call)
{
    // The program sends the signed-in user's id with most requests; it must be the token's owner.
    const QStringList queryIds = call.query.allQueryItemValues(u"user_id"_s, QUrl::FullyDecoded);
    // Repeated items are all checked: for user 7, ?user_id=7&user_id=8 is refused, so it does not
    // matter which of them a handler reads.
    for (const QString &value : queryIds) {
        qint64 id = 0;
        if (!input::parseWhole(value.trimmed(), &id, true))
            throw ApiError{400, u"ລະຫັດຮ້ານບໍ່ຖືກຕ້ອງ"_s, u"\"user_id\" must be a whole number"_s};
        if (id != call.userId)
            throw ApiError{403, u"ຂໍ້ມູນນີ້ເປັນຂອງຮ້ານອື່ນ"_s, u"\"user_id\" does not belong to the signed-in account"_s};
    }
    const auto it = call.body.constFind(u"user_id"_s);
    // A user_id of null is present and not well formed, so it gives 400, unlike a missing one.
    if (it != call.body.constEnd()) {
        bool wellFormed = true;
        const bool same = sameId(*it, call.userId, &wellFormed);
        if (!wellFormed)
            throw ApiError{400, u"ລະຫັດຮ້ານບໍ່ຖືກຕ້ອງ"_s, u"\"user_id\" must be a whole number"_s};
        if (!same)
            throw ApiError{403, u"ຂໍ້ມູນນີ້ເປັນຂອງຮ້ານອື່ນ"_s, u"\"user_id\" does not belong to the signed-in account"_s};
    }
}

// Runs the handler at most once per user and key within the key's lifetime, and replays the stored
// answer to a repeat. If two processes take the same key together, serializable isolation lets one
// commit; the other is rerun by inTransaction and then finds the stored answer.
QHttpServerResponse ShopServer::answerOnce(const Route &route, Call &call)
{
    // A client that lost the answer to a write sends it again with the same key; the key is stored
    // with the answer in the write's own transaction, so the repeat finds either both or neither.
    const std::optional<QByteArray> given = header(call.request, "idempotency-key");
    if (!given)
        return (this->*route.handler)(call);
    const QByteArray key = given->trimmed();
    // Bytes of 0x80 and above fail whether char is signed (negative) or unsigned (too large). An
    // empty key passes all_of, hence the separate test below.
    const bool visible = std::all_of(key.cbegin(), key.cend(), [](char c) { return c > 0x20 && c < 0x7f; });
    if (key.isEmpty() || key.size() > 255 || !visible)
        throw ApiError{400, u"ຄຳຂໍນີ້ບໍ່ຖືກຕ້ອງ (Idempotency-Key)"_s, u"\"Idempotency-Key\" must be 1 to 255 visible ASCII characters"_s};

    const qint64 nowSecs = now().toSecsSinceEpoch();
    // Old keys go before the lookup, so an expired key counts as new and its request runs again.
    sql(u"DELETE FROM idempotency_keys WHERE created_at < ?"_s, {nowSecs - idempotencyKeySeconds});
    const QString digest = crypto::digest(requestFingerprint(call.request, call.body, call.query));
    QSqlQuery stored = sql(u"SELECT request_digest, status, answer FROM idempotency_keys WHERE user_id = ? AND idempotency_key = ?"_s,
                           {call.userId, QString::fromLatin1(key)});
    if (stored.next()) {
        // The same key with other content is refused, since replaying would tell the client that a
        // request succeeded which never ran.
        if (stored.value(0).toString() != digest)
            throw ApiError{409, u"ຄຳຂໍນີ້ຖືກສົ່ງມາແລ້ວດ້ວຍຂໍ້ມູນອື່ນ, ກະລຸນາລອງໃໝ່"_s, u"This Idempotency-Key was used for a different request; send a new key for a new one"_s};
        // The handler is not run again; the stored bytes and status are sent as they were.
        return QHttpServerResponse(QByteArrayLiteral("application/json"), stored.value(2).toByteArray(),
                                   static_cast<QHttpServerResponse::StatusCode>(stored.value(1).toInt()));
    }
    QHttpServerResponse response = (this->*route.handler)(call);
    // Only a success is kept: a refused request changed nothing and may be sent again as it is.
    if (response.statusCode() == QHttpServerResponse::StatusCode::Ok) {
        sql(u"INSERT INTO idempotency_keys (user_id, idempotency_key, request_digest, status, answer, created_at) "
               u"VALUES (?, ?, ?, ?, ?, ?)"_s,
               {call.userId, QString::fromLatin1(key), digest, int(response.statusCode()), response.data(), nowSecs});
    }
    return response;
}

void ShopServer::relayEvents()
{
    // Other processes on the same PostgreSQL database hear of this transaction's messages once
    // it commits (NOTIFY is held until then, and dropped on a rollback), and send them on to
    // the connections they hold. This process delivers its own on commit (EventChannel::commit).
    if (backendOf(database()) != Backend::PostgreSQL)
        return;
    // A failing notification throws like any other statement, so the change is not committed
    // without its messages.
    for (const QString &text : m_events.pendingRelays())
        sql(u"SELECT pg_notify(?, ?)"_s, {QString::fromLatin1(kEventRelay), text});
}

void ShopServer::listenForRelayedEvents()
{
    QSqlDriver *driver = database().driver();
    if (backendOf(database()) != Backend::PostgreSQL || !driver)
        return;
    // Failure is only logged: the server still starts and serves its own clients, without the
    // events of other processes.
    if (!driver->subscribeToNotification(QString::fromLatin1(kEventRelay)))
        qWarning("Cannot listen for the events of other server processes: %s", qPrintable(driver->lastError().text()));
    connect(driver, &QSqlDriver::notification, this,
            [this](const QString &name, QSqlDriver::NotificationSource source, const QVariant &payload) {
                // Notifications raised by this connection come back to it as well. m_events.commit
                // has already delivered those, so letting them through would send each event
                // twice.
                if (name == QLatin1StringView(kEventRelay) && source == QSqlDriver::OtherSource)
                    m_events.deliverRelayed(payload.toString());
            });
}

// Prepares, binds by position and executes. Every failure throws, so callers read the returned
// query without checking for errors; values must be in the order of the question marks.
QSqlQuery ShopServer::sql(const QString &statement, const QVariantList &values)
{
    ++m_statements;
    QSqlQuery query(database());
    if (!query.prepare(statement))
        failed(query, "cannot prepare: ");
    for (const QVariant &value : values) {
        // A null QString would be bound as SQL NULL; only an invalid QVariant means NULL here.
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            query.addBindValue(u""_s);
        else
            query.addBindValue(value);
    }
    if (!query.exec())
        failed(query, "cannot execute: ");
    return query;
}

// Never returns, because orFailure throws for every code. The error is copied before the rollback
// touches the connection.
void ShopServer::failed(const QSqlQuery &query, const char *what)
{
    const QSqlError error = query.lastError();
    if (m_inTransaction && backendOf(database()) == Backend::PostgreSQL) {
        // The transaction is aborted: it ends now, so that releasing this statement and the others
        // still held is not refused (which would leave them prepared on the connection).
        database().rollback();
        // Tells endTransaction that there is nothing left to roll back. On SQLite the transaction
        // stays open until endTransaction ends it.
        m_inTransaction = false;
    }
    StorageConflict::orFailure(what, error);
}

// Both backends' ways of reporting an id are hidden in withNewId and newId. The id has to be read
// from the very query that ran the insert.
qint64 ShopServer::insert(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = sql(withNewId(database(), statement), values);
    return newId(query);
}

// Opens a session and returns both secrets in plain form. This is the one moment they are
// available, as only their digests are stored.
ShopServer::Issued ShopServer::openSession(qint64 userId)
{
    const qint64 nowSecs = now().toSecsSinceEpoch();
    // Clears the expired sessions of every user, not just this one, so the table is cleaned
    // whenever someone opens a session.
    sql(u"DELETE FROM sessions WHERE refresh_expires < ?"_s, {nowSecs});
    Issued issued{crypto::randomToken(), crypto::randomToken()};
    // The days are widened to qint64 before multiplying: 30 days make 2592000 seconds, but beyond
    // 24855 days the product would overflow an int.
    insert(u"INSERT INTO sessions (user_id, token_hash, token_expires, refresh_hash, refresh_expires, created_at) "
           u"VALUES (?, ?, ?, ?, ?, ?)"_s,
           {userId, crypto::digest(issued.accessToken), nowSecs + m_settings.tokenLifetimeSeconds,
            crypto::digest(issued.keyActive), nowSecs + qint64(m_settings.refreshLifetimeDays) * 86400,
            stamp(now())});
    return issued;
}

QString ShopServer::rotateRefresh(qint64 sessionId)
{
    // The key being replaced keeps answering for a short while (see refreshToken): a client
    // whose parallel requests refresh with one key must not be signed out by the second one.
    const QString keyActive = crypto::randomToken();
    const qint64 nowSecs = now().toSecsSinceEpoch();
    // SQL evaluates the right-hand sides against the old row, so prev_refresh_hash receives the
    // outgoing hash although refresh_hash changes in the same statement. Clearing prev_answer
    // drops what was kept for the key before it. The access token is left as it is.
    sql(u"UPDATE sessions SET prev_refresh_hash = refresh_hash, prev_refresh_until = ?, prev_answer = NULL, "
        u"refresh_hash = ?, refresh_expires = ? WHERE id = ?"_s,
        {nowSecs + m_settings.refreshGraceSeconds, crypto::digest(keyActive),
         nowSecs + qint64(m_settings.refreshLifetimeDays) * 86400, sessionId});
    return keyActive;
}

// The refresh key comes from the caller because the database has just its hash. A logo that was
// never set is sent as JSON null, which stays distinct from an empty text.
QJsonObject ShopServer::sessionRecord(qint64 userId, const QString &keyActive)
{
    QSqlQuery query = sql(u"SELECT id, name, phone, email, logo, platform_order FROM users WHERE id = ?"_s, {userId});
    if (!query.next())
        throw ApiError{404, u"ບໍ່ພົບບັນຊີນີ້"_s, u"No such account"_s};
    return QJsonObject{
        {u"id"_s, query.value(0).toLongLong()},
        {u"name"_s, query.value(1).toString()},
        {u"phone"_s, query.value(2).toString()},
        {u"email"_s, query.value(3).toString()},
        {u"logo"_s, query.value(4).isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(query.value(4).toString())},
        {u"platform_order"_s, query.value(5).toString()},
        {u"key_active"_s, keyActive},
    };
}

void ShopServer::checkUniqueContact(const QString &phone, const QString &email, qint64 exceptUser)
{
    if (sql(u"SELECT 1 FROM users WHERE phone = ? AND id <> ?"_s, {phone, exceptUser}).next())
        throw ApiError{409, u"ເບີໂທນີ້ມີບັນຊີແລ້ວ"_s, u"An account with this phone number already exists"_s};
    if (sql(u"SELECT 1 FROM users WHERE email = ? COLLATE NOCASE AND id <> ?"_s, {email, exceptUser}).next())
        throw ApiError{409, u"ອີເມວນີ້ມີບັນຊີແລ້ວ"_s, u"An account with this e-mail address already exists"_s};
}

// Accepts ISO 8601 with a "T" or a space between date and time, trying the finest format first,
// and returns local time. Invalid input throws ApiError 400, so callers receive a valid time.
QDateTime ShopServer::parseClientTime(const QJsonObject &body, const QString &key)
{
    QString value = input::text(body, key, 64).trimmed();
    // Position 10 is just behind the date: "2024-05-01 13:45:00" becomes "2024-05-01T13:45:00".
    // The size test keeps a bare date from being read past its end.
    if (value.size() > 10 && value.at(10) == u' ')
        value[10] = u'T';
    QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(value, Qt::ISODate);
    if (!time.isValid()) {
        // Microseconds: keep the first three digits of the fraction.
        const qsizetype dot = value.indexOf(u'.');
        // For "2024-05-01T13:45:00.123456" the dot is at 19, and the first 23 characters end in
        // ".123".
        if (dot > 0)
            time = QDateTime::fromString(value.left(dot + 4), Qt::ISODateWithMs);
    }
    if (!time.isValid())
        throw ApiError{400, input::fieldName(key) + u": ຕ້ອງເປັນວັນທີ ແລະ ເວລາ, ເຊັ່ນ 2024-05-01T13:45:00"_s,
                       u"\""_s + key + u"\" must be a date and time in ISO 8601 form"_s};
    // Lists and reports sort and group dates as text: only four-digit years in a shop's span.
    const int year = time.toLocalTime().date().year();
    // The year is judged after conversion to local time: 1969-12-31T23:00:00Z is already 1970 in a
    // zone seven hours ahead and passes there.
    if (year < 1970 || year > 2999)
        throw ApiError{400, input::fieldName(key) + u": ຕ້ອງຢູ່ລະຫວ່າງປີ 1970 ຫາ 2999"_s,
                       u"\""_s + key + u"\" must lie between the years 1970 and 2999"_s};
    return time.toLocalTime();
}

} // namespace brisko::server
