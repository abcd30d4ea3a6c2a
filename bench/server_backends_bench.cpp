// The shop server on its two backends, side by side in one run: SQLite with one process, and
// PostgreSQL with one and with two processes on one database.
//
// Usage: server_backends_bench [seconds per run, default 30] [clients, default 8] [shops, default 50]
//
// Every run starts fresh brisko-server processes on a fresh database, signs up the shops, gives
// each a product and a parcel, then runs the clients (one thread and one keep-alive connection
// each; with two processes, every other client talks to the second one) over a mix of product
// lists, shipment pages, sales reports, sales and new shipments, each request for a shop picked in
// turn. Printed per run: requests, throughput, p50 and p99 latency, errors, the p50 of each kind
// of request; then the ratios of the runs. PostgreSQL is a server of its own started for the run
// (tests/server/postgres.sh).
#include "bench_request.h"
#include "shop_database.h"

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
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The kind is an index shared by kKindNames, the switch in Client::run() and the per-kind lists in
// runOnce(). A new kind needs this count, a name and a case; without a case it falls into the
// default branch and is sent as a new shipment.
constexpr int kKinds = 5;
const std::array<const char *, kKinds> kKindNames = {"list", "shipments", "report", "sale", "shipment"};

// One request as a client saw it. Failed requests are kept too, so their times are part of the
// latencies and the throughput as well as the error count.
struct Sample
{
    int kind;
    double ms;
    bool ok;
};

// What a client needs to act for one shop. The product id stays 0 until openShops() has created
// the product.
struct Shop
{
    QString token;
    qint64 id = 0;
    qint64 product = 0;
};

// Returns the HTTP status and the answer's bytes. The JSON body is sent for POST only; for other
// verbs it is ignored, which is why the GET calls pass an empty one.
std::pair<int, QByteArray> call(QNetworkAccessManager &network, const QByteArray &verb, const QUrl &url, const QJsonObject &body,
                                const QString &token)
{
    return BenchRequest::send(network, verb, url, verb == "POST" ? QJsonDocument(body).toJson(QJsonDocument::Compact) : QByteArray(), token);
}

// The shipment used both for setting up a shop and for the measured requests, so they differ only
// in shop and time.
QJsonObject parcel(qint64 shopId)
{
    return {{u"user_id"_s, shopId}, {u"product_detail"_s, u"ກາເຟ"_s}, {u"sale_price"_s, u"54000"_s},
            {u"client_name"_s, u"ນາງ ແກ້ວ"_s}, {u"client_phone"_s, u"55512399"_s}, {u"client_address"_s, u"ສາຂາ ໂພນຕ້ອງ"_s},
            {u"company_logistic"_s, u"ອານຸສິດ"_s}, {u"date_order"_s, QDateTime::currentDateTime().toString(Qt::ISODate)},
            {u"pay_option"_s, u"ຈ່າຍເຄື່ອງປາຍທາງ (COD)"_s}, {u"pay_hipping"_s, u"false"_s},
            {u"tracking_status"_s, u"ລໍຖ້າແພັກເຄື່ອງ"_s}, {u"date_update"_s, QDateTime::currentDateTime().toString(Qt::ISODate)},
            {u"tracking_number"_s, QString()}};
}

