/*
 * Writes a cart line as ordered JSON or as a variant map, and reads it back from the map, with the
 * same five keys throughout. Only the JSON form keeps the order in which fields are added, as a
 * QVariantMap sorts its keys.
 */
#include "records/cart_line.h"

OrderedJson CartLine::toJson() const
{
    OrderedJson line;
    line.add(QStringLiteral("id"), id)
        .add(QStringLiteral("product_name"), productName)
        .add(QStringLiteral("product_quantity"), productQuantity)
        .add(QStringLiteral("buy_price"), buyPrice)
        .add(QStringLiteral("sale_price"), salePrice);
    return line;
}

QVariantMap CartLine::toMap() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("product_name"), productName},
            {QStringLiteral("product_quantity"), productQuantity},
            {QStringLiteral("buy_price"), buyPrice},
            {QStringLiteral("sale_price"), salePrice}};
}

CartLine CartLine::fromMap(const QVariantMap &map)
{
    CartLine line;
    line.id = map.value(QStringLiteral("id")).toInt();
    line.productName = map.value(QStringLiteral("product_name")).toString();
    // A missing key gives 0 here, not the struct's default of 1, because the converted value
    // overwrites it.
    line.productQuantity = map.value(QStringLiteral("product_quantity")).toInt();
    line.buyPrice = map.value(QStringLiteral("buy_price")).toDouble();
    line.salePrice = map.value(QStringLiteral("sale_price")).toDouble();
    return line;
}
