// Requests that must be refused with a 4xx and a "detail" the shop owner can read, in Lao, leaving
// every table as it was.
#include "server_fixture.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Lao words, with no English sentence among them: besides what is quoted (a product's name, a
// field's key) only the names of picture formats and units are Latin.
bool readsAsLao(const QString &detail)
{
    // Matches one character of the Unicode Lao block, U+0E80 to U+0EFF. The patterns are static,
    // so they are built once and not for every row.
    static const QRegularExpression lao(u"[\\x{0E80}-\\x{0EFF}]"_s);
    // Stops at the nearest closing quote, so two quoted names in one sentence are removed
    // separately and the words between them are still checked.
    static const QRegularExpression quoted(u"\"[^\"]*\""_s);
    // Two letters or more make a word, so a lone Latin letter is let through.
    static const QRegularExpression word(u"[A-Za-z]{2,}"_s);
    // The comparison is case-sensitive and word by word. A header name such as Idempotency-Key is
    // split at its hyphen, which is why its two halves are listed separately.
    static const QStringList latin{u"JPEG"_s, u"PNG"_s, u"WebP"_s, u"GIF"_s, u"MB"_s, u"Idempotency"_s, u"Key"_s};
    // An empty detail ends here. The test looks at the full text, before the quoted parts are
    // taken out.
    if (!detail.contains(lao))
        return false;
    // remove() edits the string in place, so it works on a copy. From the detail that quotes
    // "tracking_id" the key disappears here; otherwise "tracking" would count as an English word.
    const QString unquoted = QString(detail).remove(quoted);
    for (auto it = word.globalMatch(unquoted); it.hasNext();) {
        if (!latin.contains(it.next().captured()))
            return false;
    }
    return true;
}

} // namespace

// Runs against one server with two shops, built once in initTestCase() and shared by the tests.
// The rows of refused_data() are made after that setup, so they can hold real ids and tokens, and
// their expected texts depend on what it sold and cancelled. refused() checks that each row
// changes nothing, which lets the rows follow one another in any order. The later tests do add
// products and shipments, so they search by texts of their own and not by totals.
class BadRequestsTest : public QObject
{
    Q_OBJECT

private:
    // Owned by the class: made in initTestCase() and deleted in cleanupTestCase(). It starts as
    // null, so the delete does nothing if setup never got that far.
    ServerFixture *m_fx = nullptr;
    ServerFixture::Shop m_shop;
    // A second shop whose id is sent with the first shop's token, to show that one shop cannot act
    // for another.
    ServerFixture::Shop m_other;
    // Created with 10 in stock; setup leaves 9, the number the stock messages are compared with.
    qint64 m_product = 0;
    // A shipment that exists, so a request naming it fails for its other values and not for an
    // unknown id.
    qint64 m_tracking = 0;
    QString m_sale;
    // A sale already cancelled during setup, for the row that cancels it a second time.
    QString m_cancelledSale;
    // An order number already used by a sale during setup, for the row that sells it again.
    QString m_order;

