/*
 * Reads one product of the server's list into a struct, and offers the price and photo readings on
 * the raw JSON object for callers that keep it instead.
 */
#include "records/product_record.h"

#include "kit/amount_format.h"
#include "records/record_field.h"

ProductRecord ProductRecord::fromJson(const QJsonValue &value, Photo photo)
{
    ProductRecord record;
    const QJsonObject object = RecordField::object(value);
    record.id = RecordField::count(object.value(QStringLiteral("id"))).value_or(0);
    record.name = RecordField::text(object.value(QStringLiteral("product_name")));
    record.code = RecordField::text(object.value(QStringLiteral("product_code")));
    record.unit = RecordField::text(object.value(QStringLiteral("product_unit")));
    const QJsonValue stock = object.value(QStringLiteral("product_quantity"));
    // The stock is kept in two readings: "12" gives the text "12" and the number 12, while "12.5"
    // keeps its text but counts as 0.
    record.stockText = RecordField::text(stock);
    record.stock = RecordField::count(stock).value_or(0);
    const std::optional<double> sale = AmountFormat::fromJson(object.value(QStringLiteral("sale_price")));
    record.salePrice = sale.value_or(0);
    // Tells a real price of 0 from one that could not be read, since both leave salePrice at 0.
    record.salePriceReadable = sale.has_value();
    record.buyPrice = AmountFormat::fromJson(object.value(QStringLiteral("buy_price"))).value_or(0);
    if (photo == Photo::Copied)
        record.photoBase64 = photoOf(object);
    return record;
}

ProductRecord ProductRecord::detached() const
{
    // Copying a QString only shares its buffer; building one from the characters and length
    // allocates a new buffer, so the copy does not keep the original's memory alive.
    const auto copy = [](const QString &text) { return text.isEmpty() ? text : QString(text.constData(), text.size()); };
    ProductRecord record = *this;
    record.name = copy(name);
    record.code = copy(code);
    record.unit = copy(unit);
    record.stockText = copy(stockText);
    record.photoBase64 = copy(photoBase64);
    return record;
}

QString ProductRecord::photoOf(const QJsonObject &product)
{
    const QJsonValue photo = product.value(QStringLiteral("product_photo"));
    // Unlike the other texts, a number is not written out here, since its digits would be no
    // picture.
    return photo.isString() ? photo.toString() : QString();
}

QString ProductRecord::salePriceText(const QJsonObject &product)
{
    return AmountFormat::money(product.value(QStringLiteral("sale_price")));
}

QString ProductRecord::buyPriceText(const QJsonObject &product)
{
    return AmountFormat::money(product.value(QStringLiteral("buy_price")));
}
