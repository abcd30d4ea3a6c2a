#pragma once

#include "event_channel.h"
#include "server_settings.h"
#include "sign_in_limiter.h"
#include "worker_pool.h"

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrlQuery>
#include <QVariantList>

#include <functional>
#include <map>
#include <optional>

namespace brisko::server {

// The shop server: one table of routes, each handler running inside its own transaction.
// Requests are handled one at a time on the thread that owns the server; several processes on
// one PostgreSQL database are kept apart by serializable transactions (see inTransaction).
class ShopServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    ShopServer(ServerSettings settings, QString connectionName, QObject *parent = nullptr);
    ~ShopServer() override;

    // Listens through a GuardedTcpServer (see connection_guard.h); returns the port, 0 on failure.
    quint16 listen(const QHostAddress &address, quint16 port);

    QSqlDatabase database() const;
    const ServerSettings &settings() const { return m_settings; }
    void setDownloadUrl(const QString &url) { m_settings.downloadUrl = url; }

    // Tests move the server's clock forward to expire tokens without waiting, and stop it where
    // it is (the offset still moves it) where a wait must not pass while a slow machine answers.
    void setClockOffset(qint64 seconds) { m_clockOffset = seconds; }
    void stopClock() { m_stoppedAt = QDateTime::currentDateTime(); }
    QDateTime now() const;
    static QString stamp(const QDateTime &time);

    static const QStringList &trackingStatuses();
    static const QStringList &paymentTypes();

    // How far back the sales series of the summary's chart reach.
    static constexpr int saleSeriesDays = 30;
    static constexpr int saleSeriesMonths = 12;

    // An "Idempotency-Key" and the answer it was given are kept this long.
    static constexpr qint64 idempotencyKeySeconds = 24 * 60 * 60;

    // SQL statements run since the server started; tests read it to show what a request costs.
    qint64 statementCount() const { return m_statements; }

    // The shops' event connections ("/user/events").
    EventChannel &events() { return m_events; }
    // The body of a shop's daily sales report: today's sales so far.
    QString dailyReportBody(qint64 userId);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    // Work too slow for the server's thread (password hashing): `work` runs on a worker thread and
    // may touch neither the database nor the server; `finish` then makes the answer on the
    // server's thread, inside a transaction of its own. (Not for a route that honours an
    // "Idempotency-Key": the key would be stored with the placeholder answer.)
    struct Deferred
    {
        std::function<QVariant()> work;
        std::function<QHttpServerResponse(const QVariant &)> finish;
    };
    struct Call
    {
        const QHttpServerRequest &request;
        QJsonObject body;
        QUrlQuery query;
        QString peer; // the client's address
        qint64 userId = 0;
        qint64 sessionId = 0;
        qint64 pathId = 0; // the number after "/logistics/"
        std::optional<Deferred> deferred; // set by a handler whose answer comes later
    };
    using Reply = std::function<void(const QHttpServerResponse &)>;
    using Handler = QHttpServerResponse (ShopServer::*)(Call &);
    struct Route
    {
        QHttpServerRequest::Method method;
        QString path;
        Handler handler;
        bool open = false;       // answered without a bearer token
        bool idSuffix = false;   // path is a prefix followed by a numeric id
        bool idempotent = false; // honours an "Idempotency-Key" header (a write that must happen once)
    };
    // Which shipments a set of shipment totals covers.
    struct ShipmentFilter
    {
        enum class Kind { All, Status, PaymentCode };
        Kind kind = Kind::All;
        QString value; // the status or the sale code

        static ShipmentFilter all() { return {}; }
        static ShipmentFilter byStatus(const QString &status) { return {Kind::Status, status}; }
        static ShipmentFilter byPaymentCode(const QString &code) { return {Kind::PaymentCode, code}; }
    };