    // A body the server accepts as it stands. Rows spoil one field of it through with(), so that
    // field alone explains the refusal. It reads m_shop, so it is of use only once the shop is
    // open.
    QJsonObject productBody() const
    {
        return {{u"user_id"_s, m_shop.id}, {u"product_name"_s, u"ເຂົ້າໜົມ"_s}, {u"product_code"_s, u"B1"_s},
                {u"product_quantity"_s, u"10"_s}, {u"buy_price"_s, u"1000"_s}, {u"sale_price"_s, u"2000"_s},
                {u"product_unit"_s, u"ຖົງ"_s}, {u"product_photo"_s, QJsonValue::Null}, {u"product_status"_s, 1}};
    }
    // The accepted shipment, used like productBody(). Its payment code is null, so it is tied to
    // no sale and needs none to exist.
    QJsonObject trackingBody() const
    {
        return {{u"user_id"_s, m_shop.id}, {u"product_detail"_s, u"ເຂົ້າໜົມ"_s}, {u"sale_price"_s, u"2000"_s},
                {u"client_name"_s, u"ທ້າວ ບຸນ"_s}, {u"client_phone"_s, u"55501234"_s}, {u"client_address"_s, u"ສາຂາ ສີໄຄ"_s},
                {u"company_logistic"_s, u"ອານຸສິດ"_s}, {u"date_order"_s, u"2024-05-01T10:00:00.000"_s},
                {u"pay_option"_s, u"ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)"_s}, {u"pay_hipping"_s, u"true"_s},
                {u"tracking_status"_s, statusAt(0)}, {u"payment_code"_s, QJsonValue::Null},
                {u"date_update"_s, u"2024-05-01T10:00:00.000"_s}, {u"tracking_number"_s, QString()}};
    }
    // A sale of one line at 2000 each, so cart(1) totals 2000 and cart(1000) asks for far more
    // than the stock. The discount is a QJsonValue, so that a row can also pass a value of the
    // wrong type, such as a list.
    QJsonObject cart(qint64 quantity, const QString &code = {}, const QJsonValue &discount = u"0"_s) const
    {
        return {{u"user_id"_s, m_shop.id},
                {u"items"_s, QJsonArray{QJsonObject{{u"id"_s, m_product}, {u"product_name"_s, u"ເຂົ້າໜົມ"_s},
                                                    {u"product_quantity"_s, quantity}, {u"buy_price"_s, 1000.0},
                                                    {u"sale_price"_s, 2000.0}}}},
                {u"discount_amount"_s, discount},
                {u"payment_code"_s, code}};
    }
    // Takes the object by value and returns the changed copy, so calls can be nested around a
    // fresh body.
    static QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
    {
        // Undefined stands for a field left out of the request. Null is different: it is inserted
        // and sent as null.
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
        return object;
    }

private Q_SLOTS:
    // Qt Test calls this once, before the first data function. The order of the steps matters: the
    // carts need m_product, and the first sale needs the order number. A check that fails here
    // keeps the tests from running on a half-built shop.
    void initTestCase()
    {
        m_fx = new ServerFixture;
        m_shop = m_fx->openShop(u"ຮ້ານ ໜຶ່ງ"_s, u"02011111111"_s, u"one@shop.la"_s);
        m_other = m_fx->openShop(u"ຮ້ານ ສອງ"_s, u"02022222222"_s, u"two@shop.la"_s);
        // toInteger() gives 0 when the answer holds no id, so the check below also catches a
        // refused creation.
        m_product = m_fx->post(u"/product/create"_s, productBody(), m_shop.token).object().value(u"id"_s).toInteger();
        QVERIFY(m_product > 0);
        m_order = m_fx->get(u"/product/create-order"_s, {}, m_shop.token).object().value(u"order_number"_s).toString();
        // Uses up the order: from now on m_order belongs to a sale, and a second sale with it must
        // be answered with 409.
        m_sale = m_fx->post(u"/payment/create"_s, cart(1, m_order), m_shop.token).object().value(u"payment_code"_s).toString();
        // Sold without an order number and cancelled at once. The stock goes from 10 to 9 with the
        // first sale, to 8 with this one, and back to 9 with the cancellation.
        m_cancelledSale = m_fx->post(u"/payment/create"_s, cart(1), m_shop.token).object().value(u"payment_code"_s).toString();
        // Checked because the messages that name 9 left would not match if the cancellation had
        // failed.
        QCOMPARE(m_fx->post(u"/product/cancle-order"_s, {{u"payment_code"_s, m_cancelledSale}}, m_shop.token).status, 200);
        m_tracking = m_fx->post(u"/tracking/create"_s, trackingBody(), m_shop.token).object().value(u"id"_s).toInteger();
        QVERIFY(m_tracking > 0);
        QCOMPARE(m_fx->post(u"/logistics/"_s, {{u"user_id"_s, m_shop.id}, {u"user_lg"_s, u"me"_s}, {u"password_lg"_s, u"pw"_s},
                                                {u"logistics_name"_s, u"ມິໄຊ"_s}, {u"token"_s, QJsonValue::Null}}, m_shop.token).status,
                 200);
    }
    void cleanupTestCase()
    {
        delete m_fx;
    }

    // Each row is one request with the status it must get. The columns are read back by name in
    // refused(), so a renamed column has to be renamed there too.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("status");
        // What the shop owner reads, where a row gives it.
        QTest::addColumn<QString>("lao");

        const QString t = m_shop.token;
        const QString u = QString::number(m_shop.id);
        const QString other = QString::number(m_other.id);
        // Keeps a row on one line. Leaving out the last argument gives an empty text, and
        // refused() then checks that the detail is Lao without comparing it word for word.
        auto row = [](const char *name, const QByteArray &verb, const QString &path, const QString &query,
                      const QByteArray &body, const QString &token, int status, const QString &lao = {}) {
            // The values must follow the order and the types of the addColumn() calls above.
            QTest::newRow(name) << verb << path << query << body << token << status << lao;
        };

        // Transport and routing.
        row("unknown path", "GET", u"/product/nothing"_s, QString(), {}, t, 404, u"ບໍ່ມີທີ່ຢູ່ນີ້ໃນເຊີບເວີ"_s);
        // The path exists but takes POST, so the answer is 405 and not the 404 of an unknown path.
        row("wrong method", "GET", u"/product/create"_s, QString(), {}, t, 405);
        row("DELETE on a POST path", "DELETE", u"/tracking/create"_s, QString(), {}, t, 405);
        // Without a number the path matches no route, so it counts as unknown (404) and not as a
        // bad value (400).
        row("logistics path without a number", "GET", u"/logistics/abc"_s, QString(), {}, t, 404);
        // Two megabytes of the letter x are not JSON either. Expecting 413 and not 400 shows that
        // the size is judged before the content.
        row("huge body", "POST", u"/product/create"_s, QString(), QByteArray(2 * 1024 * 1024, 'x'), t, 413, u"ຂໍ້ມູນທີ່ສົ່ງມາໃຫຍ່ເກີນ 1 MB"_s);

