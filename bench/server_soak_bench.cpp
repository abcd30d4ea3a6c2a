// The shop server under a steady load, with and without misbehaving clients beside it.
//
// Usage: server_soak_bench [seconds per run, default 60] [well-behaved clients, default 8]
//
// Two runs, each on a fresh brisko-server with the demo shop. In both, the well-behaved clients
// (one thread each, one keep-alive connection each) loop over a mix of what the program asks for:
// the product list (with photos), a page of shipments, the sales summary, a sale, and a restock.
// In the second run misbehaving clients run beside them from another loopback address: idle
// connections, bodies sent a byte at a time, bodies declared far too large, oversized event
// channel messages and a password guesser. Printed per run: requests, throughput, p50/p99/max
// latency, errors, and the server's peak resident memory; then the p99 ratio of the two runs.
#include "bench_request.h"
#include "shop_server_process.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Times a mix of shop requests from several client threads against a freshly started server, once
// alone and once with disruptive connections beside them, and compares the slow end of the
// latencies. runOnce signs in, picks a product in stock, starts the Client threads with a common
// deadline and pumps the main thread's event loop until they finish. Each thread gathers Sample
// values of its own, which are merged and sorted only after the thread has ended. Misbehaving has
// no thread: its sockets and timers advance only while runOnce pumps events. main divides the two
// p99 values.
struct Sample
{
    double ms;
    bool ok;
};

// One sign-in. A default-constructed one has an empty token, which makes call() leave out the
// Authorization header, as the login request itself needs.
struct Session
{
    QString token;
    qint64 userId = 0;
};

