// The server as the shop runs it: the brisko-server program started as a child process.
#include "crypto.h"
#include "demo_shop.h"
#include "server_fixture.h"
#include "shop_database.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>

#include <csignal>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Runs the built server program as a child process and drives it from outside, over HTTP, a raw
// TCP socket and WebSockets. start() launches it and learns its port from what it prints, call()
// and callBoth() send requests and wait for the answers, and stop() ends it with SIGTERM and
// demands a clean exit. A port of 0 means the start failed, so the tests check it before they send
// anything. Between runs some tests open the same database themselves, under a connection name of
// their own, to see what was really stored or to plant rows the server would have to cope with.
struct Running
{
    // Owns the child, so a Running can be moved but not copied. The QProcess destructor kills a
    // process that is still running, which means a test that leaves early on a failed check leaves
    // no server behind.
    std::unique_ptr<QProcess> process;
    // Stays 0 until the server has printed the address it listens on.
    quint16 port = 0;
};

// Returns once the port is known. If the program ends or prints nothing for 30 seconds, the loop
// stops and the result comes back with port 0.
Running start(const QStringList &arguments)
{
    Running running{std::make_unique<QProcess>()};
    // The two streams are read for different things: the port and the request lines from standard
    // output, the reason for a skipped report from standard error.
    running.process->setProcessChannelMode(QProcess::SeparateChannels);
    // Processes on one PostgreSQL database share a carrier key, which is then always given.
    static const QString sharedKey = brisko::server::crypto::initialise() ? QString::fromLatin1(brisko::server::crypto::randomKey().toHex()) : QString();
    // Port 0 lets the system pick a free port, so several servers can run side by side; the number
    // chosen is read back from the output below.
    QStringList extra{u"--port"_s, u"0"_s};
    // A test that passes a carrier key of its own keeps it. Otherwise the static key above serves
    // each start in this test program, so a second server can read what the first one sealed.
    if (TestDatabase::postgres() && !arguments.contains(u"--carrier-key"_s))
        extra << u"--carrier-key"_s << sharedKey;
    running.process->start(QStringLiteral(BRISKO_SERVER_BINARY), arguments + extra);
    QByteArray output;
    const QRegularExpression listening(u"listening on http://127\\.0\\.0\\.1:(\\d+)/"_s);
    // The 30 seconds apply to each wait for new output, not to the start as a whole.
    while (running.process->waitForReadyRead(30000)) {
        // Output is collected across reads because the line may arrive in pieces.
        output += running.process->readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            running.port = quint16(match.captured(1).toUInt());
            break;
        }
    }
    return running;
}

struct Answer
{
    // Stays 0 when no HTTP status came back, for instance when the connection was refused: the
    // missing attribute converts to 0. The JSON is then a null document.
    int status = 0;
    QJsonDocument json;
};

// Blocks until the reply is finished by running an event loop of its own, so the tests can read as
// a plain sequence of requests. An empty token or idempotency key leaves its header out.
Answer call(quint16 port, const QByteArray &verb, const QString &path, const QUrlQuery &query = {},
            const QJsonObject &body = {}, const QString &token = {}, const QByteArray &idempotencyKey = {})
{
    static QNetworkAccessManager network;
    QUrl url(u"http://127.0.0.1:%1"_s.arg(port) + path);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    if (!idempotencyKey.isEmpty())
        request.setRawHeader("Idempotency-Key", idempotencyKey);
    // The body goes out with POST alone; for another verb the argument is ignored and nothing is
    // sent.
    QNetworkReply *reply = network.sendCustomRequest(request, verb, verb == "POST" ? QJsonDocument(body).toJson() : QByteArray());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // finished is emitted once, so a reply that is already done must not be waited for: the loop
    // would have no signal left to end it. Network errors emit finished too and come back as
    // status 0.
    if (!reply->isFinished())
        loop.exec();
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), QJsonDocument::fromJson(reply->readAll())};
    // The static manager would otherwise keep each reply until the program ends.
    reply->deleteLater();
    return answer;
}