        // Tokens and ownership.
        row("no token", "GET", u"/product/list"_s, u"user_id="_s + u, {}, QString(), 401);
        row("unknown token", "GET", u"/product/list"_s, u"user_id="_s + u, {}, u"forged"_s, 401, u"ການເຂົ້າລະບົບໝົດອາຍຸ, ກະລຸນາເຂົ້າລະບົບໃໝ່"_s);
        // The token is valid and the other shop exists, so this must be 403 and not 401 or 404.
        row("another user's id in the query", "GET", u"/product/list"_s, u"user_id="_s + other, {}, t, 403, u"ຂໍ້ມູນນີ້ເປັນຂອງຮ້ານອື່ນ"_s);
        row("another user's id in the body", "POST", u"/product/create"_s, QString(), json(with(productBody(), u"user_id"_s, m_other.id)), t, 403);
        row("another user's carrier accounts", "GET", u"/logistics/"_s + other, QString(), {}, t, 403);
        // Decodes to "1 OR 1=1". The whole value has to be a number; reading the leading 1 and
        // dropping the rest would not give this 400.
        row("user_id with SQL", "GET", u"/product/list"_s, u"user_id=1%20OR%201%3D1"_s, {}, t, 400);
        row("user_id as an object", "POST", u"/product/create"_s, QString(), json(with(productBody(), u"user_id"_s, QJsonObject())), t, 400);
        // 1e300 has no fraction, so a check for fractions alone lets it through, yet it is far
        // beyond the 64-bit range of about 9.2e18.
        row("user_id beyond any whole number", "POST", u"/product/create"_s, QString(), json(with(productBody(), u"user_id"_s, 1e300)), t, 400);

        // Malformed bodies.
        row("malformed JSON", "POST", u"/product/create"_s, QString(), "{\"product_name\": ", t, 400);
        // Valid JSON, but not an object, so there are no fields to look up.
        row("JSON array body", "POST", u"/product/create"_s, QString(), "[1, 2]", t, 400);
        row("empty body", "POST", u"/tracking/tracking_status"_s, QString(), {}, t, 400);
        row("sign-up: malformed JSON", "POST", u"/user/signup"_s, QString(), "name=x&phone=y", QString(), 400);

