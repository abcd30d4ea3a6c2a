// A shop's day over real HTTP: accounts, products, an order sold at the counter, the reports,
// a cancellation, a shipment moved through its statuses, carrier accounts, and a second shop
// that can neither see nor change any of it. Every test starts from an empty server and builds
// the shop it needs, so each one runs on its own.
#include "crypto.h"
#include "json_input.h"
#include "server_fixture.h"

#include <QFileInfo>

#include <QDate>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Plays a shop's work against a server held by ServerFixture and checks both the HTTP answers and,
// in places, the rows behind them. init() gives each test, and each row of a data-driven test, a
// new fixture and cleared members. Helpers then build the state step by step and leave their
// results in those members: openShops() comes first, stockShelf() needs the signed-in shop, and
// sellOrder() and shipSale() need the stocked products. trackParcel() needs the parcel from
// shipSale(). A failed check inside a helper ends that helper alone, so the tests ask
// currentTestFailed() before they go on.
class ShopDayTest : public QObject
{
    Q_OBJECT

private:
    // The server under test with its database. It is replaced before each test, so nothing taken
    // from it may be kept across tests.
    std::unique_ptr<ServerFixture> m_fx;
    // The shop whose day is played; most requests carry its token and id.
    ServerFixture::Shop m_shop;
    // The second shop, used to show that accounts are kept apart.
    ServerFixture::Shop m_other;
    // Product ids, 0 until a product was created and again after a refused creation, so
    // stockShelf() can check them.
    qint64 m_coffee = 0;
    qint64 m_tea = 0;
    // The number handed out for an online order; sellOrder() pays with it as the payment code.
    QString m_orderNumber;
    // The code the server answered for the sale made in sellOrder().
    QString m_saleCode;
    // The code of the sale that a parcel belongs to. shipmentRecord() reads it, so it has to be
    // set before a parcel is created.
    QString m_shippedSale;
    qint64 m_tracking = 0;

