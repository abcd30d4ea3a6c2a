// The shipment form against the real local shop server: a sale's receipt leads to the form,
// and the parcel saved there is on the server in the first status, with the shipment list on
// screen; a parcel whose answer is lost is recorded once when the user saves again.
#include "live_shop.h"

#include "kit/screen.h"
#include "product/payment.h"
#include "product/receipt.h"
#include "services/api_tracking.h"
#include "tracking/form_tracking.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The receipt of a fresh sale of one product, on screen.
Receipt *sell(LiveShop &shop)
{
    const int id = shop.stockedProduct().first;
    Payment *payment = id > 0 ? shop.payFor(id) : nullptr;
    if (!payment)
        return nullptr;
    payment->confirm();
    if (!QTest::qWaitFor([&shop] { return shop.t.nav().topScreen()->name() == u"Receipt"_s; }, 10000))
        return nullptr;
    return qobject_cast<Receipt *>(shop.t.nav().topScreen()->screen());
}

// The receipt's delivery button, and the form it opens filled in.
FormTracking *deliver(LiveShop &shop, Receipt *receipt)
{
    receipt->delivery();
    auto *form = qobject_cast<FormTracking *>(shop.t.nav().top()->screen());
    if (!form)
        return nullptr;
    form->setClientName(u"ນາງ ແກ້ວ"_s);
    form->setClientPhone(u"2055551234"_s);
    form->chooseLogistic(1);
    form->setClientAddress(u"ສາຂາ ໂພນທັນ, ບ້ານ ໂພນທັນ, ໄຊເສດຖາ, ນະຄອນຫຼວງ"_s);
    return form;
}

// The shop's shipments of one sale, as the server lists them.
QList<QJsonObject> parcelsOf(TestApp &t, const QString &paymentCode)
{
    QList<QJsonObject> found;
    for (const QJsonValue &entry : QCoro::waitFor(t.services().tracking.listTracking(0, 1000, QString()))) {
        const QJsonObject record = entry.toObject().value(u"Tracking"_s).toObject();
        if (record.value(u"payment_code"_s).toString() == paymentCode)
            found << record;
    }
    return found;
}

// Until the shipment list is part of the build, a stand-in of that name shows where the
// program went.
void standInForList(TestApp &t)
{
    if (t.nav().hasScreen(u"ListTracking"_s))
        return;
    AppContext *context = &t.app->context();
    t.nav().registerScreen(u"ListTracking"_s, [context](const QVariantMap &) {
        return new Route(u"ListTracking"_s, Route::Kind::Screen, new Screen(*context), QUrl());
    });
}

} // namespace

class TestFormTrackingLive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saleToParcel()
    {
        LiveShop shop;
        QVERIFY2(shop.open(QStringLiteral(BRISKO_SERVER_BINARY)), shop.server.output().constData());
        standInForList(shop.t);
        Receipt *receipt = sell(shop);
        QVERIFY(receipt);
        const QString code = receipt->paymentCode();
        QVERIFY(!code.isEmpty());
        FormTracking *form = deliver(shop, receipt);
        QVERIFY(form);
        QCOMPARE(shop.t.routes(), (QStringList{u"Receipt"_s, u"FormTracking"_s}));
        const QString goods = form->productDetail();
        const QString price = form->salePrice();
        QVERIFY(!goods.isEmpty());
        QVERIFY(price.toLongLong() > 0);
        form->save();
        QTRY_COMPARE_WITH_TIMEOUT(shop.t.nav().top()->name(), u"SuccessDialog"_s, 10000);
        shop.t.clock->advance(2s);
        QCOMPARE(shop.t.routes(), QStringList{u"ListTracking"_s});

        const QList<QJsonObject> parcels = parcelsOf(shop.t, code);
        QCOMPARE(parcels.size(), 1);
        const QJsonObject parcel = parcels.first();
        QCOMPARE(parcel.value(u"tracking_status"_s).toString(), u"ລໍຖ້າແພັກເຄື່ອງ"_s);
        QCOMPARE(parcel.value(u"tracking_number"_s).toString(), QString());
        QCOMPARE(parcel.value(u"client_name"_s).toString(), u"ນາງ ແກ້ວ"_s);
        QCOMPARE(parcel.value(u"company_logistic"_s).toString(), u"ຮຸ່ງອາລູນ"_s);
        QCOMPARE(parcel.value(u"pay_option"_s).toString(), u"ຈ່າຍເຄື່ອງປາຍທາງ (COD)"_s);
        QCOMPARE(parcel.value(u"pay_hipping"_s).toString(), u"false"_s);
        QCOMPARE(parcel.value(u"product_detail"_s).toString(), goods.trimmed());
        QCOMPARE(parcel.value(u"sale_price"_s).toString(), price);
    }

    void lostParcelAnswerMakesOneParcel_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("connection dropped after the parcel") << int(LosingProxy::Mode::Drop);
        QTest::newRow("answer after the client's time limit") << int(LosingProxy::Mode::Silence);
    }

    void lostParcelAnswerMakesOneParcel()
    {
        QFETCH(int, mode);
        LiveShop shop;
        QVERIFY2(shop.open(QStringLiteral(BRISKO_SERVER_BINARY)), shop.server.output().constData());
        standInForList(shop.t);
        Receipt *receipt = sell(shop);
        QVERIFY(receipt);
        const QString code = receipt->paymentCode();
        FormTracking *form = deliver(shop, receipt);
        QVERIFY(form);
        QPointer<FormTracking> guard(form);

        shop.proxy->loseNextAnswerTo("POST /tracking/create", LosingProxy::Mode(mode));
        form->save();
        QTRY_VERIFY(shop.proxy->lost());
        QTRY_VERIFY(shop.server.count(u"/tracking/create 200"_s) >= 1); // the server did record it
        if (LosingProxy::Mode(mode) == LosingProxy::Mode::Silence)
            shop.t.clock->advance(60s); // the client's time limit
        QTRY_VERIFY_WITH_TIMEOUT(!guard || !guard->saving(), 20000);
        // A dropped connection may be resent by Qt itself and answered: then the notice is up.
        if (LosingProxy::Mode(mode) == LosingProxy::Mode::Silence || shop.t.nav().top()->name() != u"SuccessDialog"_s) {
            // No answer reached the program: it says so, and the user saves again.
            QVERIFY(guard && guard->outcomeUnknown());
            shop.t.clock->advance(2s); // the error dialog closes
            QCOMPARE(shop.t.routes(), (QStringList{u"Receipt"_s, u"FormTracking"_s}));
            guard->save();
        }
        // Either way the parcel is answered as recorded, and recorded once.
        QTRY_COMPARE_WITH_TIMEOUT(shop.t.nav().top()->name(), u"SuccessDialog"_s, 10000);
        QTRY_COMPARE(shop.server.count(u"/tracking/create 200"_s), 2); // the first and its replay
        shop.t.clock->advance(2s);
        QCOMPARE(shop.t.routes(), QStringList{u"ListTracking"_s});
        QCOMPARE(parcelsOf(shop.t, code).size(), 1);
    }
};

QTEST_MAIN(TestFormTrackingLive)
#include "tst_form_tracking_live.moc"
