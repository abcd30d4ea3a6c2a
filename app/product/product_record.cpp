/*
 * Turns one JSON product into a ProductRecord, with the static readers absorbing bad input so that
 * fromJson needs no error path. The numeric readers return 0 for what they cannot read and report
 * success through an optional flag. That flag is what tells a real 0 from an unreadable value.
 */
#include "product/product_record.h"

#include "kit/digit_grouping.h"
#include "kit/amount_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

QString ProductRecord::text(const QJsonValue &value)
{
    return DigitGrouping::text(value);
}

int ProductRecord::wholeNumber(const QJsonValue &value, bool *ok)
{
    if (ok)
        *ok = false;
    double number = 0;
    if (value.isString()) {
        bool parsed = false;
        // Only whole-number text parses: " 7 " gives 7, while "7.5" gives 0 with ok false.
        const qlonglong whole = value.toString().trimmed().toLongLong(&parsed);
        if (!parsed)
            return 0;
        number = double(whole);
    } else if (value.isDouble()) {
        number = value.toDouble();
        if (number != std::trunc(number))
            return 0;
    } else {
        return 0;
    }
    // Infinity equals its own truncation and passes the test above, so it is stopped here.
    if (!std::isfinite(number))
        return 0;
    if (ok)
        *ok = true;
    constexpr double top = std::numeric_limits<int>::max();
    constexpr double bottom = std::numeric_limits<int>::min();
    // Converting an out-of-range double to int is undefined, hence the clamp: 3000000000 becomes
    // 2147483647, with ok still true.
    return int(std::clamp(number, bottom, top));
}

double ProductRecord::realNumber(const QJsonValue &value, bool *ok)
{
    const std::optional<double> amount = AmountFormat::fromJson(value);
    if (ok)
        *ok = amount.has_value();
    return amount.value_or(0);
}

ProductRecord ProductRecord::fromJson(const QJsonValue &value)
{
    ProductRecord record;
    // A value that is not an object becomes an empty one, so the fields fall back one by one.
    const QJsonObject object = value.toObject();
    record.id = wholeNumber(object.value(QStringLiteral("id")));
    record.name = text(object.value(QStringLiteral("product_name")));
    record.code = text(object.value(QStringLiteral("product_code")));
    record.unit = text(object.value(QStringLiteral("product_unit")));
    const QJsonValue stock = object.value(QStringLiteral("product_quantity"));
    record.stockText = text(stock);
    record.stock = wholeNumber(stock);
    record.salePrice = realNumber(object.value(QStringLiteral("sale_price")), &record.salePriceReadable);
    record.buyPrice = realNumber(object.value(QStringLiteral("buy_price")));
    const QJsonValue photo = object.value(QStringLiteral("product_photo"));
    if (photo.isString())
        record.photoBase64 = photo.toString();
    return record;
}
