// The event channel of the shop server: who may connect, what each shop hears, and when.
#include "server_fixture.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// One client of the channel, keeping every text it receives.
struct Listener
{
    QWebSocket socket;
    QList<QJsonObject> received;

    // The constructor only starts the connection: open() returns at once, and the handshake, the
    // greeting or a refusal arrives when an event loop runs, as in greeted() or
    // QSignalSpy::wait(). A spy made right after the constructor therefore misses nothing.
    Listener(quint16 port, const QString &token, const QString &path = u"/user/events"_s)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                         [this](const QString &text) { received << QJsonDocument::fromJson(text.toUtf8()).object(); });
        QNetworkRequest request(QUrl(u"ws://127.0.0.1:%1%2"_s.arg(port).arg(path)));
        // An empty token leaves the Authorization header out altogether, which is how the "no
        // token" row differs from the "unknown token" one.
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        socket.open(request);
    }
    // The messages after the greeting.
    QList<QJsonObject> messages() const { return received.mid(1); }
    // Runs the event loop for up to 5 seconds until a first message is there, then requires it to
    // hold ready = true. Call this before messages(), which drops the first entry whatever it is.
    bool greeted() { return QTest::qWaitFor([this] { return !received.isEmpty(); }, 5000) && received.first().value(u"ready"_s).toBool(); }
};

// A complete body for /tracking/create. `status` is a position counted from 0: with 0 the parcel
// raises no message yet, with 3 it has already arrived when it is created.
QJsonObject shipment(qint64 shopId, int status)
{
    return {{u"user_id"_s, shopId}, {u"product_detail"_s, u"ກາເຟ"_s}, {u"sale_price"_s, u"54000"_s},
            {u"client_name"_s, u"ນາງ ແກ້ວ"_s}, {u"client_phone"_s, u"55512399"_s},
            {u"client_address"_s, u"ສາຂາ ໂພນຕ້ອງ, ຈັນທະບູລີ, ນະຄອນຫຼວງ"_s},
            {u"company_logistic"_s, u"ອານຸສິດ"_s}, {u"date_order"_s, u"2024-05-01T14:30:00.000"_s},
            {u"pay_option"_s, u"ຈ່າຍເຄື່ອງປາຍທາງ (COD)"_s}, {u"pay_hipping"_s, u"false"_s},
            {u"tracking_status"_s, statusAt(status)}, {u"date_update"_s, u"2024-05-01T14:30:00.000"_s},
            {u"tracking_number"_s, QString()}};
}

} // namespace

