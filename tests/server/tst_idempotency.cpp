// A sale, an order or a parcel sent again with the same "Idempotency-Key" is recorded once and
// answered as the first time; the same key for another request is refused; keys belong to a shop.
#include "server_fixture.h"

#include <QNetworkReply>
#include <QSet>

#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Checks how the server treats repeated writes, going through real requests to a server started by
// the fixture. A request is built by request(), sent by sendWithKey() or directly through the
// fixture, and judged by its status, its raw answer, the row counts and the stock left. The tests
// share a fixture and two shops, which init() sets up anew for each test and data row with one
// product of 10 pieces per shop, so the expected stock figures are counted from 10. The last test
// uses the refresh key of a signed-in user instead of the header.
enum Write { Sale, Order, Parcel };

// One write kept as plain data, so a test can send the very same bytes twice or ask again later
// with the same content. The first four fields are what is sent.
struct Request
{
    QByteArray verb;
    QString path;
    QUrlQuery query;
    QByteArray body;
    // Not sent to the server: rows() counts in this table to see how often the write was recorded.
    QString table; // where the write adds its row
};

} // namespace

// Tests that concern all three writes take them as data rows from addWrites(); the others use a
// sale, because its effect shows in the stock as well as in the rows.
class IdempotencyTest : public QObject
{
    Q_OBJECT

private:
    // Owned here and replaced in init(), so nothing a test records, and no clock offset it sets,
    // reaches the next one.
    std::unique_ptr<ServerFixture> m_fx;
    ServerFixture::Shop m_shop;
    // The second shop, with a product and stock of its own, used to show that a key of one shop
    // has no effect on the other.
    ServerFixture::Shop m_other;