        // Missing fields and wrong types.
        row("sign-up without password", "POST", u"/user/signup"_s, QString(),
            json({{u"name"_s, u"x"_s}, {u"phone"_s, u"0203"_s}, {u"email"_s, u"x@y.la"_s}}), QString(), 400);
        // Five characters, one short of the six the message asks for.
        row("sign-up with a short password", "POST", u"/user/signup"_s, QString(),
            json({{u"name"_s, u"x"_s}, {u"phone"_s, u"0203"_s}, {u"email"_s, u"x@y.la"_s}, {u"password"_s, u"12345"_s}}), QString(), 400,
            u"ລະຫັດຜ່ານຕ້ອງມີຢ່າງໜ້ອຍ 6 ຕົວອັກສອນ"_s);
        row("sign-up with a bad e-mail", "POST", u"/user/signup"_s, QString(),
            json({{u"name"_s, u"x"_s}, {u"phone"_s, u"0203"_s}, {u"email"_s, u"nobody"_s}, {u"password"_s, u"123456"_s}}), QString(), 400);
        // The phone is the one the first shop was opened with. The e-mail is new, so the phone is
        // the only clash.
        row("sign-up with a taken phone", "POST", u"/user/signup"_s, QString(),
            json({{u"name"_s, u"x"_s}, {u"phone"_s, u"02011111111"_s}, {u"email"_s, u"new@y.la"_s}, {u"password"_s, u"123456"_s}}), QString(), 409,
            u"ເບີໂທນີ້ມີບັນຊີແລ້ວ"_s);
        // The account exists, and the expected text still names e-mail, phone and password
        // together, so the answer does not tell which of them was wrong.
        row("sign-in with a wrong password", "POST", u"/user/login"_s, QString(),
            json({{u"email"_s, u"one@shop.la"_s}, {u"password"_s, u"nope-nope"_s}}), QString(), 400, u"ອີເມວ, ເບີໂທ ຫຼື ລະຫັດຜ່ານບໍ່ຖືກຕ້ອງ"_s);
        row("sign-in without e-mail", "POST", u"/user/login"_s, QString(), json({{u"password"_s, u"secret-pass"_s}}), QString(), 400);
        row("refresh with a number", "POST", u"/user/refresh-token"_s, QString(), json({{u"key_active"_s, 5}}), QString(), 400);
        row("product name as a number", "POST", u"/product/create"_s, QString(), json(with(productBody(), u"product_name"_s, 12)), t, 400);
        row("product without unit", "POST", u"/product/create"_s, QString(), json(with(productBody(), u"product_unit"_s, QJsonValue::Undefined)), t, 400,
            u"ຫົວໜ່ວຍ: ຍັງບໍ່ໄດ້ໃສ່"_s);
        // Begins with digits, so a reader that stops at the first letter would take it for 12.
        row("price with letters", "POST", u"/product/create"_s, QString(), json(with(productBody(), u"sale_price"_s, u"12a"_s)), t, 400, u"ລາຄາຂາຍ: ຕ້ອງເປັນຕົວເລກຈຳນວນເຕັມ"_s);
        row("negative price", "POST", u"/product/create"_s, QString(), json(with(productBody(), u"buy_price"_s, u"-5"_s)), t, 400);
        row("quantity as an object", "POST", u"/product/create"_s, QString(), json(with(productBody(), u"product_quantity"_s, QJsonObject())), t, 400);
        row("fractional quantity", "POST", u"/product/create"_s, QString(), json(with(productBody(), u"product_quantity"_s, 1.5)), t, 400);
        row("photo that is not Base64", "POST", u"/product/edit_image"_s, QString(),
            json({{u"product_id"_s, m_product}, {u"product_photo"_s, u"not base64 !!"_s}}), t, 400);
        // Correct Base64 whose bytes begin like a PNG file. The first four bytes match the PNG
        // signature and the rest do not make a picture, so looking at the start is not enough.
        row("photo that is not a picture", "POST", u"/product/edit_image"_s, QString(),
            json({{u"product_id"_s, m_product}, {u"product_photo"_s, QString::fromLatin1(QByteArray("\x89PNG but no picture").toBase64())}}), t, 400,
            u"ຮູບສິນຄ້າ: ຕ້ອງເປັນຮູບພາບ (JPEG, PNG, WebP ຫຼື GIF)"_s);
        // Only 4 high, so it is the width alone that goes over the limit, not the amount of
        // picture data.
        row("photo wider than the largest", "POST", u"/product/edit_image"_s, QString(),
            json({{u"product_id"_s, m_product}, {u"product_photo"_s, pictureBase64(5000, 4)}}), t, 400);
        row("logo that is not a picture", "POST", u"/user/edit-logo"_s, QString(),
            json({{u"user_id"_s, m_shop.id}, {u"logo"_s, u"AAAA"_s}}), t, 400);
        // JSON can escape half of a surrogate pair; alone it is no character.
        row("name with an unpaired surrogate", "POST", u"/product/create"_s, QString(),
            json(with(productBody(), u"product_name"_s, u"@@"_s)).replace("@@", "\\ud800x"), t, 400);
        // A floating-point reader would take "1e5" as 100000; a price must be written in plain
        // digits.
        row("price with an exponent", "POST", u"/payment/create"_s, QString(),
            json(with(cart(1), u"items"_s, QJsonArray{QJsonObject{{u"id"_s, m_product}, {u"product_quantity"_s, 1}, {u"sale_price"_s, u"1e5"_s}}})), t, 400);
        // A reader that guesses the base from the prefix would take this as 16.
        row("price in hexadecimal", "POST", u"/payment/create"_s, QString(),
            json(with(cart(1), u"items"_s, QJsonArray{QJsonObject{{u"id"_s, m_product}, {u"product_quantity"_s, 1}, {u"sale_price"_s, u"0x10"_s}}})), t, 400);
        row("price of infinity", "POST", u"/payment/create"_s, QString(),
            json(with(cart(1), u"items"_s, QJsonArray{QJsonObject{{u"id"_s, m_product}, {u"product_quantity"_s, 1}, {u"sale_price"_s, u"inf"_s}}})), t, 400);
        row("order date in year 10000", "POST", u"/tracking/create"_s, QString(),
            json(with(trackingBody(), u"date_order"_s, u"10000-01-01T10:00:00"_s)), t, 400,
            u"ວັນທີສັ່ງ: ຕ້ອງເປັນວັນທີ ແລະ ເວລາ, ເຊັ່ນ 2024-05-01T13:45:00"_s);
        row("order date in year -1", "POST", u"/tracking/create"_s, QString(),
            json(with(trackingBody(), u"date_order"_s, u"-0001-05-01T10:00:00"_s)), t, 400);
        // productBody() has no "id", which makes it right for a creation and incomplete for an
        // update.
        row("update without id", "POST", u"/product/update"_s, QString(), json(productBody()), t, 400);
        row("product status 7", "POST", u"/product/inactive"_s, QString(), json({{u"product_id"_s, m_product}, {u"product_status"_s, 7}}), t, 400);
        row("quantity change as text", "POST", u"/product/update-quantity"_s, QString(),
            json({{u"product_id"_s, m_product}, {u"product_quantity"_s, u"ten"_s}}), t, 400);
        row("product id with SQL", "POST", u"/product/update-quantity"_s, QString(),
            json({{u"product_id"_s, u"1 OR 1=1"_s}, {u"product_quantity"_s, u"1"_s}}), t, 400);
        row("tracking id with SQL", "POST", u"/tracking/tracking_status"_s, QString(),
            json({{u"tracking_id"_s, u"1; DROP TABLE trackings"_s}, {u"tracking_status"_s, statusAt(1)}}), t, 400,
            u"ຂໍ້ມູນ \"tracking_id\": ຕ້ອງເປັນຕົວເລກຈຳນວນເຕັມ"_s);
        row("items not a list", "POST", u"/payment/create"_s, QString(), json(with(cart(1), u"items"_s, u"all"_s)), t, 400);
        row("empty cart", "POST", u"/payment/create"_s, QString(), json(with(cart(1), u"items"_s, QJsonArray())), t, 400);
        row("cart line of zero", "POST", u"/payment/create"_s, QString(), json(cart(0)), t, 400);
        // Each quantity fits in 64 bits, but 1000 times 9,999,999,999,999,999 is about 1.0e19,
        // above the signed 64-bit limit of about 9.22e18. The price of 0 keeps the money total at
        // 0, so the count is what must be refused. The quantity is sent as text because a double
        // cannot hold it exactly.
        QJsonArray countless;
        for (int i = 0; i < 1000; ++i)
            countless.append(QJsonObject{{u"id"_s, m_product}, {u"product_quantity"_s, u"9999999999999999"_s}, {u"sale_price"_s, 0}});
        row("cart lines adding up past any count", "POST", u"/payment/create"_s, QString(), json(with(cart(1), u"items"_s, countless)), t, 400);
        row("cart line not an object", "POST", u"/payment/create"_s, QString(), json(with(cart(1), u"items"_s, QJsonArray{1})), t, 400);
        // The one line costs 2000, so a discount of 5000 would make the sale negative.
        row("discount above the total", "POST", u"/payment/create"_s, QString(), json(cart(1, QString(), u"5000"_s)), t, 400,
            u"ສ່ວນຫຼຸດຫຼາຍກວ່າລາຄາທັງໝົດ"_s);
        row("discount as a list", "POST", u"/payment/create"_s, QString(), json(cart(1, QString(), QJsonArray())), t, 400);
        row("price with a fraction of a kip", "POST", u"/payment/create"_s, QString(),
            json(with(cart(1), u"items"_s, QJsonArray{QJsonObject{{u"id"_s, m_product}, {u"product_quantity"_s, 1}, {u"sale_price"_s, 2000.5}}})), t, 400);
        // Amounts beyond what a shop sells at once: totals over many sales must still add up.
        row("sale above the largest total", "POST", u"/payment/create"_s, QString(),
            json(with(cart(1), u"items"_s, QJsonArray{QJsonObject{{u"id"_s, m_product}, {u"product_quantity"_s, 2}, {u"sale_price"_s, 1e13}}})), t, 400);
        // One kip above 10,000,000,000,000, which tests the edge of the limit.
        row("product price above the largest", "POST", u"/product/create"_s, QString(),
            json(with(productBody(), u"sale_price"_s, u"10000000000001"_s)), t, 400);
        // Nine quintillion still fits in a signed 64-bit number, so it is the limit on amounts
        // that refuses it and not a failed conversion.
        row("parcel amount above the largest", "POST", u"/tracking/create"_s, QString(),
            json(with(trackingBody(), u"sale_price"_s, u"9000000000000000000"_s)), t, 400);
        row("price as words", "POST", u"/payment/create"_s, QString(),
            json(with(cart(1), u"items"_s, QJsonArray{QJsonObject{{u"id"_s, m_product}, {u"product_quantity"_s, 1}, {u"sale_price"_s, u"cheap"_s}}})), t, 400);
        // Zero is refused, not answered with an empty list.
        row("limit of zero", "GET", u"/product/report-sale"_s, u"limit=0&offset=0&date="_s, {}, t, 400);
        row("unknown status", "POST", u"/tracking/create"_s, QString(), json(with(trackingBody(), u"tracking_status"_s, u"lost"_s)), t, 400,
            u"ສະຖານະການຈັດສົ່ງ: ບໍ່ແມ່ນໜຶ່ງໃນ 9 ສະຖານະການຈັດສົ່ງ"_s);
        row("unknown payment type", "POST", u"/tracking/create"_s, QString(), json(with(trackingBody(), u"pay_option"_s, u"cash"_s)), t, 400);
        row("pay_hipping not a truth", "POST", u"/tracking/create"_s, QString(), json(with(trackingBody(), u"pay_hipping"_s, u"maybe"_s)), t, 400);
        row("order date garbage", "POST", u"/tracking/create"_s, QString(), json(with(trackingBody(), u"date_order"_s, u"yesterday"_s)), t, 400);
        row("shipment without client", "POST", u"/tracking/create"_s, QString(), json(with(trackingBody(), u"client_name"_s, QJsonValue::Undefined)), t, 400);
        row("carrier without login", "POST", u"/logistics/"_s, QString(),
            json({{u"password_lg"_s, u"x"_s}, {u"logistics_name"_s, u"ມິໄຊ"_s}}), t, 400);
        row("notice flag 2", "POST", u"/logistics/update-notify"_s, QString(),
            json({{u"tracking_id"_s, m_tracking}, {u"notify_arrived"_s, 2}, {u"notify_delivered"_s, 0}}), t, 400);
        // The name is two spaces: blanks count as no name.
        row("profile without name", "POST", u"/user/edit-profile"_s, QString(),
            json({{u"user_id"_s, m_shop.id}, {u"name"_s, u"  "_s}, {u"phone"_s, u"1"_s}, {u"email"_s, u"one@shop.la"_s}}), t, 400);
        row("logo missing", "POST", u"/user/edit-logo"_s, QString(), json({{u"user_id"_s, u}}), t, 400);
        row("firebase token as a number", "POST", u"/user/save-firebase-token"_s, QString(), json({{u"firebase_token"_s, 1}}), t, 400);

