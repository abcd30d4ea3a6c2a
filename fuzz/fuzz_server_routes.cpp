// The shop server's route table as a client reaches it: a few HTTP requests (method, path,
// query, headers, body) sent over loopback to a ShopServer in this process, whose database
// holds one signed-in shop with a product, an online order, a sale, a parcel and a carrier
// account. Every input starts from that same database (a fresh in-memory copy), so a fault
// found is the input's alone. Every request must be answered with a status below 500: a 5xx,
// a hang or a crash is a fault.
//
// Input: up to four requests, separated by a line "===". Each is a request line
// "METHOD /path?query", header lines, an empty line and the body:
//
//   POST /product/update-quantity?user_id=1
//   Idempotency-Key: k1
//
//   {"product_id": 1, "product_quantity": "-3"}
//
// The shop's bearer token is sent unless the request has an "Authorization" header of its
// own; "{token}" anywhere in a request stands for the token, "{order}" for the online order's
// number and "{sale}" for the sale's code. The shop's id is 1, and so is each record's.
#include "fuzz_support.h"

#include "crypto.h"
#include "shop_database.h"
#include "shop_server.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace brisko::server;

namespace {

constexpr int kMaxRequests = 4;
const QString kConnection = QStringLiteral("fuzz-shop");
const QString kSeedConnection = QStringLiteral("fuzz-seed");

struct Answer
{
    int status = 0; // 0: the connection closed without an answer
    QByteArray body;
};

// The bytes of a request line or header value that cannot travel in one, %-encoded.
QByteArray encodeTarget(const QByteArray &target)
{
    QByteArray out;
    for (char c : target) {
        const auto byte = uchar(c);
        if (byte <= 0x20 || byte >= 0x7f)
            out += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        else
            out += c;
    }
    return out;
}

// One request of the input written as HTTP/1.1, framed by the target itself so that the fuzzer
// cannot make two requests of one or leave the server waiting for a body.
struct Names
{
    QByteArray token;
    QByteArray order;
    QByteArray sale;
};

QByteArray httpRequest(const QByteArray &text, const Names &names)
{
    QByteArray request = text;
    request.replace("{token}", names.token).replace("{order}", names.order).replace("{sale}", names.sale);
    const QByteArray &token = names.token;
    const qsizetype headEnd = request.indexOf("\n\n");
    const QByteArray head = headEnd < 0 ? request : request.left(headEnd);
    const QByteArray body = headEnd < 0 ? QByteArray() : request.mid(headEnd + 2);
    QList<QByteArray> lines = head.split('\n');
    const QByteArray requestLine = lines.takeFirst().trimmed();
    const qsizetype space = requestLine.indexOf(' ');
    QByteArray method = space < 0 ? requestLine : requestLine.left(space);
    QByteArray target = space < 0 ? QByteArray("/") : requestLine.mid(space + 1).trimmed();
    method = encodeTarget(method);
    if (method.isEmpty())
        method = "GET";
    target = encodeTarget(target);
    if (target.isEmpty())
        target = "/";

    QByteArray out = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    bool authorization = false;
    for (const QByteArray &line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed().replace('\r', ' ');
        const QByteArray lower = name.toLower();
        // The framing is the target's own.
        if (lower == "content-length" || lower == "transfer-encoding" || lower == "connection" || lower == "host"
            || lower == "upgrade" || lower == "expect")
            continue;
        if (name.contains(' ') || name.contains('\r'))
            continue;
        authorization = authorization || lower == "authorization";
        out += name + ": " + value + "\r\n";
    }
    if (!authorization && !token.isEmpty())
        out += "Authorization: Bearer " + token + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    return out;
}

// The status and body of a complete HTTP answer; nothing while it is incomplete.
std::optional<Answer> parseAnswer(const QByteArray &raw)
{
    const qsizetype headEnd = raw.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const QByteArray head = raw.left(headEnd);
    qint64 length = -1;
    for (const QByteArray &line : head.split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    const QByteArray body = raw.mid(headEnd + 4);
    if (length < 0 || body.size() < length)
        return std::nullopt;
    Answer answer;
    const QList<QByteArray> statusLine = head.left(head.indexOf('\r')).split(' ');
    answer.status = statusLine.size() > 1 ? statusLine.at(1).toInt() : -1;
    answer.body = body.left(length);
    return answer;
}

Answer exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000)) {
        fprintf(stderr, "cannot connect to the server under test\n");
        abort();
    }
    socket.write(request);
    QByteArray raw;
    Answer answer;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        raw += socket.readAll();
        if (const std::optional<Answer> complete = parseAnswer(raw)) {
            answer = *complete;
            loop.quit();
        }
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    // A request the server never answers is a fault like a crash.
    QTimer::singleShot(10000, &loop, [&] {
        fprintf(stderr, "the server did not answer within 10 s:\n%s\n", request.left(2000).constData());
        abort();
    });
    loop.exec();
    socket.abort();
    return answer;
}

