// The shipment form: its bodies for a new and an edited parcel, its initial values, validation,
// address suggestions, the saving guard, a failed save, and a lost answer to a new parcel.
#include "quick_helpers.h"
#include "test_app.h"

#include "kit/dialogs.h"
#include "kit/screen.h"
#include "tracking/form_tracking.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// These tests drive the real form inside a TestApp, with a scripted server in place of the shop's
// and a clock that the test moves by hand. Most of them sign in, script the server's answers, open
// the form with openForm(), fill it and call save(), then compare the requests the server recorded
// and the route names left on the navigator. Order matters: an answer has to be scripted before
// the request that needs it, and the clock is moved only once the request or notice it concerns is
// there. The constants are the form's own texts, compared letter by letter.
const QString cod = u"ຈ່າຍເຄື່ອງປາຍທາງ (COD)"_s;
const QString transfer = u"ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)"_s;
const QString firstStatus = u"ລໍຖ້າແພັກເຄື່ອງ"_s;

// Arguments as a sale passes them. The spaces around the goods are deliberate: the form shows them
// untouched, while the body must carry the trimmed text. A null `code` keeps the key in the map
// with an empty value, which is a different case from leaving the key out.
QVariantMap fromSale(const QString &code = u"PAY-77"_s)
{
    return {{u"productDetail"_s, u" ເສື້ອຢືດ, ໝວກ "_s}, {u"amount"_s, u"125001"_s}, {u"paymentCode"_s, code}};
}

// A stored record whose choices all differ from what a new parcel starts with: payment by
// transfer, the fee flag "true", a later status and a tracking number. A form that fell back to
// its defaults would therefore fail the edit tests. The flag and the price are text, not a JSON
// boolean and number, and the order date has a space where the request has a "T".
QJsonObject shipment()
{
    return QJsonObject{
        {u"id"_s, 42},
        {u"user_id"_s, 7},
        {u"payment_code"_s, u"PAY-9"_s},
        {u"product_detail"_s, u"ນ້ຳດື່ມ"_s},
        {u"sale_price"_s, u"15000"_s},
        {u"client_name"_s, u"ນາງ ແກ້ວ"_s},
        {u"client_phone"_s, u"2055551234"_s},
        {u"client_address"_s, u"ສາຂາ ໂພນທັນ"_s},
        {u"company_logistic"_s, u"ມີໄຊ"_s},
        {u"date_order"_s, u"2024-05-01 14:30:00"_s},
        {u"date_update"_s, u"2024-05-02 09:00:00"_s},
        {u"pay_option"_s, u"ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)"_s},
        {u"pay_hipping"_s, u"true"_s},
        {u"tracking_status"_s, u"ແພັກເຄື່ອງແລ້ວ"_s},
        {u"tracking_number"_s, u"MX-123"_s},
    };
}

// The shipment with `key` set to `value`, or without it when `value` is undefined.
QJsonObject shipmentWith(const QString &key, const QJsonValue &value)
{
    // Works on a fresh copy, so no row of a data-driven test sees another row's change. JSON null
    // is not undefined: it stays in the record as a key without a usable value, and removing the
    // key is a separate case.
    QJsonObject record = shipment();
    if (value.isUndefined())
        record.remove(key);
    else
        record.insert(key, value);
    return record;
}

// Opens the form over a stand-in list screen; the shop's earlier addresses are `addresses`.
FormTracking *openForm(TestApp &t, const QVariantMap &args, const QJsonArray &addresses = {})
{
    // The route factory below is kept by the navigator and runs after this function is under way,
    // so it captures the context's address by value. The context belongs to `t`, which has to
    // outlive the navigator's use of it.
    AppContext *context = &t.app->context();
    t.nav().registerScreen(u"List"_s, [context](const QVariantMap &) { return new Route(u"List"_s, Route::Kind::Screen, new Screen(*context), QUrl()); });
    // Scripted before the form is pushed, so that a load started at any later moment finds its
    // answer.
    t.server.onJson("GET", u"/tracking/address"_s, 200, addresses);
    t.nav().replaceAllWith(u"List"_s);
    t.nav().pushNamed(u"FormTracking"_s, args);
    auto *form = qobject_cast<FormTracking *>(t.nav().top()->screen());
    if (form)
        QCoro::waitFor(form->_loadAddressList()); // the addresses are in before the test types
    // Null when the top screen is not a FormTracking, for instance because the route did not open.
    return form;
}

// Supplies just what a sale does not know: name, phone, carrier and address. Goods, price and
// order date stay as they were, which lets validationOnlyOnSave() show that a filled recipient
// alone is not enough. Carrier 0 is the first of logisticList(), the one newParcelBody() expects
// in the request.
void fillRecipient(FormTracking *form)
{
    form->setClientName(u"ທ້າວ ສົມ"_s);
    form->setClientPhone(u"02099887766"_s);
    form->chooseLogistic(0);
    form->setClientAddress(u"ສາຂາ ດົງໂດກ, ບ້ານ ດົງໂດກ, ໄຊທານີ, ນະຄອນຫຼວງ"_s);
}

