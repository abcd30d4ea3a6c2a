// The readers of the server's records, and the paging of the long lists: what a malformed answer
// reads as, and which page a list asks for next.

#include "core/endable_wait.h"
#include "kit/paged_loader.h"
#include "records/order_record.h"
#include "records/product_record.h"
#include "records/record_field.h"
#include "records/sale_record.h"
#include "records/shipment_record.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QJsonArray entries(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{u"id"_s, i}});
    return list;
}

// A list request that answers `count` entries at once, and records what was asked.
PagedLoader::Fetch answering(int count, QList<std::pair<int, int>> *asked)
{
    return [count, asked](int offset, int limit) -> QCoro::Task<QJsonArray> {
        asked->append({offset, limit});
        co_return entries(count);
    };
}

} // namespace

class TstRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fieldText_data()
    {
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<QString>("read");
        QTest::newRow("text") << QJsonValue(u"ເສື້ອ"_s) << u"ເສື້ອ"_s;
        QTest::newRow("whole number") << QJsonValue(15000) << u"15000"_s;
        QTest::newRow("fraction") << QJsonValue(1500.5) << u"1500.5"_s;
        // Written out in full, never in exponent form.
        QTest::newRow("large fraction") << QJsonValue(1234567.25) << u"1234567.25"_s;
        QTest::newRow("truth value") << QJsonValue(true) << u"true"_s;
        QTest::newRow("null") << QJsonValue() << QString();
        QTest::newRow("list") << QJsonValue(QJsonArray{1}) << QString();
        QTest::newRow("object") << QJsonValue(QJsonObject{{u"a"_s, 1}}) << QString();
    }

    void fieldText()
    {
        QFETCH(QJsonValue, sent);
        QFETCH(QString, read);
        QCOMPARE(RecordField::text(sent), read);
    }

    void malformedRecordsReadEmpty()
    {
        // A shipment entry whose parts are of the wrong kind.
        const ShipmentRecord broken = ShipmentRecord::fromEntry(QJsonObject{{u"Tracking"_s, u"x"_s}, {u"Order"_s, 5}});
        QVERIFY(broken.isEmpty());
        QCOMPARE(broken.id(), 0);
        QCOMPARE(broken.platform(), QString());
        QCOMPARE(broken.dateOrder(), QString());
        QVERIFY(!broken.ageDays(QDateTime::currentDateTime()));
        QCOMPARE(ShipmentRecord::fromEntry(u"not an entry"_s).paymentCode(), QString());

        const ShipmentRecord shipment = ShipmentRecord::fromEntry(QJsonObject{
            {u"Tracking"_s, QJsonObject{{u"id"_s, u"12"_s}, {u"tracking_number"_s, 778899}, {u"date_order"_s, u"2024-05-01 13:05:00"_s}}},
            {u"Order"_s, QJsonObject{{u"platform_order"_s, u"Facebook"_s}}}});
        QCOMPARE(shipment.id(), 12);
        QCOMPARE(shipment.trackingNumber(), u"778899"_s);
        QVERIFY(shipment.hasTrackingNumber());
        QCOMPARE(shipment.platform(), u"Facebook"_s);
        QCOMPARE(shipment.dateOrder(), u"01/05/2024 01:05:00 PM"_s);

        // A sale whose lines and parcels are of the wrong kind.
        const SaleRecord sale(QJsonObject{{u"payment_code"_s, 77},
                                          {u"items"_s, QJsonArray{u"x"_s, QJsonObject{{u"item"_s, u"ໝວກ"_s}, {u"quantity"_s, 2}}}},
                                          {u"shipping"_s, u"none"_s},
                                          {u"total_amount"_s, u"0.00"_s}});
        QCOMPARE(sale.paymentCode(), u"77"_s);
        QCOMPARE(sale.lines().size(), qsizetype(2));
        QCOMPARE(sale.lines().at(0).item, QString());
        QCOMPARE(sale.lines().at(1).quantity, u"2"_s);
        QCOMPARE(sale.itemNames(), u", ໝວກ"_s);
        QVERIFY(!sale.isShipped());
        QVERIFY(sale.shipment().isEmpty());
        QVERIFY(sale.isCancelled());
        QVERIFY(!SaleRecord(QJsonObject{{u"total_amount"_s, u"abc"_s}}).isCancelled());

        const OrderRecord order = OrderRecord::fromJson(QJsonObject{{u"id"_s, u"4"_s}, {u"order_number"_s, 42}, {u"platform_order"_s, QJsonValue()}});
        QCOMPARE(order.id(), 4);
        QCOMPARE(order.orderNumber(), u"42"_s);
        QVERIFY(!order.hasPlatform());
        QCOMPARE(OrderRecord::fromJson(QJsonArray{}).time(), QString());

        // Stock must be whole: "5.5" reads as none, but shows as sent.
        const ProductRecord product = ProductRecord::fromJson(QJsonObject{{u"id"_s, u"7"_s}, {u"product_quantity"_s, u"5.5"_s}, {u"sale_price"_s, u"x"_s}});
        QCOMPARE(product.id, 7);
        QCOMPARE(product.stock, 0);
        QCOMPARE(product.stockText, u"5.5"_s);
        QVERIFY(!product.salePriceReadable);
        QCOMPARE(ProductRecord::salePriceText(QJsonObject{{u"sale_price"_s, u"x"_s}}), u"x"_s);
    }

    void paging_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("firstPageSize");
        QTest::addColumn<int>("nextOffset");
        // The shipment list moves on a page after a search; the sales report after the groups
        // that came.
        QTest::newRow("one page on, full page") << int(PagedLoader::ReloadOffset::OnePage) << 10 << 10;
        QTest::newRow("one page on, short page") << int(PagedLoader::ReloadOffset::OnePage) << 3 << 10;
        QTest::newRow("after the received, full page") << int(PagedLoader::ReloadOffset::Received) << 10 << 10;
        QTest::newRow("after the received, short page") << int(PagedLoader::ReloadOffset::Received) << 3 << 3;
    }

    void paging()
    {
        QFETCH(int, rule);
        QFETCH(int, firstPageSize);
        QFETCH(int, nextOffset);
        PagedLoader pages(10, PagedLoader::ReloadOffset(rule));
        QList<std::pair<int, int>> asked;
        QCOMPARE(QCoro::waitFor(pages.firstPage(answering(firstPageSize, &asked)))->size(), qsizetype(firstPageSize));
        QCOMPARE(pages.offset(), nextOffset);
        QVERIFY(!pages.atEnd()); // a search never ends the list by itself

        // A full page moves on by a page size; a short one ends the list.
        QCOMPARE(QCoro::waitFor(pages.nextPage(answering(10, &asked)))->size(), qsizetype(10));
        QCOMPARE(QCoro::waitFor(pages.nextPage(answering(4, &asked)))->size(), qsizetype(4));
        QVERIFY(pages.atEnd());
        QVERIFY(!QCoro::waitFor(pages.nextPage(answering(10, &asked))));
        // A reload asks for everything loaded so far at once; an empty answer changes nothing.
        QVERIFY(QCoro::waitFor(pages.reload(answering(0, &asked))) == std::nullopt);
        const QList<std::pair<int, int>> expected{{0, 10}, {nextOffset, 10}, {nextOffset + 10, 10}, {0, nextOffset + 20}};
        QCOMPARE(asked, expected);
    }

    void reloadTakesOverFromAPageInFlight()
    {
        PagedLoader pages(10, PagedLoader::ReloadOffset::OnePage);
        QObject gate;
        QList<std::pair<int, int>> asked;
        // The page's answer comes only when the gate opens, after the reload has been sent.
        PagedLoader::Fetch slowPage = [&gate](int, int) -> QCoro::Task<QJsonArray> {
            co_await EndableWait(&gate, &QObject::objectNameChanged);
            co_return entries(10);
        };
        auto page = pages.nextPage(slowPage);
        QVERIFY(!pages.canLoadMore()); // one request at a time
        QVERIFY(!QCoro::waitFor(pages.nextPage(answering(10, &asked))));
        auto reload = pages.firstPage(answering(3, &asked));
        gate.setObjectName(u"open"_s);
        QCOMPARE(QCoro::waitFor(reload)->size(), qsizetype(3));
        QVERIFY(!QCoro::waitFor(page)); // the older page belongs to a list no longer shown
        QCOMPARE(pages.offset(), 10);
        QVERIFY(pages.canLoadMore());
    }

    void closedListIsSafe()
    {
        // The list that owns the loader goes while its request is out: the answer lands nowhere.
        auto pages = std::make_unique<PagedLoader>(10, PagedLoader::ReloadOffset::OnePage);
        QObject gate;
        auto page = pages->nextPage([&gate](int, int) -> QCoro::Task<QJsonArray> {
            co_await EndableWait(&gate, &QObject::objectNameChanged);
            co_return entries(10);
        });
        pages.reset();
        gate.setObjectName(u"open"_s);
        QCOMPARE(QCoro::waitFor(page)->size(), qsizetype(10));
    }
};

QTEST_GUILESS_MAIN(TstRecords)
#include "tst_records.moc"
