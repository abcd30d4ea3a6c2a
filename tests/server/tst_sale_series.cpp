// The sales series of the summary's chart: per day for 30 days and per month for 12, each read once.
#include "server_fixture.h"

#include <QDate>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks the two series of sales figures, by day and by month: their length and order, the sums on
// each date, the number of statements they cost and the requests they refuse. Sales are made by
// sell(), which moves the server's clock into the past for one sale and back again; series() then
// reads a report, point() picks a date from it and figures() reduces it to four numbers. The
// fixture, the shops and the product are made anew by init() for each test and data row. The
// second shop never sells anything and serves to show that figures do not cross over.
class SaleSeriesTest : public QObject
{
    Q_OBJECT

private:
    ServerFixture *m_fx = nullptr;
    ServerFixture::Shop m_shop;
    ServerFixture::Shop m_other;
    qint64 m_product = 0;

    // Sells `quantity` of the product (cost 1000, price 3000) `daysAgo` days before now.
    QString sell(int daysAgo, qint64 quantity)
    {
        // Widened to qint64 before the multiplication: in a 32-bit int the seconds would overflow
        // from 24856 days on.
        m_fx->server().setClockOffset(-qint64(daysAgo) * 86400);
        const QJsonArray cart{QJsonObject{{u"id"_s, m_product}, {u"product_name"_s, u"ນ້ຳ"_s}, {u"product_quantity"_s, quantity}, {u"sale_price"_s, 3000}}};
        const auto sale = m_fx->post(u"/payment/create"_s, {{u"items"_s, cart}, {u"discount_amount"_s, 0}, {u"payment_code"_s, QString()}}, m_shop.token);
        // Reset before the answer is looked at, so a refused sale does not leave the server in the
        // past for the reads that follow.
        m_fx->server().setClockOffset(0);
        // A warning and not a check, since the helper has to return a value. The test itself then
        // fails on its figures, and the log tells why.
        if (sale.status != 200)
            qWarning() << "sale refused" << sale.raw;
        return sale.object().value(u"payment_code"_s).toString();
    }

    // Reads a series with the shop's own id and token. A refusal is logged and leads to whatever
    // array the reply holds, which the callers then compare.
    QJsonArray series(const QString &path, const ServerFixture::Shop &shop)
    {
        const auto reply = m_fx->get(path, QUrlQuery(u"user_id="_s + QString::number(shop.id)), shop.token);
        if (reply.status != 200)
            qWarning() << path << reply.status << reply.raw;
        return reply.array();
    }

    // Finds the entry of a date, "yyyy-MM-dd" for days and "yyyy-MM" for months. Without a match
    // it returns an empty object, which figures() turns into four zeros, the same as a day without
    // sales; that the dates are really there is checked by shapeOfTheSeries().
    static QJsonObject point(const QJsonArray &series, const QString &key)
    {
        for (const auto &value : series) {
            if (value.toObject().value(u"date"_s).toString() == key)
                return value.toObject();
        }
        return {};
    }

    // The order is number of sales, takings, cost and profit. One sale of 5 pieces gives {1,
    // 15000, 5000, 10000}: the first number counts sales, not pieces.
    static QList<qint64> figures(const QJsonObject &point)
    {
        return {point.value(u"count_item"_s).toInteger(), point.value(u"total_all"_s).toInteger(), point.value(u"total_capital"_s).toInteger(),
                point.value(u"total_profit"_s).toInteger()};
    }

private Q_SLOTS:
    void init()
    {
        m_fx = new ServerFixture;
        m_shop = m_fx->openShop(u"ຮ້ານ ໜຶ່ງ"_s, u"02011111111"_s, u"one@shop.la"_s);
        m_other = m_fx->openShop(u"ຮ້ານ ສອງ"_s, u"02022222222"_s, u"two@shop.la"_s);
        // The stock of 100000 is far more than any test sells. The prices, 1000 to buy and 3000 to
        // sell, are what the expected sums are built on.
        const auto product = m_fx->post(u"/product/create"_s,
                                        {{u"user_id"_s, m_shop.id}, {u"product_name"_s, u"ນ້ຳ"_s}, {u"product_code"_s, u"W1"_s},
                                         {u"product_quantity"_s, u"100000"_s}, {u"buy_price"_s, u"1000"_s}, {u"sale_price"_s, u"3000"_s},
                                         {u"product_unit"_s, u"ຕຸກ"_s}, {u"product_photo"_s, QJsonValue::Null}, {u"product_status"_s, 1}},
                                        m_shop.token);
        m_product = product.object().value(u"id"_s).toInteger();
        QVERIFY(m_product > 0);
    }
    void cleanup()
    {
        delete m_fx;
        m_fx = nullptr;
    }