    // Builds the query with the shop's id first and the extra pairs after it. A name given twice
    // stays twice, which the list of long pending parcels uses to send two statuses.
    QUrlQuery mine(std::initializer_list<std::pair<QString, QString>> extra = {}) const
    {
        QUrlQuery query;
        query.addQueryItem(u"user_id"_s, userIdText(m_shop.id));
        for (const auto &[key, value] : extra)
            query.addQueryItem(key, value);
        return query;
    }
    // Looks the product up in the shop's list, the way the program sees it. A product that left
    // the list gives an empty object.
    QJsonObject product(qint64 id)
    {
        const auto list = m_fx->get(u"/product/list"_s, mine(), m_shop.token).array();
        for (const auto &value : list) {
            if (value.toObject().value(u"id"_s).toInteger() == id)
                return value.toObject();
        }
        return {};
    }
    // The report is a list of days, and "payment_code" is used at two levels: in a day it names
    // the array of sales, in a sale it is the code itself. Ten days are read, and an unknown code
    // gives an empty object.
    QJsonObject saleInReport(const QString &code)
    {
        const auto groups = m_fx->get(u"/product/report-sale"_s,
                                      mine({{u"limit"_s, u"10"_s}, {u"offset"_s, u"0"_s}, {u"date"_s, QString()}}),
                                      m_shop.token)
                                .array();
        for (const auto &group : groups) {
            for (const auto &sale : group.toObject().value(u"payment_code"_s).toArray()) {
                if (sale.toObject().value(u"payment_code"_s).toString() == code)
                    return sale.toObject();
            }
        }
        return {};
    }
    // The ids of the parcels the server lists as notices for one status. The two flags choose the
    // kind: 1, 0 asks for arrivals and 0, 1 for parcels ready to be picked up.
    QList<qint64> noticeIds(int statusIndex, int arrived, int delivered)
    {
        QUrlQuery query = mine({{u"tracking_status"_s, statusAt(statusIndex)},
                                {u"notify_arrived"_s, QString::number(arrived)},
                                {u"notify_delivered"_s, QString::number(delivered)}});
        QList<qint64> ids;
        // Each entry wraps the parcel in a "Tracking" object, so the id is one level further down.
        for (const auto &entry : m_fx->get(u"/logistics/list-notification-tracking"_s, query, m_shop.token).array())
            ids.append(entry.toObject().value(u"Tracking"_s).toObject().value(u"id"_s).toInteger());
        return ids;
    }
    // The shop of the day and a second one, both signed in.
    void openShops()
    {
        // Phone and e-mail differ between the two shops, since a phone number that is already
        // taken is refused with 409.
        m_shop = m_fx->openShop(u"ຮ້ານດາວ"_s, u"02055512345"_s, u"dao@shop.la"_s);
        m_other = m_fx->openShop(u"ຮ້ານອື່ນ"_s, u"02099988877"_s, u"other@shop.la"_s);
    }
    // Returns the new product's id, or 0 when the server refused it. Quantity and prices are sent
    // as text, as the product form does.
    qint64 addProduct(const QString &name, const QString &code, int quantity, int buyPrice, int salePrice, const QString &unit)
    {
        const auto created = m_fx->post(u"/product/create"_s,
                                        {{u"user_id"_s, m_shop.id}, {u"product_name"_s, name}, {u"product_code"_s, code},
                                         {u"product_quantity"_s, QString::number(quantity)},
                                         {u"buy_price"_s, QString::number(buyPrice)}, {u"sale_price"_s, QString::number(salePrice)},
                                         {u"product_unit"_s, unit}, {u"product_photo"_s, QJsonValue::Null}, {u"product_status"_s, 1}},
                                        m_shop.token);
        return created.status == 200 ? created.object().value(u"id"_s).toInteger() : 0;
    }
    // Coffee (22 in stock, bought at 8,000, sold at 18,000) and tea (5, 3,000, 5,000).
    void stockShelf()
    {
        // These numbers carry through the whole class: the totals, costs and stock levels that the
        // tests expect are worked out from them.
        m_coffee = addProduct(u"ກາເຟເຢັນ ໃຫຍ່"_s, u"C01"_s, 22, 8000, 18000, u"ແກ້ວ"_s);
        m_tea = addProduct(u"ຊາ"_s, u"T01"_s, 5, 3000, 5000, u"ຈອກ"_s);
        // QVERIFY returns from the function it stands in and no further, so the calling test has
        // to ask currentTestFailed() itself.
        QVERIFY(m_coffee > 0 && m_tea > 0);
    }
    // Two coffees and one tea: 2 x 18,000 + 5,000 = 41,000 in sales and 2 x 8,000 + 3,000 = 19,000
    // in cost. It reads the product ids, so stockShelf() has to run first.
    QJsonArray counterCart() const
    {
        return QJsonArray{
            QJsonObject{{u"id"_s, m_coffee}, {u"product_name"_s, u"ກາເຟເຢັນ ໃຫຍ່"_s}, {u"product_quantity"_s, 2},
                        {u"buy_price"_s, 8000.0}, {u"sale_price"_s, 18000.0}},
            QJsonObject{{u"id"_s, m_tea}, {u"product_name"_s, u"ຊາ"_s}, {u"product_quantity"_s, 1},
                        {u"buy_price"_s, 3000.0}, {u"sale_price"_s, 5000.0}},
        };
    }
    // An online order paid at the counter: two coffees and a tea, 1,000 off.
    void sellOrder()
    {
        // An order number is fetched first, with a GET request, although this creates the order.
        m_orderNumber = m_fx->get(u"/product/create-order"_s, mine({{u"platform_order"_s, u"Facebook"_s}}), m_shop.token)
                            .object().value(u"order_number"_s).toString();
        QVERIFY(!m_orderNumber.isEmpty());
        // Paying with the order number ties the sale to that order. With 1,000 off, 40,000 is
        // paid.
        const auto sale = m_fx->post(u"/payment/create"_s,
                                     {{u"user_id"_s, m_shop.id}, {u"items"_s, counterCart()}, {u"discount_amount"_s, u"1000"_s},
                                      {u"payment_code"_s, m_orderNumber}},
                                     m_shop.token);
        QCOMPARE(sale.status, 200);
        // Kept apart from the order number, because the tests compare the two.
        m_saleCode = sale.object().value(u"payment_code"_s).toString();
    }
    // A parcel for the sale in m_shippedSale, at the first status and without a tracking number.
    // Its price of 54,000 is three coffees at 18,000, and its order date is far enough back to
    // count as long pending.
    QJsonObject shipmentRecord() const
    {
        return {{u"user_id"_s, m_shop.id}, {u"product_detail"_s, u"ກາເຟ"_s}, {u"sale_price"_s, u"54000"_s},
                {u"client_name"_s, u"ນາງ ແກ້ວ"_s}, {u"client_phone"_s, u"55512399"_s},
                {u"client_address"_s, u"ສາຂາ ໂພນຕ້ອງ, ຈັນທະບູລີ, ນະຄອນຫຼວງ"_s},
                {u"company_logistic"_s, u"ອານຸສິດ"_s}, {u"date_order"_s, u"2024-05-01T14:30:00.000"_s},
                {u"pay_option"_s, u"ຈ່າຍເຄື່ອງປາຍທາງ (COD)"_s}, {u"pay_hipping"_s, u"false"_s},
                {u"tracking_status"_s, statusAt(0)}, {u"payment_code"_s, m_shippedSale},
                {u"date_update"_s, u"2024-05-01T14:30:00.000"_s}, {u"tracking_number"_s, QString()}};
    }
    // Three coffees sold and sent as one parcel.
    void shipSale()
    {
        // No order is involved here, so the payment code is empty and the server has to supply
        // one. Three coffees leave 22 - 3 = 19 in stock.
        const auto sale = m_fx->post(u"/payment/create"_s,
                                     {{u"user_id"_s, m_shop.id},
                                      {u"items"_s, QJsonArray{QJsonObject{{u"id"_s, m_coffee}, {u"product_name"_s, u"ກາເຟ"_s},
                                                                          {u"product_quantity"_s, 3}, {u"buy_price"_s, 8000.0},
                                                                          {u"sale_price"_s, 18000.0}}}},
                                      {u"discount_amount"_s, u"0"_s}, {u"payment_code"_s, QString()}},
                                     m_shop.token);
        QCOMPARE(sale.status, 200);
        m_shippedSale = sale.object().value(u"payment_code"_s).toString();
        // An empty code would leave the parcel without a sale, so the helper stops before it sends
        // the record.
        QVERIFY(!m_shippedSale.isEmpty());

        // The record is built here and not earlier, since it takes the sale's code from the member
        // set just above.
        const auto created = m_fx->post(u"/tracking/create"_s, shipmentRecord(), m_shop.token);
        QCOMPARE(created.status, 200);
        m_tracking = created.object().value(u"id"_s).toInteger();
        QVERIFY(m_tracking > 0);
    }
    // The parcel as the day leaves it: a tracking number, the customer's full name, sent from the origin.
    void trackParcel()
    {
        // The update sends the whole record again with the parcel's id added, and changes the
        // client's name alone.
        QJsonObject edited = shipmentRecord();
        edited.insert(u"id"_s, m_tracking);
        edited.insert(u"client_name"_s, u"ນາງ ແກ້ວມະນີ"_s);
        QCOMPARE(m_fx->post(u"/tracking/update"_s, edited, m_shop.token).status, 200);
        // The tracking number has a request of its own. It follows the edit, whose record still
        // carries an empty number.
        QCOMPARE(m_fx->post(u"/tracking/tracking_number"_s, {{u"tracking_id"_s, m_tracking}, {u"tracking_number"_s, u"AN-778899"_s}}, m_shop.token).status, 200);
        // The search tests rely on the parcel standing at status index 2 from here on.
        QCOMPARE(m_fx->post(u"/tracking/tracking_status"_s, {{u"tracking_id"_s, m_tracking}, {u"tracking_status"_s, statusAt(2)}}, m_shop.token).status, 200);
    }
    // Runs the list with a keyword and returns the ids found, at most ten; an empty keyword leaves
    // the list unfiltered.
    QList<qint64> searchIds(const QString &keyword)
    {
        QList<qint64> ids;
        const auto reply = m_fx->get(u"/tracking/list"_s,
                                     mine({{u"offset"_s, u"0"_s}, {u"limit"_s, u"10"_s}, {u"keyword"_s, keyword}}),
                                     m_shop.token);
        for (const auto &entry : reply.array())
            ids.append(entry.toObject().value(u"Tracking"_s).toObject().value(u"id"_s).toInteger());
        return ids;
    }

private Q_SLOTS:
    // The bearer scheme's name in any case; a new database readable by the server's user only.
    void bearerAnyCaseAndPrivateDatabase()
    {
        openShops();
        // This local query hides the member function of the same name within the test.
        const QUrlQuery mine{{u"user_id"_s, QString::number(m_shop.id)}};
        for (const QByteArray &scheme : {QByteArray("bearer "), QByteArray("BEARER "), QByteArray("Bearer ")}) {
            // The token argument is left empty and the header is given by hand, so the spelling of
            // the scheme reaches the server as written.
            const ServerFixture::Reply reply = m_fx->send("GET", u"/product/list"_s, mine, {}, QString(), {{"Authorization", scheme + m_shop.token.toLatin1()}});
            QCOMPARE(reply.status, 200);
        }
        const QFileInfo database(m_fx->database().databaseName());
        // The group's and others' read and write bits must all be clear. A file with mode 0644
        // would keep two of them and fail.
        QCOMPARE(database.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    // Qt Test calls this before each test function and before each row of a data-driven one, so
    // rows do not see each other's sales or parcels.
    void init()
    {
        m_fx = std::make_unique<ServerFixture>();
        // The members outlive a test, because one object runs them all. Without this reset a test
        // could pass on an id left over from the one before.
        m_shop = m_other = ServerFixture::Shop();
        m_coffee = m_tea = m_tracking = 0;
        m_orderNumber.clear();
        m_saleCode.clear();
        m_shippedSale.clear();
    }
    // Called after a failed test too, so the server and its database are gone before the next ones
    // are made.
    void cleanup()
    {
        m_fx.reset();
    }

    // Goes through the account requests one by one instead of using openShops(), and fills m_shop
    // itself from the sign-in answer.
    void signUpAndSignIn()
    {
        const auto signup = m_fx->post(u"/user/signup"_s, {{u"name"_s, u"ຮ້ານດາວ"_s}, {u"phone"_s, u"02055512345"_s},
                                                           {u"email"_s, u"dao@shop.la"_s}, {u"password"_s, u"secret-pass"_s}});
        QCOMPARE(signup.status, 200);
        // The phone number is taken while the e-mail is new; one clash is enough for a 409.
        const auto again = m_fx->post(u"/user/signup"_s, {{u"name"_s, u"x"_s}, {u"phone"_s, u"02055512345"_s},
                                                          {u"email"_s, u"other@shop.la"_s}, {u"password"_s, u"secret-pass"_s}});
        QCOMPARE(again.status, 409);
        QVERIFY(!again.detail().isEmpty());

        const auto wrong = m_fx->post(u"/user/login"_s, {{u"email"_s, u"dao@shop.la"_s}, {u"password"_s, u"wrong-pass"_s}});
        // A wrong password is answered with 400. 401 is what an expired or unknown token gets.
        QCOMPARE(wrong.status, 400);
        QVERIFY(!wrong.detail().isEmpty());

        // Sign-in by phone number and by e-mail (in any case) both work.
        const auto byPhone = m_fx->post(u"/user/login"_s, {{u"email"_s, u"02055512345"_s}, {u"password"_s, u"secret-pass"_s}});
        QCOMPARE(byPhone.status, 200);
        // The capitals differ from the address given at sign-up.
        const auto login = m_fx->post(u"/user/login"_s, {{u"email"_s, u"DAO@shop.la"_s}, {u"password"_s, u"secret-pass"_s}});
        QCOMPARE(login.status, 200);
        // From here on the shop's token, record and id are in place for the requests below, as
        // openShop() would have left them.
        m_shop.token = login.object().value(u"access_token"_s).toString();
        m_shop.user = login.object().value(u"user"_s).toObject();
        m_shop.id = m_shop.user.value(u"id"_s).toInteger();
        QVERIFY(m_shop.token.size() >= 40);
        // Tests that the keys are there, not that they hold something: a new shop has no logo yet,
        // but the key has to be in the record all the same.
        for (const char *key : {"id", "name", "phone", "email", "logo", "platform_order", "key_active"})
            QVERIFY2(m_shop.user.contains(QLatin1String(key)), key);
        QCOMPARE(m_shop.user.value(u"name"_s).toString(), u"ຮ້ານດາວ"_s);

        // The password is stored as an argon2id hash, never as given.
        QSqlQuery stored(m_fx->database());
        QVERIFY(stored.exec(u"SELECT password_hash FROM users WHERE id = %1"_s.arg(m_shop.id)) && stored.next());
        // An encoded argon2 hash begins with the name of its variant, so the prefix tells the
        // stored value from the password itself.
        QVERIFY(stored.value(0).toString().startsWith(u"$argon2id$"_s));

        const auto protectedAnswer = m_fx->get(u"/user/protected"_s, {}, m_shop.token);
        QCOMPARE(protectedAnswer.status, 200);
        QVERIFY(m_fx->post(u"/user/save-firebase-token"_s,
                           {{u"user_id"_s, m_shop.id}, {u"firebase_token"_s, u"canot_get_firebase_token"_s}}, m_shop.token)
                    .status
                == 200);
        const auto version = m_fx->get(u"/user/check-version"_s, QUrlQuery(u"platform=windows"_s), m_shop.token);
        QCOMPARE(version.object().value(u"latest_version"_s).toString(), u"2.0.1"_s);
        QVERIFY(!version.object().value(u"download_url"_s).toString().isEmpty());
        const auto used = m_fx->get(u"/user/update-version-curent"_s, mine({{u"version"_s, u"1.7.6"_s}}), m_shop.token);
        // The result is read as a JSON true; a text such as "true" would convert to false here.
        QCOMPARE(used.object().value(u"result"_s).toBool(), true);

        m_other = m_fx->openShop(u"ຮ້ານອື່ນ"_s, u"02099988877"_s, u"other@shop.la"_s);
        // Two accounts must not end up with one id, since everything a shop owns hangs on it.
        QVERIFY(m_other.id != m_shop.id);
    }

    // Follows one session through expiry, refresh, a repeated refresh, and a replay after the
    // grace time that ends the session.
    void expiredTokenIsRefreshed()
    {
        openShops();
        if (QTest::currentTestFailed())
            return;
        // Moves the server's clock two hours ahead, 7,200 seconds, which is past the life of the
        // token. The offset counts from real time and replaces the one set before, so the later
        // step has to add these two hours again.
        m_fx->server().setClockOffset(2 * 3600);
        const auto expired = m_fx->get(u"/product/list"_s, mine(), m_shop.token);
        QCOMPARE(expired.status, 401);
        QVERIFY(!expired.detail().isEmpty());
        // An unknown token gets the same status as an expired one.
        const auto unknown = m_fx->get(u"/product/list"_s, mine(), u"not-a-token"_s);
        QCOMPARE(unknown.status, 401);

        const QString oldKey = m_shop.user.value(u"key_active"_s).toString();
        // Sent without a token, since the one the shop holds has expired; the refresh key alone
        // identifies the session.
        const auto refreshed = m_fx->post(u"/user/refresh-token"_s, {{u"key_active"_s, oldKey}});
        QCOMPARE(refreshed.status, 200);
        const QString newToken = refreshed.object().value(u"access_token"_s).toString();
        QVERIFY(!newToken.isEmpty());
        QVERIFY(newToken != m_shop.token);
        const QJsonObject user = refreshed.object().value(u"user"_s).toObject();
        QCOMPARE(user.value(u"id"_s).toInteger(), m_shop.id);
        // Both halves of the pair change: the access token and the key for the next refresh.
        QVERIFY(user.value(u"key_active"_s).toString() != oldKey);

        // The refresh key is rotated. Sent again at once (a second request that refreshed in
        // parallel), it answers the same new pair.
        const auto reused = m_fx->post(u"/user/refresh-token"_s, {{u"key_active"_s, oldKey}});
        QCOMPARE(reused.status, 200);
        QCOMPARE(reused.object().value(u"access_token"_s).toString(), newToken);
        QCOMPARE(reused.object().value(u"user"_s).toObject().value(u"key_active"_s), user.value(u"key_active"_s));
        const auto bogus = m_fx->post(u"/user/refresh-token"_s, {{u"key_active"_s, u"bogus"_s}});
        // A key the server does not know is answered with the number 0 in place of a token.
        // Comparing with QJsonValue(0) would fail on the text "0" or on a missing key.
        QCOMPARE(bogus.object().value(u"access_token"_s), QJsonValue(0));
        QCOMPARE(m_fx->get(u"/product/list"_s, mine(), newToken).status, 200);

        // Sent after the grace window, the used key is a copy in someone else's hands: refused
        // with "access_token" 0, and the session it belonged to ends.
        m_fx->server().setClockOffset(2 * 3600 + m_fx->server().settings().refreshGraceSeconds + 1);
        // The old key was still good for a repeat above. One second past the grace time the same
        // request counts as a replay.
        const auto replayed = m_fx->post(u"/user/refresh-token"_s, {{u"key_active"_s, oldKey}});
        QCOMPARE(replayed.status, 200);
        QCOMPARE(replayed.object().value(u"access_token"_s), QJsonValue(0));
        // The token from the proper refresh stops working as well, since it belongs to the session
        // that was ended.
        QCOMPARE(m_fx->get(u"/product/list"_s, mine(), newToken).status, 401);
        // The newer refresh key is refused too, so neither holder can carry on without the
        // password.
        QCOMPARE(m_fx->post(u"/user/refresh-token"_s, {{u"key_active"_s, user.value(u"key_active"_s).toString()}})
                     .object().value(u"access_token"_s), QJsonValue(0));
        // The other shop signed in before the clock moved; it signs in again.
        const auto login = m_fx->post(u"/user/login"_s, {{u"email"_s, u"other@shop.la"_s}, {u"password"_s, u"secret-pass"_s}});
        // A sign-in by password still works at the shifted time, and for another shop, so the
        // ended session did not affect other accounts.
        QCOMPARE(login.status, 200);
    }

    // Creates, edits, restocks, pictures and removes products, reading each result back through
    // the product list.
    void productsAndStock()
    {
        openShops();
        if (QTest::currentTestFailed())
            return;
        const auto created = m_fx->post(u"/product/create"_s,
                                        {{u"user_id"_s, m_shop.id}, {u"product_name"_s, u"ກາເຟເຢັນ"_s}, {u"product_code"_s, u"C01"_s},
                                         {u"product_quantity"_s, u"20"_s}, {u"buy_price"_s, u"8000"_s},
                                         {u"sale_price"_s, u"15000"_s}, {u"product_unit"_s, u"ແກ້ວ"_s},
                                         {u"product_photo"_s, QJsonValue::Null}, {u"product_status"_s, 1}},
                                        m_shop.token);
        QCOMPARE(created.status, 200);
        m_coffee = created.object().value(u"id"_s).toInteger();
        const auto tea = m_fx->post(u"/product/create"_s,
                                    {{u"user_id"_s, m_shop.id}, {u"product_name"_s, u"ຊາ"_s}, {u"product_code"_s, u"T01"_s},
                                     {u"product_quantity"_s, u"5"_s}, {u"buy_price"_s, u"3000"_s},
                                     {u"sale_price"_s, u"5000"_s}, {u"product_unit"_s, u"ຈອກ"_s},
                                     {u"product_photo"_s, QJsonValue::Null}, {u"product_status"_s, 1}},
                                    m_shop.token);
        m_tea = tea.object().value(u"id"_s).toInteger();

        // Newest first; stock and prices travel as text.
        const auto list = m_fx->get(u"/product/list"_s, mine(), m_shop.token).array();
        QCOMPARE(list.size(), 2);
        // The tea was created second and comes first.
        QCOMPARE(list.at(0).toObject().value(u"id"_s).toInteger(), m_tea);
        // Compared as a JSON text; the number 20 would not be equal.
        QCOMPARE(list.at(1).toObject().value(u"product_quantity"_s), QJsonValue(u"20"_s));
        QCOMPARE(list.at(1).toObject().value(u"sale_price"_s), QJsonValue(u"15000"_s));

        // Starts from the record as the list gives it, changes two fields and sends the whole of
        // it back, with the owner's id added.
        QJsonObject edit = product(m_coffee);
        edit.insert(u"product_name"_s, u"ກາເຟເຢັນ ໃຫຍ່"_s);
        edit.insert(u"sale_price"_s, u"18000"_s);
        edit.insert(u"user_id"_s, m_shop.id);
        QCOMPARE(m_fx->post(u"/product/update"_s, edit, m_shop.token).status, 200);
        QCOMPARE(product(m_coffee).value(u"product_name"_s).toString(), u"ກາເຟເຢັນ ໃຫຍ່"_s);
        QCOMPARE(product(m_coffee).value(u"sale_price"_s).toString(), u"18000"_s);

        const auto units = m_fx->get(u"/product/group_by_unit"_s, mine(), m_shop.token).array();
        // The two products are sold by different units, so there are two groups.
        QCOMPARE(units.size(), 2);

        // The quantity here is a change and not a new level: 20 + 5 - 3 = 22 after both requests.
        QCOMPARE(m_fx->post(u"/product/update-quantity"_s, {{u"product_id"_s, m_coffee}, {u"product_quantity"_s, u"5"_s}}, m_shop.token).status, 200);
        QCOMPARE(m_fx->post(u"/product/update-quantity"_s, {{u"product_id"_s, m_coffee}, {u"product_quantity"_s, u"-3"_s}}, m_shop.token).status, 200);
        QCOMPARE(product(m_coffee).value(u"product_quantity"_s).toString(), u"22"_s);
        // 22 - 23 would leave the stock at -1. The request is refused with 409 and the stock stays
        // at 22.
        const auto tooMuch = m_fx->post(u"/product/update-quantity"_s, {{u"product_id"_s, m_coffee}, {u"product_quantity"_s, u"-23"_s}}, m_shop.token);
        QCOMPARE(tooMuch.status, 409);
        QCOMPARE(product(m_coffee).value(u"product_quantity"_s).toString(), u"22"_s);

        // The product's id goes out as text in this request, unlike the numbers above.
        const QString photo = pictureBase64();
        QCOMPARE(m_fx->post(u"/product/edit_image"_s, {{u"product_id"_s, QString::number(m_coffee)}, {u"product_photo"_s, photo}}, m_shop.token).status, 200);
        QCOMPARE(product(m_coffee).value(u"product_photo"_s).toString(), photo);
        // An update that leaves out the photo keeps it; the form's update sends it back unchanged.
        QJsonObject withoutPhoto = product(m_coffee);
        // Removing the key is different from sending null: the update then says nothing about the
        // photo.
        withoutPhoto.remove(u"product_photo"_s);
        QCOMPARE(m_fx->post(u"/product/update"_s, withoutPhoto, m_shop.token).status, 200);
        QCOMPARE(product(m_coffee).value(u"product_photo"_s).toString(), photo);

        // A third product, deleted: it leaves the list but stays stored.
        const auto gone = m_fx->post(u"/product/create"_s,
                                     {{u"user_id"_s, m_shop.id}, {u"product_name"_s, u"ນ້ຳ"_s}, {u"product_code"_s, u"W"_s},
                                      {u"product_quantity"_s, u"1"_s}, {u"buy_price"_s, u"1"_s}, {u"sale_price"_s, u"2"_s},
                                      {u"product_unit"_s, u"ຕຸກ"_s}},
                                     m_shop.token);
        const qint64 goneId = gone.object().value(u"id"_s).toInteger();
        QCOMPARE(m_fx->post(u"/product/inactive"_s, {{u"product_id"_s, goneId}, {u"product_status"_s, 0}}, m_shop.token).status, 200);
        // product() searches the shop's list, so an empty object means that the deleted product is
        // no longer in it.
        QVERIFY(product(goneId).isEmpty());
        QCOMPARE(m_fx->get(u"/product/list"_s, mine(), m_shop.token).array().size(), 2);
    }

    // Takes two online orders, deletes one, sells the other, and tries to sell it a second time.
    void orderSoldAtTheCounter()
    {
        openShops();
        stockShelf();
        if (QTest::currentTestFailed())
            return;
        const auto order = m_fx->get(u"/product/create-order"_s, mine({{u"platform_order"_s, u"Facebook"_s}}), m_shop.token);
        QCOMPARE(order.status, 200);
        m_orderNumber = order.object().value(u"order_number"_s).toString();
        QVERIFY(!m_orderNumber.isEmpty());
        // An order without a platform: the empty text comes back as null, which is not equal to an
        // empty JSON text.
        const auto second = m_fx->get(u"/product/create-order"_s, mine({{u"platform_order"_s, QString()}}), m_shop.token);
        QVERIFY(second.object().value(u"order_number"_s).toString() != m_orderNumber);
        QCOMPARE(second.object().value(u"platform_order"_s), QJsonValue(QJsonValue::Null));
        // Both orders are open at this point.
        const auto orders = m_fx->get(u"/product/list-order"_s, mine(), m_shop.token).array();
        QCOMPARE(orders.size(), 2);
        // The order date carries a day and a time with a space between them, not the ISO form with
        // a "T".
        QVERIFY(orders.at(0).toObject().value(u"order_date"_s).toString().contains(u' '));
        // Deleted by the order's id; the order number is not used for this.
        QCOMPARE(m_fx->post(u"/product/delete-order"_s, {{u"order_id"_s, second.object().value(u"id"_s).toInteger()}}, m_shop.token).status, 200);
        QCOMPARE(m_fx->get(u"/product/list-order"_s, mine(), m_shop.token).array().size(), 1);

        const QJsonArray cart = counterCart();
        const auto sale = m_fx->post(u"/payment/create"_s,
                                     {{u"user_id"_s, m_shop.id}, {u"items"_s, cart}, {u"discount_amount"_s, u"1000"_s},
                                      {u"payment_code"_s, m_orderNumber}},
                                     m_shop.token);
        QCOMPARE(sale.status, 200);
        QCOMPARE(sale.object().value(u"status"_s), QJsonValue(true));
        m_saleCode = sale.object().value(u"payment_code"_s).toString();
        // The sale takes over the order's number as its own code.
        QCOMPARE(m_saleCode, m_orderNumber);
        // fromString() gives an invalid date for text that does not fit the pattern, so this
        // checks the format and the value at once.
        QVERIFY(QDateTime::fromString(sale.object().value(u"payment_date"_s).toString(), u"yyyy-MM-dd HH:mm:ss"_s).isValid());
        // 22 - 2 = 20 coffees and, on the next line, 5 - 1 = 4 teas.
        QCOMPARE(product(m_coffee).value(u"product_quantity"_s).toString(), u"20"_s);
        QCOMPARE(product(m_tea).value(u"product_quantity"_s).toString(), u"4"_s);

        // The same order paid again, with another discount. It is refused with 409, and the stock
        // stays at 20 where a second sale would have left 18.
        const auto twice = m_fx->post(u"/payment/create"_s,
                                      {{u"user_id"_s, m_shop.id}, {u"items"_s, cart}, {u"discount_amount"_s, u"0"_s},
                                       {u"payment_code"_s, m_orderNumber}},
                                      m_shop.token);
        QCOMPARE(twice.status, 409);
        QCOMPARE(product(m_coffee).value(u"product_quantity"_s).toString(), u"20"_s);
    }

    // Makes one sale and reads it back through the daily report, the five periods, a search by
    // dates and the order summary, which all have to agree.
    void saleShowsInEveryReport()
    {
        openShops();
        stockShelf();
        sellOrder();
        if (QTest::currentTestFailed())
            return;
        const QJsonObject sale = saleInReport(m_saleCode);
        // 2 x 18,000 + 5,000 = 41,000 before the discount; less 1,000, 40,000 is paid.
        QCOMPARE(sale.value(u"total_amount"_s).toDouble(), 41000.0);
        QCOMPARE(sale.value(u"total_discount"_s).toDouble(), 1000.0);
        QCOMPARE(sale.value(u"total_payment"_s).toDouble(), 40000.0);
        const QJsonArray items = sale.value(u"items"_s).toArray();
        QCOMPARE(items.size(), 2);
        // The lines keep the order of the cart, coffee first.
        QCOMPARE(items.at(0).toObject().value(u"item"_s).toString(), u"ກາເຟເຢັນ ໃຫຍ່"_s);
        QCOMPARE(items.at(0).toObject().value(u"quantity"_s).toInteger(), 2);
        // "amount" is the price of one unit, 18,000, and not the 36,000 of the whole line.
        QCOMPARE(items.at(0).toObject().value(u"amount"_s).toDouble(), 18000.0);
        // A sale without a parcel still has the key, with an empty list.
        QCOMPARE(sale.value(u"shipping"_s).toArray().size(), 0);

        // Filtered to today, and to a day without sales.
        const QString today = m_fx->server().now().date().toString(u"yyyy-MM-dd"_s);
        const auto day = m_fx->get(u"/product/report-sale"_s, mine({{u"limit"_s, u"10"_s}, {u"offset"_s, u"0"_s}, {u"date"_s, today}}), m_shop.token).array();
        QCOMPARE(day.size(), 1);
        QCOMPARE(day.at(0).toObject().value(u"date"_s).toString(), today);
        QCOMPARE(m_fx->get(u"/product/report-sale"_s, mine({{u"limit"_s, u"10"_s}, {u"offset"_s, u"0"_s}, {u"date"_s, u"2001-01-01"_s}}), m_shop.token).array().size(), 0);

        const auto periods = m_fx->get(u"/payment/report-sale-summary-dmy"_s, mine(), m_shop.token).array();
        QCOMPARE(periods.size(), 5);
        // Each period sits at a fixed position under a key of its own, so the loop needs both the
        // index and the name.
        const QStringList keys{u"data_day"_s, u"data_week"_s, u"data_month"_s, u"data_year"_s, u"data_all"_s};
        for (int i = 0; i < 5; ++i) {
            const QJsonObject summary = periods.at(i).toObject().value(keys.at(i)).toObject();
            // One sale with two lines counts as 1.
            QCOMPARE(summary.value(u"count_item"_s).toInteger(), 1);
            QCOMPARE(summary.value(u"total_all"_s).toDouble(), 40000.0);
            QCOMPARE(summary.value(u"total_capital"_s).toDouble(), 19000.0);
            // 40,000 paid less 19,000 in cost gives 21,000, so the discount comes out of the
            // profit.
            QCOMPARE(summary.value(u"total_profit"_s).toDouble(), 21000.0);
        }
        // The start may lie after the end: the range is read either way round.
        const auto range = m_fx->get(u"/payment/report-sale-summary-by-search"_s,
                                     mine({{u"date_start"_s, today}, {u"date_end"_s, u"2020-01-01"_s}}), m_shop.token).array();
        // Today as the start and 2020 as the end still finds the sale.
        QCOMPARE(range.at(0).toObject().value(u"count_item"_s).toInteger(), 1);
        const auto before = m_fx->get(u"/payment/report-sale-summary-by-search"_s,
                                      mine({{u"date_start"_s, u"2020-01-01"_s}, {u"date_end"_s, u"2020-01-31"_s}}), m_shop.token).array();
        // A range without sales still returns an entry, with a count of 0.
        QCOMPARE(before.at(0).toObject().value(u"count_item"_s).toInteger(), 0);

        const auto byOrder = m_fx->get(u"/tracking/report-by-order-number"_s, mine({{u"order_number"_s, m_saleCode}}), m_shop.token).object();
        // The summary by order number gives the price after the discount, 40,000, in line with the
        // other reports.
        QCOMPARE(byOrder.value(u"total_price_sale"_s).toDouble(), 40000.0);
        QCOMPARE(byOrder.value(u"total_profit"_s).toDouble(), 21000.0);
    }

    // The cart gives the selling price; what the goods cost is what the catalogue says, whatever
    // the cart sent, and a later change of the catalogue leaves the recorded sale as it was.
    void saleCostComesFromTheCatalogue_data()
    {
        // The cost goes through a QJsonValue, so one column can hold a number, a text or nothing
        // at all.
        QTest::addColumn<QJsonValue>("cartBuyPrice");
        QTest::newRow("cart cost as the catalogue") << QJsonValue(8000.0);
        QTest::newRow("cart cost too low") << QJsonValue(1);
        QTest::newRow("cart cost too high, as text") << QJsonValue(u"999999"_s);
        // Undefined stands for a cart line without the key; the test then does not insert it.
        QTest::newRow("cart without a cost") << QJsonValue(QJsonValue::Undefined);
    }
    void saleCostComesFromTheCatalogue()
    {
        // Sells two coffees with the cost from the data row, changes the catalogue afterwards, and
        // expects the same figures for all rows.
        QFETCH(QJsonValue, cartBuyPrice);
        openShops();
        stockShelf();
        if (QTest::currentTestFailed())
            return;
        QJsonObject line{{u"id"_s, m_coffee}, {u"product_name"_s, u"ກາເຟເຢັນ ໃຫຍ່"_s}, {u"product_quantity"_s, 2},
                         {u"sale_price"_s, 18000.0}};
        // Leaves the key out altogether, which is not the same as sending a null.
        if (!cartBuyPrice.isUndefined())
            line.insert(u"buy_price"_s, cartBuyPrice);
        const auto sale = m_fx->post(u"/payment/create"_s,
                                     {{u"user_id"_s, m_shop.id}, {u"items"_s, QJsonArray{line}}, {u"discount_amount"_s, u"1000"_s},
                                      {u"payment_code"_s, QString()}},
                                     m_shop.token);
        QCOMPARE(sale.status, 200);
        // 2 x 18,000 - 1,000 = 35,000, whatever cost the cart named.
        QCOMPARE(sale.object().value(u"total_payment"_s).toInteger(), 35000);
        const QString code = sale.object().value(u"payment_code"_s).toString();

        QJsonObject edit = product(m_coffee);
        // Raised after the sale. If the reports worked the cost out from the catalogue, they would
        // show 2 x 9,500 = 19,000 and not 16,000.
        edit.insert(u"buy_price"_s, u"9500"_s);
        edit.insert(u"user_id"_s, m_shop.id);
        QCOMPARE(m_fx->post(u"/product/update"_s, edit, m_shop.token).status, 200);

        const QJsonObject reported = saleInReport(code);
        QCOMPARE(reported.value(u"total_amount"_s).toInteger(), 36000);
        QCOMPARE(reported.value(u"total_payment"_s).toInteger(), 35000);
        QCOMPARE(reported.value(u"total_capital"_s).toInteger(), 16000);
        QCOMPARE(reported.value(u"total_profit"_s).toInteger(), 19000);
        const auto byOrder = m_fx->get(u"/tracking/report-by-order-number"_s, mine({{u"order_number"_s, code}}), m_shop.token).object();
        QCOMPARE(byOrder.value(u"total_price_buy"_s).toInteger(), 16000);
        // Empty dates leave the range open at both ends, so the totals cover all sales.
        const auto all = m_fx->get(u"/payment/report-sale-summary-by-search"_s, mine({{u"date_start"_s, QString()}, {u"date_end"_s, QString()}}),
                                   m_shop.token).array();
        QCOMPARE(all.at(0).toObject().value(u"total_capital"_s).toInteger(), 16000);
        QCOMPARE(all.at(0).toObject().value(u"total_profit"_s).toInteger(), 19000);

        // Stored as whole kip.
        QSqlQuery stored(m_fx->database());
        const bool postgres = TestDatabase::postgres();
        // SQLite and PostgreSQL have different functions for the type of a value. The cast to text
        // lets the PostgreSQL result be compared as a string, like the other one.
        const QString typeOf = postgres ? u"pg_typeof(%1)::text"_s : u"typeof(%1)"_s;
        const QString whole = postgres ? u"bigint"_s : u"integer"_s;
        // The column names are filled into the type function first, then both results into the
        // statement, so columns 1 and 3 hold the types of the prices beside them.
        QVERIFY(stored.exec(u"SELECT buy_price, %1, sale_price, %2 FROM payment_items"_s.arg(typeOf.arg(u"buy_price"_s),
                                                                                             typeOf.arg(u"sale_price"_s))));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toLongLong(), 8000);
        // A floating-point value would read "real" in SQLite and fail here, even if it were
        // exactly 8,000.
        QCOMPARE(stored.value(1).toString(), whole);
        QCOMPARE(stored.value(2).toLongLong(), 18000);
        QCOMPARE(stored.value(3).toString(), whole);
    }

    // A page of the sales report costs the same few reads whatever it holds: one day with one
    // sale, or ten days of several sales, each with lines and some with a parcel.
    void reportPageReadsAreFixed()
    {
        openShops();
        stockShelf();
        if (QTest::currentTestFailed())
            return;
        // Plenty of stock for the loop below, which sells 12 x 3 x 3 = 108 units.
        const qint64 water = addProduct(u"ນ້ຳ"_s, u"W1"_s, 1000, 2000, 4000, u"ຕຸກ"_s);
        QVERIFY(water > 0);
        // Fetches one report page and returns how many database statements the server ran
        // meanwhile. The page itself goes out through the pointer.
        auto readPage = [&](QJsonArray *groups) {
            const qint64 before = m_fx->server().statementCount();
            const auto reply = m_fx->get(u"/product/report-sale"_s, mine({{u"limit"_s, u"10"_s}, {u"offset"_s, u"0"_s}}), m_shop.token);
            *groups = reply.array();
            return m_fx->server().statementCount() - before;
        };

        sellOrder();
        QJsonArray groups;
        // One day with one sale sets the number of statements that the full page is measured
        // against.
        const qint64 oneSale = readPage(&groups);
        QCOMPARE(groups.size(), 1);

        QSet<QString> shipped;
        // Twelve earlier days and today make thirteen, more than the ten a page holds, so the
        // limit is at work as well.
        for (int daysAgo = 1; daysAgo <= 12; ++daysAgo) {
            // A negative offset moves the server's clock back, and each sale is dated by that
            // clock.
            m_fx->server().setClockOffset(-daysAgo * 86400);
            for (int s = 0; s < 3; ++s) {
                // The same product on two lines: they have to stay separate in the report, and
                // together they take three units.
                const QJsonArray cart{
                    QJsonObject{{u"id"_s, water}, {u"product_name"_s, u"ນ້ຳ"_s}, {u"product_quantity"_s, 1}, {u"sale_price"_s, 4000}},
                    QJsonObject{{u"id"_s, water}, {u"product_name"_s, u"ນ້ຳ"_s}, {u"product_quantity"_s, 2}, {u"sale_price"_s, 4000}}};
                const auto sale = m_fx->post(u"/payment/create"_s, {{u"items"_s, cart}, {u"discount_amount"_s, 0}, {u"payment_code"_s, QString()}},
                                             m_shop.token);
                QCOMPARE(sale.status, 200);
                // The middle sale of each day gets a parcel. shipmentRecord() takes its code from
                // m_shippedSale, so the member is set for each one in turn.
                if (s == 1) {
                    m_shippedSale = sale.object().value(u"payment_code"_s).toString();
                    QCOMPARE(m_fx->post(u"/tracking/create"_s, shipmentRecord(), m_shop.token).status, 200);
                    shipped.insert(m_shippedSale);
                }
            }
        }
        // Back to the present before the page is read, so today's sale is the newest again.
        m_fx->server().setClockOffset(0);
        const qint64 tenDays = readPage(&groups);
        // Reading per day, per sale or per parcel would make this number grow with the content.
        QCOMPARE(tenDays, oneSale);

        // The page itself: ten days, newest first, each day's sales with their own lines and parcels.
        QCOMPARE(groups.size(), 10);
        // Today's group comes first and holds the one sale from sellOrder().
        QCOMPARE(groups.at(0).toObject().value(u"payment_code"_s).toArray().at(0).toObject().value(u"payment_code"_s).toString(), m_saleCode);
        // Sorts after the real days as text, so the first group passes the comparison in the loop.
        QString previousDay = u"9999"_s;
        for (const auto &group : std::as_const(groups)) {
            const QString day = group.toObject().value(u"date"_s).toString();
            // Days written as year, month, day compare correctly as text. A strict "less than"
            // also fails on a day that appears twice.
            QVERIFY(day < previousDay);
            previousDay = day;
            const QJsonArray sales = group.toObject().value(u"payment_code"_s).toArray();
            // Today has the single sale from sellOrder(), the other days have the three from the
            // loop.
            QCOMPARE(sales.size(), day == groups.at(0).toObject().value(u"date"_s).toString() ? 1 : 3);
            for (const auto &value : sales) {
                const QJsonObject sale = value.toObject();
                const QString code = sale.value(u"payment_code"_s).toString();
                // The sale's own date has to begin with the day it is listed under.
                QVERIFY(sale.value(u"payment_date"_s).toString().startsWith(day));
                // Two for all of them: coffee and tea in today's sale, the two water lines in the
                // others.
                QCOMPARE(sale.value(u"items"_s).toArray().size(), 2);
                const QJsonArray shipping = sale.value(u"shipping"_s).toArray();
                // The set holds the codes that got a parcel, so this also catches a parcel listed
                // under the wrong sale.
                QCOMPARE(shipping.size(), shipped.contains(code) ? 1 : 0);
                for (const auto &parcel : shipping)
                    QCOMPARE(parcel.toObject().value(u"payment_code"_s).toString(), code);
            }
        }
    }

    // The sales report narrowed to a range of days ("date_start", "date_end", either left out
    // or both the wrong way round), and paged within it: one sale on each of the last seven days.
    void reportSaleRange_data()
    {
        QTest::addColumn<QString>("start"); // days ago, or empty
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QList<int>>("daysAgo");
        // Both ends belong to the range: from five days ago to two days ago gives four days,
        // newest first.
        QTest::newRow("within") << u"5"_s << u"2"_s << 10 << 0 << QList<int>{2, 3, 4, 5};
        QTest::newRow("reversed") << u"2"_s << u"5"_s << 10 << 0 << QList<int>{2, 3, 4, 5};
        QTest::newRow("one day") << u"3"_s << u"3"_s << 10 << 0 << QList<int>{3};
        // The range holds days 1 to 5 ago. An offset of 2 skips 1 and 2, and a limit of 2 then
        // gives 3 and 4.
        QTest::newRow("paged") << u"5"_s << u"1"_s << 2 << 2 << QList<int>{3, 4};
        // This range has four days, so an offset of 4 lands just past the last one and the page is
        // empty.
        QTest::newRow("past its end") << u"5"_s << u"2"_s << 10 << 4 << QList<int>{};
        QTest::newRow("from a day on") << u"2"_s << QString() << 10 << 0 << QList<int>{0, 1, 2};
        // The sales go back six days, so an open start ends at 6.
        QTest::newRow("up to a day") << QString() << u"5"_s << 10 << 0 << QList<int>{5, 6};
        QTest::newRow("before every sale") << u"30"_s << u"20"_s << 10 << 0 << QList<int>{};
    }
    void reportSaleRange()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, limit);
        QFETCH(int, offset);
        QFETCH(QList<int>, daysAgo);
        openShops();
        if (QTest::currentTestFailed())
            return;
        const qint64 water = addProduct(u"ນ້ຳ"_s, u"W1"_s, 100, 2000, 4000, u"ຕຸກ"_s);
        QVERIFY(water > 0);
        // One sale a day, from today back to six days ago, each under a shifted server clock.
        for (int ago = 0; ago < 7; ++ago) {
            m_fx->server().setClockOffset(-ago * 86400);
            const QJsonArray cart{QJsonObject{{u"id"_s, water}, {u"product_name"_s, u"ນ້ຳ"_s}, {u"product_quantity"_s, 1}, {u"sale_price"_s, 4000}}};
            QCOMPARE(m_fx->post(u"/payment/create"_s, {{u"items"_s, cart}, {u"discount_amount"_s, 0}, {u"payment_code"_s, QString()}}, m_shop.token).status, 200);
        }
        m_fx->server().setClockOffset(0);
        const QDate today = m_fx->server().now().date();
        // Turns a count of days into a date, so "5" becomes today less five days. Empty stays
        // empty and sends a range that is open on that side.
        auto day = [&](const QString &ago) { return ago.isEmpty() ? QString() : today.addDays(-ago.toInt()).toString(u"yyyy-MM-dd"_s); };
        const auto reply = m_fx->get(u"/product/report-sale"_s,
                                     mine({{u"limit"_s, QString::number(limit)}, {u"offset"_s, QString::number(offset)},
                                           {u"date_start"_s, day(start)}, {u"date_end"_s, day(end)}}),
                                     m_shop.token);
        QCOMPARE(reply.status, 200);
        QStringList days;
        for (const auto &group : reply.array()) {
            days.append(group.toObject().value(u"date"_s).toString());
            // One sale was made a day, so a second in any group would belong elsewhere.
            QCOMPARE(group.toObject().value(u"payment_code"_s).toArray().size(), 1);
        }
        // The expected days are in the order of the report, and the comparison covers that order
        // too.
        QStringList expected;
        for (int ago : std::as_const(daysAgo))
            expected.append(today.addDays(-ago).toString(u"yyyy-MM-dd"_s));
        QCOMPARE(days, expected);
    }

    // Paged lists answer at most 500 entries, whatever "limit" asks for.
    void pageSizeIsCapped_data()
    {
        // Both lists take the same "limit" and "offset", so one test body serves them.
        QTest::addColumn<QString>("path");
        QTest::newRow("shipment list") << u"/tracking/list"_s;
        QTest::newRow("sales report (days)") << u"/product/report-sale"_s;
    }
    void pageSizeIsCapped()
    {
        QFETCH(QString, path);
        openShops();
        if (QTest::currentTestFailed())
            return;
        // One more parcel and day of sales than a page may hold, written straight into the database
        // in one statement per table: the test database's server is shared with the other tests,
        // and a transaction kept open for thousands of round trips makes theirs fail to serialize.
        const int cap = int(brisko::server::input::maxPageSize);
        QStringList sales;
        QStringList parcels;
        QVariantList saleValues;
        QVariantList parcelValues;
        // Runs to the cap itself, which makes cap + 1 rows.
        for (int i = 0; i <= cap; ++i) {
            // A day of its own for each row, because the sales report counts days and not sales.
            // With a cap of 500 the last one is 2023-05-16.
            const QString when = QDate(2022, 1, 1).addDays(i).toString(u"yyyy-MM-dd"_s) + u" 10:00:00"_s;
            // Three question marks a row, for the shop, the code and the date; the values below
            // are added in that order.
            sales.append(u"(?, ?, 1000, 0, 1000, 500, 500, ?)"_s);
            saleValues << m_shop.id << u"PM-%1"_s.arg(i) << when;
            // Six values a row: the shop, the order date, the update date, the payment type, the
            // status and the creation time. The rest is fixed text, so marks and values have to be
            // changed together.
            parcels.append(u"(?, 'x', 1000, 'x', '020', 'x', 'x', ?, ?, ?, 'false', ?, ?)"_s);
            parcelValues << m_shop.id << when << when << brisko::server::ShopServer::paymentTypes().at(0) << statusAt(0) << when;
        }
        QSqlDatabase db = m_fx->database();
        QVERIFY(db.transaction());
        // Prepares one statement for all rows and binds the whole list in sequence. It reports
        // failure to the caller, which still has a transaction to close.
        const auto insertRows = [&](const QString &statement, const QVariantList &values) {
            QSqlQuery rows(db);
            if (!rows.prepare(statement))
                return false;
            for (const QVariant &value : values)
                rows.addBindValue(value);
            return rows.exec();
        };
        // The second insert is not tried when the first one failed.
        const bool written =
            insertRows(u"INSERT INTO payments (user_id, payment_code, total_amount, total_discount, total_payment, total_capital, "
                       u"total_profit, payment_date) VALUES "_s + sales.join(u", "_s),
                       saleValues)
            && insertRows(u"INSERT INTO trackings (user_id, product_detail, sale_price, client_name, client_phone, client_address, "
                          u"company_logistic, date_order, date_update, pay_option, pay_hipping, tracking_status, created_at) VALUES "_s
                              + parcels.join(u", "_s),
                          parcelValues);
        if (!written)
            db.rollback(); // the fixture's connection is the server's: it must not stay in a transaction
        // Checked after the rollback, since a failing QVERIFY leaves the function at once.
        QVERIFY(written && db.commit());

        auto count = [&](const QString &limit, const QString &offset) {
            return m_fx->get(path, mine({{u"limit"_s, limit}, {u"offset"_s, offset}}), m_shop.token).array().size();
        };
        // Far above the cap.
        QCOMPARE(count(u"100000"_s, u"0"_s), cap);
        // One above the cap, which is just what the database holds; without the limit all the rows
        // would come back.
        QCOMPARE(count(QString::number(cap + 1), u"0"_s), cap);
        // Below the cap the request is honoured as it is.
        QCOMPARE(count(QString::number(cap - 1), u"0"_s), cap - 1);
        // Skipping a full page leaves the one extra row, so what the cap cuts off can still be
        // reached by paging.
        QCOMPARE(count(QString::number(cap), QString::number(cap)), 1);
    }

    // Sells an order, cancels it twice, and checks that the stock comes back once.
    void cancelledSaleReturnsStock()
    {
        openShops();
        stockShelf();
        sellOrder();
        if (QTest::currentTestFailed())
            return;
        const auto cancelled = m_fx->post(u"/product/cancle-order"_s, {{u"payment_code"_s, m_saleCode}}, m_shop.token);
        QCOMPARE(cancelled.status, 200);
        QCOMPARE(cancelled.object().value(u"status"_s), QJsonValue(true));
        // 20 + 2 = 22 coffees and, next, 4 + 1 = 5 teas, the levels before the sale.
        QCOMPARE(product(m_coffee).value(u"product_quantity"_s).toString(), u"22"_s);
        QCOMPARE(product(m_tea).value(u"product_quantity"_s).toString(), u"5"_s);
        const QJsonObject sale = saleInReport(m_saleCode);
        // The sale stays in the report with its totals at 0. Its code is matched there, though an
        // empty object would give 0 as well.
        QCOMPARE(sale.value(u"total_amount"_s).toDouble(), 0.0);
        QCOMPARE(sale.value(u"total_payment"_s).toDouble(), 0.0);
        const auto periods = m_fx->get(u"/payment/report-sale-summary-dmy"_s, mine(), m_shop.token).array();
        // With no sale left to count, the day's summary is an empty object and not one full of
        // zeros.
        QCOMPARE(periods.at(0).toObject().value(u"data_day"_s).toObject(), QJsonObject());
        // The second cancellation is refused; had it gone through, the coffee would stand at 24.
        QCOMPARE(m_fx->post(u"/product/cancle-order"_s, {{u"payment_code"_s, m_saleCode}}, m_shop.token).status, 409);
        QCOMPARE(product(m_coffee).value(u"product_quantity"_s).toString(), u"22"_s);
    }

    // The sales report carries a shipped sale's parcel with every key the report shows, and an
    // order summary of it; what the program reads is all there.
    void shippedSaleInTheSalesReport()
    {
        openShops();
        stockShelf();
        shipSale();
        if (QTest::currentTestFailed())
            return;
        const QJsonObject sale = saleInReport(m_shippedSale);
        // Three coffees at 18,000.
        QCOMPARE(sale.value(u"total_amount"_s).toDouble(), 54000.0);
        const QJsonArray shipping = sale.value(u"shipping"_s).toArray();
        QCOMPARE(shipping.size(), 1);
        const QJsonObject parcel = shipping.first().toObject();
        // isString() fails on a missing key and on null, while an empty text passes. The tracking
        // number is still empty at this point.
        for (const QString &key : {u"payment_code"_s, u"tracking_number"_s, u"client_name"_s, u"company_logistic"_s, u"client_address"_s,
                                   u"client_phone"_s, u"pay_option"_s, u"tracking_status"_s})
            QVERIFY2(parcel.value(key).isString(), qPrintable(key));
        QCOMPARE(parcel.value(u"payment_code"_s).toString(), m_shippedSale);
        QCOMPARE(parcel.value(u"client_name"_s).toString(), u"ນາງ ແກ້ວ"_s);
        QCOMPARE(parcel.value(u"tracking_status"_s).toString(), statusAt(0));

        const auto order = m_fx->get(u"/tracking/report-by-order-number"_s, mine({{u"order_number"_s, m_shippedSale}}), m_shop.token).object();
        QCOMPARE(order.value(u"total"_s).toInteger(), 1);
        QCOMPARE(order.value(u"total_price_sale"_s).toDouble(), 54000.0);
        // 3 x 8,000 = 24,000 in cost, which leaves 30,000 of the 54,000 as profit.
        QCOMPARE(order.value(u"total_price_buy"_s).toDouble(), 24000.0);
        QCOMPARE(order.value(u"total_profit"_s).toDouble(), 30000.0);
        const auto waiting = m_fx->get(u"/tracking/report-tracking-by-status"_s, mine({{u"status"_s, statusAt(0)}}), m_shop.token).object();
        // The new parcel stands at the first status and is counted there.
        QCOMPARE(waiting.value(u"total"_s).toInteger(), 1);
    }

    // Moves one parcel through the remaining statuses and checks after each step which notices are
    // shown, then looks at the long pending list and the summaries.
    void shipmentThroughItsStatuses()
    {
        openShops();
        stockShelf();
        shipSale();
        if (QTest::currentTestFailed())
            return;

        // An empty keyword filters nothing out.
        const auto list = m_fx->get(u"/tracking/list"_s, mine({{u"offset"_s, u"0"_s}, {u"limit"_s, u"10"_s}, {u"keyword"_s, QString()}}), m_shop.token).array();
        QCOMPARE(list.size(), 1);
        const QJsonObject tracking = list.at(0).toObject().value(u"Tracking"_s).toObject();
        QCOMPARE(tracking.value(u"payment_code"_s).toString(), m_shippedSale);
        // Sent with a "T" and milliseconds, given back with a space and whole seconds.
        QCOMPARE(tracking.value(u"date_order"_s).toString(), u"2024-05-01 14:30:00"_s);
        // Compared as text: the flag is sent as the word "false" and has to stay a word.
        QCOMPARE(tracking.value(u"pay_hipping"_s).toString(), u"false"_s);
        QVERIFY(list.at(0).toObject().contains(u"Order"_s));
        QVERIFY(saleInReport(m_shippedSale).value(u"shipping"_s).toArray().size() == 1);

        // The form's edit keeps the sale code and the tracking number.
        QJsonObject edited = shipmentRecord();
        edited.insert(u"id"_s, m_tracking);
        edited.insert(u"client_name"_s, u"ນາງ ແກ້ວມະນີ"_s);
        QCOMPARE(m_fx->post(u"/tracking/update"_s, edited, m_shop.token).status, 200);
        QCOMPARE(m_fx->post(u"/tracking/tracking_number"_s, {{u"tracking_id"_s, m_tracking}, {u"tracking_number"_s, u"AN-778899"_s}}, m_shop.token).status, 200);

        // The parcel was created at index 0, so the loop covers the other eight of the nine
        // statuses.
        for (int index = 1; index < 9; ++index) {
            const auto moved = m_fx->post(u"/tracking/tracking_status"_s, {{u"tracking_id"_s, m_tracking}, {u"tracking_status"_s, statusAt(index)}}, m_shop.token);
            QCOMPARE(moved.status, 200);
            // Both notice lists are read at each step, so a notice that appears too early or stays
            // too long is caught as well.
            const bool arrivalShown = noticeIds(3, 1, 0).contains(m_tracking);
            const bool pickUpShown = noticeIds(4, 0, 1).contains(m_tracking);
            // The arrival notice belongs to index 3 and the pick-up notice to index 4; moving on
            // clears the earlier one without any further request.
            QCOMPARE(arrivalShown, index == 3);
            QCOMPARE(pickUpShown, index == 4);
            if (index == 3) {
                // The shop tells the customer: the arrival notice clears.
                QCOMPARE(m_fx->post(u"/logistics/update-notify"_s, {{u"tracking_id"_s, QString::number(m_tracking)},
                                                                    {u"notify_arrived"_s, 0}, {u"notify_delivered"_s, 0}}, m_shop.token).status, 200);
                QVERIFY(!noticeIds(3, 1, 0).contains(m_tracking));
                // Saving the same status again does not raise it anew.
                m_fx->post(u"/tracking/tracking_status"_s, {{u"tracking_id"_s, m_tracking}, {u"tracking_status"_s, statusAt(3)}}, m_shop.token);
                // Otherwise a second click on the same status would bring back a notice the shop
                // has already dealt with.
                QVERIFY(!noticeIds(3, 1, 0).contains(m_tracking));
            }
            if (index == 5) {
                const auto byStatus = m_fx->get(u"/tracking/report-tracking-by-status"_s, mine({{u"status"_s, statusAt(5)}}), m_shop.token).object();
                // The parcel is counted under the status it has now. The check below finds none
                // left under the first one.
                QCOMPARE(byStatus.value(u"total"_s).toInteger(), 1);
                QCOMPARE(byStatus.value(u"total_price_sale"_s).toDouble(), 54000.0);
                // The cost comes from the sale behind the parcel: 3 x 8,000 = 24,000.
                QCOMPARE(byStatus.value(u"total_price_buy"_s).toDouble(), 24000.0);
                QCOMPARE(byStatus.value(u"total_profit"_s).toDouble(), 30000.0);
                QCOMPARE(m_fx->get(u"/tracking/report-tracking-by-status"_s, mine({{u"status"_s, statusAt(0)}}), m_shop.token)
                             .object().value(u"total"_s).toInteger(), 0);
            }
        }
        // Long pending: ordered long ago and not closed, until it reaches a closing status.
        const QUrlQuery closing = mine({{u"tracking_status"_s, statusAt(6)}, {u"tracking_status"_s, statusAt(8)}});
        // After the loop the parcel stands at index 8, one of the two closing statuses, so it is
        // not pending.
        QCOMPARE(m_fx->get(u"/tracking/list-notification-tracking-long"_s, closing, m_shop.token).array().size(), 0);
        // Taken back to an open status. The order date in 2024 then puts it on the list.
        m_fx->post(u"/tracking/tracking_status"_s, {{u"tracking_id"_s, m_tracking}, {u"tracking_status"_s, statusAt(2)}}, m_shop.token);
        QCOMPARE(m_fx->get(u"/tracking/list-notification-tracking-long"_s, closing, m_shop.token).array().size(), 1);

        const auto summary = m_fx->get(u"/tracking/summary-report"_s, mine(), m_shop.token).object();
        QCOMPARE(summary.value(u"total"_s).toInteger(), 1);
        const auto addresses = m_fx->get(u"/tracking/address"_s, mine(), m_shop.token).array();
        QCOMPARE(addresses.size(), 1);
        // The address comes back whole, with its commas.
        QCOMPARE(addresses.at(0).toObject().value(u"client_address"_s).toString(), u"ສາຂາ ໂພນຕ້ອງ, ຈັນທະບູລີ, ນະຄອນຫຼວງ"_s);
    }

    void searchShipments_data()
    {
        // The rows search for the parcel as trackParcel() leaves it: tracking number AN-778899,
        // the longer client name, and status index 2.
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("found");
        QTest::newRow("empty keyword lists all") << QString() << true;
        QTest::newRow("tracking number part") << u"778899"_s << true;
        // Part of 55512399, taken from its beginning.
        QTest::newRow("phone part") << u"555123"_s << true;
        QTest::newRow("status text") << statusAt(2) << true;
        QTest::newRow("other status") << statusAt(6) << false;
        // The order date is 2024-05-01, and the next rows look for it in other forms: day first
        // with slashes, and the month alone.
        QTest::newRow("ISO day") << u"2024-05-01"_s << true;
        QTest::newRow("day as shown") << u"01/05/2024"_s << true;
        QTest::newRow("month") << u"2024-05"_s << true;
        QTest::newRow("other day") << u"2024-05-02"_s << false;
        // Put into a LIKE pattern unescaped, this would match all parcels. Taken literally it
        // matches none, since no field holds a percent sign.
        QTest::newRow("wildcard is literal") << u"%"_s << false;
        // This part of the name came with the edit, so the row also shows that the search sees the
        // changed record.
        QTest::newRow("client name part") << u"ແກ້ວມະນີ"_s << true;
        QTest::newRow("another client's name") << u"ບຸນມີ"_s << false;
        // Stored in capitals.
        QTest::newRow("tracking number in lower case") << u"an-7788"_s << true;
        // Matches on the code of the sale behind the parcel, which the server made up itself.
        QTest::newRow("receipt number in lower case") << u"pm"_s << true;
    }
    void searchShipments()
    {
        openShops();
        stockShelf();
        shipSale();
        trackParcel();
        if (QTest::currentTestFailed())
            return;
        QFETCH(QString, keyword);
        QFETCH(bool, found);
        // Compares presence with the expected flag, so rows that must not match are tested by the
        // same line.
        QCOMPARE(searchIds(keyword).contains(m_tracking), found);
    }

    // A status typed with "ຳ" finds the one stored with "ໍ" + "າ", as the status chooser does.
    void searchFindsLaoHoweverTyped_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::newRow("as stored") << u"ສໍາເລັດ"_s;
        // The vowel is typed as the single letter U+0EB3, while the stored text has U+0ECD
        // followed by U+0EB2. They look alike, but compared code by code they differ.
        QTest::newRow("one-letter vowel") << u"ສຳເລັດ"_s;
        // Starts with the vowel itself, so it has to match from the middle of the stored text.
        QTest::newRow("part, one-letter vowel") << u"ຳເລັດ"_s;
    }
    void searchFindsLaoHoweverTyped()
    {
        QFETCH(QString, keyword);
        openShops();
        stockShelf();
        shipSale();
        trackParcel();
        if (QTest::currentTestFailed())
            return;
        // The keywords are spellings of the status at index 6, so the parcel has to stand there
        // before the search.
        QCOMPARE(m_fx->post(u"/tracking/tracking_status"_s, {{u"tracking_id"_s, m_tracking}, {u"tracking_status"_s, statusAt(6)}}, m_shop.token).status, 200);
        QVERIFY(searchIds(keyword).contains(m_tracking));
    }

    // Saves a carrier sign-in, checks that its password does not come back and is not stored in
    // the clear, and then tries to reach it from the other shop.
    void carrierAccounts()
    {
        openShops();
        if (QTest::currentTestFailed())
            return;
        const auto saved = m_fx->post(u"/logistics/"_s, {{u"user_id"_s, m_shop.id}, {u"user_lg"_s, u"02055512345"_s},
                                                         {u"password_lg"_s, u"carrier-secret"_s},
                                                         {u"logistics_name"_s, u"ອະນຸສິດ"_s}, {u"token"_s, QJsonValue::Null}},
                                      m_shop.token);
        QCOMPARE(saved.status, 200);
        // Looks through the whole raw answer and not one field, so the password is found under
        // whatever key it might appear.
        QVERIFY(!saved.raw.contains("carrier-secret"));
        // The account's own id, which is needed to remove it; the listing below goes by the shop's
        // id instead.
        const qint64 account = saved.object().value(u"id"_s).toInteger();

        // The number in this path is the shop's id.
        const auto listed = m_fx->get(u"/logistics/%1"_s.arg(m_shop.id), mine(), m_shop.token);
        QCOMPARE(listed.status, 200);
        QCOMPARE(listed.array().size(), 1);
        QCOMPARE(listed.array().at(0).toObject().value(u"logistics_name"_s).toString(), u"ອະນຸສິດ"_s);
        QVERIFY(!listed.raw.contains("carrier-secret"));

        // At rest the password is sealed with the server's key.
        QSqlQuery stored(m_fx->database());
        QVERIFY(stored.exec(u"SELECT password_sealed FROM logistics WHERE id = %1"_s.arg(account)) && stored.next());
        const QByteArray sealed = stored.value(0).toByteArray();
        QVERIFY(!sealed.contains("carrier-secret"));
        QByteArray plain;
        // Opening the stored value with the fixture's key has to succeed and give the password
        // back, since the server needs it again to sign in at the carrier.
        QVERIFY(brisko::server::crypto::open(m_fx->carrierKey(), sealed, &plain));
        QCOMPARE(plain, QByteArray("carrier-secret"));

        const auto sync = m_fx->get(u"/logistics/all-logistics-processing"_s, mine(), m_shop.token);
        QCOMPARE(sync.status, 200);
        QSqlQuery runs(m_fx->database());
        // The request leaves a row for the shop with the number of accounts it covered, here the
        // one saved above.
        QVERIFY(runs.exec(u"SELECT accounts FROM sync_runs WHERE user_id = %1"_s.arg(m_shop.id)) && runs.next());
        QCOMPARE(runs.value(0).toInt(), 1);

        // The other shop cannot see or remove it.
        QCOMPARE(m_fx->get(u"/logistics/%1"_s.arg(m_shop.id), {}, m_other.token).status, 403);
        // Naming another shop is refused with 403, but another shop's account id is answered with
        // 404, as if it did not exist.
        QCOMPARE(m_fx->remove(u"/logistics/%1"_s.arg(account), m_other.token).status, 404);

        QCOMPARE(m_fx->remove(u"/logistics/%1"_s.arg(account), m_shop.token).status, 200);
        // An empty list with the owner's own token, so the account is gone and not just hidden.
        QCOMPARE(m_fx->get(u"/logistics/%1"_s.arg(m_shop.id), {}, m_shop.token).array().size(), 0);
    }

    // Edits the name and the logo. Both answers carry a new session record, so the test also
    // follows the refresh keys they hand out.
    void profileEdits()
    {
        openShops();
        if (QTest::currentTestFailed())
            return;
        const auto edited = m_fx->post(u"/user/edit-profile"_s, {{u"user_id"_s, m_shop.id}, {u"name"_s, u"ຮ້ານດາວ 2"_s},
                                                                 {u"phone"_s, u"02055512345"_s}, {u"email"_s, u"dao@shop.la"_s},
                                                                 {u"platform_order"_s, u"FB Page, WhatsApp"_s}},
                                       m_shop.token);
        QCOMPARE(edited.status, 200);
        QCOMPARE(edited.object().value(u"name"_s).toString(), u"ຮ້ານດາວ 2"_s);
        QCOMPARE(edited.object().value(u"platform_order"_s).toString(), u"FB Page, WhatsApp"_s);
        // The answer replaces the stored session record, so its refresh key must work.
        const QString key = edited.object().value(u"key_active"_s).toString();
        const QString logo = pictureBase64(32, 32);
        const auto withLogo = m_fx->post(u"/user/edit-logo"_s, {{u"user_id"_s, QString::number(m_shop.id)}, {u"logo"_s, logo}}, m_shop.token);
        QCOMPARE(withLogo.object().value(u"logo"_s).toString(), logo);
        // The key the first edit gave was replaced by the second; within the grace window it
        // still refreshes, and the second edit's key then answers that same new pair.
        const auto fromFirst = m_fx->post(u"/user/refresh-token"_s, {{u"key_active"_s, key}});
        // Success gives the token as text. A refused key would give the number 0, which is not a
        // string.
        QVERIFY(fromFirst.object().value(u"access_token"_s).isString());
        const auto refreshed = m_fx->post(u"/user/refresh-token"_s, {{u"key_active"_s, withLogo.object().value(u"key_active"_s).toString()}});
        // Both keys lead to one new pair, so a client that missed the second answer is not signed
        // out.
        QCOMPARE(refreshed.object().value(u"access_token"_s), fromFirst.object().value(u"access_token"_s));
        // The request below has to use the renewed token.
        m_shop.token = refreshed.object().value(u"access_token"_s).toString();
        // Another shop's phone is refused.
        QCOMPARE(m_fx->post(u"/user/edit-profile"_s, {{u"user_id"_s, m_shop.id}, {u"name"_s, u"x"_s}, {u"phone"_s, u"02099988877"_s},
                                                      {u"email"_s, u"dao@shop.la"_s}, {u"platform_order"_s, QString()}}, m_shop.token).status,
                 409);
    }

    // Reads and writes as the second shop while the first one has products, a sale and a parcel.
    void otherShopSeesNothing()
    {
        openShops();
        stockShelf();
        shipSale();
        if (QTest::currentTestFailed())
            return;
        const QString other = m_other.token;
        // The second shop's own id, so these requests are allowed and have to come back empty, not
        // refused.
        QUrlQuery own;
        own.addQueryItem(u"user_id"_s, userIdText(m_other.id));
        QCOMPARE(m_fx->get(u"/product/list"_s, own, other).array().size(), 0);
        QCOMPARE(m_fx->get(u"/product/list-order"_s, own, other).array().size(), 0);
        QCOMPARE(m_fx->get(u"/tracking/list"_s, own, other).array().size(), 0);
        QCOMPARE(m_fx->get(u"/product/report-sale"_s, own, other).array().size(), 0);
        QCOMPARE(m_fx->get(u"/tracking/address"_s, own, other).array().size(), 0);
        QCOMPARE(m_fx->get(u"/tracking/summary-report"_s, own, other).object().value(u"total"_s).toInteger(), 0);

        // Sending the first shop's id is refused, in the query and in the body.
        QCOMPARE(m_fx->get(u"/product/list"_s, mine(), other).status, 403);
        // The body names the first shop, while the token belongs to the second.
        QCOMPARE(m_fx->post(u"/product/create"_s, {{u"user_id"_s, m_shop.id}, {u"product_name"_s, u"x"_s}, {u"product_code"_s, u"x"_s},
                                                   {u"product_quantity"_s, u"1"_s}, {u"buy_price"_s, u"1"_s}, {u"sale_price"_s, u"1"_s},
                                                   {u"product_unit"_s, u"x"_s}}, other).status,
                 403);

        // The state before the refused writes, to be compared with the state after them.
        const QString before = m_fx->snapshot();
        struct Write { QString path; QJsonObject body; };
        // None of these bodies carries a user id, so the server cannot refuse them for naming the
        // wrong shop. It has to look at who owns the product, sale or parcel.
        const QList<Write> writes = {
            {u"/product/update"_s, {{u"id"_s, m_coffee}, {u"product_name"_s, u"x"_s}, {u"product_code"_s, u"x"_s}, {u"product_quantity"_s, u"0"_s},
                                    {u"buy_price"_s, u"1"_s}, {u"sale_price"_s, u"1"_s}, {u"product_unit"_s, u"x"_s}}},
            {u"/product/inactive"_s, {{u"product_id"_s, m_coffee}, {u"product_status"_s, 0}}},
            {u"/product/edit_image"_s, {{u"product_id"_s, QString::number(m_coffee)}, {u"product_photo"_s, pictureBase64()}}},
            {u"/product/update-quantity"_s, {{u"product_id"_s, m_coffee}, {u"product_quantity"_s, u"-1"_s}}},
            {u"/product/cancle-order"_s, {{u"payment_code"_s, m_shippedSale}}},
            {u"/tracking/tracking_status"_s, {{u"tracking_id"_s, m_tracking}, {u"tracking_status"_s, statusAt(6)}}},
            {u"/tracking/tracking_number"_s, {{u"tracking_id"_s, m_tracking}, {u"tracking_number"_s, u"X"_s}}},
            {u"/tracking/delete-by-payment-code"_s, {{u"payment_code"_s, m_shippedSale}}},
            {u"/logistics/update-notify"_s, {{u"tracking_id"_s, QString::number(m_tracking)}, {u"notify_arrived"_s, 0}, {u"notify_delivered"_s, 0}}},
            {u"/payment/create"_s, {{u"items"_s, QJsonArray{QJsonObject{{u"id"_s, m_coffee}, {u"product_quantity"_s, 1}, {u"buy_price"_s, 1}, {u"sale_price"_s, 1}}}},
                                    {u"discount_amount"_s, u"0"_s}, {u"payment_code"_s, QString()}}},
        };
        for (const Write &write : writes) {
            const auto reply = m_fx->post(write.path, write.body, other);
            // Answered with 404 and not 403, so the reply does not give away that the record
            // exists. The message names the path, since one loop covers them all.
            QVERIFY2(reply.status == 404, qPrintable(write.path + u" answered "_s + QString::number(reply.status)));
            QVERIFY(!reply.detail().isEmpty());
        }
        // The same holds for reading: another shop's sale code is unknown here.
        QCOMPARE(m_fx->get(u"/tracking/report-by-order-number"_s, QUrlQuery(u"order_number="_s + m_shippedSale), other).status, 404);
        // A write that was refused but had already changed something would show up as a
        // difference.
        QCOMPARE(m_fx->snapshot(), before);
    }

    void deleteShipmentsOfASale()
    {
        openShops();
        stockShelf();
        shipSale();
        if (QTest::currentTestFailed())
            return;
        // Deletes by the sale's code and not by the parcel's id.
        QCOMPARE(m_fx->post(u"/tracking/delete-by-payment-code"_s, {{u"payment_code"_s, m_shippedSale}}, m_shop.token).status, 200);
        // An empty keyword lists all parcels, so none is left for the shop.
        QCOMPARE(searchIds(QString()).size(), 0);
    }

    // Blocks a shop that is signed in and checks the three ways in: its current token, its
    // password and its refresh key.
    void blockedAccountIsRefused()
    {
        openShops();
        if (QTest::currentTestFailed())
            return;
        // Signs in again to get a fresh refresh key, taken before the block is set.
        const QString key = m_fx->post(u"/user/login"_s, {{u"email"_s, u"dao@shop.la"_s}, {u"password"_s, u"secret-pass"_s}})
                                .object().value(u"user"_s).toObject().value(u"key_active"_s).toString();
        QSqlQuery block(m_fx->database());
        // Set directly in the database while the server runs, so the block has to be noticed on
        // the next request and not just at sign-in.
        QVERIFY(block.exec(u"UPDATE users SET blocked = 1 WHERE id = %1"_s.arg(m_shop.id)));
        // 403 and not 401: the token itself is still valid, but the account may not use it.
        QCOMPARE(m_fx->get(u"/user/protected"_s, {}, m_shop.token).status, 403);
        const auto login = m_fx->post(u"/user/login"_s, {{u"email"_s, u"dao@shop.la"_s}, {u"password"_s, u"secret-pass"_s}});
        QCOMPARE(login.status, 403);
        QVERIFY(!login.detail().isEmpty());
        // A blocked account gets a 403 here, unlike an unknown key, which is answered with 200 and
        // the number 0.
        QCOMPARE(m_fx->post(u"/user/refresh-token"_s, {{u"key_active"_s, key}}).status, 403);
    }
};

// No window system is needed, as the macro sets up a QCoreApplication. The include after it brings
// in the moc code for the class declared above.
QTEST_GUILESS_MAIN(ShopDayTest)
#include "tst_shop_day.moc"
