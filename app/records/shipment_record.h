#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// One shipment (parcel) as the server sends it: the "Tracking" object of a list entry, or a
// shipment inside a sale. The reader keeps the object and reads a field when asked, so a list
// pays only for the rows it shows. Every field is read by RecordField's rules.
class ShipmentRecord
{
public:
    ShipmentRecord() = default;
    explicit ShipmentRecord(QJsonObject tracking, QJsonObject order = {});
    // An entry of the shipment list: {"Tracking": {...}, "Order": {...}}; either may be missing.
    static ShipmentRecord fromEntry(const QJsonValue &entry);

    // The shipment object as it came, to hand on (the edit form, a route argument).
    const QJsonObject &json() const { return m_tracking; }
    bool isEmpty() const { return m_tracking.isEmpty(); }

    QString text(const QString &key) const;
    int id() const;
    QString paymentCode() const { return text(QStringLiteral("payment_code")); }
    QString trackingNumber() const { return text(QStringLiteral("tracking_number")); }
    bool hasTrackingNumber() const { return !trackingNumber().isEmpty(); }
    QString company() const { return text(QStringLiteral("company_logistic")); }
    QString clientName() const { return text(QStringLiteral("client_name")); }
    QString clientPhone() const { return text(QStringLiteral("client_phone")); }
    QString clientAddress() const { return text(QStringLiteral("client_address")); }
    QString productDetail() const { return text(QStringLiteral("product_detail")); }
    QString payOption() const { return text(QStringLiteral("pay_option")); }
    QString status() const { return text(QStringLiteral("tracking_status")); }
    // The online order's platform; empty when there is no order or no platform.
    QString platform() const;

    // "date_order" as a local date and time; invalid when it cannot be read. The server may
    // separate date and time with a space instead of "T".
    QDateTime orderDate() const;
    // "date_order" written "dd/MM/yyyy hh:mm:ss AM"; a date that cannot be read shows as it came.
    QString dateOrder() const;
    // The whole days from "date_order" to `now`, truncated toward zero (negative for a date
    // more than a day ahead); empty when the date cannot be read.
    std::optional<qint64> ageDays(const QDateTime &now) const;
    // "sale_price" as money with " ກີບ" (AmountFormat::money).
    QString amount() const;

private:
    QJsonObject m_tracking;
    QJsonObject m_order;
};
