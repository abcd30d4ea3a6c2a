/*
 * Keeps the order's JSON object and reads each field from it on demand, so a missing text field
 * comes out empty at the moment it is asked for.
 */
#include "records/order_record.h"

#include "records/record_field.h"

#include <QDateTime>
#include <QLocale>

OrderRecord OrderRecord::fromJson(const QJsonValue &value)
{
    return OrderRecord(RecordField::object(value));
}

int OrderRecord::id() const
{
    return RecordField::id(m_order.value(QStringLiteral("id")));
}

QString OrderRecord::orderNumber() const
{
    return RecordField::text(m_order.value(QStringLiteral("order_number")));
}

QString OrderRecord::platform() const
{
    return RecordField::text(m_order.value(QStringLiteral("platform_order")));
}

bool OrderRecord::hasPlatform() const
{
    // An empty string still counts as a platform here, a difference that `platform()` alone cannot
    // show.
    const QJsonValue platform = m_order.value(QStringLiteral("platform_order"));
    return !platform.isNull() && !platform.isUndefined();
}

QString OrderRecord::time() const
{
    return time(m_order.value(QStringLiteral("order_date")));
}

QString OrderRecord::time(const QJsonValue &orderDate)
{
    if (!orderDate.isString())
        return {};
    const QString text = orderDate.toString().trimmed();
    QString iso = text;
    // Position 10 follows a ten-character date; a space there becomes the ISO "T", so a time of
    // 14:07:00 parses and shows as "02:07 PM".
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return text;
    return QLocale::c().toString(parsed.time(), QStringLiteral("hh:mm AP"));
}