// One client on its own thread, sending one request after another until the deadline. The shop
// list is held by reference and read by all clients without a lock, so it must outlive them and
// must not change while they run; runOnce() declares it before the threads for that reason.
class Client : public QThread
{
public:
    Client(QString base, const std::vector<Shop> &shops, int first, qint64 deadline)
        : m_base(std::move(base)), m_shops(shops), m_next(first), m_deadline(deadline)
    {
    }
    // Filled by run() on the client's thread without a lock. Read it only after wait() has
    // returned.
    std::vector<Sample> samples;

protected:
    void run() override
    {
        // Created inside run() because a network manager belongs to the thread that makes it; as a
        // member it would belong to the thread that built the client.
        QNetworkAccessManager network;
        // The deadline is checked between requests, so one begun just before it still finishes and
        // is counted.
        for (int i = 0; QDateTime::currentMSecsSinceEpoch() < m_deadline; ++i) {
            // Shop and kind both move on by one per request. With 50 shops, a client starting at 7
            // uses shops 7, 8, 9 and so on, wraps from 49 to 0, and sends kinds 0, 1, 2, 3, 4, 0
            // meanwhile.
            const Shop &shop = m_shops.at(size_t(m_next++ % int(m_shops.size())));
            const QString user = QString::number(shop.id);
            const int kind = i % kKinds;
            QElapsedTimer one;
            one.start();
            std::pair<int, QByteArray> answer;
            switch (kind) {
            case 0:
                answer = call(network, "GET", QUrl(m_base + u"product/list?user_id="_s + user), {}, shop.token);
                break;
            case 1:
                answer = call(network, "GET", QUrl(m_base + u"tracking/list?user_id="_s + user + u"&limit=20&offset=0"_s), {}, shop.token);
                break;
            case 2:
                answer = call(network, "GET", QUrl(m_base + u"payment/report-sale-summary-dmy?user_id="_s + user), {}, shop.token);
                break;
            case 3:
                answer = call(network, "POST", QUrl(m_base + u"payment/create"_s),
                              {{u"user_id"_s, shop.id},
                               {u"items"_s, QJsonArray{QJsonObject{{u"id"_s, shop.product}, {u"product_quantity"_s, 1}, {u"sale_price"_s, 2000}}}},
                               {u"discount_amount"_s, u"0"_s},
                               {u"payment_code"_s, QString()}},
                              shop.token);
                break;
            default:
                answer = call(network, "POST", QUrl(m_base + u"tracking/create"_s), parcel(shop.id), shop.token);
                break;
            }
            // The time covers building the request, the round trip and reading the answer.
            // Anything but status 200 counts as an error.
            samples.push_back({kind, double(one.nsecsElapsed()) / 1e6, answer.first == 200});
        }
    }

private:
    QString m_base;
    const std::vector<Shop> &m_shops;
    int m_next;
    qint64 m_deadline;
};

// A running server process and its base address, which ends in a slash, so paths are added without
// one. The process sits behind a pointer, so moving a Server into a vector leaves the QProcess
// where it is.
struct Server
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString base;
};

// Starts a server on port 0, so the system picks a free port, and learns the address from the line
// the server prints. Returns only once that line has been seen; otherwise it prints the server's
// errors and ends the program.
Server startServer(const QString &database, const QString &key)
{
    Server server;
    server.process->setProcessChannelMode(QProcess::SeparateChannels);
    server.process->start(QStringLiteral(BRISKO_SERVER_BINARY), {u"--port"_s, u"0"_s, u"--database"_s, database, u"--carrier-key"_s, key,
                                                                 u"--daily-report-time"_s, u"off"_s});
    static const QRegularExpression listening(u"listening on (http://[^ ]+/)"_s);
    QByteArray output;
    while (server.process->waitForReadyRead(30000)) {
        // Output is gathered over several reads, since the line may arrive in pieces. The pattern
        // needs the closing slash, so a half-read address does not match.
        output += server.process->readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            server.base = match.captured(1);
            // The console (a line per request) goes nowhere: the pipe must not fill up.
            server.process->setStandardOutputFile(QProcess::nullDevice());
            // This runs only while the main thread handles events, which is why runOnce() keeps
            // processing them while the clients work. The captured pointer stays valid when the
            // Server is moved.
            QObject::connect(server.process.get(), &QProcess::readyReadStandardOutput, server.process.get(),
                             [p = server.process.get()] { p->readAllStandardOutput(); });
            return server;
        }
    }
    std::fprintf(stderr, "the server did not start: %s\n", server.process->readAllStandardError().constData());
    std::exit(1);
}

