// Money received by how it came: counter sales as cash, shipped sales by their parcel's payment,
// and by the platform of the order sold.
#include "server_fixture.h"

#include <QDate>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks the income report against sales whose sums are known beforehand. The helpers make a
// product, sell it at 3000 a piece and send parcels for a sale; the report then has to sort each
// sale by cash, transfer or COD, by day and by platform. A fixture, two shops and the first shop's
// product are shared and made anew by init() for each test and data row. Older sales are made by
// moving the server's clock back, so the clock has to be at 0 again before today's figures are
// read.
class IncomeTest : public QObject
{
    Q_OBJECT

private:
    // Owned by the class: created in init() and deleted in cleanup(), which also runs after a
    // failed test.
    ServerFixture *m_fx = nullptr;
    ServerFixture::Shop m_shop;
    ServerFixture::Shop m_other;
    qint64 m_product = 0;

    // Sells at 3000 a piece and returns the payment code, which is needed to ship or cancel the
    // sale. A platform order is sold by passing its number as the payment code; left empty, the
    // sale has no order behind it. A refused sale gives an empty text.
    QString sell(const ServerFixture::Shop &shop, qint64 product, qint64 quantity, const QString &order = {})
    {
        const QJsonArray cart{QJsonObject{{u"id"_s, product}, {u"product_quantity"_s, quantity}, {u"sale_price"_s, 3000}}};
        const auto sale = m_fx->post(u"/payment/create"_s, {{u"items"_s, cart}, {u"discount_amount"_s, 0}, {u"payment_code"_s, order}}, shop.token);
        return sale.object().value(u"payment_code"_s).toString();
    }
    // Sends a parcel for a sale of the first shop. Type 0 is paid on delivery (COD), any other
    // value by transfer beforehand. The parcel's own price is 3000 whatever the sale came to, so a
    // report that added up parcels instead of sales would give wrong sums.
    void ship(const QString &code, int payType)
    {
        const QJsonObject parcel{{u"product_detail"_s, u"ນ້ຳ"_s}, {u"sale_price"_s, u"3000"_s}, {u"client_name"_s, u"ທ້າວ ບຸນ"_s},
                                 {u"client_phone"_s, u"55501234"_s}, {u"client_address"_s, u"ສີໄຄ"_s}, {u"company_logistic"_s, u"ອານຸສິດ"_s},
                                 {u"date_order"_s, u"2024-05-01T10:00:00.000"_s},
                                 {u"pay_option"_s, payType == 0 ? u"ຈ່າຍເຄື່ອງປາຍທາງ (COD)"_s : u"ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)"_s},
                                 {u"pay_hipping"_s, u"false"_s}, {u"tracking_status"_s, statusAt(0)}, {u"payment_code"_s, code},
                                 {u"date_update"_s, u"2024-05-01T10:00:00.000"_s}, {u"tracking_number"_s, QString()}};
        // A failed check leaves this helper but not the calling test, which goes on to compare its
        // figures.
        QCOMPARE(m_fx->post(u"/tracking/create"_s, parcel, m_shop.token).status, 200);
    }
    // Adds the product with 1000 in stock, far above the 20 pieces the longest test sells from it,
    // so no sale is refused for lack of goods. Returns 0 if the answer holds no id.
    qint64 product(const ServerFixture::Shop &shop)
    {
        return m_fx->post(u"/product/create"_s,
                          {{u"product_name"_s, u"ນ້ຳ"_s}, {u"product_code"_s, u"W1"_s}, {u"product_quantity"_s, u"1000"_s}, {u"buy_price"_s, u"1000"_s},
                           {u"sale_price"_s, u"3000"_s}, {u"product_unit"_s, u"ຕຸກ"_s}, {u"product_photo"_s, QJsonValue::Null}, {u"product_status"_s, 1}},
                          shop.token)
            .object().value(u"id"_s).toInteger();
    }

private Q_SLOTS:
    void init()
    {
        m_fx = new ServerFixture;
        m_shop = m_fx->openShop(u"ຮ້ານ ໜຶ່ງ"_s, u"02011111111"_s, u"one@shop.la"_s);
        m_other = m_fx->openShop(u"ຮ້ານ ສອງ"_s, u"02022222222"_s, u"two@shop.la"_s);
        m_product = product(m_shop);
        QVERIFY(m_product > 0);
    }
    void cleanup()
    {
        delete m_fx;
        m_fx = nullptr;
    }

