#pragma once

#include "records/shipment_record.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// One sale of the sales report (or the server's answer to a sale just made), read by
// RecordField's rules; its amounts by AmountFormat.
class SaleRecord
{
public:
    // A sold line as the report shows it: texts as received.
    struct Line
    {
        QString item;
        QString quantity;
        QString amount;
    };

    SaleRecord() = default;
    explicit SaleRecord(QJsonObject sale) : m_sale(std::move(sale)) { }
    static SaleRecord fromJson(const QJsonValue &value);

    const QJsonObject &json() const { return m_sale; }
    QString paymentCode() const;
    QString paymentDate() const;
    QList<Line> lines() const;
    // The items' names, ", " between them: what a parcel made from the sale holds.
    QString itemNames() const;
    QJsonValue totalAmount() const { return m_sale.value(QStringLiteral("total_amount")); }
    QJsonValue totalDiscount() const { return m_sale.value(QStringLiteral("total_discount")); }
    QJsonValue totalPayment() const { return m_sale.value(QStringLiteral("total_payment")); }
    // A cancelled sale is one whose total the server has set to 0.
    bool isCancelled() const;
    // The parcels sent for the sale; the first is the one the report shows.
    bool isShipped() const;
    ShipmentRecord shipment() const;

private:
    QJsonObject m_sale;
};