struct Shop
{
    QTemporaryDir folder;
    std::unique_ptr<ShopServer> server;
    quint16 port = 0;
    Names names;
};

ServerSettings settings()
{
    ServerSettings settings;
    settings.latestVersion = QStringLiteral("2.0.1");
    settings.downloadUrl = QStringLiteral("http://127.0.0.1/download/brisko-setup.exe");
    settings.dailyReportTime = QTime(); // no timer between inputs
    settings.carrierKey = crypto::randomKey();
    settings.connections.maxBodyBytes = 64 * 1024;
    settings.passwordCost = crypto::HashCost::Minimal;
    return settings;
}

// The database every input starts from, made once through the routes themselves.
void seed(Shop &shop)
{
    const QString path = shop.folder.filePath(QStringLiteral("seed.sqlite"));
    QString error;
    if (!openShopDatabase(path, kSeedConnection, &error)) {
        fprintf(stderr, "cannot make the seed database: %s\n", qPrintable(error));
        abort();
    }
    ShopServer server(settings(), kSeedConnection);
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    auto send = [&](const QByteArray &text) {
        const Answer answer = exchange(port, httpRequest(text, shop.names));
        if (answer.status != 200) {
            fprintf(stderr, "seeding failed (%d %s): %s\n", answer.status, answer.body.constData(), text.constData());
            abort();
        }
        return QJsonDocument::fromJson(answer.body).object();
    };
    send("POST /user/signup\n\n{\"name\":\"ຮ້ານ ໜຶ່ງ\",\"phone\":\"02011111111\",\"email\":\"one@shop.la\",\"password\":\"secret-pass\"}");
    shop.names.token = send("POST /user/login\n\n{\"email\":\"one@shop.la\",\"password\":\"secret-pass\"}")
                     .value(QStringLiteral("access_token")).toString().toLatin1();
    send("POST /product/create\n\n{\"user_id\":1,\"product_name\":\"ກາເຟ\",\"product_code\":\"C01\",\"product_quantity\":\"22\","
         "\"buy_price\":\"8000\",\"sale_price\":\"18000\",\"product_unit\":\"ແກ້ວ\",\"product_photo\":null,\"product_status\":1}");
    shop.names.order = send("GET /product/create-order?user_id=1&platform_order=Facebook")
                                 .value(QStringLiteral("order_number")).toString().toUtf8();
    shop.names.sale = send("POST /payment/create\n\n{\"user_id\":1,\"items\":[{\"id\":1,\"product_name\":\"ກາເຟ\","
                                 "\"product_quantity\":2,\"buy_price\":8000,\"sale_price\":18000}],\"discount_amount\":\"1000\","
                                 "\"payment_code\":\"" + shop.names.order + "\"}")
                                .value(QStringLiteral("payment_code")).toString().toUtf8();
    send("POST /tracking/create\n\n{\"user_id\":1,\"product_detail\":\"ກາເຟ\",\"sale_price\":\"54000\",\"client_name\":\"ນາງ ແກ້ວ\","
         "\"client_phone\":\"55512399\",\"client_address\":\"ໂພນຕ້ອງ\",\"company_logistic\":\"ອານຸສິດ\","
         "\"date_order\":\"2024-05-01T14:30:00.000\",\"pay_option\":\"ຈ່າຍເຄື່ອງປາຍທາງ (COD)\",\"pay_hipping\":\"false\","
         "\"tracking_status\":\"ລໍຖ້າແພັກເຄື່ອງ\",\"payment_code\":\"" + shop.names.sale + "\",\"date_update\":\"2024-05-01T14:30:00.000\","
         "\"tracking_number\":\"\"}");
    send("POST /logistics/\n\n{\"user_id\":1,\"user_lg\":\"me\",\"password_lg\":\"pw\",\"logistics_name\":\"ມິໄຊ\",\"token\":null}");
    QSqlDatabase::database(kSeedConnection).close();
    QSqlDatabase::removeDatabase(kSeedConnection);
}