    // Returns the new product's id, or 0 when the answer holds none, which is why init() checks
    // for a value above 0. Both shops get the same product code, so the code is not what tells
    // their products apart.
    qint64 addProduct(const ServerFixture::Shop &shop, int quantity)
    {
        const auto created = m_fx->post(u"/product/create"_s,
                                        {{u"product_name"_s, u"ເຂົ້າໜົມ"_s}, {u"product_code"_s, u"B1"_s},
                                         {u"product_quantity"_s, QString::number(quantity)}, {u"buy_price"_s, u"1000"_s},
                                         {u"sale_price"_s, u"2000"_s}, {u"product_unit"_s, u"ຖົງ"_s}},
                                        shop.token);
        return created.object().value(u"id"_s).toInteger();
    }
    // Reads the first product of the shop's list, which is enough because init() gives each shop a
    // single one. The quantity comes as text and is converted. An empty list gives -1; no test
    // here expects a stock of -1, so the two cannot be mixed up.
    qint64 stock(const ServerFixture::Shop &shop)
    {
        const auto list = m_fx->get(u"/product/list"_s, {}, shop.token).array();
        return list.isEmpty() ? -1 : list.at(0).toObject().value(u"product_quantity"_s).toString().toLongLong();
    }
    // Counts the shop's rows straight in the database, past the server's answers. A table name
    // cannot be bound as a parameter, so it is joined into the text and must come from the
    // constants in this file; the user id is bound. A failed query gives -1, which no expected
    // count equals.
    qint64 rows(const QString &table, qint64 userId)
    {
        QSqlQuery query(m_fx->database());
        query.prepare(u"SELECT COUNT(*) FROM "_s + table + u" WHERE user_id = ?"_s);
        query.addBindValue(userId);
        return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
    }
    // The write as the program sends it; `variant` changes the request's content.
    Request request(Write write, const ServerFixture::Shop &shop, int variant = 0)
    {
        // Each case places the variant in a different part of the request: the sale and the parcel
        // change their body, the order changes its query string. A key is therefore tested against
        // differences in both places.
        switch (write) {
        case Sale: {
            // The sale needs the id of a product in the shop's own list, so a product must exist
            // before this is called. The list is read again on each call, but the id stays the
            // same and so does the resulting body.
            const qint64 product = m_fx->get(u"/product/list"_s, {}, shop.token).array().at(0).toObject().value(u"id"_s).toInteger();
            // The quantity is 2 + variant: 0 sells 2 pieces, 1 sells 3, and 18 sells 20, which is
            // more than the 10 in stock.
            const QJsonArray items{QJsonObject{{u"id"_s, product}, {u"product_name"_s, u"ເຂົ້າໜົມ"_s},
                                               {u"product_quantity"_s, 2 + variant}, {u"buy_price"_s, 1000.0},
                                               {u"sale_price"_s, 2000.0}}};
            return {"POST", u"/payment/create"_s, {},
                    json({{u"user_id"_s, shop.id}, {u"items"_s, items}, {u"discount_amount"_s, u"0"_s}, {u"payment_code"_s, QString()}}),
                    u"payments"_s};
        }
        // The order is created by a GET with no body, so its whole content is in the query.
        case Order: {
            QUrlQuery query;
            query.addQueryItem(u"user_id"_s, userIdText(shop.id));
            query.addQueryItem(u"platform_order"_s, variant == 0 ? u"Facebook"_s : u"WhatsApp"_s);
            return {"GET", u"/product/create-order"_s, query, {}, u"orders"_s};
        }
        case Parcel:
            return {"POST", u"/tracking/create"_s, {},
                    json({{u"user_id"_s, shop.id}, {u"product_detail"_s, u"ເຂົ້າໜົມ"_s}, {u"sale_price"_s, u"2000"_s},
                          {u"client_name"_s, variant == 0 ? u"ທ້າວ ບຸນ"_s : u"ນາງ ແກ້ວ"_s}, {u"client_phone"_s, u"55501234"_s},
                          {u"client_address"_s, u"ສາຂາ ສີໄຄ"_s}, {u"company_logistic"_s, u"ອານຸສິດ"_s},
                          {u"date_order"_s, u"2024-05-01T10:00:00.000"_s}, {u"pay_option"_s, u"ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)"_s},
                          {u"pay_hipping"_s, u"true"_s}, {u"tracking_status"_s, statusAt(0)}, {u"payment_code"_s, QJsonValue::Null},
                          {u"date_update"_s, u"2024-05-01T10:00:00.000"_s}, {u"tracking_number"_s, QString()}}),
                    u"trackings"_s};
        }
        // Reached for a value outside the enum only; callers stay within 0 to 2.
        return {};
    }
    ServerFixture::Reply sendWithKey(const Request &request, const ServerFixture::Shop &shop, const QByteArray &key)
    {
        // The key travels as a header, next to the shop's token. The shop given here decides whose
        // key it is, so it has to be the shop the request was built for.
        return m_fx->send(request.verb, request.path, request.query, request.body, shop.token, {{"Idempotency-Key", key}});
    }
    static void addWrites()
    {
        // The enum is carried as an int, and the tests turn it back with Write(write).
        QTest::addColumn<int>("write");
        QTest::newRow("sale") << int(Sale);
        QTest::newRow("online order") << int(Order);
        QTest::newRow("parcel") << int(Parcel);
    }

private Q_SLOTS:
    // Runs before each test and before each data row. If a product cannot be created the check
    // fails here, and the test that depends on it is not run.
    void init()
    {
        m_fx = std::make_unique<ServerFixture>();
        m_shop = m_fx->openShop(u"ຮ້ານ ໜຶ່ງ"_s, u"02011111111"_s, u"one@shop.la"_s);
        m_other = m_fx->openShop(u"ຮ້ານ ສອງ"_s, u"02022222222"_s, u"two@shop.la"_s);
        QVERIFY(addProduct(m_shop, 10) > 0);
        QVERIFY(addProduct(m_other, 10) > 0);
    }
    void cleanup()
    {
        m_fx.reset();
    }