        // Query values.
        row("negative limit", "GET", u"/tracking/list"_s, u"offset=0&limit=-1&keyword="_s, {}, t, 400);
        row("limit as text", "GET", u"/tracking/list"_s, u"offset=0&limit=ten&keyword="_s, {}, t, 400);
        // Has the right shape, but there is no month 13 and no day 45, so checking the pattern
        // alone is not enough.
        row("impossible date", "GET", u"/product/report-sale"_s, u"limit=10&offset=0&date=2024-13-45"_s, {}, t, 400);
        row("range date as words", "GET", u"/payment/report-sale-summary-by-search"_s, u"date_start=today&date_end="_s, {}, t, 400,
            u"ວັນທີເລີ່ມຕົ້ນ: ຕ້ອງເປັນວັນທີແບບ ປີ-ເດືອນ-ວັນ, ເຊັ່ນ 2024-05-01"_s);
        row("unknown status report", "GET", u"/tracking/report-tracking-by-status"_s, u"status=lost"_s, {}, t, 400);
        // Decodes to a quote followed by "OR 1=1--". The filter must be one of the known statuses,
        // so this is refused before it could act as a condition.
        row("unknown status filter", "GET", u"/tracking/list-notification-tracking-long"_s, u"tracking_status=%27%20OR%201%3D1--"_s, {}, t, 400);
        row("notice flag as text", "GET", u"/logistics/list-notification-tracking"_s, u"notify_arrived=yes"_s, {}, t, 400);
        row("version missing", "GET", u"/user/update-version-curent"_s, u"user_id="_s + u, {}, t, 400);