// A fresh in-memory database holding the seed's rows.
void restore(const Shop &shop)
{
    if (QSqlDatabase::contains(kConnection)) {
        QSqlDatabase::database(kConnection, false).close();
        QSqlDatabase::removeDatabase(kConnection);
    }
    QString error;
    if (!openShopDatabase(QStringLiteral(":memory:"), kConnection, &error)) {
        fprintf(stderr, "cannot open the database: %s\n", qPrintable(error));
        abort();
    }
    QSqlQuery query(QSqlDatabase::database(kConnection));
    auto run = [&](const QString &statement) {
        if (!query.exec(statement)) {
            fprintf(stderr, "cannot copy the seed database: %s\n", qPrintable(query.lastError().text()));
            abort();
        }
    };
    run(QStringLiteral("PRAGMA foreign_keys = OFF"));
    run(QStringLiteral("ATTACH DATABASE '%1' AS seed").arg(shop.folder.filePath(QStringLiteral("seed.sqlite"))));
    // The fresh database records its own schema version.
    run(QStringLiteral("SELECT name FROM seed.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name <> 'schema_version'"));
    QStringList tables;
    while (query.next())
        tables << query.value(0).toString();
    for (const QString &table : std::as_const(tables))
        run(QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM seed.\"%1\"").arg(table));
    run(QStringLiteral("DETACH DATABASE seed"));
    run(QStringLiteral("PRAGMA foreign_keys = ON"));
}

Shop &shop()
{
    static Shop *shop = [] {
        auto *made = new Shop;
        if (!crypto::initialise())
            abort();
        // Every request is logged on standard output; libFuzzer reports on standard error.
        if (!freopen("/dev/null", "w", stdout))
            abort();
        seed(*made);
        restore(*made);
        made->server = std::make_unique<ShopServer>(settings(), kConnection);
        made->port = made->server->listen(QHostAddress::LocalHost, 0);
        if (made->port == 0)
            abort();
        return made;
    }();
    return *shop;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzSupport::startApplication<QCoreApplication>();
    Shop &served = shop();
    restore(served);
    const QByteArray input = FuzzSupport::bytes(data, size);
    QList<QByteArray> requests = input.split('\n');
    // Split at the separator lines, keeping each request's own line breaks.
    QList<QByteArray> texts{QByteArray()};
    for (const QByteArray &line : std::as_const(requests)) {
        if (line.trimmed() == "===") {
            if (texts.size() == kMaxRequests)
                break;
            texts.append(QByteArray());
            continue;
        }
        if (!texts.last().isEmpty())
            texts.last() += '\n';
        texts.last() += line;
    }
    for (const QByteArray &text : std::as_const(texts)) {
        const Answer answer = exchange(served.port, httpRequest(text, served.names));
        if (answer.status >= 500) {
            fprintf(stderr, "the server answered %d to:\n%s\n%s\n", answer.status, text.left(2000).constData(), answer.body.constData());
            abort();
        }
    }
    // The server's sockets of this input go now, not at the end of the run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