    void dispatch(const QHttpServerRequest &request, const Reply &reply);
    // Runs `body` in a transaction: commits its answer, or rolls back and answers its error.
    QHttpServerResponse inTransaction(const QString &path, const std::function<QHttpServerResponse()> &body);
    static constexpr int kMaxAttempts = 8;
    // The PostgreSQL channel that carries event messages between server processes.
    static constexpr const char *kEventRelay = "brisko_events";
    void relayEvents();
    void listenForRelayedEvents();
    void runDeferred(Deferred deferred, const QString &path, const Reply &reply);
    // Password checks running or waiting for a worker are bounded; past that a request is asked
    // to come back.
    static constexpr int kMaxDeferred = 64;
    bool deferredRoom() const { return m_deferredRunning < kMaxDeferred; }
    void authenticate(Call &call);
    struct Session
    {
        qint64 id = 0;
        qint64 userId = 0;
        qint64 tokenExpires = 0; // seconds since the epoch
    };
    // The session of an "Authorization" header; throws ApiError 401 or 403.
    Session sessionFor(const QByteArray &authorization);
    void acceptEventConnections();
    void checkOwner(Call &call);
    QHttpServerResponse answerOnce(const Route &route, Call &call);

    // Runs one statement with bound values; a database failure becomes a server error. On
    // PostgreSQL a failed statement also rolls the request's transaction back at once: nothing
    // more can run in it, not even the release of the statements still held.
    QSqlQuery sql(const QString &statement, const QVariantList &values = {});
    [[noreturn]] void failed(const QSqlQuery &query, const char *what);
    qint64 insert(const QString &statement, const QVariantList &values);

    // Sessions and the session record.
    struct Issued
    {
        QString accessToken;
        QString keyActive;
    };
    Issued openSession(qint64 userId);
    QString rotateRefresh(qint64 sessionId);
    QHttpServerResponse sessionEnded(qint64 sessionId);
    QJsonObject sessionRecord(qint64 userId, const QString &keyActive);
    void checkUniqueContact(const QString &phone, const QString &email, qint64 exceptUser);

    // Shared record builders.
    static QString trackingColumns();
    static QJsonObject trackingRecord(const QSqlQuery &query);
    QJsonArray trackingEntries(QSqlQuery &query, qint64 userId);
    static QJsonObject productRecord(const QSqlQuery &query);
    QJsonObject ownedProduct(qint64 userId, qint64 productId);
    QJsonObject saleSummary(qint64 userId, const QString &from, const QString &to);
    // Sales per key (days "yyyy-MM-dd" or months "yyyy-MM", in order) from `from` up to `until`.
    QJsonArray saleSeries(qint64 userId, const QStringList &keys, const QDate &from, const QDate &until);
    // "yyyy-MM-dd 00:00:00": where a day's sales begin.
    static QString dayStart(const QDate &date);
    // Adds "AND `column` >= from" and "AND `column` < until" to a condition, each only when given.
    static void addRange(QString *where, QVariantList *values, const QString &column, const QString &from, const QString &until);
    QJsonObject shipmentTotals(qint64 userId, const ShipmentFilter &filter);
    // Expenses: the shop's categories (the defaults until it saves its own), and their sum over
    // days from `fromDay` up to `untilDay` ("yyyy-MM-dd", either empty for no limit).
    static const QStringList &defaultExpenseCategories();
    QStringList expenseCategoriesOf(qint64 userId);
    qint64 expenseTotal(qint64 userId, const QString &fromDay, const QString &untilDay);
    // Adds "total_expense" and "profit_after_expense" to a sales summary of the same times.
    void addExpenses(qint64 userId, QJsonObject *summary, const QString &from, const QString &to);
    struct ExpenseInput
    {
        QString date;
        qint64 amount = 0;
        QString category;
        QString note;
    };
    ExpenseInput expenseInput(Call &call);
    void applyStatus(qint64 trackingId, const QString &oldStatus, const QString &newStatus);
    QDateTime parseClientTime(const QJsonObject &body, const QString &key);