// save() stamps the request with the moment of the press, which no test can know in advance.
// Blanking that one value on both sides leaves the rest comparable byte for byte, including the
// order of the keys, which a comparison of parsed JSON would lose.
QByteArray withoutUpdateTime(QByteArray body)
{
    // `[^"]*` stops at the first closing quote. A greedy `.*` would run on to the last quote of
    // the body and swallow the tracking number after the date.
    static const QRegularExpression update(u"\"date_update\":\"[^\"]*\""_s);
    return QString::fromUtf8(body).replace(update, u"\"date_update\":\"\""_s).toUtf8();
}

// The "date_update" a request carried: local time in ISO 8601 with milliseconds.
bool updateTimeIsIso(const QByteArray &body)
{
    // "2024-05-03T08:05:07.250" matches; "2024-05-03 08:05:07" fails on both the space and the
    // missing milliseconds. A body that is not JSON, or one without the field, yields an empty
    // string and fails as well.
    static const QRegularExpression iso(uR"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}$)"_s);
    return iso.match(QJsonDocument::fromJson(body).object().value(u"date_update"_s).toString()).hasMatch();
}

// A fixed time handed to body() so that its whole output can be written down. One-digit parts and
// 250 ms show the zero padding and the fraction: 8:05:07 and 250 ms become "08:05:07.250".
const QDateTime updated(QDate(2024, 5, 3), QTime(8, 5, 7, 250));

} // namespace