        // Unknown ids and broken rules.
        row("unknown product", "POST", u"/product/update-quantity"_s, QString(),
            json({{u"product_id"_s, 99999}, {u"product_quantity"_s, u"1"_s}}), t, 404);
        row("unknown product in a cart", "POST", u"/payment/create"_s, QString(),
            json(with(cart(1), u"items"_s, QJsonArray{QJsonObject{{u"id"_s, 99999}, {u"product_quantity"_s, 1}, {u"buy_price"_s, 1}, {u"sale_price"_s, 1}}})), t, 404);
        row("unknown order code in a sale", "POST", u"/payment/create"_s, QString(), json(cart(1, u"OD-NONE"_s)), t, 404);
        // The cart itself could be sold; the order number, used up in initTestCase(), is what
        // conflicts.
        row("order sold twice", "POST", u"/payment/create"_s, QString(), json(cart(1, m_order)), t, 409, u"ລາຍການສັ່ງຊື້ນີ້ຂາຍໄປແລ້ວ"_s);
        // Nine of the ten are left: one was sold, and the cancelled sale gave its one back.
        row("more than the stock", "POST", u"/payment/create"_s, QString(), json(cart(1000)), t, 409, u"\"ເຂົ້າໜົມ\" ມີບໍ່ພໍ: ເຫຼືອ 9, ຕ້ອງການ 1000"_s);
        // Removing 1000 from 9 would leave -991, so the change is refused as a whole and the stock
        // stays at 9.
        row("stock below zero", "POST", u"/product/update-quantity"_s, QString(),
            json({{u"product_id"_s, m_product}, {u"product_quantity"_s, u"-1000"_s}}), t, 409, u"ຫຼຸດຈຳນວນບໍ່ໄດ້: ສິນຄ້ານີ້ເຫຼືອພຽງ 9"_s);
        row("unknown order", "POST", u"/product/delete-order"_s, QString(), json({{u"order_id"_s, 99999}}), t, 404);
        row("unknown sale to cancel", "POST", u"/product/cancle-order"_s, QString(), json({{u"payment_code"_s, u"PM-NONE"_s}}), t, 404);
        row("sale cancelled twice", "POST", u"/product/cancle-order"_s, QString(), json({{u"payment_code"_s, m_cancelledSale}}), t, 409,
            u"ບິນຂາຍນີ້ຖືກຍົກເລີກໄປແລ້ວ"_s);
        row("shipment for an unknown sale", "POST", u"/tracking/create"_s, QString(), json(with(trackingBody(), u"payment_code"_s, u"PM-NONE"_s)), t, 404);
        // The body is complete apart from the unknown id, so the request passes the field checks
        // and fails on the lookup.
        row("unknown shipment update", "POST", u"/tracking/update"_s, QString(), json(with(trackingBody(), u"id"_s, 99999)), t, 404);
        row("unknown shipment status", "POST", u"/tracking/tracking_status"_s, QString(),
            json({{u"tracking_id"_s, 99999}, {u"tracking_status"_s, statusAt(1)}}), t, 404);
        row("unknown shipment number", "POST", u"/tracking/tracking_number"_s, QString(),
            json({{u"tracking_id"_s, 99999}, {u"tracking_number"_s, u"X"_s}}), t, 404);
        row("unknown shipments to delete", "POST", u"/tracking/delete-by-payment-code"_s, QString(), json({{u"payment_code"_s, u"PM-NONE"_s}}), t, 404);
        // The id is sent as text here. A 404 and not a 400 shows that digits in a string are
        // accepted as an id.
        row("unknown shipment notice", "POST", u"/logistics/update-notify"_s, QString(),
            json({{u"tracking_id"_s, u"99999"_s}, {u"notify_arrived"_s, 0}, {u"notify_delivered"_s, 0}}), t, 404);
        // Unlike "/logistics/abc" this path is a valid one; it is the account that is not there.
        row("unknown carrier account", "DELETE", u"/logistics/99999"_s, QString(), {}, t, 404);
        row("unknown order report", "GET", u"/tracking/report-by-order-number"_s, u"order_number=PM-NONE"_s, {}, t, 404);
    }

    // Sends one row's request between two snapshots of the database. The checks run from general
    // to exact, and since a failed check leaves the function, the first difference is the one
    // reported.
    void refused()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        QFETCH(QString, token);
        QFETCH(int, status);
        QFETCH(QString, lao);

        const QString before = m_fx->snapshot();
        const auto reply = m_fx->send(verb, path, QUrlQuery(query), body, token);
        // QVERIFY2 is used in place of QCOMPARE so that a failure also shows the start of the
        // answer. arg() is applied before the answer is appended, so a percent sign in the answer
        // is not taken for a placeholder.
        QVERIFY2(reply.status == status, qPrintable(u"answered %1: "_s.arg(reply.status) + QString::fromUtf8(reply.raw.left(300))));
        QVERIFY(reply.json.isObject());
        QVERIFY2(readsAsLao(reply.detail()), qPrintable(reply.detail()));
        if (!lao.isEmpty())
            QCOMPARE(reply.detail(), lao);
        // Catches a request that wrote something before it was refused, for example a cart that
        // took stock for one line and then failed on another.
        QCOMPARE(m_fx->snapshot(), before);
    }

    // SQL metacharacters are ordinary text: stored and answered as given, matched literally.
    void metacharactersAreText_data()
    {
        QTest::addColumn<QString>("text");
        // The quote and bracket would close a text literal and its value list if the text were
        // pasted into a statement.
        QTest::newRow("quote and drop") << u"x'); DROP TABLE products; --"_s;
        QTest::newRow("double quotes") << u"\" OR \"1\"=\"1"_s;
        // The text is %_\% once the C++ escape is resolved. As an unescaped LIKE pattern it could
        // match other shipments too, and the search below would not find exactly one.
        QTest::newRow("wildcards") << u"%_\\%"_s;
        QTest::newRow("comment and semicolon") << u"/* ; */ --"_s;
    }
    // A keyword finds a shipment however its Lao marks or its letter case were typed, on every
    // backend (the database compares search keys it makes itself).
    void keywordMatchesAsTheProgramSearches_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        // "ນ້ຳ" typed with the composed vowel, and with the niggahita before the tone mark.
        QTest::newRow("composed-first") << u"ນ\u0EC9\u0EB3ຕານ"_s << u"ນ\u0ECD\u0EC9\u0EB2"_s;
        // The same word the other way round: stored with the two marks apart and searched with the
        // composed vowel. The code points differ in both rows, so a plain comparison would find
        // nothing.
        QTest::newRow("apart-first") << u"ນ\u0ECD\u0EC9\u0EB2ຕານ"_s << u"ນ\u0EC9\u0EB3"_s;
        // The case differs in both directions, so lowering only the keyword or only the stored
        // name would not be enough.
        QTest::newRow("letter-case") << u"KEO Vongsa"_s << u"keo vONG"_s;
    }
    // Stores a shipment under one spelling and searches with the other. It must find that one
    // shipment and get the name back as it was stored, not in the form used for comparing.
    void keywordMatchesAsTheProgramSearches()
    {
        // The rows share one shop: each row's name and keyword start with a mark of their own.
        QFETCH(QString, name);
        QFETCH(QString, typed);
        // The first two rows are spellings of the same word, so without a mark the second would
        // also find the first one's shipment. Cut to 12 characters the marks still differ:
        // "composed-fir ", "apart-first " and "letter-case ".
        const QString mark = QString::fromLatin1(QTest::currentDataTag()).left(12) + u' ';
        const QString stored = mark + name;
        const QString keyword = mark + typed;
        QJsonObject shipment = trackingBody();
        shipment.insert(u"client_name"_s, stored);
        QCOMPARE(m_fx->post(u"/tracking/create"_s, shipment, m_shop.token).status, 200);
        QUrlQuery query;
        query.addQueryItem(u"offset"_s, u"0"_s);
        query.addQueryItem(u"limit"_s, u"50"_s);
        query.addQueryItem(u"keyword"_s, keyword);
        const auto found = m_fx->get(u"/tracking/list"_s, query, m_shop.token).array();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).toObject().value(u"Tracking"_s).toObject().value(u"client_name"_s).toString(), stored);
    }

    // Sends one text through each step that stores, searches or compares it: product, shipment,
    // tracking number, keyword and sign-in. Reading it back unchanged shows it was neither run as
    // SQL nor altered by escaping.
    void metacharactersAreText()
    {
        QFETCH(QString, text);
        QJsonObject body = productBody();
        for (const QString &key : {u"product_name"_s, u"product_code"_s, u"product_unit"_s})
            body.insert(key, text);
        const auto created = m_fx->post(u"/product/create"_s, body, m_shop.token);
        QCOMPARE(created.status, 200);
        for (const QString &key : {u"product_name"_s, u"product_code"_s, u"product_unit"_s})
            QCOMPARE(created.object().value(key).toString(), text);

        QJsonObject shipment = trackingBody();
        for (const QString &key : {u"product_detail"_s, u"client_name"_s, u"client_phone"_s, u"client_address"_s, u"company_logistic"_s})
            shipment.insert(key, text);
        const auto tracked = m_fx->post(u"/tracking/create"_s, shipment, m_shop.token);
        QCOMPARE(tracked.status, 200);
        const qint64 id = tracked.object().value(u"id"_s).toInteger();
        // The tracking number is set by a request of its own, so the text also passes through an
        // update and not just an insert.
        QCOMPARE(m_fx->post(u"/tracking/tracking_number"_s, {{u"tracking_id"_s, id}, {u"tracking_number"_s, text}}, m_shop.token).status, 200);

        QUrlQuery query;
        query.addQueryItem(u"offset"_s, u"0"_s);
        query.addQueryItem(u"limit"_s, u"50"_s);
        query.addQueryItem(u"keyword"_s, text);
        const auto found = m_fx->get(u"/tracking/list"_s, query, m_shop.token).array();
        // Shipments from setup and from earlier tests are in the same list, so exactly one hit
        // means the keyword was matched as literal text.
        QCOMPARE(found.size(), 1);
        const QJsonObject record = found.at(0).toObject().value(u"Tracking"_s).toObject();
        QCOMPARE(record.value(u"client_name"_s).toString(), text);
        QCOMPARE(record.value(u"tracking_number"_s).toString(), text);

        // Must fail as an ordinary wrong sign-in: a 200 would mean the text changed the condition,
        // and a 500 that it broke the statement.
        const auto login = m_fx->post(u"/user/login"_s, {{u"email"_s, text}, {u"password"_s, text}});
        QCOMPARE(login.status, 400);

        // Asks the database directly. The two users are the shops opened in initTestCase(), so the
        // table is intact and none of the refused sign-ups left an account behind.
        QSqlQuery count(m_fx->database());
        QVERIFY(count.exec(u"SELECT COUNT(*) FROM users"_s) && count.next());
        QCOMPARE(count.value(0).toInt(), 2);
    }

    // A statement PostgreSQL refuses aborts the request's transaction: it is ended there, so the
    // statements the request held are released (none stays prepared on the connection) and the
    // connection is out of any transaction for the next request.
    void failedStatementEndsItsTransaction()
    {
        // QSKIP leaves the function here, so the PostgreSQL statements below are not sent to
        // SQLite.
        if (!TestDatabase::postgres())
            QSKIP("a failed statement does not abort a SQLite transaction");
        // Makes the test fail if a matching warning is logged while it runs. Otherwise the message
        // would pass unnoticed, since the requests could still be answered as expected.
        QTest::failOnWarning(QRegularExpression(u"Unable to free statement"_s));
        QSqlQuery admin(m_fx->database());
        // pg_prepared_statements lists the statements of the current session only, so the count is
        // that of the connection this query uses. A failed query gives -1, which the check on
        // "before" rules out.
        auto prepared = [&] {
            return admin.exec(u"SELECT COUNT(*) FROM pg_prepared_statements"_s) && admin.next() ? admin.value(0).toInt() : -1;
        };
        // Makes the database itself refuse a well-formed request. NOT VALID leaves existing rows
        // unchecked, so the tracking numbers stored by earlier tests do not stop the constraint
        // from being added, while new writes must satisfy it.
        QVERIFY2(admin.exec(u"ALTER TABLE trackings ADD CONSTRAINT refuses_numbers CHECK (tracking_number = '') NOT VALID"_s),
                 qPrintable(admin.lastError().text()));
        const int before = prepared();
        QVERIFY(before >= 0);
        const QJsonObject body{{u"tracking_id"_s, m_tracking}, {u"tracking_number"_s, u"LA-1"_s}};
        // "LA-1" is a good value that breaks the temporary constraint, so the fault lies with the
        // database and the answer is 500, not a 4xx.
        QCOMPARE(m_fx->post(u"/tracking/tracking_number"_s, body, m_shop.token).status, 500);
        // An equal count means the failed request left no prepared statement behind. It is taken
        // before the constraint is dropped, directly after the failure.
        QCOMPARE(prepared(), before);
        QVERIFY(admin.exec(u"ALTER TABLE trackings DROP CONSTRAINT refuses_numbers"_s));
        // The same body now succeeds. In a transaction still marked as aborted PostgreSQL would
        // refuse further statements, so this shows the connection is usable again.
        QCOMPARE(m_fx->post(u"/tracking/tracking_number"_s, body, m_shop.token).status, 200);
    }
};

// Runs the tests under a QCoreApplication, which gives the network code its event loop without
// needing a display.
QTEST_GUILESS_MAIN(BadRequestsTest)
#include "tst_bad_requests.moc"