    // /user
    QHttpServerResponse login(Call &call);
    QHttpServerResponse signup(Call &call);
    QHttpServerResponse refreshToken(Call &call);
    QHttpServerResponse protectedRoute(Call &call);
    QHttpServerResponse eventsProbe(Call &call);
    QHttpServerResponse saveFirebaseToken(Call &call);
    QHttpServerResponse checkVersion(Call &call);
    QHttpServerResponse updateVersionCurrent(Call &call);
    QHttpServerResponse editProfile(Call &call);
    QHttpServerResponse editLogo(Call &call);
    // /product
    QHttpServerResponse listProduct(Call &call);
    QHttpServerResponse groupByUnit(Call &call);
    QHttpServerResponse createProduct(Call &call);
    QHttpServerResponse updateProduct(Call &call);
    QHttpServerResponse inactiveProduct(Call &call);
    QHttpServerResponse editImage(Call &call);
    QHttpServerResponse updateQuantity(Call &call);
    QHttpServerResponse listOrder(Call &call);
    QHttpServerResponse createOrder(Call &call);
    QHttpServerResponse deleteOrder(Call &call);
    QHttpServerResponse cancelSale(Call &call);
    QHttpServerResponse reportSale(Call &call);
    // /payment
    QHttpServerResponse createPayment(Call &call);
    QHttpServerResponse reportSummaryPeriods(Call &call);
    QHttpServerResponse reportSummaryRange(Call &call);
    QHttpServerResponse reportSaleByDay(Call &call);
    QHttpServerResponse reportSaleByMonth(Call &call);
    QHttpServerResponse reportIncome(Call &call);
    // /tracking
    QHttpServerResponse listTracking(Call &call);
    QHttpServerResponse listLongPending(Call &call);
    QHttpServerResponse listNotices(Call &call);
    QHttpServerResponse addresses(Call &call);
    QHttpServerResponse createTracking(Call &call);
    QHttpServerResponse updateTracking(Call &call);
    QHttpServerResponse deleteByPaymentCode(Call &call);
    QHttpServerResponse setTrackingStatus(Call &call);
    QHttpServerResponse setTrackingNumber(Call &call);
    QHttpServerResponse trackingSummary(Call &call);
    QHttpServerResponse trackingByStatus(Call &call);
    QHttpServerResponse trackingByOrderNumber(Call &call);
    // /expense
    QHttpServerResponse listExpenseCategories(Call &call);
    QHttpServerResponse saveExpenseCategories(Call &call);
    QHttpServerResponse listExpenses(Call &call);
    QHttpServerResponse createExpense(Call &call);
    QHttpServerResponse updateExpense(Call &call);
    QHttpServerResponse deleteExpense(Call &call);
    QHttpServerResponse expenseSummary(Call &call);
    // /logistics
    QHttpServerResponse saveLogistics(Call &call);
    QHttpServerResponse listLogistics(Call &call);
    QHttpServerResponse deleteLogistics(Call &call);
    QHttpServerResponse synchroniseCarriers(Call &call);
    QHttpServerResponse updateNotify(Call &call);

    ServerSettings m_settings;
    QString m_connectionName;
    QList<Route> m_routes;
    qint64 m_clockOffset = 0;
    std::optional<QDateTime> m_stoppedAt;
    qint64 m_statements = 0;
    // A request's transaction is open (inTransaction); sql() ends it itself when a statement fails
    // on PostgreSQL.
    bool m_inTransaction = false;
    EventChannel m_events;
    SignInLimiter m_signIns;
    QString m_unknownAccountHash; // checked against for an unknown account, so it costs as much as a real one
    int m_deferredRunning = 0;
    struct DeferredReply
    {
        std::function<QHttpServerResponse(const QVariant &)> finish;
        QString path;
        Reply reply;
    };
    std::map<quint64, DeferredReply> m_deferredWaiting; // by the worker's ticket
    // Last member: destroyed first, waiting for the work still running before the rest goes.
    // Each argon2id check holds its memory cost while it runs: two at a time bound that.
    WorkerPool m_workers{2};
};

} // namespace brisko::server
