// The client's readers of the server's records: a JSON answer as the server might send it,
// read by every reader the screens use (shipments, products, sales, online orders, the report
// figures and the sales report's rows). The readers promise never to fail on a field of the
// wrong type or a value out of range.
#include "fuzz_support.h"

#include "kit/amount_format.h"
#include "kit/date_text.h"
#include "kit/digit_grouping.h"
#include "records/order_record.h"
#include "records/product_record.h"
#include "records/record_field.h"
#include "records/sale_record.h"
#include "records/shipment_record.h"
#include "report/report_summary_sale.h"
#include "report/report_text.h"
#include "report/report_tracking.h"
#include "report/sale_rows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

void readValue(const QJsonValue &value)
{
    RecordField::text(value);
    RecordField::id(value);
    if (const std::optional<int> count = RecordField::count(value))
        Q_UNUSED(*count);
    RecordField::object(value);
    if (const std::optional<double> amount = AmountFormat::fromJson(value))
        FUZZ_CHECK(std::isfinite(*amount));
    AmountFormat::money(value);
    DateText::read(value);
    DigitGrouping::wholeNumber(value);
    ReportText::count(value);
    OrderRecord::time(value);
}

void readShipment(const ShipmentRecord &shipment)
{
    shipment.id();
    shipment.paymentCode();
    shipment.hasTrackingNumber();
    shipment.company();
    shipment.clientName();
    shipment.clientPhone();
    shipment.clientAddress();
    shipment.productDetail();
    shipment.payOption();
    shipment.status();
    shipment.platform();
    shipment.dateOrder();
    shipment.amount();
    static const QDateTime now(QDate(2024, 5, 1), QTime(12, 0));
    shipment.ageDays(now);
}

void readRecord(const QJsonValue &value)
{
    readValue(value);
    readShipment(ShipmentRecord::fromEntry(value));
    readShipment(ShipmentRecord(RecordField::object(value)));

    const ProductRecord product = ProductRecord::fromJson(value);
    FUZZ_CHECK(product.salePriceReadable || product.salePrice == 0);
    ProductRecord::fromJson(value, ProductRecord::Photo::Left);
    const QJsonObject object = RecordField::object(value);
    ProductRecord::salePriceText(object);
    ProductRecord::buyPriceText(object);
    ProductRecord::photoOf(object);

    const SaleRecord sale = SaleRecord::fromJson(value);
    sale.paymentCode();
    sale.paymentDate();
    sale.itemNames();
    sale.isCancelled();
    sale.isShipped();
    readShipment(sale.shipment());
    SaleRows::shipmentOf(sale);

    const OrderRecord order = OrderRecord::fromJson(value);
    order.id();
    order.orderNumber();
    order.platform();
    order.hasPlatform();
    order.time();

    ReportSummarySale::card(QStringLiteral("title"), object);
    ReportTracking::statusCard(QStringLiteral("status"), ReportTracking::Figures, object);

    for (auto it = object.begin(); it != object.end(); ++it) {
        readValue(it.value());
        RecordField::list(object, it.key());
    }
}

void readRows(const QJsonArray &groups)
{
    SaleRows rows;
    rows.replace(groups);
    rows.append(groups);
    const QList<int> roles = rows.roleNames().keys();
    for (int row = 0; row < rows.rowCount(); ++row) {
        for (int role : roles)
            rows.data(rows.index(row), role);
        rows.sale(row);
        rows.shipment(row);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzSupport::startApplication<QCoreApplication>();
    const QByteArray input = FuzzSupport::bytes(data, size);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(input, &error);
    if (error.error != QJsonParseError::NoError) {
        // A text value as the server might send it in any field.
        readValue(QJsonValue(QString::fromUtf8(input)));
        return 0;
    }
    if (document.isArray()) {
        const QJsonArray list = document.array();
        readRows(list);
        for (const QJsonValue &entry : list)
            readRecord(entry);
    } else {
        const QJsonObject object = document.object();
        readRecord(object);
        // A record's lists (a sale's items and shipments, a page's entries) one level down.
        for (const QJsonValue &value : object) {
            if (value.isArray()) {
                readRows(value.toArray());
                for (const QJsonValue &entry : value.toArray())
                    readRecord(entry);
            }
        }
    }
    return 0;
}