    void shapeOfTheSeries_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        const QDate today = QDate::currentDate();
        // 30 days with today included, so the first one is 29 days back.
        QTest::newRow("days") << u"/payment/report-sale-by-day"_s << 30 << today.addDays(-29).toString(u"yyyy-MM-dd"_s) << today.toString(u"yyyy-MM-dd"_s);
        // Counted from the first of the month, so the length of the months plays no part. With
        // today in March 2024, the 12 months run from 2023-04 to 2024-03.
        const QDate month(today.year(), today.month(), 1);
        QTest::newRow("months") << u"/payment/report-sale-by-month"_s << 12 << month.addMonths(-11).toString(u"yyyy-MM"_s) << month.toString(u"yyyy-MM"_s);
    }

    // Every day (month) is there in order, oldest first, even without a sale.
    void shapeOfTheSeries()
    {
        QFETCH(QString, path);
        QFETCH(int, length);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const QJsonArray points = series(path, m_shop);
        QCOMPARE(points.size(), length);
        QCOMPARE(points.first().toObject().value(u"date"_s).toString(), first);
        QCOMPARE(points.last().toObject().value(u"date"_s).toString(), last);
        // Dates with the year first and padded with zeros sort as text in order of time. The
        // strict comparison also rules out a date that appears twice.
        for (int i = 1; i < points.size(); ++i)
            QVERIFY(points.at(i - 1).toObject().value(u"date"_s).toString() < points.at(i).toObject().value(u"date"_s).toString());
        // Nothing has been sold in this test, so each entry must be there with zeros and not be
        // left out.
        for (const auto &value : points)
            QCOMPARE(figures(value.toObject()), (QList<qint64>{0, 0, 0, 0}));
    }

    void salesFallOnTheirDay()
    {
        const QDate today = QDate::currentDate();
        sell(0, 1);
        sell(0, 2);
        sell(3, 5);
        // Made on the same day as the sale of 5, so a cancelled sale that still counted would
        // spoil that day's figures by 21000.
        const QString cancelled = sell(3, 7);
        QCOMPARE(m_fx->post(u"/product/cancle-order"_s, {{u"payment_code"_s, cancelled}}, m_shop.token).status, 200);
        sell(29, 1); // the first day of the series
        sell(30, 4); // one day before it: in the month's figures only
        // The month series starts about a year back at most, so 400 days lies before both.
        sell(400, 9); // older than both series

        const QJsonArray days = series(u"/payment/report-sale-by-day"_s, m_shop);
        // Two sales of 1 and 2 pieces: takings 3 * 3000 = 9000, cost 3 * 1000 = 3000, profit 6000.
        QCOMPARE(figures(point(days, today.toString(u"yyyy-MM-dd"_s))), (QList<qint64>{2, 9000, 3000, 6000}));
        // The cancelled sale counts nowhere.
        QCOMPARE(figures(point(days, today.addDays(-3).toString(u"yyyy-MM-dd"_s))), (QList<qint64>{1, 15000, 5000, 10000}));
        QCOMPARE(figures(point(days, today.addDays(-29).toString(u"yyyy-MM-dd"_s))), (QList<qint64>{1, 3000, 1000, 2000}));
        qint64 count = 0;
        for (const auto &value : days)
            count += value.toObject().value(u"count_item"_s).toInteger();
        // Two today, one three days ago and one 29 days ago. The sum over the whole series shows
        // that the older sales and the cancelled one have not slipped in on some other day.
        QCOMPARE(count, 4);

        // The months add up to the days that fall in them.
        const QJsonArray months = series(u"/payment/report-sale-by-month"_s, m_shop);
        // The expected months are worked out from today's date, because the sales fall into
        // different months depending on the day the test runs.
        QHash<QString, qint64> expected;
        // 0 appears twice for the two sales of today; 30 is included here though it is outside the
        // day series; the cancelled sale and the one 400 days ago are left out.
        for (int daysAgo : {0, 0, 3, 29, 30})
            expected[today.addDays(-daysAgo).toString(u"yyyy-MM"_s)] += 1;
        for (const auto &value : months) {
            const QJsonObject month = value.toObject();
            // A month without a sale is not in the hash, and value() then gives 0, which is what
            // the series has to show for it.
            QCOMPARE(month.value(u"count_item"_s).toInteger(), expected.value(month.value(u"date"_s).toString()));
        }

        // Another shop's series hold none of it.
        for (const auto &value : series(u"/payment/report-sale-by-day"_s, m_other))
            QCOMPARE(value.toObject().value(u"count_item"_s).toInteger(), 0);
        for (const auto &value : series(u"/payment/report-sale-by-month"_s, m_other))
            QCOMPARE(value.toObject().value(u"count_item"_s).toInteger(), 0);
    }

    void oneReadWhateverTheSales_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("days") << u"/payment/report-sale-by-day"_s;
        QTest::newRow("months") << u"/payment/report-sale-by-month"_s;
    }

    // A series costs the same statements with one sale as with sales on many days.
    void oneReadWhateverTheSales()
    {
        QFETCH(QString, path);
        sell(0, 1);
        // Counts the statements the server runs for one read of the series. Whatever else a
        // request costs, such as checking the token, is in both measurements and does not affect
        // the comparison.
        auto cost = [&] {
            const qint64 before = m_fx->server().statementCount();
            series(path, m_shop);
            return m_fx->server().statementCount() - before;
        };
        // Measured with one sale present, before the others are added, as the figure to compare
        // with.
        const qint64 oneSale = cost();
        // Adds 30 sales, on days 1, 3, 5 up to 59. Fifteen of them fall within the 30 days, so a
        // statement per day with sales would raise the cost.
        for (int daysAgo = 1; daysAgo < 60; daysAgo += 2)
            sell(daysAgo, 1);
        QCOMPARE(cost(), oneSale);
    }

    // Runs before init(), when the shops are not open yet, so the other shop's id cannot be
    // written into a row. The word "other" stands in its place, and "POST" in the path column
    // marks the row that is sent with another verb.
    void refused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<int>("status");
        QTest::newRow("days without a token") << u"/payment/report-sale-by-day"_s << QString() << false << 401;
        QTest::newRow("months without a token") << u"/payment/report-sale-by-month"_s << QString() << false << 401;
        QTest::newRow("days of another shop") << u"/payment/report-sale-by-day"_s << u"other"_s << true << 403;
        QTest::newRow("months of another shop") << u"/payment/report-sale-by-month"_s << u"other"_s << true << 403;
        // The text is percent-encoded so that its space and equals sign stay inside the value of
        // user_id. The whole value has to be a number; one that merely starts with a number is
        // refused.
        QTest::newRow("user_id with SQL") << u"/payment/report-sale-by-day"_s << u"user_id=1%20OR%201%3D1"_s << true << 400;
        // Sent with a valid token, so the refusal is due to the verb.
        QTest::newRow("written to") << u"POST"_s << QString() << true << 405;
    }

    void refused()
    {
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(bool, withToken);
        QFETCH(int, status);
        const QString token = withToken ? m_shop.token : QString();
        // The shops are open by now, so the id can be filled in. The token stays that of the first
        // shop, which is what makes the request a foreign one.
        if (query == u"other"_s)
            query = u"user_id="_s + QString::number(m_other.id);
        ServerFixture::Reply reply;
        if (path == u"POST"_s)
            reply = m_fx->send("POST", u"/payment/report-sale-by-day"_s, {}, "{}", token);
        else
            reply = m_fx->get(path, QUrlQuery(query), token);
        QCOMPARE(reply.status, status);
        // A refusal must also carry a text that says why, not just a status.
        QVERIFY(!reply.detail().isEmpty());
    }
};

QTEST_GUILESS_MAIN(SaleSeriesTest)
#include "tst_sale_series.moc"