class TestEventChannel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and each of its data rows, so a row meets a new server with
    // two new shops and no connections left from the row before.
    void init()
    {
        m_fx = std::make_unique<ServerFixture>();
        m_shop = m_fx->openShop(u"ຮ້ານດາວ"_s, u"02055512345"_s, u"dao@shop.la"_s);
        m_other = m_fx->openShop(u"ຮ້ານອື່ນ"_s, u"02099988877"_s, u"other@shop.la"_s);
    }
    void cleanup() { m_fx.reset(); }

    void refused_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("code");
        QTest::newRow("no token") << QString() << u"/user/events"_s << 4401;
        QTest::newRow("unknown token") << u"not-a-token"_s << u"/user/events"_s << 4401;
        // The rows are made before init() runs, when there is no token to put here, so "shop" is a
        // word that refused() swaps for the real one. With a good token, the path is what earns
        // the 4404.
        QTest::newRow("other path") << u"shop"_s << u"/tracking/list"_s << 4404;
    }

    void refused()
    {
        QFETCH(QString, token);
        QFETCH(QString, path);
        QFETCH(int, code);
        Listener listener(m_fx->port(), token == u"shop"_s ? m_shop.token : token, path);
        QSignalSpy closed(&listener.socket, &QWebSocket::disconnected);
        // The refusal is told by the close code, so the test waits for the disconnect before it
        // reads the code. No greeting may come first, and the channel must hold no connection
        // afterwards.
        QVERIFY(closed.wait(5000));
        QCOMPARE(int(listener.socket.closeCode()), code);
        QVERIFY(listener.received.isEmpty());
        QCOMPARE(m_fx->server().events().connectionCount(), 0);
    }

    void probe()
    {
        // A plain request to the channel's address tells whether the token opens it.
        QCOMPARE(m_fx->get(u"/user/events"_s, {}, m_shop.token).object().value(u"user_id"_s).toInteger(), m_shop.id);
        QCOMPARE(m_fx->get(u"/user/events"_s, {}, u"expired"_s).status, 401);
    }

    void arrivalGoesToItsShopOnly()
    {
        Listener mine(m_fx->port(), m_shop.token);
        Listener other(m_fx->port(), m_other.token);
        QVERIFY(mine.greeted());
        QVERIFY(other.greeted());
        QCOMPARE(mine.received.first().value(u"user_id"_s).toInteger(), m_shop.id);

        const qint64 id = m_fx->post(u"/tracking/create"_s, shipment(m_shop.id, 0), m_shop.token).object().value(u"id"_s).toInteger();
        QVERIFY(id > 0);
        // Moves through the statuses before the fourth say nothing.
        for (int status = 1; status <= 3; ++status)
            QCOMPARE(m_fx->post(u"/tracking/tracking_status"_s, {{u"tracking_id"_s, id}, {u"tracking_status"_s, statusAt(status)}}, m_shop.token).status, 200);
        // The moves end at statusAt(3), the fourth status, so three moves give one message. It
        // travels on a connection of its own and can come later than the HTTP answer, hence the
        // compare that waits.
        QTRY_COMPARE(mine.messages().size(), 1);
        const QJsonObject message = mine.messages().first();
        QCOMPARE(message.value(u"user_id"_s).toInteger(), m_shop.id);
        QVERIFY(!message.value(u"message_id"_s).toString().isEmpty());
        QCOMPARE(message.value(u"data"_s).toObject(), (QJsonObject{{u"type"_s, u"Tracking_Arrived"_s}, {u"id"_s, QString::number(id)}}));
        QCOMPARE(message.value(u"notification"_s).toObject().value(u"title"_s).toString(), u"ເຄື່ອງຮອດສາຂາແລ້ວ"_s);
        QVERIFY(message.value(u"notification"_s).toObject().value(u"body"_s).toString().contains(u"ນາງ ແກ້ວ"_s));

        // The other shop's first message is its own: it never heard of the first shop's parcel.
        const qint64 otherId = m_fx->post(u"/tracking/create"_s, shipment(m_other.id, 3), m_other.token).object().value(u"id"_s).toInteger();
        // This parcel is created at status 3 straight away, so creation alone is enough to raise
        // the arrival message.
        QTRY_COMPARE(other.messages().size(), 1);
        QCOMPARE(other.messages().first().value(u"data"_s).toObject().value(u"id"_s).toString(), QString::number(otherId));
        QCOMPARE(other.messages().first().value(u"user_id"_s).toInteger(), m_other.id);
        QCOMPARE(mine.messages().size(), 1);

        // Staying in the status, or a change the server refuses, raises nothing new.
        QCOMPARE(m_fx->post(u"/tracking/tracking_status"_s, {{u"tracking_id"_s, id}, {u"tracking_status"_s, statusAt(3)}}, m_shop.token).status, 200);
        QCOMPARE(m_fx->post(u"/tracking/tracking_status"_s, {{u"tracking_id"_s, id}, {u"tracking_status"_s, statusAt(3)}}, m_other.token).status, 404);
        QCOMPARE(m_fx->post(u"/tracking/tracking_status"_s, {{u"tracking_id"_s, otherId}, {u"tracking_status"_s, statusAt(4)}}, m_other.token).status, 200);
        // The second parcel goes from 3 to 4 and back to 3; the two moves together take its shop
        // from one message to two.
        QCOMPARE(m_fx->post(u"/tracking/tracking_status"_s, {{u"tracking_id"_s, otherId}, {u"tracking_status"_s, statusAt(3)}}, m_other.token).status, 200);
        QTRY_COMPARE(other.messages().size(), 2);
        QCOMPARE(mine.messages().size(), 1);
    }

    // The channel takes pings, not payloads: an oversized message closes that connection
    // (1009), and the server goes on serving.
    void oversizedMessageClosesTheConnection()
    {
        Listener mine(m_fx->port(), m_shop.token);
        QVERIFY(mine.greeted());
        QSignalSpy closed(&mine.socket, &QWebSocket::disconnected);
        // The text is ASCII, so characters and bytes are the same number and the message is 1024
        // bytes over the limit.
        mine.socket.sendTextMessage(QString(int(brisko::server::EventChannel::kMaxIncoming) + 1024, u'x'));
        // wait() only sees a signal emitted during the call; the second half accepts a disconnect
        // the spy had already recorded.
        QVERIFY(closed.wait(5000) || !closed.isEmpty());
        QCOMPARE(mine.socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
        QCOMPARE(m_fx->get(u"/product/list"_s, QUrlQuery{{u"user_id"_s, QString::number(m_shop.id)}}, m_shop.token).status, 200);
    }

    // A connection lasts as long as the token that opened it, and no longer than its session:
    // either end closes it with 4401, which sends the client for its next token.
    void closedWithItsToken_data()
    {
        QTest::addColumn<bool>("replay");
        QTest::newRow("token expires") << false;
        QTest::newRow("session ends") << true;
    }
    void closedWithItsToken()
    {
        QFETCH(bool, replay);
        // Replaces the server from init(), since the lifetime is given to the constructor. With 2
        // seconds the connection ends by expiry; in the other row 3600 seconds keep expiry far
        // off, so that the ended session is what closes it.
        m_fx = std::make_unique<ServerFixture>([replay](brisko::server::ServerSettings &settings) { settings.tokenLifetimeSeconds = replay ? 3600 : 2; });
        // m_shop still held a token of the replaced server, so the shop is opened again. m_other
        // is left as it was and is of no use in this test.
        m_shop = m_fx->openShop(u"ຮ້ານດາວ"_s, u"02055512345"_s, u"dao@shop.la"_s);
        Listener mine(m_fx->port(), m_shop.token);
        QVERIFY(mine.greeted());
        QSignalSpy closed(&mine.socket, &QWebSocket::disconnected);
        if (replay) {
            // The refresh key is used, then sent again after the grace window: a copy.
            const QString key = m_shop.user.value(u"key_active"_s).toString();
            QVERIFY(m_fx->post(u"/user/refresh-token"_s, {{u"key_active"_s, key}}).object().value(u"access_token"_s).isString());
            // Moving the clock one second past the grace window replaces the waiting; within the
            // window the second use would not count as a copy.
            m_fx->server().setClockOffset(m_fx->server().settings().refreshGraceSeconds + 1);
            // A refused refresh still carries an access_token, the number 0, which is why the
            // first answer is checked for a string.
            QCOMPARE(m_fx->post(u"/user/refresh-token"_s, {{u"key_active"_s, key}}).object().value(u"access_token"_s), QJsonValue(0));
        }
        QVERIFY(closed.wait(6000) || !closed.isEmpty());
        QCOMPARE(int(mine.socket.closeCode()), 4401);
    }

    void dailyReport()
    {
        Listener mine(m_fx->port(), m_shop.token);
        Listener other(m_fx->port(), m_other.token);
        QVERIFY(mine.greeted());
        QVERIFY(other.greeted());
        // Called directly, so the test depends on no timer. The result counts the shops that were
        // sent a report, here both.
        QCOMPARE(m_fx->server().events().sendDailyReports(), 2);
        QTRY_COMPARE(mine.messages().size(), 1);
        QTRY_COMPARE(other.messages().size(), 1);
        for (Listener *listener : {&mine, &other}) {
            const QJsonObject message = listener->messages().first();
            QCOMPARE(message.value(u"data"_s).toObject().value(u"type"_s).toString(), u"Report_By_Day"_s);
            QCOMPARE(message.value(u"notification"_s).toObject().value(u"title"_s).toString(), u"ລາຍງານຍອດຂາຍປະຈຳວັນ"_s);
        }
        QCOMPARE(mine.messages().first().value(u"user_id"_s).toInteger(), m_shop.id);
        QCOMPARE(other.messages().first().value(u"user_id"_s).toInteger(), m_other.id);
    }

    // Totals past the 64-bit limit (stored before sales had a bound) make one shop's report
    // impossible, not the server's end: the others get theirs, its report request says why.
    void totalsTooLargeToAddUp()
    {
        Listener mine(m_fx->port(), m_shop.token);
        Listener other(m_fx->port(), m_other.token);
        QVERIFY(mine.greeted());
        QVERIFY(other.greeted());
        QSqlQuery insert(m_fx->database());
        QVERIFY(insert.prepare(u"INSERT INTO payments (user_id, payment_code, total_amount, total_discount, total_payment, "
                               u"total_capital, total_profit, payment_date) VALUES (?, ?, ?, 0, ?, 0, ?, ?)"_s));
        // The largest value, 2^63 - 1, halved and rounded down, plus 1, is 2^62. One such amount
        // fits in 64 bits; two add up to 2^63, one more than the largest value.
        const qint64 huge = std::numeric_limits<qint64>::max() / 2 + 1;
        for (const QString &code : {u"PM-HUGE-1"_s, u"PM-HUGE-2"_s}) {
            // One value for each `?`, in the statement's order; discount and capital are the
            // literal zeros. The current date puts both sales into today's report. exec() starts
            // the count of bound values again, so the prepared statement serves the second row
            // too.
            const QVariantList values{m_shop.id, code, huge, huge, huge, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)};
            for (const QVariant &value : values)
                insert.addBindValue(value);
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
        QCOMPARE(m_fx->server().events().sendDailyReports(), 1);
        QTRY_COMPARE(other.messages().size(), 1);
        QCOMPARE(mine.messages().size(), 0);
        const ServerFixture::Reply summary = m_fx->get(u"/payment/report-sale-summary-dmy"_s, QUrlQuery{{u"user_id"_s, QString::number(m_shop.id)}}, m_shop.token);
        QCOMPARE(summary.status, 422);
        // What fails is the adding up of sales: the parcel summary of the same shop still answers
        // 200.
        QCOMPARE(m_fx->get(u"/tracking/summary-report"_s, QUrlQuery{{u"user_id"_s, QString::number(m_shop.id)}}, m_shop.token).status, 200);
    }

    void nextReportTime_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<qint64>("wait");
        const QDate day(2026, 3, 10);
        QTest::newRow("later today") << QDateTime(day, QTime(8, 0)) << QTime(20, 0) << qint64(12) * 3600 * 1000;
        QTest::newRow("already past") << QDateTime(day, QTime(21, 0)) << QTime(20, 0) << qint64(23) * 3600 * 1000;
        // At the very moment the wait is a full day, 86,400,000 ms, and not 0, so a timer set with
        // it right after a report would not fire again at once.
        QTest::newRow("exactly now: tomorrow") << QDateTime(day, QTime(20, 0)) << QTime(20, 0) << qint64(24) * 3600 * 1000;
    }

    void nextReportTime()
    {
        QFETCH(QDateTime, now);
        QFETCH(QTime, time);
        QFETCH(qint64, wait);
        QCOMPARE(brisko::server::EventChannel::millisecondsUntil(now, time), wait);
    }

private:
    std::unique_ptr<ServerFixture> m_fx;
    ServerFixture::Shop m_shop;
    ServerFixture::Shop m_other;
};

QTEST_GUILESS_MAIN(TestEventChannel)
#include "tst_event_channel.moc"