    void repeatedKeyIsAnsweredOnce_data() { addWrites(); }
    void repeatedKeyIsAnsweredOnce()
    {
        QFETCH(int, write);
        // Built once and sent twice, so the two sends cannot differ in any byte.
        const Request sent = request(Write(write), m_shop);
        const auto first = sendWithKey(sent, m_shop, "3f1c9a3e-5b7d-4e0a-9c1f-7a2b6d8e4f10");
        QCOMPARE(first.status, 200);
        // Taken after the first write, not before it: the first send is meant to change the data,
        // the second is not.
        const QString afterFirst = m_fx->snapshot();

        const auto again = sendWithKey(sent, m_shop, "3f1c9a3e-5b7d-4e0a-9c1f-7a2b6d8e4f10");
        QCOMPARE(again.status, 200);
        // The raw bytes are compared, so a repeat that was recorded once but answered with freshly
        // made content would fail too.
        QCOMPARE(again.raw, first.raw);
        QCOMPARE(m_fx->snapshot(), afterFirst);
        QCOMPARE(rows(sent.table, m_shop.id), 1);
        // The parcel and the order take no stock in this test, so the figure is checked for the
        // sale: 10 - 2 = 8. A repeat that sold again would leave 6.
        if (write == Sale)
            QCOMPARE(stock(m_shop), 8);
    }

    void sameKeyForAnotherRequestIsRefused_data() { addWrites(); }
    void sameKeyForAnotherRequestIsRefused()
    {
        QFETCH(int, write);
        // The first use must succeed, since a refused write would leave no key for the next
        // requests to clash with.
        QCOMPARE(sendWithKey(request(Write(write), m_shop), m_shop, "key-1").status, 200);
        const QString before = m_fx->snapshot();

        // Variant 1 changes the content and keeps the endpoint: 3 pieces instead of 2, another
        // platform, or another client name.
        const auto changed = sendWithKey(request(Write(write), m_shop, 1), m_shop, "key-1");
        QCOMPARE(changed.status, 409);
        QVERIFY(!changed.detail().isEmpty());
        // The key of one write is not the key of another endpoint either.
        const auto elsewhere = sendWithKey(request(Write((write + 1) % 3), m_shop), m_shop, "key-1");
        // (write + 1) % 3 moves on to the next kind of write and wraps at the end: a sale's key is
        // tried on an order, an order's on a parcel, and a parcel's (2 + 1) % 3 = 0 on a sale.
        QCOMPARE(elsewhere.status, 409);
        QVERIFY(!elsewhere.detail().isEmpty());
        // Covers both refusals at once: neither the changed request nor the one for the other
        // endpoint has left a trace since the first write.
        QCOMPARE(m_fx->snapshot(), before);
    }

    // The same request is sent twice with different keys. Equal content alone must not make it a
    // repeat, because two customers can buy the same goods.
    void twoKeysAreTwoSales()
    {
        const Request sale = request(Sale, m_shop);
        const auto first = sendWithKey(sale, m_shop, "sale-a");
        const auto second = sendWithKey(sale, m_shop, "sale-b");
        QCOMPARE(first.status, 200);
        QCOMPARE(second.status, 200);
        QVERIFY(first.object().value(u"payment_code"_s) != second.object().value(u"payment_code"_s));
        QCOMPARE(rows(u"payments"_s, m_shop.id), 2);
        // Both sales took their goods: 10 - 2 - 2 = 6.
        QCOMPARE(stock(m_shop), 6);
    }

    void keysBelongToOneShop()
    {
        const auto mine = sendWithKey(request(Sale, m_shop), m_shop, "shared-key");
        // The two bodies differ in user id and product, so if the key were shared between shops
        // this would be refused with 409 as another request rather than recorded.
        const auto theirs = sendWithKey(request(Sale, m_other), m_other, "shared-key");
        QCOMPARE(mine.status, 200);
        QCOMPARE(theirs.status, 200);
        QVERIFY(mine.object().value(u"payment_code"_s) != theirs.object().value(u"payment_code"_s));
        QCOMPARE(rows(u"payments"_s, m_shop.id), 1);
        QCOMPARE(rows(u"payments"_s, m_other.id), 1);
        QCOMPARE(stock(m_other), 8);
        // Each shop's repeat is answered with its own first answer.
        QCOMPARE(sendWithKey(request(Sale, m_other), m_other, "shared-key").raw, theirs.raw);
        // Asked in the reverse order of the first two sends, so an answer kept per key alone, with
        // the last one winning, would show up here.
        QCOMPARE(sendWithKey(request(Sale, m_shop), m_shop, "shared-key").raw, mine.raw);
        QCOMPARE(rows(u"payments"_s, m_shop.id) + rows(u"payments"_s, m_other.id), 2);
    }

