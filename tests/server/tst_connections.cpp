// What one careless or hostile client can cost the shop server: bodies refused from their
// headers, slow and idle connections closed, connections per address capped, password checks
// kept off the thread that answers everyone, and sign-in guessing slowed down.
#include "server_fixture.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSemaphore>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;
using brisko::server::ServerSettings;

namespace {

// A client speaking raw HTTP, keeping all it receives.
struct RawClient
{
    QTcpSocket socket;
    QByteArray received;

    // The readyRead handler is connected before connectToHost, so bytes that arrive early still
    // reach received. It captures this, so a client must stay at one address for as long as it
    // lives; a test that holds several keeps them behind unique_ptr.
    explicit RawClient(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected(5000);
    }
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        // write() just queues the bytes; flush() hands as many as it can to the system at once.
        // Without it they would wait for the next turn of the event loop, which matters where a
        // test sends a request in pieces.
        socket.flush();
    }
    bool waitForText(const QByteArray &text, int ms = 5000)
    {
        // qWaitFor runs the event loop while it polls, and that is what lets the readyRead handler
        // fill received. The text is searched in all that has arrived since the connection opened,
        // so text from an earlier answer matches too.
        return QTest::qWaitFor([&] { return received.contains(text); }, ms);
    }
    bool waitClosed(int ms = 8000)
    {
        // The socket becomes unconnected once the server closes its side. The default of eight
        // seconds leaves ample room above the one-second limits of shortLimits.
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, ms);
    }
    // The status codes of the answers received so far, in order.
    QList<int> statuses() const
    {
        QList<int> codes;
        qsizetype at = 0;
        // "HTTP/1.1 " is nine characters long, so the code is the three after it: for "HTTP/1.1
        // 408 ..." found at 0, mid(9, 3) gives 408, and the search goes on from 9. Interim answers
        // such as 100 are listed as well. A code still arriving would be read short, so tests wait
        // for later text or for the close first.
        while ((at = received.indexOf("HTTP/1.1 ", at)) >= 0) {
            codes << received.mid(at + 9, 3).toInt();
            at += 9;
        }
        return codes;
    }
};

// Each line in extraHeaders must end with its own \r\n, because Content-Length is appended
// straight after it. That length is the size of the encoded body in bytes, not in characters.
QByteArray loginRequest(const QString &email, const QString &password, const QByteArray &extraHeaders = {})
{
    const QByteArray body = json({{u"email"_s, email}, {u"password"_s, password}});
    return "POST /user/login HTTP/1.1\r\nHost: shop\r\nContent-Type: application/json\r\n" + extraHeaders
           + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Handed to ServerFixture to adjust the settings. One-second limits let a test see a timeout
// quickly, but they also bind the tests that expect success: a client using them must not pause
// for a second in the middle of a request.
void shortLimits(ServerSettings &settings)
{
    settings.connections.idleSeconds = 1;
    settings.connections.headSeconds = 1;
    settings.connections.maxPerAddress = 4;
}

} // namespace

class ConnectionsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusedFromHeaders_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("status");
        QTest::newRow("body declared too large") << QByteArray("POST /product/create HTTP/1.1\r\nHost: shop\r\nContent-Length: 1000000000\r\n\r\n") << 413;
        QTest::newRow("body without a length") << QByteArray("POST /product/create HTTP/1.1\r\nHost: shop\r\nTransfer-Encoding: chunked\r\n\r\n") << 411;
        // A parser that stops at the first character that is not a digit would take this for 12
        // and wait for a body. The expected 400 requires the whole value to be a number.
        QTest::newRow("length not a number") << QByteArray("POST /user/login HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n") << 400;
        // The blank line that ends a head is missing here and in the next row, so the server has
        // to count bytes as they arrive. 40 * 1024 is 40960 filler characters, which must pass its
        // limit and give 431 rather than the 408 of a slow head.
        QTest::newRow("headers that never end") << "GET /user/check-version HTTP/1.1\r\nX-Filler: " + QByteArray(40 * 1024, 'a') << 431;
        QTest::newRow("request line that never ends") << "GET /" + QByteArray(40 * 1024, 'a') << 431;
    }

    // Nothing of the body has been sent: the answer comes from the headers alone, and the
    // connection is closed after it.
    void refusedFromHeaders()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, status);
        ServerFixture fx(shortLimits);
        RawClient client(fx.port());
        client.send(head);
        // The blank line followed by the opening brace of the JSON body shows that the status line
        // and every header have arrived, so the checks below read a complete head.
        QVERIFY2(client.waitForText("\r\n\r\n{"), client.received.constData());
        QCOMPARE(client.statuses(), QList<int>{status});
        QVERIFY(client.received.contains("Connection: close"));
        QVERIFY(client.waitClosed());
    }

    void slowOrIdleClosed_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QList<int>>("statuses");
        // A connection that has not begun a request is closed without an answer, hence the empty
        // list. The same holds after a finished answer in the next row: 200 stays the only status.
        // The two rows that stop in the middle of a request expect a 408 before the close.
        QTest::newRow("nothing sent") << QByteArray() << QList<int>{};
        QTest::newRow("idle after an answer") << QByteArray("GET /user/check-version HTTP/1.1\r\nHost: shop\r\n\r\n") << QList<int>{200};
        QTest::newRow("headers half sent") << QByteArray("GET /user/check-version HTTP/1.1\r\nHo") << QList<int>{408};
        // The head is complete and promises 100 bytes, but just four of them follow, so it is the
        // wait for the body that runs out.
        QTest::newRow("body half sent") << QByteArray("POST /user/login HTTP/1.1\r\nContent-Length: 100\r\n\r\n{\"em") << QList<int>{408};
    }

    void slowOrIdleClosed()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QList<int>, statuses);
        ServerFixture fx(shortLimits);
        RawClient client(fx.port());
        if (!sent.isEmpty())
            client.send(sent);
        // Waiting for the close before reading the statuses makes the list final: an unexpected
        // extra answer would be in it.
        QVERIFY(client.waitClosed());
        QCOMPARE(client.statuses(), statuses);
    }

    // A header that trickles in a byte at a time within the idle limit is still closed once the
    // head takes longer than its own limit.
    void tricklingHeadersClosed()
    {
        // The gap between bytes is about 100 ms, far below the five idle seconds, so a 408 has to
        // come from the one-second limit on the whole head.
        ServerFixture fx([](ServerSettings &settings) {
            settings.connections.idleSeconds = 5;
            settings.connections.headSeconds = 1;
        });
        RawClient client(fx.port());
        const QByteArray head = "GET /user/check-version HTTP/1.1\r\nHost: shop\r\n";
        // The head is 46 bytes and lacks its final blank line, so sending it all would take about
        // 4.6 seconds. The loop ends early once the server has closed the connection.
        for (qsizetype i = 0; i < head.size() && client.socket.state() == QAbstractSocket::ConnectedState; ++i) {
            client.send(head.mid(i, 1));
            QTest::qWait(100);
        }
        QVERIFY(client.waitClosed());
        QCOMPARE(client.statuses(), QList<int>{408});
    }

    void continueBeforeBody()
    {
        ServerFixture fx(shortLimits);
        fx.openShop(u"ຮ້ານດາວ"_s, u"02055512345"_s, u"dao@shop.la"_s);
        RawClient client(fx.port());
        const QByteArray request = loginRequest(u"dao@shop.la"_s, u"secret-pass"_s, "Expect: 100-continue\r\n");
        // The split falls just after the four characters of the blank line, so the first part is
        // the whole head and the second is exactly the body.
        const qsizetype split = request.indexOf("\r\n\r\n") + 4;
        client.send(request.left(split));
        QVERIFY(client.waitForText("HTTP/1.1 100 Continue\r\n\r\n"));
        // 100 must stand alone here: a final status at this point would mean the server had
        // answered without the password it is still waiting for.
        QCOMPARE(client.statuses(), QList<int>{100});
        client.send(request.mid(split));
        QVERIFY(client.waitForText("access_token"));
        QCOMPARE(client.statuses(), (QList<int>{100, 200}));
    }

    void connectionsPerAddressCapped()
    {
        ServerFixture fx([](ServerSettings &settings) { settings.connections.maxPerAddress = 3; });
        std::vector<std::unique_ptr<RawClient>> open;
        for (int i = 0; i < 3; ++i)
            open.push_back(std::make_unique<RawClient>(fx.port()));
        // The fourth connection against a cap of three. It sends nothing, so the 503 is given for
        // connecting and not for a request.
        RawClient refused(fx.port());
        QVERIFY(refused.waitClosed());
        QCOMPARE(refused.statuses(), QList<int>{503});
        // The connections already open still work, and a closed one makes room for another.
        open.front()->send("GET /user/check-version HTTP/1.1\r\nHost: shop\r\n\r\n");
        QVERIFY(open.front()->waitForText("latest_version"));
        open.back()->socket.abort();
        // The server needs a moment to notice the aborted connection and take it off the count;
        // without the pause, the next client could still be the fourth.
        QTest::qWait(200);
        RawClient next(fx.port());
        next.send("GET /user/check-version HTTP/1.1\r\nHost: shop\r\n\r\n");
        QVERIFY(next.waitForText("latest_version"));
    }

    // A sign-in whose password is still being checked does not let a later request on the same
    // connection answer first.
    void answersInRequestOrder()
    {
        ServerFixture fx;
        fx.openShop(u"ຮ້ານດາວ"_s, u"02055512345"_s, u"dao@shop.la"_s);
        RawClient client(fx.port());
        // Both requests go out in one write, so the second can already be waiting at the server
        // while the first password is being checked.
        client.send(loginRequest(u"dao@shop.la"_s, u"secret-pass"_s) + "GET /user/check-version HTTP/1.1\r\nHost: shop\r\n\r\n");
        QVERIFY(client.waitForText("latest_version"));
        QCOMPARE(client.statuses(), (QList<int>{200, 200}));
        // Two equal statuses cannot show which answer came first, so the positions of text found
        // in each body are compared.
        QVERIFY(client.received.indexOf("access_token") < client.received.indexOf("latest_version"));
    }

    // Password checks run beside the requests of other shops: while two sign-ins of another shop
    // are held in their password check, a product list sent after them is answered. Were the
    // checks on the server's thread, the list would wait for them.
    void passwordChecksOffTheServersThread()
    {
        QSemaphore held, gate;
        ServerFixture fx([&](ServerSettings &settings) {
            settings.passwordCost = brisko::server::crypto::HashCost::Interactive;
            settings.beforePasswordCheck = [&] {
                held.release();
                gate.tryAcquire(1, 10000);
            };
        });
        const auto shop = fx.openShop(u"ຮ້ານດາວ"_s, u"02055512345"_s, u"dao@shop.la"_s);
        fx.openShop(u"ຮ້ານອື່ນ"_s, u"02099988877"_s, u"other@shop.la"_s);
        QList<QByteArray> order;
        QNetworkAccessManager network;
        auto sendTo = [&](QNetworkReply *reply, const QByteArray &name) {
            QObject::connect(reply, &QNetworkReply::finished, reply, [&order, reply, name] {
                order << name;
                reply->deleteLater();
            });
        };
        for (const char *name : {"sign-in 1", "sign-in 2"}) {
            QNetworkRequest request(QUrl(u"http://127.0.0.1:%1/user/login"_s.arg(fx.port())));
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
            sendTo(network.post(request, json({{u"email"_s, u"other@shop.la"_s}, {u"password"_s, u"wrong-pass"_s}})), name);
        }
        QVERIFY(QTest::qWaitFor([&] { return held.available() == 2; }, 10000));
        QNetworkRequest list(QUrl(u"http://127.0.0.1:%1/product/list?user_id=%2"_s.arg(fx.port()).arg(shop.id)));
        list.setRawHeader("Authorization", "Bearer " + shop.token.toLatin1());
        sendTo(network.get(list), "product list");
        const bool listed = QTest::qWaitFor([&] { return !order.isEmpty(); }, 10000);
        gate.release(2);
        QVERIFY(listed);
        QCOMPARE(order, QList<QByteArray>{"product list"});
        QVERIFY(QTest::qWaitFor([&] { return order.size() == 3; }, 10000));
    }

    void signInLockOut_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("rightAs");
        QTest::addColumn<int>("status");
        QTest::newRow("a few typos") << u"dao@shop.la"_s << 5 << u"dao@shop.la"_s << 200;
        // Five wrong passwords are forgiven and the sixth locks. Signing in with other letter case
        // shows that both spellings of the address share one count.
        QTest::newRow("one too many") << u"dao@shop.la"_s << 6 << u"DAO@Shop.la"_s << 429;
        QTest::newRow("two hundred guesses") << u"dao@shop.la"_s << 200 << u"dao@shop.la"_s << 429;
        QTest::newRow("by phone") << u"02055512345"_s << 8 << u"02055512345"_s << 429;
    }

    void signInLockOut()
    {
        QFETCH(QString, account);
        QFETCH(int, wrong);
        QFETCH(QString, rightAs);
        QFETCH(int, status);
        ServerFixture fx;
        fx.openShop(u"ຮ້ານດາວ"_s, u"02055512345"_s, u"dao@shop.la"_s);
        // The first locks last a second: on a loaded machine one would pass between the guesses.
        fx.server().stopClock();
        int locked = 0;
        for (int i = 0; i < wrong; ++i) {
            const auto guess = fx.post(u"/user/login"_s, {{u"email"_s, account}, {u"password"_s, u"guess-%1"_s.arg(i)}});
            QVERIFY(guess.status == 400 || guess.status == 429);
            locked += guess.status == 429;
        }
        const auto right = fx.post(u"/user/login"_s, {{u"email"_s, rightAs}, {u"password"_s, u"secret-pass"_s}});
        QCOMPARE(right.status, status);
        if (status == 429) {
            QVERIFY(right.detail().contains(u"ວິນາທີ"_s));
            QVERIFY(wrong < 10 || locked > wrong / 2);
            // The lock passes with time, and the right password then works.
            fx.server().setClockOffset(16 * 60);
            QCOMPARE(fx.post(u"/user/login"_s, {{u"email"_s, rightAs}, {u"password"_s, u"secret-pass"_s}}).status, 200);
        }
    }

    // Guesses at many accounts from one address lock that address; an unknown account counts
    // the same as a real one.
    void signInLockOutPerAddress()
    {
        ServerFixture fx;
        fx.openShop(u"ຮ້ານດາວ"_s, u"02055512345"_s, u"dao@shop.la"_s);
        for (int i = 0; i < 21; ++i) {
            const auto guess = fx.post(u"/user/login"_s, {{u"email"_s, u"nobody%1@shop.la"_s.arg(i)}, {u"password"_s, u"guess"_s}});
            QCOMPARE(guess.status, 400);
        }
        const auto right = fx.post(u"/user/login"_s, {{u"email"_s, u"dao@shop.la"_s}, {u"password"_s, u"secret-pass"_s}});
        QCOMPARE(right.status, 429);
        QVERIFY(right.detail().contains(u"ວິນາທີ"_s));
    }
};

// Q_OBJECT is used in a .cpp, so the moc output has to be included below, after the class, or its
// meta-object would be undefined when linking.
QTEST_MAIN(ConnectionsTest)
#include "tst_connections.moc"