    void byHowItCame()
    {
        sell(m_shop, m_product, 1); // the counter: cash 3000
        // The order exists before the sale; its number links the sale to the platform.
        const QString order = m_fx->get(u"/product/create-order"_s, QUrlQuery(u"platform_order=Facebook"_s), m_shop.token).object().value(u"order_number"_s).toString();
        ship(sell(m_shop, m_product, 2, order), 1); // transfer 6000, Facebook
        const QString cod = sell(m_shop, m_product, 3);
        ship(cod, 0); // COD 9000, in two parcels: counted once
        ship(cod, 0);
        // 12000 that must be missing from the sums: a cancelled sale is reported in a count of its
        // own.
        const QString cancelled = sell(m_shop, m_product, 4);
        QCOMPARE(m_fx->post(u"/product/cancle-order"_s, {{u"payment_code"_s, cancelled}}, m_shop.token).status, 200);
        sell(m_other, product(m_other), 5);
        // Three days are 259200 seconds. The sale lies outside the range asked for first, and
        // returns in the open report below.
        m_fx->server().setClockOffset(-3 * 86400);
        sell(m_shop, m_product, 10); // three days ago
        m_fx->server().setClockOffset(0);

        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        const auto income = m_fx->get(u"/payment/report-income"_s, QUrlQuery(u"date_start="_s + today + u"&date_end="_s + today), m_shop.token).object();
        // 3000 + 6000 + 9000 = 18000 from three sales. The second COD parcel adds neither money
        // nor a sale.
        QCOMPARE(income.value(u"totals"_s).toObject(),
                 (QJsonObject{{u"cash"_s, 3000}, {u"transfer"_s, 6000}, {u"cod"_s, 9000}, {u"total"_s, 18000}, {u"count"_s, 3}, {u"cancelled"_s, 1}}));
        const QJsonArray days = income.value(u"days"_s).toArray();
        QCOMPARE(days.size(), 1);
        QCOMPARE(days.at(0).toObject().value(u"date"_s).toString(), today);
        QCOMPARE(days.at(0).toObject().value(u"total"_s).toInteger(), 18000);
        // The sale without an order counts for the shop itself even when it was shipped: 3000 +
        // 9000 = 12000 from two sales. Arrays are compared in order, so Facebook has to come
        // first.
        QCOMPARE(income.value(u"platforms"_s).toArray(),
                 (QJsonArray{QJsonObject{{u"platform"_s, u"Facebook"_s}, {u"total"_s, 6000}, {u"count"_s, 1}},
                             QJsonObject{{u"platform"_s, u"ໜ້າຮ້ານ"_s}, {u"total"_s, 12000}, {u"count"_s, 2}}}));

        // Open on both sides: every day, oldest first.
        const auto all = m_fx->get(u"/payment/report-income"_s, {}, m_shop.token).object();
        // Days without a sale are left out: the two days between the old sale and today do not
        // appear.
        QCOMPARE(all.value(u"days"_s).toArray().size(), 2);
        // The old sale was never shipped, so it counts as cash: 10 * 3000 = 30000. Together with
        // today's 18000 this gives the 48000 of the next check.
        QCOMPARE(all.value(u"days"_s).toArray().at(0).toObject().value(u"cash"_s).toInteger(), 30000);
        QCOMPARE(all.value(u"totals"_s).toObject().value(u"total"_s).toInteger(), 48000);
        // The other shop's sale is its own.
        QCOMPARE(m_fx->get(u"/payment/report-income"_s, {}, m_other.token).object().value(u"totals"_s).toObject().value(u"total"_s).toInteger(), 15000);
    }

    // The first row carries no query, so the missing token is the one reason to refuse it. The
    // others are sent with a valid token, so their refusals come from the query.
    void refused_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<int>("status");
        QTest::newRow("no token") << QString() << false << 401;
        QTest::newRow("another shop") << u"user_id=999999"_s << true << 403;
        // Written like a date, but with a month 13: the value has to be a real date, not just have
        // the right form.
        QTest::newRow("a start that is no date") << u"date_start=2026-13-01"_s << true << 400;
        QTest::newRow("an end that is no date") << u"date_end=tomorrow"_s << true << 400;
    }

    void refused()
    {
        QFETCH(QString, query);
        QFETCH(bool, withToken);
        QFETCH(int, status);
        const auto reply = m_fx->get(u"/payment/report-income"_s, QUrlQuery(query), withToken ? m_shop.token : QString());
        QCOMPARE(reply.status, status);
        QVERIFY(!reply.detail().isEmpty());
    }
};

QTEST_GUILESS_MAIN(IncomeTest)
#include "tst_income.moc"
