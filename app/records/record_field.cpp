/*
 * Tests the JSON type of a value before converting it, and falls back to an empty value, 0 or
 * nullopt. `id` and `count` both accept numeric text but part ways beyond the range of int: `id`
 * gives 0, `count` the nearest limit.
 */
#include "records/record_field.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

QString RecordField::text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Below 9e15 a double holds whole numbers exactly, so the cast loses nothing.
        if (number == std::floor(number) && std::fabs(number) < 9e15)
            return QString::number(qint64(number));
        return QString::number(number, 'f', QLocale::FloatingPointShortest);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

int RecordField::id(const QJsonValue &value)
{
    // A fraction or a number outside int gives 0.
    if (value.isDouble())
        return value.toInt();
    return value.isString() ? value.toString().trimmed().toInt() : 0;
}

std::optional<int> RecordField::count(const QJsonValue &value)
{
    double number = 0;
    if (value.isString()) {
        bool parsed = false;
        // Parsed as 64 bits so that text too large for int can still be clamped: "3000000000" ends
        // as 2147483647. The text "7.0" fails, though the number 7.0 passes.
        const qlonglong whole = value.toString().trimmed().toLongLong(&parsed);
        if (!parsed)
            return std::nullopt;
        number = double(whole);
    } else if (value.isDouble()) {
        number = value.toDouble();
        if (!std::isfinite(number) || number != std::trunc(number))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    constexpr double top = std::numeric_limits<int>::max();
    constexpr double bottom = std::numeric_limits<int>::min();
    // The clamp must come before the cast, because converting an out-of-range double to int is
    // undefined.
    return int(std::clamp(number, bottom, top));
}

QJsonObject RecordField::object(const QJsonValue &value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

QJsonArray RecordField::list(const QJsonObject &record, const QString &key)
{
    const QJsonValue value = record.value(key);
    return value.isArray() ? value.toArray() : QJsonArray();
}