// Signs up each shop, logs in, and gives it a product and a shipment, so the list requests have
// something to return. Any failure ends the program, because a half-made shop would only add
// errors to the figures.
std::vector<Shop> openShops(const QString &base, int count)
{
    QNetworkAccessManager network;
    std::vector<Shop> shops;
    for (int i = 0; i < count; ++i) {
        // Gives each shop its own phone number, 0205550003 for i = 3, which is then used to log in
        // through the email field.
        const QString phone = u"020%1"_s.arg(5550000 + i);
        const QJsonObject signup{{u"name"_s, u"ຮ້ານ %1"_s.arg(i)}, {u"phone"_s, phone}, {u"email"_s, u"shop%1@bench.la"_s.arg(i)},
                                 {u"password"_s, u"bench-pass"_s}};
        if (call(network, "POST", QUrl(base + u"user/signup"_s), signup, {}).first != 200)
            std::exit(1);
        const auto [status, body] = call(network, "POST", QUrl(base + u"user/login"_s), {{u"email"_s, phone}, {u"password"_s, u"bench-pass"_s}}, {});
        const QJsonObject answer = QJsonDocument::fromJson(body).object();
        Shop shop{answer.value(u"access_token"_s).toString(), answer.value(u"user"_s).toObject().value(u"id"_s).toInteger()};
        // The stock is far larger than the one piece a measured sale takes, so sales should not
        // fail for want of goods.
        const auto product = call(network, "POST", QUrl(base + u"product/create"_s),
                                  {{u"product_name"_s, u"ກາເຟ"_s}, {u"product_code"_s, u"C1"_s}, {u"product_quantity"_s, u"1000000"_s},
                                   {u"buy_price"_s, u"800"_s}, {u"sale_price"_s, u"2000"_s}, {u"product_unit"_s, u"ແກ້ວ"_s}},
                                  shop.token);
        shop.product = QJsonDocument::fromJson(product.second).object().value(u"id"_s).toInteger();
        if (status != 200 || product.first != 200 || call(network, "POST", QUrl(base + u"tracking/create"_s), parcel(shop.id), shop.token).first != 200) {
            std::fprintf(stderr, "setting up shop %d failed\n", i);
            std::exit(1);
        }
        shops.push_back(shop);
    }
    return shops;
}

struct Result
{
    double throughput = 0, p50 = 0, p99 = 0;
};

// Does one full run: starts the servers, opens the shops, lets the clients work until a common
// deadline, then prints the figures and stops the servers. The database must be new, since
// openShops() signs up the same phone numbers in every run.
Result runOnce(const char *name, const QString &database, int processes, int seconds, int clients, int shopCount)
{
    const QString key = u"ab"_s.repeated(32);
    std::vector<Server> servers;
    // All processes get the same database and key. The shops are opened through the first one
    // only, yet clients of the second use the same tokens and ids.
    for (int i = 0; i < processes; ++i)
        servers.push_back(startServer(database, key));
    const std::vector<Shop> shops = openShops(servers.front().base, shopCount);

    // Set after the shops are open, so setting up takes nothing from the measured time.
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + seconds * 1000LL;
    std::vector<std::unique_ptr<Client>> threads;
    for (int i = 0; i < clients; ++i) {
        // Clients alternate between the servers: with two, clients 0, 2, 4 use the first and 1, 3,
        // 5 the second. Steps of 7 spread the starting shops: 0, 7, 14 and so on.
        threads.push_back(std::make_unique<Client>(servers.at(size_t(i % processes)).base, shops, i * 7, deadline));
        threads.back()->start();
    }
    while (std::any_of(threads.cbegin(), threads.cend(), [](const auto &t) { return !t->isFinished(); }))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    std::vector<double> times;
    std::array<std::vector<double>, kKinds> byKind;
    int errors = 0;
    for (const auto &thread : threads) {
        thread->wait();
        for (const Sample &sample : thread->samples) {
            times.push_back(sample.ms);
            byKind.at(size_t(sample.kind)).push_back(sample.ms);
            errors += sample.ok ? 0 : 1;
        }
    }
    // Sorts the list in place and takes the value at position q times the size. With 200 times,
    // p99 is index 198 and p50 index 100. The bound keeps the index inside the list, and an empty
    // list gives 0.
    const auto at = [](std::vector<double> &list, double q) {
        std::sort(list.begin(), list.end());
        return list.empty() ? 0.0 : list.at(std::min<size_t>(list.size() - 1, size_t(q * double(list.size()))));
    };
    Result result{double(times.size()) / seconds, at(times, 0.5), at(times, 0.99)};
    std::printf("%-22s requests %7zu  %7.1f req/s  p50 %6.2f ms  p99 %7.2f ms  errors %d\n", name, times.size(), result.throughput,
                result.p50, result.p99, errors);
    std::printf("%-22s p50 by kind:", "");
    for (int kind = 0; kind < kKinds; ++kind)
        std::printf("  %s %.2f ms", kKindNames.at(size_t(kind)), at(byKind.at(size_t(kind)), 0.5));
    std::printf("\n");
    // Shows each run's figures as soon as it ends, even when the output goes to a file or a pipe.
    std::fflush(stdout);
    // Waits for each process to end, so the next run does not share the machine with servers still
    // shutting down.
    for (Server &server : servers) {
        server.process->terminate();
        server.process->waitForFinished(30000);
    }
    return result;
}