// Qt Test runs the private slots, and a slot named with `_data` supplies the rows for the test of
// the same name, which then runs once per row. Tests that need the program build their own
// TestApp, so scripts, recorded requests and clock time do not carry over from one to the next.
class TestFormTracking : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newParcelBody_data()
    {
        QTest::addColumn<QVariantMap>("args");
        QTest::addColumn<QByteArray>("paymentCode");
        // The expected value is raw JSON, quotes included, because it is pasted into the body
        // text. That lets one column hold both a string and a bare null.
        QTest::newRow("from a sale") << fromSale() << QByteArray("\"PAY-77\"");
        // A null code and a missing key must both go out as null, not as an empty string.
        QTest::newRow("sale without a code") << fromSale(QString()) << QByteArray("null");
        QVariantMap noCode = fromSale();
        noCode.remove(u"paymentCode"_s);
        QTest::newRow("no code given") << noCode << QByteArray("null");
    }

    // Checks the same body twice: once straight from body() with a fixed time, down to the last
    // byte, and once as the server received it, with the time blanked. The second half follows the
    // notice until it leads away from the form.
    void newParcelBody()
    {
        QFETCH(QVariantMap, args);
        QFETCH(QByteArray, paymentCode);
        TestApp t;
        t.signIn();
        t.server.onJson("POST", u"/tracking/create"_s, 200, QJsonObject{{u"status"_s, true}, {u"id"_s, 5}});
        FormTracking *form = openForm(t, args);
        QVERIFY(form && !form->editing());
        fillRecipient(form);
        form->setDateOrder(u"2024-05-01 14:30:00"_s);
        // Written out by hand because the order of the keys is part of what is compared. The goods
        // have lost their outer spaces, the price is still text, the order date "2024-05-01
        // 14:30:00" has become "2024-05-01T14:30:00.000", and the tracking number is present but
        // empty.
        const QByteArray expected = QByteArray("{\"user_id\":7,\"product_detail\":\"ເສື້ອຢືດ, ໝວກ\",\"sale_price\":\"125001\",\"client_name\":\"ທ້າວ ສົມ\","
                                               "\"client_phone\":\"02099887766\",\"client_address\":\"ສາຂາ ດົງໂດກ, ບ້ານ ດົງໂດກ, ໄຊທານີ, ນະຄອນຫຼວງ\","
                                               "\"company_logistic\":\"ອານຸສິດ\",\"date_order\":\"2024-05-01T14:30:00.000\",\"pay_option\":\"ຈ່າຍເຄື່ອງປາຍທາງ (COD)\","
                                               "\"pay_hipping\":\"false\",\"tracking_status\":\"ລໍຖ້າແພັກເຄື່ອງ\",\"payment_code\":")
                                    + paymentCode + ",\"date_update\":\"2024-05-03T08:05:07.250\",\"tracking_number\":\"\"}";
        QCOMPARE(form->body(updated).toJson(), expected);

        form->save();
        // The request travels through the event loop, so the count is awaited; at(0) below would
        // be out of range before it arrives.
        QTRY_COMPARE(t.server.countTo(u"/tracking/create"_s), 1);
        const RecordedRequest sent = t.server.requestsTo(u"/tracking/create"_s).at(0);
        QVERIFY(updateTimeIsIso(sent.body));
        QCOMPARE(withoutUpdateTime(sent.body), withoutUpdateTime(expected));
        QVERIFY(!sent.headers.value("idempotency-key").isEmpty());
        // Recorded: the notice, and two seconds later every screen replaced by a fresh
        // shipment list.
        QVERIFY(TestApp::waitForServer());
        QCOMPARE(t.routes(), (QStringList{u"List"_s, u"FormTracking"_s, u"SuccessDialog"_s}));
        QCOMPARE(qobject_cast<DialogContent *>(t.nav().top()->screen())->text, u"ປ້ອນຂໍ້ມູນຈັດສົ່ງສຳເລັດແລ້ວ"_s);
        // Scripted before the clock moves, since the list screen asks for its rows as soon as the
        // notice gives way to it.
        t.server.onJson("GET", u"/tracking/list"_s, 200, QJsonArray{});
        // Stops one millisecond short, then takes the last one. The pair pins the delay to exactly
        // two seconds; a single jump of 2 s would also pass with a shorter delay.
        t.clock->advance(2s - 1ms);
        QCOMPARE(t.nav().top()->name(), u"SuccessDialog"_s);
        t.clock->advance(1ms);
        QCOMPARE(t.routes(), QStringList{u"ListTracking"_s});
        QVERIFY(t.waitForServer());
        // value(0) gives an empty request when there is none, so a missing request shows as a
        // failed comparison and not as an out-of-range access. The keyword must be sent, once,
        // with an empty value.
        QCOMPARE(t.server.requestsTo(u"/tracking/list"_s).value(0).queryValues(u"keyword"_s), QStringList{QString()});
    }

    void newParcelDefaults()
    {
        TestApp t;
        t.signIn();
        // The form's date has no milliseconds. Opened at 14:30:00.700 it shows 14:30:00, which is
        // earlier than the real moment, so the lower bound is moved back by one second.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        FormTracking *form = openForm(t, fromSale());
        QCOMPARE(form->productDetail(), u" ເສື້ອຢືດ, ໝວກ "_s);
        QCOMPARE(form->salePrice(), u"125001"_s);
        QCOMPARE(form->payOption(), cod);
        QCOMPARE(form->payHipping(), u"false"_s);
        QVERIFY(!form->shippingFeeAtDestination());
        QCOMPARE(form->trackingStatus(), firstStatus);
        QCOMPARE(form->clientName(), QString());
        QCOMPARE(form->companyLogistic(), QString());
        QCOMPARE(form->logisticIndex(), -1);
        QCOMPARE(form->logisticList(), (QStringList{u"ອານຸສິດ"_s, u"ຮຸ່ງອາລູນ"_s, u"ມີໄຊ"_s, u"ກຽງໄກ"_s}));
        QVERIFY(!form->dateShown());
        const QDateTime ordered = QDateTime::fromString(form->dateOrder(), u"yyyy-MM-dd HH:mm:ss"_s);
        QVERIFY(ordered >= before && ordered <= QDateTime::currentDateTime());
        // Choices change the terms; the status and the number are never the form's to change.
        form->setPayOption(transfer);
        // The switch is a boolean on the form but travels as the text "true" or "false".
        form->setShippingFeeAtDestination(true);
        const QJsonObject body = QJsonDocument::fromJson(form->body(updated).toJson()).object();
        QCOMPARE(body.value(u"pay_option"_s).toString(), transfer);
        QCOMPARE(body.value(u"pay_hipping"_s).toString(), u"true"_s);
        QCOMPARE(body.value(u"tracking_status"_s).toString(), firstStatus);
        QCOMPARE(body.value(u"tracking_number"_s).toString(), QString());
    }

    // An edit sends the full record, so the values the user did not touch have to come back
    // exactly as they arrived: id, status, payment code and tracking number. Three fields are
    // changed, and the expected body differs from shipment() in those, in the date format and in
    // the update time.
    void editBodyKeepsNumberAndCode()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("POST", u"/tracking/update"_s, 200, QJsonObject{{u"status"_s, true}, {u"id"_s, 42}});
        // The list hands the record over as a QVariantMap.
        FormTracking *form = openForm(t, {{u"record"_s, shipment().toVariantMap()}});
        QVERIFY(form->editing());
        QCOMPARE(form->dateOrder(), u"2024-05-01 14:30:00"_s);
        // The record's carrier is the third in logisticList(), hence index 2. Choosing index 3
        // below turns it into the fourth, which the expected body names.
        QCOMPARE(form->logisticIndex(), 2);
        QVERIFY(form->shippingFeeAtDestination());
        QCOMPARE(form->payOption(), transfer);
        form->setClientPhone(u"02011112222"_s);
        form->chooseLogistic(3);
        form->setShippingFeeAtDestination(false);
        QVariant result;
        // Connected before the save, because the route reports its result only once, when it
        // closes. Until then `result` is an invalid QVariant, and the test uses that to tell "not
        // closed yet" from a close with any value.
        QObject::connect(t.nav().top(), &Route::closed, [&result](const QVariant &r) { result = r; });
        const QByteArray expected("{\"id\":42,\"user_id\":7,\"product_detail\":\"ນ້ຳດື່ມ\",\"sale_price\":\"15000\",\"client_name\":\"ນາງ ແກ້ວ\","
                                  "\"client_phone\":\"02011112222\",\"client_address\":\"ສາຂາ ໂພນທັນ\",\"company_logistic\":\"ກຽງໄກ\","
                                  "\"date_order\":\"2024-05-01T14:30:00.000\",\"pay_option\":\"ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)\",\"pay_hipping\":\"false\","
                                  "\"tracking_status\":\"ແພັກເຄື່ອງແລ້ວ\",\"payment_code\":\"PAY-9\",\"date_update\":\"2024-05-03T08:05:07.250\","
                                  "\"tracking_number\":\"MX-123\"}");
        QCOMPARE(form->body(updated).toJson(), expected);
        form->save();
        QTRY_COMPARE(t.server.countTo(u"/tracking/update"_s), 1);
        const RecordedRequest sent = t.server.requestsTo(u"/tracking/update"_s).at(0);
        QVERIFY(updateTimeIsIso(sent.body));
        QCOMPARE(withoutUpdateTime(sent.body), withoutUpdateTime(expected));
        // The repeat key belongs to creating, where a second request could make a second parcel.
        // An update names its record by id and goes without one.
        QVERIFY(!sent.headers.contains("idempotency-key"));
        // The notice, and two seconds later the form closes with it, with true.
        QVERIFY(TestApp::waitForServer());
        QCOMPARE(qobject_cast<DialogContent *>(t.nav().top()->screen())->text, u"ແກ້ໄຂສຳເລັດແລ້ວ"_s);
        t.clock->advance(2s - 1ms);
        QVERIFY(!result.isValid());
        t.clock->advance(1ms);
        QCOMPARE(t.routes(), QStringList{u"List"_s});
        QCOMPARE(result, QVariant(true));
    }

    // Fields of an edited record that are not JSON strings start empty; a carrier outside the
    // list starts unchosen; a date that cannot be read is asked for.
    void editedRecordWithBadFields_data()
    {
        // Each row spoils a single field. A value of the wrong type is not converted, even when
        // its meaning seems clear: the price 15000 as a number or the carrier's name inside a list
        // still leaves the field empty. The two text rows, an unlisted carrier and a word for a
        // date, show that a string has to be usable too.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("name a number") << u"client_name"_s << QJsonValue(12);
        QTest::newRow("phone null") << u"client_phone"_s << QJsonValue(QJsonValue::Null);
        QTest::newRow("address an object") << u"client_address"_s << QJsonValue(QJsonObject{{u"a"_s, 1}});
        QTest::newRow("price a number") << u"sale_price"_s << QJsonValue(15000);
        QTest::newRow("goods missing") << u"product_detail"_s << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("carrier a list") << u"company_logistic"_s << QJsonValue(QJsonArray{u"ມີໄຊ"_s});
        QTest::newRow("carrier not among the carriers") << u"company_logistic"_s << QJsonValue(u"DHL"_s);
        QTest::newRow("date unreadable") << u"date_order"_s << QJsonValue(u"yesterday"_s);
        QTest::newRow("date a number") << u"date_order"_s << QJsonValue(1714548600);
    }

    void editedRecordWithBadFields()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        TestApp t;
        t.signIn();
        FormTracking *form = openForm(t, {{u"record"_s, shipmentWith(key, value).toVariantMap()}});
        const QMap<QString, QString> shown{{u"client_name"_s, form->clientName()},           {u"client_phone"_s, form->clientPhone()},
                                           {u"client_address"_s, form->clientAddress()},     {u"sale_price"_s, form->salePrice()},
                                           {u"product_detail"_s, form->productDetail()},     {u"company_logistic"_s, form->companyLogistic()},
                                           {u"date_order"_s, form->dateOrder()}};
        // Compares in both directions: the spoiled field must be empty and the other six must not
        // be. For "phone null" the phone has to be empty while the name, address, price, goods,
        // carrier and date keep the values from shipment().
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            QCOMPARE(it.value().isEmpty(), it.key() == key);
        QCOMPARE(form->logisticIndex() == -1, key == u"company_logistic"_s);
        // The date field is hidden while the record's date is usable and appears only when the
        // user has to type one.
        QCOMPARE(form->dateShown(), key == u"date_order"_s);
        // Nothing goes out until the empty field is filled.
        form->save();
        // Lets everything pending finish before the zero is read; otherwise a request still on its
        // way would go unnoticed.
        t.runAll();
        QCOMPARE(t.server.countTo(u"/tracking/update"_s), 0);
        QCOMPARE(t.routes(), (QStringList{u"List"_s, u"FormTracking"_s}));
    }

    // An edit sends the whole record back: a status or a payment option that is not text would
    // go back empty and wipe the server's. Nothing is sent and the form says why; a payment
    // option chosen in the form mends it, a status cannot be chosen here.
    void editedRecordWithoutStatusOrPayment_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        // The message names the cause, so the rows also check that the form tells the two missing
        // fields apart.
        QTest::addColumn<QString>("said");
        const QString noStatus = u"ລາຍການນີ້ບໍ່ມີສະຖານະຈັດສົ່ງທີ່ອ່ານໄດ້, ຈຶ່ງບັນທຶກການແກ້ໄຂບໍ່ໄດ້. ກະລຸນາໂຫຼດລາຍການຄືນໃໝ່."_s;
        const QString noPayment = u"ກະລຸນາເລືອກການຊຳລະເງິນກ່ອນບັນທຶກ."_s;
        QTest::newRow("status missing") << u"tracking_status"_s << QJsonValue(QJsonValue::Undefined) << noStatus;
        QTest::newRow("status a number") << u"tracking_status"_s << QJsonValue(3) << noStatus;
        QTest::newRow("payment missing") << u"pay_option"_s << QJsonValue(QJsonValue::Undefined) << noPayment;
        QTest::newRow("payment null") << u"pay_option"_s << QJsonValue(QJsonValue::Null) << noPayment;
    }

    // Saves twice, with a payment option chosen in between. For "payment null" the first save
    // sends nothing and the second sends one request with the new option and the old status. For
    // "status missing" the same choice changes nothing, and the count is still 0 at the end.
    void editedRecordWithoutStatusOrPayment()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, said);
        TestApp t;
        t.signIn();
        t.server.onJson("POST", u"/tracking/update"_s, 200, QJsonObject{{u"status"_s, true}});
        FormTracking *form = openForm(t, {{u"record"_s, shipmentWith(key, value).toVariantMap()}});
        form->save();
        // The reason comes as a single bar message, not as an error under a field.
        QCOMPARE(t.barTexts(), QStringList{said});
        t.runAll();
        QCOMPARE(t.server.countTo(u"/tracking/update"_s), 0);
        QCOMPARE(t.routes(), (QStringList{u"List"_s, u"FormTracking"_s}));
        form->setPayOption(transfer);
        form->save();
        t.runAll();
        const bool mended = key == u"pay_option"_s;
        QCOMPARE(t.server.countTo(u"/tracking/update"_s), mended ? 1 : 0);
        if (mended) {
            const RecordedRequest sent = t.server.requestsTo(u"/tracking/update"_s).at(0);
            QCOMPARE(sent.json()[u"pay_option"_s].toString(), transfer);
            // The status has to be the record's own, not the first status that a new parcel gets.
            QCOMPARE(sent.json()[u"tracking_status"_s].toString(), shipment().value(u"tracking_status"_s).toString());
        }
    }

    // Walks one field through three states: a date in another format, one broken off in the
    // middle, and a complete one. The first two give the same error and send nothing; the third
    // clears the error and lets the save through.
    void unreadableDateIsTypedAgain()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("POST", u"/tracking/update"_s, 200, QJsonObject{{u"status"_s, true}});
        QJsonObject record = shipment();
        record.insert(u"date_order"_s, u"01/05/2024"_s);
        // The record goes in as a QJsonObject here and as a QVariantMap in the other edit tests;
        // the form has to read both.
        FormTracking *form = openForm(t, {{u"record"_s, record}});
        form->save();
        QCOMPARE(form->dateOrderError(), u"ກະລຸນາປ້ອນວັນທີ"_s);
        // The minute has one digit and the seconds are missing. A lenient reading could take this
        // for 14:03, so it must be refused.
        form->setDateOrder(u"2024-05-01 14:3"_s);
        form->save();
        QCOMPARE(form->dateOrderError(), u"ກະລຸນາປ້ອນວັນທີ"_s);
        form->setDateOrder(u"2024-05-01 14:30:00"_s);
        form->save();
        QCOMPARE(form->dateOrderError(), QString());
        QTRY_COMPARE(t.server.countTo(u"/tracking/update"_s), 1);
        QCOMPARE(t.server.requestsTo(u"/tracking/update"_s).at(0).json()[u"date_order"_s].toString(), u"2024-05-01T14:30:00.000"_s);
    }

    void validationOnlyOnSave()
    {
        TestApp t;
        t.signIn();
        FormTracking *form = openForm(t, {}); // no goods, no price
        QCOMPARE(form->productDetail(), QString());
        QCOMPARE(form->productDetailError(), QString()); // nothing shows before the button
        // One press marks all the failing fields together; the check does not stop at the first.
        form->save();
        QCOMPARE(form->productDetailError(), u"ກະລຸນາປ້ອນຊື້ສີນຄ້າ"_s);
        QCOMPARE(form->salePriceError(), u"ກະລຸນາປ້ອນລາຄາສີນຄ້າ"_s);
        QCOMPARE(form->clientNameError(), u"ກະລຸນາປ້ອນຊື່ລູກຄ້າ"_s);
        QCOMPARE(form->clientPhoneError(), u"ກະລຸນາປ້ອນເບິໂທລູກຄ້າ"_s);
        QCOMPARE(form->companyLogisticError(), u"ກະລຸນາເລືອກບໍລິສັດຂົນສົ່ງ"_s);
        QCOMPARE(form->clientAddressError(), u"ກະລຸນາປ້ອນສາຂາ, ບ້ານ, ເມືອງ, ແຂວງ"_s);
        // A new parcel starts with the current time as its order date, so this field is already
        // valid.
        QCOMPARE(form->dateOrderError(), QString());
        // Filling the recipient is not enough without goods: the read-only field keeps failing.
        fillRecipient(form);
        form->save();
        QCOMPARE(form->clientNameError(), QString());
        QCOMPARE(form->productDetailError(), u"ກະລຸນາປ້ອນຊື້ສີນຄ້າ"_s);
        t.runAll();
        QCOMPARE(t.server.countTo(u"/tracking/create"_s), 0);
    }

    // A field counts as filled when it holds any character, spaces included, and the name goes out
    // untrimmed. The goods are treated differently: they lose their outer spaces in the body.
    void spacesPass()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("POST", u"/tracking/create"_s, 200, QJsonObject{{u"status"_s, true}});
        FormTracking *form = openForm(t, fromSale());
        fillRecipient(form);
        // Has to follow fillRecipient(), which would overwrite it with a real name.
        form->setClientName(u"  "_s);
        form->save();
        QCOMPARE(form->clientNameError(), QString());
        QTRY_COMPARE(t.server.countTo(u"/tracking/create"_s), 1);
        QCOMPARE(t.server.requestsTo(u"/tracking/create"_s).at(0).json()[u"client_name"_s].toString(), u"  "_s);
    }

    void addressSuggestions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        // An address typed out in full is still offered; only a pick closes the list.
        QTest::newRow("last letter of one") << u"ບ້ານ ນາໄຊ ກ"_s << QStringList{u"ບ້ານ ນາໄຊ ກ"_s};
        QTest::newRow("last letter of the other") << u"ບ້ານ ນາໄຊ ຂ"_s << QStringList{u"ບ້ານ ນາໄຊ ຂ"_s};
        QTest::newRow("common part, in the list's order") << u"ນາໄຊ"_s << QStringList{u"ບ້ານ ນາໄຊ ກ"_s, u"ບ້ານ ນາໄຊ ຂ"_s};
        QTest::newRow("inside the text") << u"Center"_s << QStringList{u"HAL Center Xaythany"_s};
        QTest::newRow("case counts") << u"center"_s << QStringList{};
        // An empty text is contained in every address, so without a special case clearing the
        // field would offer the entire list.
        QTest::newRow("cleared") << QString() << QStringList{};
    }

    void addressSuggestions()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        TestApp t;
        t.signIn();
        const QJsonArray addresses{QJsonObject{{u"client_address"_s, u"ບ້ານ ນາໄຊ ກ"_s}}, QJsonObject{{u"client_address"_s, u"HAL Center Xaythany"_s}},
                                   QJsonObject{{u"client_address"_s, u"ບ້ານ ນາໄຊ ຂ"_s}}, QJsonObject{{u"client_address"_s, QJsonValue::Null}}};
        FormTracking *form = openForm(t, fromSale(), addresses);
        // Four entries came from the server, and the one whose address is null is dropped.
        QCOMPARE(form->addresses().size(), 3);
        // Opens the list first: two addresses contain this text. The text set next must replace
        // those suggestions, and in the "cleared" row it must remove them.
        form->setClientAddress(u"ບ້ານ"_s);
        form->setClientAddress(typed);
        QCOMPARE(form->addressSuggestions(), offered);
        QCOMPARE(form->suggestionsShown(), !offered.isEmpty());
        if (!offered.isEmpty()) {
            // The picked text matches itself, as the first rows show when it is typed. Picking
            // must therefore fill the field without searching again, or the list would stay open
            // over the choice just made.
            form->pickAddress(offered.last());
            QCOMPARE(form->clientAddress(), offered.last());
            QVERIFY(!form->suggestionsShown());
        }
    }

    void failedAddressRequestLeavesFreeText()
    {
        TestApp t;
        t.signIn();
        FormTracking *form = openForm(t, fromSale());
        // openForm() has already loaded the addresses once with a 200, so the failing answer is
        // scripted after it and the load is repeated by hand.
        t.server.onJson("GET", u"/tracking/address"_s, 500, QJsonObject{{u"detail"_s, u"down"_s}});
        QCoro::waitFor(form->_loadAddressList());
        t.runAll(); // the error dialog closes
        form->setClientAddress(u"ບ້ານ ໂພນທັນ"_s);
        QVERIFY(form->addressSuggestions().isEmpty());
        QCOMPARE(form->clientAddress(), u"ບ້ານ ໂພນທັນ"_s);
    }

    // Two presses of the button on screen while the first save waits for the server: one request.
    void doublePressSendsOne()
    {
        QQmlEngine engine; // outlives the program and its window
        TestApp t;
        t.signIn();
        QQuickWindow *window = t.app->createWindow(engine);
        QVERIFY(window);
        window->resize(480, 800);
        t.server.on("POST", u"/tracking/create"_s, ScriptedAnswer::json(200, QJsonObject{{u"status"_s, true}}));
        FormTracking *form = openForm(t, fromSale());
        fillRecipient(form);
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = findItem(window->contentItem(), u"saveButton"_s)) != nullptr);
        // Emitting the signal runs its handlers before invokeMethod() returns, so saving() can be
        // checked at once, without the event loop and before any answer can arrive.
        QMetaObject::invokeMethod(button, "clicked");
        QVERIFY(form->saving());
        QMetaObject::invokeMethod(button, "clicked");
        form->save(); // and one more from the keyboard
        QTRY_COMPARE(t.server.countTo(u"/tracking/create"_s), 1);
        QVERIFY(TestApp::waitForServer());
        QVERIFY(!form->saving());
        // saving() is false again by now, so something besides that flag has to hold this save
        // back. Otherwise a press during the two seconds of the notice would record a second
        // parcel.
        form->save(); // recorded: the form records no more while the notice leads on
        // One millisecond short of the notice's two seconds, so the form is still on the navigator
        // beneath it.
        t.clock->advance(1999ms);
        QCOMPARE(t.server.countTo(u"/tracking/create"_s), 1);
        QCOMPARE(t.routes(), (QStringList{u"List"_s, u"FormTracking"_s, u"SuccessDialog"_s}));
    }

    // Both rows are answers, whatever their status. The server has spoken, so the outcome is
    // known, unlike in the tests where no answer arrives at all.
    void failedSaveKeepsTheForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("answer");
        QTest::newRow("server error") << 500 << QJsonValue(QJsonObject{{u"detail"_s, u"down"_s}});
        QTest::newRow("refused") << 400 << QJsonValue(QJsonObject{{u"detail"_s, u"\"client_phone\" is required"_s}});
    }

    void failedSaveKeepsTheForm()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, answer);
        TestApp t;
        t.signIn();
        t.server.onJson("POST", u"/tracking/create"_s, status, answer);
        FormTracking *form = openForm(t, fromSale());
        fillRecipient(form);
        form->save();
        QTRY_COMPARE(t.server.countTo(u"/tracking/create"_s), 1);
        QVERIFY(TestApp::waitForServer());
        t.runAll(); // the error dialog closes; no confirmation, nothing navigated
        QCOMPARE(t.routes(), (QStringList{u"List"_s, u"FormTracking"_s}));
        QVERIFY(!form->saving());
        QVERIFY(!form->outcomeUnknown());
        QCOMPARE(form->clientName(), u"ທ້າວ ສົມ"_s);
        QCOMPARE(form->clientPhone(), u"02099887766"_s);
        QCOMPARE(form->companyLogistic(), u"ອານຸສິດ"_s);
        QCOMPARE(form->clientAddress(), u"ສາຂາ ດົງໂດກ, ບ້ານ ດົງໂດກ, ໄຊທານີ, ນະຄອນຫຼວງ"_s);
        // A failure must leave the form usable. The count of 2 shows that neither the saving guard
        // nor the block that follows a success is still in force.
        form->save(); // the user may press again
        QTRY_COMPARE(t.server.countTo(u"/tracking/create"_s), 2);
    }

    // No answer to a new parcel: the form says so, and saving again sends the very same
    // request with the same key; a changed form is another request with another key.
    void lostAnswerIsSentAgainUnchanged()
    {
        QQmlEngine engine;
        TestApp t;
        t.signIn();
        QQuickWindow *window = t.app->createWindow(engine);
        QVERIFY(window);
        // The server records the request but never answers, so from the form's side the parcel may
        // or may not exist.
        t.server.on("POST", u"/tracking/create"_s, ScriptedAnswer::silent());
        FormTracking *form = openForm(t, fromSale());
        fillRecipient(form);
        form->save();
        QTRY_COMPARE(t.server.countTo(u"/tracking/create"_s), 1);
        // Moved only after the request has reached the server, so the limit runs out on a request
        // that is really waiting and not on one still to be sent.
        t.clock->advance(60s); // the client's time limit
        QTRY_VERIFY(!form->saving());
        QVERIFY(form->outcomeUnknown());
        QCOMPARE(form->outcomeUnknownText(), u"ບໍ່ໄດ້ຮັບຄຳຕອບຈາກເຊີບເວີ: ຂໍ້ມູນຈັດສົ່ງນີ້ອາດຖືກບັນທຶກແລ້ວ. ກົດບັນທຶກອີກຄັ້ງ, ລະບົບຈະບໍ່ບັນທຶກຊ້ຳ."_s);
        QQuickItem *note = nullptr;
        QTRY_VERIFY((note = findItem(window->contentItem(), u"outcomeUnknown"_s)) != nullptr);
        QTRY_VERIFY(note->isVisible());
        t.clock->advance(2s); // the error dialog closes
        QCOMPARE(t.routes(), (QStringList{u"List"_s, u"FormTracking"_s}));

        t.server.clearScript();
        // The cleared script also held the address answer from openForm(), so it is given again
        // beside the new one.
        t.server.onJson("GET", u"/tracking/address"_s, 200, QJsonArray{});
        t.server.onJson("POST", u"/tracking/create"_s, 200, QJsonObject{{u"status"_s, true}});
        form->save();
        QTRY_COMPARE(t.server.countTo(u"/tracking/create"_s), 2);
        const QList<RecordedRequest> sent = t.server.requestsTo(u"/tracking/create"_s);
        // The bodies match including `date_update`, although the second press comes later. The
        // form must keep the request it sent and repeat it; a body built afresh would carry a new
        // time and no longer be the same request.
        QCOMPARE(sent.at(1).body, sent.at(0).body);
        QCOMPARE(sent.at(1).headers.value("idempotency-key"), sent.at(0).headers.value("idempotency-key"));
        QTRY_VERIFY(!form->outcomeUnknown());
    }

    // The counterpart of the test above: one changed phone number is enough to make this a new
    // request. Reusing the old key would present different contents as a repeat of the first.
    void changedFormAfterLostAnswerIsAnotherRequest()
    {
        TestApp t;
        t.signIn();
        t.server.on("POST", u"/tracking/create"_s, ScriptedAnswer::silent());
        FormTracking *form = openForm(t, fromSale());
        fillRecipient(form);
        form->save();
        QTRY_COMPARE(t.server.countTo(u"/tracking/create"_s), 1);
        t.clock->advance(60s);
        QTRY_VERIFY(form->outcomeUnknown());
        t.clock->advance(2s);
        t.server.clearScript();
        t.server.onJson("POST", u"/tracking/create"_s, 200, QJsonObject{{u"status"_s, true}});
        form->setClientPhone(u"02000000001"_s);
        form->save();
        QTRY_COMPARE(t.server.countTo(u"/tracking/create"_s), 2);
        const QList<RecordedRequest> sent = t.server.requestsTo(u"/tracking/create"_s);
        QVERIFY(sent.at(1).headers.value("idempotency-key") != sent.at(0).headers.value("idempotency-key"));
        QCOMPARE(sent.at(1).json()[u"client_phone"_s].toString(), u"02000000001"_s);
    }

    // Args has to survive being turned into a route's argument map and back. The presence of
    // `record` is what separates an edit from a new parcel, and an absent payment code stays
    // distinct from an empty one because the field is optional.
    void argsRoundTrip()
    {
        FormTracking::Args sale = FormTracking::Args::fromArgs(fromSale());
        QCOMPARE(sale.productDetail, u" ເສື້ອຢືດ, ໝວກ "_s);
        QCOMPARE(sale.amount, u"125001"_s);
        QCOMPARE(sale.paymentCode, std::optional<QString>(u"PAY-77"_s));
        QVERIFY(!sale.record);
        const FormTracking::Args again = FormTracking::Args::fromArgs(sale.toArgs());
        QCOMPARE(again.paymentCode, sale.paymentCode);
        const FormTracking::Args edit = FormTracking::Args::fromArgs({{u"record"_s, shipment().toVariantMap()}});
        QVERIFY(edit.record);
        QCOMPARE(edit.record->value(u"tracking_number"_s).toString(), u"MX-123"_s);
        // Compares the whole record, so a field lost or changed in type on the way through the map
        // would show.
        QCOMPARE(FormTracking::Args::fromArgs(edit.toArgs()).record, edit.record);
    }
};

// The test class is declared in a .cpp file, so its meta-object code has to be included below it;
// without that include the program does not link.
QTEST_MAIN(TestFormTracking)
#include "tst_form_tracking.moc"