// One request on `network` for `session`: the status and body.
std::pair<int, QByteArray> call(QNetworkAccessManager &network, const QByteArray &verb, const QUrl &url,
                                const QByteArray &body, const Session &session, const QByteArray &key = {})
{
    return BenchRequest::send(network, verb, url, body, session.token, key);
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A well-behaved client: the program's mix of requests until the deadline.
class Client : public QThread
{
public:
    Client(QString base, Session session, qint64 productId, qint64 deadline)
        : m_base(std::move(base)), m_session(std::move(session)), m_product(productId), m_deadline(deadline)
    {
    }
    // Written only by run() on the worker thread. The main thread reads it after wait(), so it
    // needs no lock.
    std::vector<Sample> samples;

protected:
    void run() override
    {
        // Created inside run() so that it lives on the worker thread; as a member it would belong
        // to the thread that built the Client. Keeping one for the whole run also lets its
        // connection be reused between requests.
        QNetworkAccessManager network;
        const QString user = QString::number(m_session.userId);
        const QJsonObject sale{{u"user_id"_s, m_session.userId},
                               {u"items"_s, QJsonArray{QJsonObject{{u"id"_s, m_product}, {u"product_quantity"_s, 1}, {u"sale_price"_s, 2000}}}},
                               {u"discount_amount"_s, u"0"_s},
                               {u"payment_code"_s, QString()}};
        const QJsonObject restock{{u"product_id"_s, m_product}, {u"product_quantity"_s, u"1"_s}};
        QElapsedTimer clock;
        clock.start();
        // The deadline is checked only before a request starts, so one begun just before it is
        // still completed and counted.
        for (int i = 0; QDateTime::currentMSecsSinceEpoch() < m_deadline; ++i) {
            QElapsedTimer one;
            one.start();
            std::pair<int, QByteArray> answer;
            // i % 5 fixes the order: rounds 0, 1 and 2 read, round 3 sells one unit and round 4
            // puts one unit back. The clients share one product, so pairing the last two keeps its
            // stock roughly level however long the run lasts.
            switch (i % 5) {
            case 0:
                answer = call(network, "GET", QUrl(m_base + u"product/list?user_id="_s + user), {}, m_session);
                break;
            case 1:
                answer = call(network, "GET", QUrl(m_base + u"tracking/list?user_id="_s + user + u"&limit=20&offset=0"_s), {}, m_session);
                break;
            case 2:
                answer = call(network, "GET", QUrl(m_base + u"payment/report-sale-summary-dmy?user_id="_s + user), {}, m_session);
                break;
            case 3:
                // A new key for every sale marks each as a separate request; a reused key would
                // present it as a retry of an earlier one.
                answer = call(network, "POST", QUrl(m_base + u"payment/create"_s), json(sale), m_session,
                              QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
                break;
            default:
                answer = call(network, "POST", QUrl(m_base + u"product/update-quantity"_s), json(restock), m_session);
                break;
            }
            // The time covers sending, waiting and reading the whole body. Failed requests keep
            // their time in the sample and are counted as errors as well.
            samples.push_back({double(one.nsecsElapsed()) / 1e6, answer.first == 200});
        }
    }

private:
    QString m_base;
    Session m_session;
    qint64 m_product;
    qint64 m_deadline;
};

// The misbehaving clients, on this thread's event loop, from 127.0.0.2 so that the per-address
// limit they run into is theirs and not the well-behaved clients'.
class Misbehaving : public QObject
{
public:
    Misbehaving(quint16 port, const Session &session) : m_port(port), m_session(session)
    {
        // The three loops open connections that replace themselves once closed, so their number
        // stays about constant. The timers below instead start new attempts at a fixed rate: one
        // every 50 ms is 20 a second, one every 20 ms is 50 a second.
        for (int i = 0; i < 40; ++i)
            idle();
        for (int i = 0; i < 8; ++i)
            slowBody();
        for (int i = 0; i < 2; ++i)
            oversizedMessages();
        auto *declared = new QTimer(this);
        connect(declared, &QTimer::timeout, this, [this] { declaredTooLarge(); });
        declared->start(50);
        auto *guess = new QTimer(this);
        connect(guess, &QTimer::timeout, this, [this] { guessPassword(); });
        guess->start(20);
    }

    // Changed only from slots on the owning thread, so plain ints are enough. `guesses` counts
    // attempts begun, while `guessesLocked` counts answers with status 429.
    int idleClosed = 0, slowClosed = 0, refused413 = 0, messagesClosed = 0, guesses = 0, guessesLocked = 0;

private:
    QTcpSocket *socketFromOtherAddress()
    {
        auto *socket = new QTcpSocket(this);
        // The source address has to be bound before connecting; otherwise the system picks one
        // itself.
        socket->bind(QHostAddress(u"127.0.0.2"_s));
        socket->connectToHost(QHostAddress::LocalHost, m_port);
        return socket;
    }

    void idle()
    {
        QTcpSocket *socket = socketFromOtherAddress();
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            ++idleClosed;
            socket->deleteLater();
            // `this` is the timer's context, so a replacement still pending when the object is
            // destroyed is dropped instead of running on a dead object.
            QTimer::singleShot(100, this, [this] { idle(); });
        });
    }

    void slowBody()
    {
        QTcpSocket *socket = socketFromOtherAddress();
        // The timer is a child of the socket, so the dripping ends when the socket is deleted.
        auto *drip = new QTimer(socket);
        connect(socket, &QTcpSocket::connected, socket, [socket, drip] {
            // Announces 1,000,000 bytes and sends one. At one more byte every 500 ms the body
            // would take over five days, so in practice the connection lasts until the server ends
            // it.
            socket->write("POST /product/create HTTP/1.1\r\nHost: shop\r\nContent-Length: 1000000\r\n\r\n{");
            drip->start(500);
        });
        connect(drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            ++slowClosed;
            socket->deleteLater();
            QTimer::singleShot(100, this, [this] { slowBody(); });
        });
    }

    void declaredTooLarge()
    {
        QTcpSocket *socket = socketFromOtherAddress();
        connect(socket, &QTcpSocket::connected, socket, [socket] {
            // Claims 2,000,000,000 bytes but sends only 65,536, so the server has to decide from
            // the header rather than from what arrives.
            socket->write("POST /product/create HTTP/1.1\r\nHost: shop\r\nContent-Length: 2000000000\r\n\r\n");
            socket->write(QByteArray(64 * 1024, 'x'));
        });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (socket->readAll().startsWith("HTTP/1.1 413"))
                ++refused413;
            // The first bytes of the answer settle the count. Aborting then triggers disconnected,
            // which deletes the socket.
            socket->abort();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Gives up after 10 s without an answer, so silent connections do not pile up. With the
        // socket as context, the timer does nothing once the socket is gone.
        QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
    }

    void oversizedMessages()
    {
        auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        connect(socket, &QWebSocket::connected, socket, [socket] { socket->sendBinaryMessage(QByteArray(1024 * 1024, 'x')); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            ++messagesClosed;
            socket->deleteLater();
            QTimer::singleShot(200, this, [this] { oversizedMessages(); });
        });
        QNetworkRequest request(QUrl(u"ws://127.0.0.1:%1/user/events"_s.arg(m_port)));
        // The event channel is opened with a valid token, from a session that no Client uses.
        request.setRawHeader("Authorization", "Bearer " + m_session.token.toLatin1());
        socket->open(request);
    }

    void guessPassword()
    {
        QTcpSocket *socket = socketFromOtherAddress();
        // The counter makes every guess different: guess-0, guess-1 and so on.
        const QByteArray body = json({{u"email"_s, u"demo@brisko.la"_s}, {u"password"_s, u"guess-%1"_s.arg(guesses++)}});
        connect(socket, &QTcpSocket::connected, socket, [socket, body] {
            socket->write("POST /user/login HTTP/1.1\r\nHost: shop\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (socket->readAll().startsWith("HTTP/1.1 429"))
                ++guessesLocked;
            socket->abort();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
    }

    quint16 m_port;
    Session m_session;
};

// Reads the process's peak resident size from /proc, so the process must still be running. "VmHWM:
// 20480 kB" loses its six-character label, is trimmed and split, and 20480 / 1024 gives 20 MiB.
// Returns 0 if the file cannot be opened or has no such line.
double peakMiBOf(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

struct RunResult
{
    double p99 = 0;
};

RunResult runOnce(bool hostile, int seconds, int clients)
{
    ShopServerProcess server;
    if (!server.start(QStringLiteral(BRISKO_SERVER_BINARY), {u"--daily-report-time"_s, u"off"_s})) {
        std::fprintf(stderr, "the server did not start\n");
        std::exit(1);
    }
    const QString base = server.baseUrl();
    QNetworkAccessManager network;
    std::vector<Session> sessions;
    // One sign-in more than there are clients: sessions 0 to clients - 1 go to the threads and the
    // last to the misbehaving side. All are done before the load starts, so none of them is timed.
    for (int i = 0; i < clients + 1; ++i) {
        const auto [status, body] = call(network, "POST", QUrl(base + u"user/login"_s),
                                         json({{u"email"_s, u"demo@brisko.la"_s}, {u"password"_s, u"demo1234"_s}}), {});
        const QJsonObject answer = QJsonDocument::fromJson(body).object();
        if (status != 200) {
            std::fprintf(stderr, "sign-in refused: %d %s\n", status, body.constData());
            std::exit(1);
        }
        sessions.push_back({answer.value(u"access_token"_s).toString(), answer.value(u"user"_s).toObject().value(u"id"_s).toInteger()});
    }
    const QJsonArray products = QJsonDocument::fromJson(
                                    call(network, "GET", QUrl(base + u"product/list?user_id=%1"_s.arg(sessions.front().userId)), {}, sessions.front()).second)
                                    .array();
    qint64 productId = 0;
    for (const QJsonValue &product : products) {
        // The quantity arrives as a JSON string, so it is parsed before comparing. The first
        // product in stock is taken, and productId stays 0 if there is none.
        if (product[u"product_quantity"_s].toString().toLongLong() > 0) {
            productId = product[u"id"_s].toInteger();
            break;
        }
    }

    // Taken after the setup, so signing in does not shorten the run. The LL suffix keeps the
    // multiplication in 64 bits.
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + seconds * 1000LL;
    std::unique_ptr<Misbehaving> misbehaving;
    if (hostile)
        misbehaving = std::make_unique<Misbehaving>(QUrl(base).port(), sessions.back());
    std::vector<std::unique_ptr<Client>> threads;
    for (int i = 0; i < clients; ++i) {
        threads.push_back(std::make_unique<Client>(base, sessions.at(i), productId, deadline));
        threads.back()->start();
    }
    // Pumps events instead of blocking in wait(), because the misbehaving sockets and timers run
    // on this thread and would otherwise stand still.
    while (std::any_of(threads.cbegin(), threads.cend(), [](const auto &t) { return !t->isFinished(); }))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    server.output(); // keeps the server's console pipe drained
    // Must be read before `server` goes out of scope, while its /proc entry exists.
    const double peak = peakMiBOf(server.processId());

    std::vector<double> times;
    int errors = 0;
    for (const auto &thread : threads) {
        thread->wait();
        for (const Sample &sample : thread->samples) {
            times.push_back(sample.ms);
            errors += sample.ok ? 0 : 1;
        }
    }
    std::sort(times.begin(), times.end());
    // Picks from the sorted times by index q * n, rounded down and capped at the last element:
    // with 200 samples, p99 is times[198]. No samples gives 0 rather than an out-of-range access.
    const auto at = [&times](double q) { return times.empty() ? 0.0 : times.at(std::min<size_t>(times.size() - 1, size_t(q * times.size()))); };
    std::printf("%-8s requests %7zu  %7.1f req/s  p50 %7.2f ms  p99 %7.2f ms  max %8.2f ms  errors %d  server peak %6.1f MiB\n",
                hostile ? "hostile" : "quiet", times.size(), times.size() / double(seconds), at(0.5), at(0.99),
                times.empty() ? 0.0 : times.back(), errors, peak);
    if (misbehaving) {
        std::printf("         misbehaving: idle connections closed %d, slow bodies closed %d, declared-too-large answered 413 %d, "
                    "oversized messages closed %d, password guesses %d (429: %d)\n",
                    misbehaving->idleClosed, misbehaving->slowClosed, misbehaving->refused413, misbehaving->messagesClosed,
                    misbehaving->guesses, misbehaving->guessesLocked);
    }
    std::fflush(stdout);
    return {at(0.99)};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so the lower bounds turn such input into 5
    // seconds here and 1 client below.
    const int seconds = argc > 1 ? std::max(5, atoi(argv[1])) : 60;
    const int clients = argc > 2 ? std::max(1, atoi(argv[2])) : 8;
    std::printf("server soak: %d s per run, %d well-behaved clients; load average before: ", seconds, clients);
    QFile load(u"/proc/loadavg"_s);
    if (load.open(QIODevice::ReadOnly))
        std::printf("%s", load.readAll().constData());
    // The quiet run comes first and serves as the baseline; the second starts a server of its own,
    // so no server state carries over.
    const RunResult quiet = runOnce(false, seconds, clients);
    const RunResult hostile = runOnce(true, seconds, clients);
    // A quiet p99 of 12 ms against 18 ms prints 1.50. If the quiet run has no samples, 0.00 is
    // printed instead of dividing by zero.
    std::printf("p99 with misbehaving clients / quiet: %.2f\n", quiet.p99 > 0 ? hostile.p99 / quiet.p99 : 0.0);
    return 0;
}