// Sends the same kind of request to two servers at once and waits for both answers.
QList<Answer> callBoth(const QList<std::pair<quint16, QJsonObject>> &targets, const QString &path, const QString &token)
{
    QNetworkAccessManager network;
    QList<QNetworkReply *> replies;
    for (const auto &[port, body] : targets) {
        QNetworkRequest request(QUrl(u"http://127.0.0.1:%1"_s.arg(port) + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        // Both requests are handed over before the first wait. Waiting inside this loop would send
        // the second one after the first was answered, and the two servers would no longer
        // compete.
        replies.append(network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }
    QList<Answer> answers;
    // Answers come back in the order of the targets, whichever server was quicker.
    for (QNetworkReply *reply : std::as_const(replies)) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // While the loop ran for the first reply the second may have finished as well; its signal
        // is then gone and the loop must be skipped.
        if (!reply->isFinished())
            loop.exec();
        answers.append({reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), QJsonDocument::fromJson(reply->readAll())});
        reply->deleteLater();
    }
    return answers;
}

// A product of coffee with `quantity` in stock; its id, 0 when refused.
qint64 createCoffee(quint16 port, const QString &token, const QString &code, int quantity)
{
    // Stock and prices are sent as text, while the lines of a sale below carry numbers.
    const auto product = call(port, "POST", u"/product/create"_s, {},
                              {{u"product_name"_s, u"ກາເຟ"_s}, {u"product_code"_s, code}, {u"product_quantity"_s, QString::number(quantity)},
                               {u"buy_price"_s, u"8000"_s}, {u"sale_price"_s, u"18000"_s}, {u"product_unit"_s, u"ແກ້ວ"_s}},
                              token);
    // Callers check for an id above 0 before they sell the product.
    return product.status == 200 ? product.json.object().value(u"id"_s).toInteger() : 0;
}

// A sale of `quantity` of the coffee as the counter sends it.
QJsonObject coffeeSale(qint64 productId, int quantity)
{
    // The payment code is left empty, so the sale belongs to no order; the code is then read from
    // the server's answer.
    return {{u"items"_s, QJsonArray{QJsonObject{{u"id"_s, productId}, {u"product_name"_s, u"ກາເຟ"_s}, {u"product_quantity"_s, quantity},
                                                {u"buy_price"_s, 8000.0}, {u"sale_price"_s, 18000.0}}}},
            {u"discount_amount"_s, u"0"_s},
            {u"payment_code"_s, QString()}};
}

// Signs up one fixed shop. The tests sign in with its phone number, 0201, so a change here has to
// be made in their sign-in requests too.
bool signUp(quint16 port)
{
    return call(port, "POST", u"/user/signup"_s, {},
                {{u"name"_s, u"ຮ້ານ"_s}, {u"phone"_s, u"0201"_s}, {u"email"_s, u"a@b.la"_s}, {u"password"_s, u"123456"_s}})
               .status
        == 200;
}

// True means the server handled SIGTERM and shut itself down within 30 seconds. A process that the
// signal simply killed would report a crash exit, not a normal one.
bool stop(Running &running)
{
    ::kill(pid_t(running.process->processId()), SIGTERM);
    return running.process->waitForFinished(30000) && running.process->exitStatus() == QProcess::NormalExit
        && running.process->exitCode() == 0;
}

} // namespace

class ServerProcessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Signs a shop up, stops the server, finds the row in the database directly and then signs in
    // through a second server on the same database.
    void committedWriteSurvivesSigterm()
    {
        // The order of these locals matters: they are destroyed in reverse, so the server goes
        // first, then the store, then the directory that holds its files.
        QTemporaryDir dir;
        const TestDatabase store(dir.path());
        const QString database = store.location();
        Running first = start({u"--database"_s, database});
        QVERIFY(first.port != 0);
        QVERIFY(signUp(first.port));
        QVERIFY(stop(first));

        // The key file was made beside the database, for the owner only (with PostgreSQL the
        // key is given).
        if (!TestDatabase::postgres()) {
            const QFileInfo key(database + u".carrier-key"_s);
            QVERIFY(key.exists());
            // Masks out all but the read bits of group and others: owner-only 0600 leaves nothing
            // and passes, 0640 leaves the group bit and fails.
            QCOMPARE(key.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        }

        {
            // The inner block makes the database handle and the query go out of scope before
            // removeDatabase(), which Qt requires; a connection still in use would be reported and
            // its queries would stop working.
            QString error;
            QVERIFY2(brisko::server::openShopDatabase(database, u"check"_s, &error), qPrintable(error));
            QSqlDatabase db = QSqlDatabase::database(u"check"_s);
            QSqlQuery query(db);
            QVERIFY(query.exec(u"SELECT phone FROM users"_s) && query.next());
            QCOMPARE(query.value(0).toString(), u"0201"_s);
        }
        QSqlDatabase::removeDatabase(u"check"_s);

        Running second = start({u"--database"_s, database});
        QVERIFY(second.port != 0);
        // The phone number goes into the "email" field, which takes either of the two.
        QCOMPARE(call(second.port, "POST", u"/user/login"_s, {}, {{u"email"_s, u"0201"_s}, {u"password"_s, u"123456"_s}}).status, 200);
        QVERIFY(stop(second));
    }

    // The answer to a sale is lost: the client hangs up as soon as the request is sent. The cashier
    // confirms again with the same key, and the shop has one sale with the stock taken once.
    void saleWithLostAnswerIsRecordedOnce()
    {
        QTemporaryDir dir;
        const TestDatabase store(dir.path());
        const QString database = store.location();
        Running server = start({u"--database"_s, database});
        QVERIFY(server.port != 0);
        QVERIFY(signUp(server.port));
        const QString token = call(server.port, "POST", u"/user/login"_s, {}, {{u"email"_s, u"0201"_s}, {u"password"_s, u"123456"_s}})
                                  .json.object().value(u"access_token"_s).toString();
        // Ten in stock and two sold, so the stock shows how often the sale was recorded: 8 for
        // once, 6 for twice.
        const qint64 product = createCoffee(server.port, token, u"C1"_s, 10);
        QVERIFY(product > 0);
        const QJsonObject sale = coffeeSale(product, 2);

        // Content-Length counts bytes, and the Lao product name takes several bytes a letter in
        // UTF-8, so the length is taken from the encoded body and not from the text.
        const QByteArray body = QJsonDocument(sale).toJson(QJsonDocument::Compact);
        QTcpSocket socket;
        socket.connectToHost(u"127.0.0.1"_s, server.port);
        QVERIFY(socket.waitForConnected(30000));
        // The request is written by hand on a plain socket, which lets the test drop the
        // connection at a moment of its own choosing. Its key is the one the retry below uses.
        socket.write("POST /payment/create HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                     "Authorization: Bearer " + token.toLatin1() + "\r\nIdempotency-Key: lost-answer-1\r\n"
                     "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // abort() throws away whatever is still waiting to be written, so the request has to leave
        // first.
        QVERIFY(socket.waitForBytesWritten(30000));
        socket.abort();
        // The server's console names every request it answered: the sale was recorded.
        QByteArray console;
        // Waits for the server's own line about the request. Without this the retry could arrive
        // before the first sale was finished, and the test would cover a different case.
        while (!console.contains("/payment/create") && server.process->waitForReadyRead(30000))
            console += server.process->readAllStandardOutput();
        QVERIFY2(console.contains("/payment/create 200"), console.constData());

        // The same body and the same key as the lost request; the answer has to be a normal 200
        // with a payment code.
        const auto retry = call(server.port, "POST", u"/payment/create"_s, {}, sale, token, "lost-answer-1");
        QCOMPARE(retry.status, 200);
        const QString code = retry.json.object().value(u"payment_code"_s).toString();
        QVERIFY(!code.isEmpty());
        const auto products = call(server.port, "GET", u"/product/list"_s, {}, {}, token).json.array();
        // 10 - 2 = 8: the retry took no stock of its own.
        QCOMPARE(products.at(0).toObject().value(u"product_quantity"_s).toString(), u"8"_s);
        QVERIFY(stop(server));

        {
            QString error;
            QVERIFY2(brisko::server::openShopDatabase(database, u"sales"_s, &error), qPrintable(error));
            QSqlDatabase db = QSqlDatabase::database(u"sales"_s);
            QSqlQuery query(db);
            // Exactly one row, and its code is the one the retry was given, so the retry answered
            // with the first sale.
            QVERIFY(query.exec(u"SELECT payment_code FROM payments"_s));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), code);
            QVERIFY(!query.next());
        }
        QSqlDatabase::removeDatabase(u"sales"_s);
    }

    // Sale totals past the 64-bit limit (stored before sales had a bound) reach the daily report
    // timer in the running program: that shop's report is skipped with a reason, the other shop
    // gets its report, and the server goes on answering.
    void dailyReportWithTotalsTooLargeToAddUp()
    {
        QTemporaryDir dir;
        const TestDatabase store(dir.path());
        const QString database = store.location();
        // The report is switched off for this run, so it cannot go out before the huge sales are
        // in place.
        Running first = start({u"--database"_s, database, u"--daily-report-time"_s, u"off"_s});
        QVERIFY(first.port != 0);
        QVERIFY(signUp(first.port));
        QCOMPARE(call(first.port, "POST", u"/user/signup"_s, {},
                      {{u"name"_s, u"ຮ້ານສອງ"_s}, {u"phone"_s, u"0202"_s}, {u"email"_s, u"c@d.la"_s}, {u"password"_s, u"123456"_s}}).status, 200);
        QVERIFY(stop(first));
        {
            QString error;
            QVERIFY2(brisko::server::openShopDatabase(database, u"huge"_s, &error), qPrintable(error));
            QSqlDatabase db = QSqlDatabase::database(u"huge"_s);
            QSqlQuery insert(db);
            // The rows go to user 1, the shop signed up first; the second shop has no sales.
            // Discount and capital are fixed at 0, which leaves five values to bind.
            QVERIFY(insert.prepare(u"INSERT INTO payments (user_id, payment_code, total_amount, total_discount, total_payment, "
                                   u"total_capital, total_profit, payment_date) VALUES (1, ?, ?, 0, ?, 0, ?, ?)"_s));
            // This is 2^62, or 4611686018427387904. One such total fits in 64 bits, but two add up
            // to 2^63, one more than the largest value.
            const qint64 huge = std::numeric_limits<qint64>::max() / 2 + 1;
            for (const QString &code : {u"PM-HUGE-1"_s, u"PM-HUGE-2"_s}) {
                // Values are bound in the order of the question marks: code, amount, payment,
                // profit, date. The same prepared statement is filled again for the second row.
                insert.addBindValue(code);
                insert.addBindValue(huge);
                insert.addBindValue(huge);
                insert.addBindValue(huge);
                // Dated now, so both sales belong to the day being reported.
                insert.addBindValue(QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s));
                QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
            }
        }
        QSqlDatabase::removeDatabase(u"huge"_s);

        // The report is due a few seconds after the start, while both shops are connected.
        const QTime due = QTime::currentTime().addSecs(4);
        Running second = start({u"--database"_s, database, u"--daily-report-time"_s, due.toString(u"HH:mm:ss"_s)});
        QVERIFY(second.port != 0);
        // Declared before the sockets, whose handlers write into it: the sockets are destroyed
        // first, so no handler outlives the lists.
        QList<QJsonObject> heard[2];
        std::unique_ptr<QWebSocket> sockets[2];
        const std::pair<QString, QString> shops[2] = {{u"0201"_s, u"123456"_s}, {u"0202"_s, u"123456"_s}};
        for (int i = 0; i < 2; ++i) {
            const Answer login = call(second.port, "POST", u"/user/login"_s, {}, {{u"email"_s, shops[i].first}, {u"password"_s, shops[i].second}});
            QCOMPARE(login.status, 200);
            sockets[i] = std::make_unique<QWebSocket>();
            // The index is captured by value, since the loop variable changes and is gone by the
            // time a message arrives.
            QObject::connect(sockets[i].get(), &QWebSocket::textMessageReceived, sockets[i].get(),
                             [&heard, i](const QString &text) { heard[i] << QJsonDocument::fromJson(text.toUtf8()).object(); });
            QNetworkRequest request(QUrl(u"ws://127.0.0.1:%1/user/events"_s.arg(second.port)));
            request.setRawHeader("Authorization", "Bearer " + login.json.object().value(u"access_token"_s).toString().toLatin1());
            sockets[i]->open(request);
        }
        // Waits with the event loop running, so messages for both sockets are delivered. Two
        // messages for the second shop are the greeting and its report.
        QVERIFY(QTest::qWaitFor([&] { return heard[1].size() >= 2; }, 15000));
        QCOMPARE(heard[1].at(1).value(u"data"_s).toObject().value(u"type"_s).toString(), u"Report_By_Day"_s);
        QCOMPARE(heard[0].size(), 1); // the greeting only
        QCOMPARE(second.process->state(), QProcess::Running);
        QCOMPARE(call(second.port, "GET", u"/user/check-version"_s).status, 200);
        // The reason is looked for on standard error, which start() left unread.
        QVERIFY(second.process->readAllStandardError().contains("too large to add up"));
        QVERIFY(stop(second));
    }

    // Two server processes on one PostgreSQL database: the last units sold from both at once go
    // once, a refresh key used on both at once rotates once, and a parcel's arrival recorded on
    // one reaches the shop's desktop connected to the other.
    void twoProcessesShareOneDatabase()
    {
        if (!TestDatabase::postgres())
            QSKIP("several processes share a PostgreSQL database only");
        QTemporaryDir dir;
        const TestDatabase store(dir.path());
        Running a = start({u"--database"_s, store.location()});
        Running b = start({u"--database"_s, store.location()});
        QVERIFY(a.port != 0 && b.port != 0);
        QVERIFY(signUp(a.port));
        // Signed up on one server and signed in on the other, so the account already has to be
        // shared through the database.
        const QJsonObject session = call(b.port, "POST", u"/user/login"_s, {}, {{u"email"_s, u"0201"_s}, {u"password"_s, u"123456"_s}})
                                        .json.object();
        const QString token = session.value(u"access_token"_s).toString();
        QVERIFY(!token.isEmpty());

        // Repeated with a fresh product holding a single unit, because one round might not make
        // the two sales overlap.
        for (int round = 0; round < 5; ++round) {
            const qint64 product = createCoffee(a.port, token, u"L%1"_s.arg(round), 1);
            QVERIFY(product > 0);
            const QJsonObject sale = coffeeSale(product, 1);
            const QList<Answer> sold = callBoth({{a.port, sale}, {b.port, sale}}, u"/payment/create"_s, token);
            // Either server may win, so the statuses are sorted before they are compared: one sale
            // goes through and the other is refused with 409.
            QList<int> statuses{sold.at(0).status, sold.at(1).status};
            std::sort(statuses.begin(), statuses.end());
            QCOMPARE(statuses, (QList<int>{200, 409}));
        }

        // The refresh key comes from the user record in the sign-in answer. Both servers get the
        // same one at the same time.
        const QJsonObject refresh{{u"key_active"_s, session.value(u"user"_s).toObject().value(u"key_active"_s)}};
        const QList<Answer> refreshed = callBoth({{a.port, refresh}, {b.port, refresh}}, u"/user/refresh-token"_s, {});
        QCOMPARE(refreshed.at(0).status, 200);
        QCOMPARE(refreshed.at(1).status, 200);
        // One rotation: both were given the same new key.
        const QJsonValue key = refreshed.at(0).json.object().value(u"user"_s).toObject().value(u"key_active"_s);
        QVERIFY(key.isString());
        QCOMPARE(refreshed.at(1).json.object().value(u"user"_s).toObject().value(u"key_active"_s), key);
        QVERIFY(key != refresh.value(u"key_active"_s));
        const QString renewed = refreshed.at(0).json.object().value(u"access_token"_s).toString();
        QVERIFY(!renewed.isEmpty());

        QWebSocket desktop;
        QList<QJsonObject> received;
        QObject::connect(&desktop, &QWebSocket::textMessageReceived, &desktop,
                         [&received](const QString &text) { received << QJsonDocument::fromJson(text.toUtf8()).object(); });
        // The desktop listens on the second server, while the parcel below is created and moved on
        // the first.
        QNetworkRequest request(QUrl(u"ws://127.0.0.1:%1/user/events"_s.arg(b.port)));
        request.setRawHeader("Authorization", "Bearer " + renewed.toUtf8());
        desktop.open(request);
        QTRY_VERIFY_WITH_TIMEOUT(!received.isEmpty(), 10000); // the greeting
        const QJsonObject parcel{{u"product_detail"_s, u"ກາເຟ"_s}, {u"sale_price"_s, u"54000"_s},
                                 {u"client_name"_s, u"ນາງ ແກ້ວ"_s}, {u"client_phone"_s, u"55512399"_s},
                                 {u"client_address"_s, u"ສາຂາ ໂພນຕ້ອງ"_s}, {u"company_logistic"_s, u"ອານຸສິດ"_s},
                                 {u"date_order"_s, u"2024-05-01T14:30:00.000"_s}, {u"pay_option"_s, u"ຈ່າຍເຄື່ອງປາຍທາງ (COD)"_s},
                                 {u"pay_hipping"_s, u"false"_s}, {u"tracking_status"_s, brisko::server::ShopServer::trackingStatuses().at(0)},
                                 {u"date_update"_s, u"2024-05-01T14:30:00.000"_s}, {u"tracking_number"_s, QString()}};
        const auto created = call(a.port, "POST", u"/tracking/create"_s, {}, parcel, renewed);
        QCOMPARE(created.status, 200);
        const qint64 id = created.json.object().value(u"id"_s).toInteger();
        // Moving the parcel to the status at index 3 is what raises the arrival message.
        QCOMPARE(call(a.port, "POST", u"/tracking/tracking_status"_s, {},
                      {{u"tracking_id"_s, id}, {u"tracking_status"_s, brisko::server::ShopServer::trackingStatuses().at(3)}}, renewed).status,
                 200);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 10000);
        // The id travels as text in the message, although the create answer gives it as a number.
        QCOMPARE(received.at(1).value(u"data"_s).toObject(),
                 (QJsonObject{{u"type"_s, u"Tracking_Arrived"_s}, {u"id"_s, QString::number(id)}}));
        desktop.close();
        QVERIFY(stop(a));
        QVERIFY(stop(b));
    }

    void demoShopFillsEveryScreen()
    {
        QTemporaryDir dir;
        const TestDatabase store(dir.path());
        Running server = start({u"--database"_s, store.location(), u"--demo"_s});
        QVERIFY(server.port != 0);
        const auto login = call(server.port, "POST", u"/user/login"_s, {},
                                {{u"email"_s, QString::fromUtf16(brisko::server::demoEmail)},
                                 {u"password"_s, QString::fromUtf16(brisko::server::demoPassword)}});
        QCOMPARE(login.status, 200);
        const QString token = login.json.object().value(u"access_token"_s).toString();
        const QJsonObject user = login.json.object().value(u"user"_s).toObject();
        QVERIFY(!user.value(u"logo"_s).toString().isEmpty());
        QUrlQuery mine;
        // The user's id goes into the query of the lists below, as the shop's own program would be
        // expected to name itself.
        mine.addQueryItem(u"user_id"_s, QString::number(user.value(u"id"_s).toInteger()));

        const QJsonArray products = call(server.port, "GET", u"/product/list"_s, mine, {}, token).json.array();
        QVERIFY(products.size() >= 24);
        int withPhoto = 0;
        for (const auto &product : products)
            withPhoto += product.toObject().value(u"product_photo"_s).toString().isEmpty() ? 0 : 1;
        QVERIFY(withPhoto >= 24);
        QVERIFY(call(server.port, "GET", u"/product/list-order"_s, mine, {}, token).json.array().size() >= 3);
        QUrlQuery sales = mine;
        sales.addQueryItem(u"limit"_s, u"10"_s);
        sales.addQueryItem(u"offset"_s, u"0"_s);
        // Asks for ten entries and expects a full page, so the demo sales must cover at least that
        // many days.
        QCOMPARE(call(server.port, "GET", u"/product/report-sale"_s, sales, {}, token).json.array().size(), 10);
        const QJsonArray periods = call(server.port, "GET", u"/payment/report-sale-summary-dmy"_s, mine, {}, token).json.array();
        // Entry 4 is the last of the five periods and holds the totals over all sales.
        QVERIFY(!periods.at(4).toObject().value(u"data_all"_s).toObject().isEmpty());

        QUrlQuery all = mine;
        all.addQueryItem(u"offset"_s, u"0"_s);
        all.addQueryItem(u"limit"_s, u"500"_s);
        // A set, so the nine counted below are different statuses and not merely nine parcels.
        QSet<QString> statuses;
        for (const auto &entry : call(server.port, "GET", u"/tracking/list"_s, all, {}, token).json.array())
            statuses.insert(entry.toObject().value(u"Tracking"_s).toObject().value(u"tracking_status"_s).toString());
        QCOMPARE(statuses.size(), 9);

        QUrlQuery arrived = mine;
        arrived.addQueryItem(u"tracking_status"_s, u"ຮອດໄປທາງແລ້ວ"_s);
        arrived.addQueryItem(u"notify_arrived"_s, u"1"_s);
        arrived.addQueryItem(u"notify_delivered"_s, u"0"_s);
        QVERIFY(!call(server.port, "GET", u"/logistics/list-notification-tracking"_s, arrived, {}, token).json.array().isEmpty());
        QUrlQuery closing = mine;
        closing.addQueryItem(u"tracking_status"_s, u"ສໍາເລັດ"_s);
        // addQueryItem() adds a second entry under the same name and does not replace the first,
        // so both statuses reach the server.
        closing.addQueryItem(u"tracking_status"_s, u"ເຄື່ອງຕີກັບສໍາເລັດ"_s);
        QVERIFY(!call(server.port, "GET", u"/tracking/list-notification-tracking-long"_s, closing, {}, token).json.array().isEmpty());
        QCOMPARE(call(server.port, "GET", u"/logistics/"_s + mine.queryItemValue(u"user_id"_s), {}, {}, token).json.array().size(), 1);
        QVERIFY(stop(server));

        // A second start with --demo leaves the filled database alone.
        Running again = start({u"--database"_s, store.location(), u"--demo"_s});
        QVERIFY(again.port != 0);
        // The token from the first process is used again here: sessions have to outlive a restart.
        // An equal product count shows that the demo data was not added twice.
        QCOMPARE(call(again.port, "GET", u"/product/list"_s, mine, {}, token).json.array().size(), products.size());
        QVERIFY(stop(again));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(ServerProcessTest)
#include "tst_server_process.moc"
