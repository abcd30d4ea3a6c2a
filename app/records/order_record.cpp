/*
 * Keeps an order as the JSON object it came in and reads a field out of it at each call, so
 * nothing is converted up front. The time and date texts share one parser, and their static forms
 * do the same work on a bare "order_date" value without building a record.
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
    const QJsonValue platform = m_order.value(QStringLiteral("platform_order"));
    // An empty text still counts as a platform here, although platform() then returns "".
    return !platform.isNull() && !platform.isUndefined();
}

QString OrderRecord::time() const
{
    return time(m_order.value(QStringLiteral("order_date")));
}

namespace {

// "order_date" read as written, without conversion to another zone; invalid when unreadable.
QDateTime orderDateTime(const QJsonValue &orderDate)
{
    QString iso = orderDate.toString().trimmed();
    // ISO parsing expects a T between day and time, so a space at index 10, right after the ten
    // characters of yyyy-MM-dd, is replaced; the size test keeps that index in range.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    return QDateTime::fromString(iso, Qt::ISODateWithMs);
}

} // namespace

QString OrderRecord::time(const QJsonValue &orderDate)
{
    if (!orderDate.isString())
        return {};
    const QDateTime parsed = orderDateTime(orderDate);
    if (!parsed.isValid())
        return orderDate.toString().trimmed();
    // The C locale keeps AM and PM in English on every desktop: 14:30 gives "02:30 PM".
    return QLocale::c().toString(parsed.time(), QStringLiteral("hh:mm AP"));
}

QString OrderRecord::date() const
{
    return date(m_order.value(QStringLiteral("order_date")));
}

QString OrderRecord::date(const QJsonValue &orderDate)
{
    // A value that is not text needs no test of its own: it reads as empty, which does not parse
    // and gives "".
    const QDateTime parsed = orderDateTime(orderDate);
    return parsed.isValid() ? QLocale::c().toString(parsed.date(), QStringLiteral("dd/MM/yyyy")) : QString();
}