    // A refused write records nothing, its key included: once the stock is there, the same request
    // with the same key goes through.
    void refusedWriteKeepsNoKey()
    {
        const Request tooMuch = request(Sale, m_shop, 18);
        const QString before = m_fx->snapshot();
        // A key used for another request also gets 409. Here the key is new, so the refusal comes
        // from the stock: 20 wanted, 10 there.
        QCOMPARE(sendWithKey(tooMuch, m_shop, "big-sale").status, 409);
        QCOMPARE(m_fx->snapshot(), before);

        const qint64 product = m_fx->get(u"/product/list"_s, {}, m_shop.token).array().at(0).toObject().value(u"id"_s).toInteger();
        // The quantity is added to the stock, not set: 10 + 20 = 30.
        QCOMPARE(m_fx->post(u"/product/update-quantity"_s, {{u"product_id"_s, product}, {u"product_quantity"_s, u"20"_s}}, m_shop.token).status,
                 200);
        // Had the refusal stored its key, this would repeat the 409 instead of selling.
        QCOMPARE(sendWithKey(tooMuch, m_shop, "big-sale").status, 200);
        // 30 - 20 = 10, so the goods were taken once.
        QCOMPARE(stock(m_shop), 10);
    }

    // A sale the program made while it could not reach the server: its goods have left the shop,
    // so it is recorded even below zero stock, marked as made offline, at the time it was made;
    // sent again with its key it is answered as the first time.
    void saleMadeOfflineMayTakeStockBelowZero()
    {
        const Request tooMuch = request(Sale, m_shop, 18); // 20 of the 10 in stock
        // The second header carries the time of the sale and is what separates this send from the
        // refused one in the test above. Both sends below use the same headers, as a program
        // retrying after a lost answer would.
        const ServerFixture::Headers offline{{"Idempotency-Key", "offline-1"}, {"Brisko-Made-Offline", "2024-05-01 09:30:00"}};
        const auto first = m_fx->send(tooMuch.verb, tooMuch.path, tooMuch.query, tooMuch.body, m_shop.token, offline);
        QCOMPARE(first.status, 200);
        // The given time is taken as the payment date, not the time the request arrived.
        QCOMPARE(first.object().value(u"payment_date"_s).toString(), u"2024-05-01 09:30:00"_s);
        QCOMPARE(stock(m_shop), -10);
        const auto again = m_fx->send(tooMuch.verb, tooMuch.path, tooMuch.query, tooMuch.body, m_shop.token, offline);
        QCOMPARE(again.raw, first.raw);
        // A repeat that was recorded again would have taken the stock to -30.
        QCOMPARE(stock(m_shop), -10);
        QCOMPARE(rows(u"payments"_s, m_shop.id), 1);

        QUrlQuery day;
        day.addQueryItem(u"date"_s, u"2024-05-01"_s);
        // The report groups its sales by day. In a day's object "payment_code" is an array of
        // sales, unlike in the answer to a sale, where it is a single text.
        const QJsonObject sale = m_fx->get(u"/product/report-sale"_s, day, m_shop.token).array().at(0).toObject()
                                     .value(u"payment_code"_s).toArray().at(0).toObject();
        QCOMPARE(sale.value(u"made_offline"_s).toBool(), true);

        // The owner corrects the stock from below zero; lowering it further is still refused.
        const qint64 product = m_fx->get(u"/product/list"_s, {}, m_shop.token).array().at(0).toObject().value(u"id"_s).toInteger();
        // The correction is added to the negative stock: -10 + 4 = -6. The result is still below
        // zero and is accepted because it goes upwards.
        QCOMPARE(m_fx->post(u"/product/update-quantity"_s, {{u"product_id"_s, product}, {u"product_quantity"_s, u"4"_s}}, m_shop.token).status, 200);
        QCOMPARE(stock(m_shop), -6);
        QCOMPARE(m_fx->post(u"/product/update-quantity"_s, {{u"product_id"_s, product}, {u"product_quantity"_s, u"-1"_s}}, m_shop.token).status, 409);
        QCOMPARE(stock(m_shop), -6);

        // Made online, the same cart is still held to the stock; and a sale made offline of a
        // product taken off sale is refused all the same.
        QCOMPARE(sendWithKey(tooMuch, m_shop, "online-1").status, 409);
        // The product is taken off sale by setting its status to 0, after which its stock no
        // longer decides anything for the next request.
        QCOMPARE(m_fx->post(u"/product/inactive"_s, {{u"product_id"_s, product}, {u"product_status"_s, 0}}, m_shop.token).status, 200);
        // A new key and a later time make this a sale of its own; with "offline-1" the stored
        // answer would come back and the product's state would not be tested.
        const auto refused = m_fx->send(tooMuch.verb, tooMuch.path, tooMuch.query, tooMuch.body, m_shop.token,
                                        {{"Idempotency-Key", "offline-2"}, {"Brisko-Made-Offline", "2024-05-01 09:31:00"}});
        QCOMPARE(refused.status, 409);
        QCOMPARE(rows(u"payments"_s, m_shop.id), 1);
    }

