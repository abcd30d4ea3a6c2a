// A shop's expenses over real HTTP: recorded, edited, deleted, listed, totalled, and kept from
// other shops; and the sales summaries' profit after them.
#include "server_fixture.h"

#include <QDate>
#include <QTest>

using namespace Qt::StringLiterals;

// Every test gets a fresh server with two shops. Most requests are made as m_shop, while m_other
// is there to show that one shop's expenses and categories stay out of the other's reach.
class ExpensesTest : public QObject
{
    Q_OBJECT

private:
    // Owned by this class: made in init() and deleted in cleanup(), so it is valid only while a
    // test runs. The tokens in m_shop and m_other come from this server and go out of use with it.
    ServerFixture *m_fx = nullptr;
    ServerFixture::Shop m_shop;
    ServerFixture::Shop m_other;

    // The amount and note are JSON values, not typed arguments, so a test can send an amount as
    // text or as a number and a note as null or as something the server must refuse.
    static QJsonObject expense(const QString &date, const QJsonValue &amount, const QString &category, const QJsonValue &note = u"ເດືອນນີ້"_s)
    {
        return {{u"expense_date"_s, date}, {u"amount"_s, amount}, {u"category"_s, category}, {u"note"_s, note}};
    }
    // Does not stop the test when the server refuses. It logs the reply and returns 0, the default
    // for a missing id, so a caller that depends on the expense has to check for an id above 0 or
    // notice it in the totals.
    qint64 record(const QJsonObject &body, const ServerFixture::Shop &shop)
    {
        const auto reply = m_fx->post(u"/expense/create"_s, body, shop.token);
        if (reply.status != 200)
            qWarning() << reply.raw;
        return reply.object().value(u"id"_s).toInteger();
    }
    QJsonArray list(const ServerFixture::Shop &shop, const QString &query = {})
    {
        return m_fx->get(u"/expense/list"_s, QUrlQuery(query), shop.token).array();
    }
    // These names must match entries in the list a new shop starts with, because an expense in a
    // category the shop does not have is refused with 400.
    static QString rent() { return u"ຄ່າເຊົ່າ"_s; }
    static QString wages() { return u"ຄ່າແຮງງານ"_s; }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so every row of
    // refused() starts with a new server as well.
    void init()
    {
        m_fx = new ServerFixture;
        m_shop = m_fx->openShop(u"ຮ້ານ ໜຶ່ງ"_s, u"02011111111"_s, u"one@shop.la"_s);
        m_other = m_fx->openShop(u"ຮ້ານ ສອງ"_s, u"02022222222"_s, u"two@shop.la"_s);
    }
    void cleanup()
    {
        delete m_fx;
        m_fx = nullptr;
    }

    void recordEditDelete()
    {
        // The first amount is sent as text and the second as a number, and both must read back as
        // numbers. The null note of the second reads back as an empty string.
        const qint64 first = record(expense(u"2026-11-01"_s, u"2500000"_s, rent()), m_shop);
        const qint64 second = record(expense(u"2026-12-05"_s, 800000, wages(), QJsonValue::Null), m_shop);
        QVERIFY(first > 0 && second > first);
        QJsonArray all = list(m_shop);
        QCOMPARE(all.size(), 2);
        // Newest day first.
        QCOMPARE(all.at(0).toObject(), (QJsonObject{{u"id"_s, second}, {u"expense_date"_s, u"2026-12-05"_s}, {u"amount"_s, 800000}, {u"category"_s, wages()}, {u"note"_s, QString()}}));
        QCOMPARE(all.at(1).toObject().value(u"amount"_s).toInteger(), 2500000);

        // An update sends the whole expense plus its id. The same body is sent again below with
        // the other shop's token, so the token alone makes the difference between 200 and 404.
        QJsonObject edit = expense(u"2026-11-02"_s, 2600000, rent(), u"ບວກຄ່າໄຟ"_s);
        edit.insert(u"id"_s, first);
        QCOMPARE(m_fx->post(u"/expense/update"_s, edit, m_shop.token).status, 200);
        // The November range leaves out the expense of 5 December, so only the edited one remains.
        all = list(m_shop, u"date_start=2026-11-01&date_end=2026-11-30"_s);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.at(0).toObject().value(u"expense_date"_s).toString(), u"2026-11-02"_s);
        QCOMPARE(all.at(0).toObject().value(u"note"_s).toString(), u"ບວກຄ່າໄຟ"_s);

