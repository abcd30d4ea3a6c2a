/*
 * Gives typed access to one sale's JSON object. Accessors look their key up in m_sale when called,
 * so nothing is parsed ahead or cached. lines() feeds itemNames(), and isShipped() and shipment()
 * look at the same "shipping" list.
 */
#include "records/sale_record.h"

#include "kit/amount_format.h"
#include "records/record_field.h"

#include <QStringList>

SaleRecord SaleRecord::fromJson(const QJsonValue &value)
{
    return SaleRecord(RecordField::object(value));
}

QString SaleRecord::paymentCode() const
{
    return RecordField::text(m_sale.value(QStringLiteral("payment_code")));
}

QString SaleRecord::paymentDate() const
{
    return RecordField::text(m_sale.value(QStringLiteral("payment_date")));
}

QList<SaleRecord::Line> SaleRecord::lines() const
{
    QList<Line> lines;
    for (const QJsonValue &value : RecordField::list(m_sale, QStringLiteral("items"))) {
        const QJsonObject line = RecordField::object(value);
        lines.append({RecordField::text(line.value(QStringLiteral("item"))), RecordField::text(line.value(QStringLiteral("quantity"))),
                      RecordField::text(line.value(QStringLiteral("amount")))});
    }
    return lines;
}

QString SaleRecord::itemNames() const
{
    QStringList names;
    for (const Line &line : lines())
        names << line.item;
    // An empty name keeps its place: "A", "", "B" gives "A, , B".
    return names.join(QStringLiteral(", "));
}

bool SaleRecord::isCancelled() const
{
    const std::optional<double> total = AmountFormat::fromJson(totalAmount());
    // A total that cannot be read is an empty optional and does not count as cancelled.
    return total && *total == 0;
}

bool SaleRecord::isShipped() const
{
    return !RecordField::list(m_sale, QStringLiteral("shipping")).isEmpty();
}

ShipmentRecord SaleRecord::shipment() const
{
    const QJsonArray shipping = RecordField::list(m_sale, QStringLiteral("shipping"));
    // first() must not be called on an empty array, so an unshipped sale gives a record whose
    // isEmpty() is true.
    return ShipmentRecord(shipping.isEmpty() ? QJsonObject() : RecordField::object(shipping.first()));
}