    void offlineTimeMustBeATime_data()
    {
        QTest::addColumn<QByteArray>("made");
        QTest::addColumn<int>("status");
        QTest::newRow("words") << "yesterday"_ba << 400;
        QTest::newRow("no such month") << "2024-13-01 10:00:00"_ba << 400;
        QTest::newRow("date only") << "2024-05-01"_ba << 400;
        // An empty header is refused like a wrong one and is not treated as if it were missing.
        QTest::newRow("empty") << ""_ba << 400;
        // A time in the future is accepted, but the sale gets a current date. The test checks this
        // on the payment date it reads back.
        QTest::newRow("to come: read as now") << "2999-01-01 10:00:00"_ba << 200;
    }

    void offlineTimeMustBeATime()
    {
        QFETCH(QByteArray, made);
        QFETCH(int, status);
        const Request sale = request(Sale, m_shop);
        const QString before = m_fx->snapshot();
        // Sent without an idempotency key, so the time is judged on its own and no stored answer
        // can come into play.
        const auto answer = m_fx->send(sale.verb, sale.path, sale.query, sale.body, m_shop.token, {{"Brisko-Made-Offline", made}});
        QCOMPARE(answer.status, status);
        // A refused time must also leave the data as it was, and there is no payment date to look
        // at, so the row ends here.
        if (status != 200) {
            QCOMPARE(m_fx->snapshot(), before);
            return;
        }
        // Text comparison is enough here, because the date starts with a four-digit year.
        QVERIFY(answer.object().value(u"payment_date"_s).toString() < u"2999"_s);
    }