        // Another shop can neither see, change nor delete them.
        QCOMPARE(list(m_other).size(), 0);
        // The other shop gets 404, the same answer as for an id that does not exist. A request
        // that names another shop's user_id is answered with 403 instead, as the rows of
        // refused_data() show.
        QCOMPARE(m_fx->post(u"/expense/update"_s, edit, m_other.token).status, 404);
        QCOMPARE(m_fx->post(u"/expense/delete"_s, {{u"id"_s, first}}, m_other.token).status, 404);
        QCOMPARE(list(m_shop).size(), 2);

        QCOMPARE(m_fx->post(u"/expense/delete"_s, {{u"id"_s, first}}, m_shop.token).status, 200);
        QCOMPARE(list(m_shop).size(), 1);
        // A second delete finds nothing and says so; it does not repeat the success.
        QCOMPARE(m_fx->post(u"/expense/delete"_s, {{u"id"_s, first}}, m_shop.token).status, 404);
    }

    // The range holds 1000, 2000 and 500, which gives 3500 from three expenses. The 7000 of
    // December lies outside it, and the 99999 belongs to the other shop, so either one would be
    // plain to see in a wrong total.
    void totalsPerCategoryAndMonth()
    {
        record(expense(u"2026-10-31"_s, 1000, rent()), m_shop);
        record(expense(u"2026-11-01"_s, 2000, rent()), m_shop);
        record(expense(u"2026-11-15"_s, 500, wages()), m_shop);
        record(expense(u"2026-12-01"_s, 7000, u"ອື່ນໆ"_s), m_shop);
        record(expense(u"2026-11-20"_s, 99999, rent()), m_other);
        // The start is given after the end on purpose. The server must still answer for 1 October
        // to 30 November.
        const auto summary = m_fx->get(u"/expense/summary"_s, QUrlQuery(u"date_start=2026-11-30&date_end=2026-10-01"_s), m_shop.token).object();
        QCOMPARE(summary.value(u"total"_s).toInteger(), 3500);
        QCOMPARE(summary.value(u"count"_s).toInteger(), 3);
        // Every category of the shop, in its order, with its total.
        QJsonArray categories;
        // Categories without an expense in the range are listed with zeros. Rent is 1000 + 2000 =
        // 3000 from two expenses, wages 500 from one, and the last category has 0 because its only
        // expense is in December.
        for (const QString &name : {rent(), u"ຊື້ສິນຄ້າເຂົ້າຮ້ານ"_s, u"ຄ່າຂົນສົ່ງ"_s, wages(), u"ອື່ນໆ"_s})
            categories.append(QJsonObject{{u"category"_s, name}, {u"total"_s, name == rent() ? 3000 : name == wages() ? 500 : 0},
                                          {u"count"_s, name == rent() ? 2 : name == wages() ? 1 : 0}});
        QCOMPARE(summary.value(u"by_category"_s).toArray(), categories);
        // November adds up rent and wages, 2000 + 500 = 2500. December is outside the range and
        // has no entry.
        QCOMPARE(summary.value(u"by_month"_s).toArray(), (QJsonArray{QJsonObject{{u"month"_s, u"2026-10"_s}, {u"total"_s, 1000}},
                                                                      QJsonObject{{u"month"_s, u"2026-11"_s}, {u"total"_s, 2500}}}));
        // Without dates every expense of the shop counts: 3500 + 7000 = 10500.
        const auto everything = m_fx->get(u"/expense/summary"_s, {}, m_shop.token).object();
        QCOMPARE(everything.value(u"total"_s).toInteger(), 10500);
    }

    // The shop edits its list; an expense keeps the category it was filed under.
    void categoriesAreTheShops()
    {
        QCOMPARE(m_fx->get(u"/expense/categories"_s, {}, m_shop.token).array().size(), 5);
        record(expense(u"2026-11-01"_s, 1000, rent()), m_shop);
        const QJsonArray mine{u"ຄ່າໄຟ"_s, u"ຄ່ານ້ຳ"_s};
        // The posted list replaces the old one as a whole, so rent is no longer among this shop's
        // categories.
        QCOMPARE(m_fx->post(u"/expense/categories"_s, {{u"categories"_s, mine}}, m_shop.token).array(), mine);
        QCOMPARE(m_fx->get(u"/expense/categories"_s, {}, m_shop.token).array(), mine);
        QCOMPARE(m_fx->get(u"/expense/categories"_s, {}, m_other.token).array().size(), 5);
        // The category that was accepted a moment ago is now refused for a new expense, while the
        // one already recorded under it stays.
        QCOMPARE(m_fx->post(u"/expense/create"_s, expense(u"2026-11-02"_s, 1000, rent()), m_shop.token).status, 400);
        QVERIFY(record(expense(u"2026-11-02"_s, 1000, u"ຄ່າໄຟ"_s), m_shop) > 0);
        // The list runs from the newest day to the oldest, so the last entry is the expense of 1
        // November, recorded before the categories changed.
        QCOMPARE(list(m_shop).last().toObject().value(u"category"_s).toString(), rent());
        const QJsonArray byCategory = m_fx->get(u"/expense/summary"_s, {}, m_shop.token).object().value(u"by_category"_s).toArray();
        QCOMPARE(byCategory.size(), 3); // the shop's two, then the one only old expenses use
        QCOMPARE(byCategory.last().toObject().value(u"category"_s).toString(), rent());
    }

    // The same key twice records one expense.
    void recordedOnce()
    {
        // The body is serialised once, so both requests carry the same bytes as well as the same
        // key.
        const QByteArray body = json(expense(u"2026-11-01"_s, 1000, rent()));
        const ServerFixture::Headers key{{"Idempotency-Key", "expense-1"}};
        const auto first = m_fx->send("POST", u"/expense/create"_s, {}, body, m_shop.token, key);
        const auto again = m_fx->send("POST", u"/expense/create"_s, {}, body, m_shop.token, key);
        QCOMPARE(first.status, 200);
        // The second reply repeats the first, id included, so a client that sends again after
        // losing the answer still learns which expense it made.
        QCOMPARE(again.object(), first.object());
        QCOMPARE(list(m_shop).size(), 1);
    }

    // The sale earns 2 × (3000 − 1000) = 4000. Today has 1500 of expenses, which leaves 2500. Over
    // all time the 100 from 1999 counts too, which leaves 4000 − 1600 = 2400.
    void summariesAfterExpenses()
    {
        const QDate today = QDate::currentDate();
        const auto product = m_fx->post(u"/product/create"_s,
                                        {{u"product_name"_s, u"ນ້ຳ"_s}, {u"product_code"_s, u"W1"_s}, {u"product_quantity"_s, u"10"_s},
                                         {u"buy_price"_s, u"1000"_s}, {u"sale_price"_s, u"3000"_s}, {u"product_unit"_s, u"ຕຸກ"_s},
                                         {u"product_photo"_s, QJsonValue::Null}, {u"product_status"_s, 1}},
                                        m_shop.token);
        const QJsonArray cart{QJsonObject{{u"id"_s, product.object().value(u"id"_s).toInteger()}, {u"product_quantity"_s, 2}, {u"sale_price"_s, 3000}}};
        QCOMPARE(m_fx->post(u"/payment/create"_s, {{u"items"_s, cart}, {u"discount_amount"_s, 0}, {u"payment_code"_s, QString()}}, m_shop.token).status, 200);
        // The sale is sent without a date and falls on the current day, so this expense has to
        // carry today's date to land in the same daily summary.
        record(expense(today.toString(u"yyyy-MM-dd"_s), 1500, rent()), m_shop);
        record(expense(u"1999-01-01"_s, 100, rent()), m_shop);
        const QJsonArray periods = m_fx->get(u"/payment/report-sale-summary-dmy"_s, {}, m_shop.token).array();
        // The periods come in a fixed order and each entry has a key of its own: the day is at
        // index 0 under data_day, and all time is at index 4 under data_all.
        const QJsonObject day = periods.at(0).toObject().value(u"data_day"_s).toObject();
        QCOMPARE(day.value(u"total_profit"_s).toInteger(), 4000);
        QCOMPARE(day.value(u"total_expense"_s).toInteger(), 1500);
        QCOMPARE(day.value(u"profit_after_expense"_s).toInteger(), 2500);
        const QJsonObject all = periods.at(4).toObject().value(u"data_all"_s).toObject();
        QCOMPARE(all.value(u"profit_after_expense"_s).toInteger(), 2400);
        const QJsonObject range = m_fx->get(u"/payment/report-sale-summary-by-search"_s, QUrlQuery(u"date_start=1999-01-01&date_end=1999-12-31"_s), m_shop.token)
                                      .array().at(0).toObject();
        QCOMPARE(range.value(u"total_expense"_s).toInteger(), 100);
        // There were no sales in 1999, so the profit after expenses goes below zero and is not cut
        // off at it.
        QCOMPARE(range.value(u"profit_after_expense"_s).toInteger(), -100);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<int>("status");
        // Streams the values in the order in which the columns were added above; Qt Test matches
        // them by position and checks their types. The status is the HTTP status the server must
        // answer with.
        auto row = [](const char *name, const QByteArray &verb, const QString &path, const QString &query, const QByteArray &body, bool token, int status) {
            QTest::newRow(name) << verb << path << query << body << token << status;
        };
        const QJsonObject good = expense(u"2026-11-01"_s, 1000, rent());
        // Makes a variation of the good body on a copy, so rows do not affect each other. An
        // undefined value removes the key, and any other value, null included, replaces or adds
        // it: user_id is added this way, and expense_date is dropped for the row without a date.
        auto with = [&good](const QString &key, const QJsonValue &value) {
            QJsonObject body = good;
            if (value.isUndefined())
                body.remove(key);
            else
                body.insert(key, value);
            return json(body);
        };
        row("no token", "POST", u"/expense/create"_s, QString(), json(good), false, 401);
        row("list without a token", "GET", u"/expense/list"_s, QString(), {}, false, 401);
        row("summary without a token", "GET", u"/expense/summary"_s, QString(), {}, false, 401);
        row("another shop's id", "POST", u"/expense/create"_s, QString(), with(u"user_id"_s, 999999), true, 403);
        row("another shop's list", "GET", u"/expense/list"_s, u"user_id=999999"_s, {}, true, 403);
        row("no date", "POST", u"/expense/create"_s, QString(), with(u"expense_date"_s, QJsonValue::Undefined), true, 400);
        row("date garbage", "POST", u"/expense/create"_s, QString(), with(u"expense_date"_s, u"yesterday"_s), true, 400);
        // The text has the right form, but there is no such day, so checking the pattern alone
        // would let it through.
        row("date of 31 February", "POST", u"/expense/create"_s, QString(), with(u"expense_date"_s, u"2026-02-31"_s), true, 400);
        row("date in year 3000", "POST", u"/expense/create"_s, QString(), with(u"expense_date"_s, u"3000-01-01"_s), true, 400);
        row("no amount", "POST", u"/expense/create"_s, QString(), with(u"amount"_s, QJsonValue::Undefined), true, 400);
        row("amount of zero", "POST", u"/expense/create"_s, QString(), with(u"amount"_s, 0), true, 400);
        row("negative amount", "POST", u"/expense/create"_s, QString(), with(u"amount"_s, u"-5"_s), true, 400);
        row("fraction of a kip", "POST", u"/expense/create"_s, QString(), with(u"amount"_s, 10.5), true, 400);
        row("amount in words", "POST", u"/expense/create"_s, QString(), with(u"amount"_s, u"much"_s), true, 400);
        // The number fits easily in 64 bits, so the refusal has to come from a limit on amounts
        // and not from a failure to read it.
        row("amount above the largest", "POST", u"/expense/create"_s, QString(), with(u"amount"_s, u"10000000000001"_s), true, 400);
        row("unknown category", "POST", u"/expense/create"_s, QString(), with(u"category"_s, u"ຫວຍ"_s), true, 400);
        row("category as a number", "POST", u"/expense/create"_s, QString(), with(u"category"_s, 3), true, 400);
        row("note as a list", "POST", u"/expense/create"_s, QString(), with(u"note"_s, QJsonArray()), true, 400);
        row("update without id", "POST", u"/expense/update"_s, QString(), json(good), true, 400);
        // The id is well formed but belongs to no expense, hence 404, where the missing id in the
        // row above gives 400.
        row("update of no expense", "POST", u"/expense/update"_s, QString(), with(u"id"_s, 424242), true, 404);
        // The whole text has to be a number. Reading just the leading 1 would turn this into a
        // delete of expense 1.
        row("delete with SQL", "POST", u"/expense/delete"_s, QString(), json({{u"id"_s, u"1 OR 1=1"_s}}), true, 400);
        row("list from a bad date", "GET", u"/expense/list"_s, u"date_start=2026-13-01"_s, {}, true, 400);
        row("list limit of zero", "GET", u"/expense/list"_s, u"limit=0"_s, {}, true, 400);
        row("categories not a list", "POST", u"/expense/categories"_s, QString(), json({{u"categories"_s, u"ຄ່າເຊົ່າ"_s}}), true, 400);
        row("no categories", "POST", u"/expense/categories"_s, QString(), json({{u"categories"_s, QJsonArray()}}), true, 400);
        // The second name differs only by the spaces around it, so names must be compared after
        // trimming. In the next row a name of spaces alone counts as empty for the same reason.
        row("a category twice", "POST", u"/expense/categories"_s, QString(), json({{u"categories"_s, QJsonArray{u"ກ"_s, u" ກ "_s}}}), true, 400);
        row("an empty category", "POST", u"/expense/categories"_s, QString(), json({{u"categories"_s, QJsonArray{u"ກ"_s, u"  "_s}}}), true, 400);
        row("a category as a number", "POST", u"/expense/categories"_s, QString(), json({{u"categories"_s, QJsonArray{1}}}), true, 400);
        QJsonArray many;
        // Makes 21 names, "0" to "20", all different and none empty, so only their number can be
        // the reason for the refusal.
        for (int i = 0; i < 21; ++i)
            many.append(QString::number(i));
        row("too many categories", "POST", u"/expense/categories"_s, QString(), json({{u"categories"_s, many}}), true, 400);
    }

    // Refused with a readable reason, and nothing stored changes.
    void refused()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        QFETCH(bool, withToken);
        QFETCH(int, status);
        // Recorded before the snapshot is taken, so there is stored data that a wrongly accepted
        // request could change.
        record(expense(u"2026-10-01"_s, 5000, rent()), m_shop);
        const QString before = m_fx->snapshot();
        // Rows without a token send an empty one. The GET rows have an empty body, and the rows
        // without a query pass an empty string.
        const auto reply = m_fx->send(verb, path, QUrlQuery(query), body, withToken ? m_shop.token : QString());
        // Shows the first 300 bytes of the reply when the status is wrong, since the numbers alone
        // would not tell which check answered.
        QVERIFY2(reply.status == status, qPrintable(u"answered %1: "_s.arg(reply.status) + QString::fromUtf8(reply.raw.left(300))));
        QVERIFY(!reply.detail().isEmpty());
        QCOMPARE(m_fx->snapshot(), before);
    }
};

QTEST_GUILESS_MAIN(ExpensesTest)
#include "tst_expenses.moc"
