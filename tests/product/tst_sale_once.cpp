// A sale or an order whose answer is lost is recorded once when the cashier tries again:
// against the real local shop server, behind a proxy that swallows one answer.
#include "live_shop.h"

#include "config/http_client.h"
#include "product/list_order.h"
#include "product/payment.h"
#include "product/pos.h"
#include "product/receipt.h"
#include "services/api_product.h"
#include "services/api_tracking.h"
#include "services/idempotency_key.h"
#include "services/api_user.h"
#include "services/outbox.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class TestSaleOnce : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lostSaleAnswerIsRecordedOnce_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("connection dropped after the sale") << int(LosingProxy::Mode::Drop) << true;
        QTest::newRow("answer after the client's time limit") << int(LosingProxy::Mode::Silence) << true;
        QTest::newRow("dropped, no local store") << int(LosingProxy::Mode::Drop) << false;
        QTest::newRow("time limit, no local store") << int(LosingProxy::Mode::Silence) << false;
    }

    void lostSaleAnswerIsRecordedOnce()
    {
        QFETCH(int, mode);
        QFETCH(bool, keeps);
        // Without a usable local store the program cannot keep a sale for later.
        LiveShop shop(keeps ? QString() : u"/proc/brisko-no-store/local-store.sqlite"_s);
        QVERIFY2(shop.open(QStringLiteral(BRISKO_SERVER_BINARY)), shop.server.output().constData());
        const auto [id, stock] = shop.stockedProduct();
        QVERIFY(id > 0);
        Payment *payment = shop.payFor(id);
        QVERIFY(payment);

        shop.proxy->loseNextAnswerTo("POST /payment/create", LosingProxy::Mode(mode));
        QPointer<Payment> guard(payment);
        payment->confirm();
        QTRY_VERIFY(shop.proxy->lost());
        QTRY_VERIFY(shop.salesRecorded() >= 1); // the server did record it
        if (LosingProxy::Mode(mode) == LosingProxy::Mode::Silence)
            shop.t.clock->advance(60s); // the client's time limit
        QTRY_VERIFY_WITH_TIMEOUT(!guard || !guard->submitting(), 20000);
        if (!keeps && (LosingProxy::Mode(mode) == LosingProxy::Mode::Silence || shop.t.nav().topScreen()->name() == u"Payment"_s)) {
            // No answer reached the program: it says so, and the cashier confirms again.
            QVERIFY(guard && guard->outcomeUnknown());
            QCOMPARE(shop.t.nav().topScreen()->name(), u"Payment"_s);
            shop.t.clock->advance(2s); // the error dialog closes
            QVERIFY(!shop.t.nav().isDialogOpen());
            guard->confirm();
        }
        if (keeps && LosingProxy::Mode(mode) == LosingProxy::Mode::Silence) {
            // No answer reached the program: the sale is kept and its receipt shown at once; it
            // goes again, with its key, as soon as the server answers.
            QTRY_COMPARE_WITH_TIMEOUT(shop.t.nav().topScreen()->name(), u"Receipt"_s, 10000);
            auto *waiting = qobject_cast<Receipt *>(shop.t.nav().topScreen()->screen());
            QVERIFY(waiting->waiting());
            QVERIFY(!shop.t.nav().isDialogOpen()); // no error dialog for a sale that was kept
            QCOMPARE(shop.t.services().outbox.count(), 1);
            QVERIFY(!QCoro::waitFor(shop.t.services().product.listProduct()).isEmpty());
            QTRY_VERIFY(!waiting->waiting());
            QCOMPARE(shop.t.services().outbox.count(), 0);
        }
        // Either way the sale is answered with its first number, and recorded once.
        QTRY_COMPARE_WITH_TIMEOUT(shop.t.nav().topScreen()->name(), u"Receipt"_s, 10000);
        auto *receipt = qobject_cast<Receipt *>(shop.t.nav().topScreen()->screen());
        const QString firstCode = receipt->paymentCode();
        QVERIFY(!firstCode.isEmpty());
        QTRY_COMPARE(shop.server.count(u"/payment/create 200"_s), 2); // the first and its replay
        QCOMPARE(shop.stockOf(id), stock - 1);                        // taken once

        // Two different sales with identical carts are still two sales.
        Payment *second = shop.payFor(id);
        QVERIFY(second);
        second->confirm();
        QTRY_COMPARE_WITH_TIMEOUT(shop.t.nav().topScreen()->name(), u"Receipt"_s, 10000);
        auto *secondReceipt = qobject_cast<Receipt *>(shop.t.nav().topScreen()->screen());
        QVERIFY(secondReceipt->paymentCode() != firstCode);
        QCOMPARE(shop.stockOf(id), stock - 2);
    }

    void lostOrderAnswerMakesOneOrder()
    {
        LiveShop shop;
        QVERIFY2(shop.open(QStringLiteral(BRISKO_SERVER_BINARY)), shop.server.output().constData());
        const int before = int(QCoro::waitFor(shop.t.services().product.listOrder()).size());
        shop.t.nav().replaceAllWith(u"ListOrder"_s);
        auto *list = qobject_cast<ListOrder *>(shop.t.nav().topScreen()->screen());
        QTRY_VERIFY(!list->loading());

        shop.proxy->loseNextAnswerTo("GET /product/create-order", LosingProxy::Mode::Silence);
        auto first = list->createOrder();
        QTRY_VERIFY(shop.proxy->lost());
        shop.t.clock->advance(60s); // the client's time limit
        QCoro::waitFor(std::move(first));
        shop.t.clock->advance(2s); // the error dialog closes
        QVERIFY(!shop.t.nav().isDialogOpen());
        QCoro::waitFor(list->createOrder());
        QTRY_COMPARE(shop.server.count(u"/product/create-order 200"_s), 2); // the first and its replay
        QCOMPARE(int(QCoro::waitFor(shop.t.services().product.listOrder()).size()), before + 1);
    }

    void lostParcelAnswerMakesOneParcel()
    {
        LiveShop shop;
        QVERIFY2(shop.open(QStringLiteral(BRISKO_SERVER_BINARY)), shop.server.output().constData());
        const int before = int(QCoro::waitFor(shop.t.services().tracking.listTracking(0, 1000, QString())).size());
        // The demo shop's id is whatever the server gave it.
        const QJsonObject user = QJsonDocument::fromJson(shop.t.prefs().string(u"user"_s).toUtf8()).object();
        OrderedJson record;
        record.add(u"user_id"_s, user.value(u"id"_s).toInt())
            .add(u"payment_code"_s, QJsonValue())
            .add(u"product_detail"_s, u"ເສື້ອ"_s)
            .add(u"sale_price"_s, u"150000"_s)
            .add(u"client_name"_s, u"ນາງ ແກ້ວ"_s)
            .add(u"client_phone"_s, u"2055551234"_s)
            .add(u"client_address"_s, u"ສາຂາ ໂພນທັນ"_s)
            .add(u"company_logistic"_s, u"ອານຸສິດ"_s)
            .add(u"date_order"_s, u"2024-05-01T14:30:00.000"_s)
            .add(u"date_update"_s, u"2024-05-01T14:30:00.000"_s)
            .add(u"pay_option"_s, u"ຈ່າຍເຄື່ອງປາຍທາງ (COD)"_s)
            .add(u"pay_hipping"_s, u"true"_s)
            .add(u"tracking_status"_s, u"ລໍຖ້າແພັກເຄື່ອງ"_s)
            .add(u"tracking_number"_s, QString());
        IdempotencyKey key;
        shop.proxy->loseNextAnswerTo("POST /tracking/create", LosingProxy::Mode::Silence);
        auto first = shop.t.services().tracking.createTracking(record, key.forRequest(record.toJson()));
        QTRY_VERIFY(shop.proxy->lost());
        shop.t.clock->advance(60s); // the client's time limit
        QCOMPARE(QCoro::waitFor(std::move(first)).answer.value(u"status"_s).toBool(), false);
        shop.t.clock->advance(2s); // the error dialog closes
        QVERIFY(!shop.t.nav().isDialogOpen());
        QCOMPARE(QCoro::waitFor(shop.t.services().tracking.createTracking(record, key.forRequest(record.toJson()))).answer.value(u"status"_s).toBool(), true);
        QCOMPARE(int(QCoro::waitFor(shop.t.services().tracking.listTracking(0, 1000, QString())).size()), before + 1);
    }
};

QTEST_MAIN(TestSaleOnce)
#include "tst_sale_once.moc"