    // A key is honoured for a day; older keys are cleared and then mean nothing.
    void keysLastADay()
    {
        const Request sale = request(Sale, m_shop);
        const auto first = sendWithKey(sale, m_shop, "day-key");
        QCOMPARE(first.status, 200);
        // Moves the server's clock to the given number of hours from now and signs in again, so
        // the token is issued at the moved time. The offset counts from the real time and does not
        // add up: 25 after 23 means 25 hours, not 48.
        auto signInAt = [&](qint64 hours) {
            m_fx->server().setClockOffset(hours * 3600);
            m_shop.token = m_fx->post(u"/user/login"_s, {{u"email"_s, u"one@shop.la"_s}, {u"password"_s, u"secret-pass"_s}})
                               .object().value(u"access_token"_s).toString();
        };
        // One hour inside the day: 23 * 3600 = 82800 of 86400 seconds. The repeat is answered
        // although the token is a new one, so the key belongs to the shop and not to one sign-in.
        signInAt(23);
        QCOMPARE(sendWithKey(sale, m_shop, "day-key").raw, first.raw);
        QCOMPARE(rows(u"payments"_s, m_shop.id), 1);

        // One hour past the day: the same request with the same key is now a new sale with a
        // payment code of its own.
        signInAt(25);
        const auto later = sendWithKey(sale, m_shop, "day-key");
        QCOMPARE(later.status, 200);
        QVERIFY(later.object().value(u"payment_code"_s) != first.object().value(u"payment_code"_s));
        QCOMPARE(rows(u"payments"_s, m_shop.id), 2);
        // Two sales were made with a key, yet one key row is left: the old one was cleared and the
        // new sale stored its own.
        QCOMPARE(rows(u"idempotency_keys"_s, m_shop.id), 1);
    }

    void malformedKeyIsRefused_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("blank") << QByteArray(" ");
        // One character more than the longest length allowed, so the row tests the limit itself.
        QTest::newRow("longer than 255") << QByteArray(256, 'k');
        QTest::newRow("two words") << QByteArray("two words");
        QTest::newRow("not ASCII") << u"ກະແຈ"_s.toUtf8();
    }
    // The sale would go through with a proper key, so the 400 is due to the key. The unchanged
    // snapshot shows that the server does not fall back to recording the sale without one.
    void malformedKeyIsRefused()
    {
        QFETCH(QByteArray, key);
        const QString before = m_fx->snapshot();
        const auto reply = sendWithKey(request(Sale, m_shop), m_shop, key);
        QCOMPARE(reply.status, 400);
        QVERIFY(!reply.detail().isEmpty());
        QCOMPARE(m_fx->snapshot(), before);
    }

    // Several requests of one client find the token expired at once and each refreshes with the
    // same key: every one gets the same new pair, and none is signed out.
    void parallelRefreshesWithOneKey()
    {
        // The refresh key handed out when the shop was opened. It is sent in the body; no
        // Idempotency-Key header is involved in this test.
        const QString key = m_shop.user.value(u"key_active"_s).toString();
        // The fixture's helpers return a finished reply, so they would send one request after
        // another. A network manager of its own lets the five be under way together.
        QNetworkAccessManager network;
        QList<QNetworkReply *> replies;
        for (int i = 0; i < 5; ++i) {
            QNetworkRequest request(QUrl(u"http://127.0.0.1:%1/user/refresh-token"_s.arg(m_fx->port())));
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
            replies << network.post(request, json({{u"key_active"_s, key}}));
        }
        // The replies are finished by the event loop, which qWaitFor keeps running, for 10 seconds
        // at most.
        QVERIFY(QTest::qWaitFor([&] { return std::all_of(replies.cbegin(), replies.cend(), [](QNetworkReply *r) { return r->isFinished(); }); }, 10000));
        // Equal tokens collapse into one entry, so a size of 1 means that all five answers carried
        // the same token.
        QSet<QString> tokens;
        for (QNetworkReply *reply : std::as_const(replies)) {
            tokens << QJsonDocument::fromJson(reply->readAll()).object().value(u"access_token"_s).toString();
            reply->deleteLater();
        }
        QCOMPARE(tokens.size(), 1);
        // Five failed answers would also give a single entry, an empty text; this check rules that
        // out.
        QVERIFY(!tokens.begin()->isEmpty());
        QCOMPARE(m_fx->get(u"/product/list"_s, {}, *tokens.begin()).status, 200);
    }
};

// Runs without a GUI application. The moc file is included below because the class with Q_OBJECT
// is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(IdempotencyTest)
#include "tst_idempotency.moc"