// Drops and creates the database over an admin connection, then returns the server's address with
// the path replaced, such as /bench_one. The name is put straight into the SQL, as a database name
// cannot be a bound value, so pass only fixed plain names.
QString freshPostgresDatabase(const QString &serverUrl, const QString &name)
{
    {
        QString error;
        if (!brisko::server::connectPostgres(serverUrl, u"bench-admin"_s, &error)) {
            std::fprintf(stderr, "cannot reach PostgreSQL: %s\n", qPrintable(error));
            std::exit(1);
        }
        QSqlQuery query(QSqlDatabase::database(u"bench-admin"_s));
        if (!query.exec(u"DROP DATABASE IF EXISTS %1"_s.arg(name)) || !query.exec(u"CREATE DATABASE %1"_s.arg(name))) {
            std::fprintf(stderr, "cannot make the database %s: %s\n", qPrintable(name), qPrintable(query.lastError().text()));
            std::exit(1);
        }
    }
    // The inner block has ended by now, so the query and its connection handle are gone. Qt
    // requires that before a connection is removed.
    QSqlDatabase::removeDatabase(u"bench-admin"_s);
    QUrl fresh(serverUrl);
    fresh.setPath(u'/' + name);
    return fresh.toString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to the minimum, so a run lasts at least 5
    // seconds with at least one client and one shop.
    const int seconds = argc > 1 ? std::max(5, atoi(argv[1])) : 30;
    const int clients = argc > 2 ? std::max(1, atoi(argv[2])) : 8;
    const int shops = argc > 3 ? std::max(1, atoi(argv[3])) : 50;
    std::printf("server backends: %d shops, %d clients, %d s per run; load average before: ", shops, clients, seconds);
    QFile load(u"/proc/loadavg"_s);
    if (load.open(QIODevice::ReadOnly))
        std::printf("%s", load.readAll().constData());

    QTemporaryDir dir;
    const QString state = dir.filePath(u"postgres"_s);
    if (QProcess::execute(QStringLiteral(BRISKO_POSTGRES_SCRIPT), {u"start"_s, state}) != 0) {
        std::fprintf(stderr, "PostgreSQL did not start\n");
        return 1;
    }
    // The start script leaves the server's address in this file; trimming takes off the line end.
    QFile urlFile(state + u"/url"_s);
    urlFile.open(QIODevice::ReadOnly);
    const QString server = QString::fromUtf8(urlFile.readAll()).trimmed();

    const Result sqlite = runOnce("SQLite, 1 process", dir.filePath(u"bench.sqlite"_s), 1, seconds, clients, shops);
    // One PostgreSQL server serves both runs, but each gets a database of its own, so the second
    // does not start with the first one's sales and shipments.
    const Result one = runOnce("PostgreSQL, 1 process", freshPostgresDatabase(server, u"bench_one"_s), 1, seconds, clients, shops);
    const Result two = runOnce("PostgreSQL, 2 processes", freshPostgresDatabase(server, u"bench_two"_s), 2, seconds, clients, shops);
    QProcess::execute(QStringLiteral(BRISKO_POSTGRES_SCRIPT), {u"stop"_s, state});

    // Gives 0 when the divisor is 0, as after a run without samples. For throughput above 1 is
    // better, 1200 against 800 requests per second giving 1.50; for p99 above 1 is slower.
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("throughput PostgreSQL 1 process / SQLite: %.2f   PostgreSQL 2 processes / 1 process: %.2f\n",
                ratio(one.throughput, sqlite.throughput), ratio(two.throughput, one.throughput));
    std::printf("p99        PostgreSQL 1 process / SQLite: %.2f   PostgreSQL 2 processes / 1 process: %.2f\n", ratio(one.p99, sqlite.p99),
                ratio(two.p99, one.p99));
    return 0;
}
