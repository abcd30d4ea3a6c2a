/*
 * Reads a parcel from two JSON objects: nearly everything comes from m_tracking, while platform()
 * alone looks in m_order. dateOrder() and ageDays() both go through orderDate(), so they agree on
 * which dates can be read.
 */
#include "records/shipment_record.h"

#include "kit/amount_format.h"
#include "kit/date_text.h"
#include "records/record_field.h"

#include <QLocale>

ShipmentRecord::ShipmentRecord(QJsonObject tracking, QJsonObject order) : m_tracking(std::move(tracking)), m_order(std::move(order)) { }

ShipmentRecord ShipmentRecord::fromEntry(const QJsonValue &entry)
{
    const QJsonObject object = RecordField::object(entry);
    return ShipmentRecord(RecordField::object(object.value(QStringLiteral("Tracking"))), RecordField::object(object.value(QStringLiteral("Order"))));
}

QString ShipmentRecord::text(const QString &key) const
{
    return RecordField::text(m_tracking.value(key));
}

int ShipmentRecord::id() const
{
    return RecordField::id(m_tracking.value(QStringLiteral("id")));
}

QString ShipmentRecord::platform() const
{
    return RecordField::text(m_order.value(QStringLiteral("platform_order")));
}

QDateTime ShipmentRecord::orderDate() const
{
    return DateText::read(m_tracking.value(QStringLiteral("date_order")));
}

QString ShipmentRecord::dateOrder() const
{
    const QDateTime date = orderDate();
    if (!date.isValid())
        return text(QStringLiteral("date_order"));
    // With AP in the format, hh counts to 12: 15:04:05 becomes "03:04:05 PM". The C locale keeps
    // AM and PM the same whatever the system language.
    return QLocale::c().toString(date, QStringLiteral("dd/MM/yyyy hh:mm:ss AP"));
}

std::optional<qint64> ShipmentRecord::ageDays(const QDateTime &now) const
{
    // A date 36 hours back is 129,600,000 ms and gives 1; one 12 hours ahead gives 0, not -1.
    const QDateTime date = orderDate();
    if (!date.isValid() || !now.isValid())
        return std::nullopt;
    // Whole days of 86,400,000 ms; integer division truncates toward zero.
    return date.msecsTo(now) / 86'400'000LL;
}

QString ShipmentRecord::amount() const
{
    return AmountFormat::money(m_tracking.value(QStringLiteral("sale_price"))) + QStringLiteral(" ກີບ");
}
