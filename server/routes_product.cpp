// Products, units and online orders.
#include "api_error.h"
#include "crypto.h"
#include "json_input.h"
#include "shop_server.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

// productRecord reads these columns by position, 0 to 9. Every query whose rows go to it must
// select exactly this list, and a new column is best added at the end.
const QString productColumns = u"id, user_id, product_name, product_code, product_quantity, product_unit, "
                               u"buy_price, sale_price, product_photo, product_status"_s;

// Keeps an SQL NULL as JSON null; a plain toString() would turn it into empty text, and the reader
// could no longer tell "not set" from "set to nothing".
QJsonValue nullable(const QVariant &value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toString());
}

// The checked form fields that creating and updating a product have in common. readProduct fills
// them by position, so swapping two members of the same type would still compile and silently
// exchange, say, the buying and selling price.
struct ProductFields
{
    QString name, code, unit;
    qint64 quantity, buyPrice, salePrice;
};

// Braced initialisers are evaluated from left to right, so when several fields are bad the first
// in this list decides which error is answered.
ProductFields readProduct(const QJsonObject &body)
{
    return ProductFields{
        input::nonEmptyText(body, u"product_name"_s),
        input::text(body, u"product_code"_s).trimmed(),
        input::nonEmptyText(body, u"product_unit"_s, 64),
        input::wholeNumber(body, u"product_quantity"_s),
        input::kipNumber(body, u"buy_price"_s),
        input::kipNumber(body, u"sale_price"_s),
    };
}

// Expects six columns in this order: id, user, number, platform, date and payment code. The last
// is null as long as no sale carries the order's number.
QJsonObject orderRecord(const QSqlQuery &query)
{
    return QJsonObject{{u"id"_s, query.value(0).toLongLong()},
                       {u"user_id"_s, query.value(1).toLongLong()},
                       {u"order_number"_s, query.value(2).toString()},
                       {u"platform_order"_s, nullable(query.value(3))},
                       {u"order_date"_s, query.value(4).toString()},
                       {u"payment_code"_s, nullable(query.value(5))}};
}

} // namespace

QJsonObject ShopServer::productRecord(const QSqlQuery &query)
{
    // Stock and prices travel as text holding whole numbers, as the program reads them.
    return QJsonObject{{u"id"_s, query.value(0).toLongLong()},
                       {u"user_id"_s, query.value(1).toLongLong()},
                       {u"product_name"_s, query.value(2).toString()},
                       {u"product_code"_s, query.value(3).toString()},
                       {u"product_quantity"_s, QString::number(query.value(4).toLongLong())},
                       {u"product_unit"_s, query.value(5).toString()},
                       {u"buy_price"_s, QString::number(query.value(6).toLongLong())},
                       {u"sale_price"_s, QString::number(query.value(7).toLongLong())},
                       {u"product_photo"_s, nullable(query.value(8))},
                       {u"product_status"_s, query.value(9).toInt()}};
}

// Reads one product of the given shop or throws the 404. Besides fetching, it serves as the
// ownership check: updateProduct, inactiveProduct and editImage call it before writing and drop
// the result. Another shop's product gets the same answer as one that does not exist.
QJsonObject ShopServer::ownedProduct(qint64 userId, qint64 productId)
{
    QSqlQuery query = sql(u"SELECT "_s + productColumns + u" FROM products WHERE id = ? AND user_id = ?"_s,
                          {productId, userId});
    if (!query.next())
        throw ApiError{404, u"ບໍ່ພົບສິນຄ້ານີ້ໃນຮ້ານຂອງທ່ານ"_s, u"No product with this id in this shop"_s};
    return productRecord(query);
}

// Lists only the products on sale, newest first. One switched off by inactiveProduct disappears
// here but keeps its row.
QHttpServerResponse ShopServer::listProduct(Call &call)
{
    QSqlQuery query = sql(u"SELECT "_s + productColumns
                              + u" FROM products WHERE user_id = ? AND product_status = 1 ORDER BY id DESC"_s,
                          {call.userId});
    QJsonArray list;
    while (query.next())
        list.append(productRecord(query));
    return list;
}

QHttpServerResponse ShopServer::groupByUnit(Call &call)
{
    // Counts products per unit, not pieces in stock: two products sold by the box give 2, whatever
    // their quantities. Equal counts are ordered by unit name, so the order stays stable between
    // calls.
    QSqlQuery query = sql(u"SELECT product_unit, COUNT(*) FROM products WHERE user_id = ? AND product_status = 1 "
                          u"GROUP BY product_unit ORDER BY COUNT(*) DESC, product_unit"_s,
                          {call.userId});
    QJsonArray list;
    while (query.next())
        list.append(QJsonObject{{u"product_unit"_s, query.value(0).toString()}, {u"count"_s, query.value(1).toLongLong()}});
    return list;
}

QHttpServerResponse ShopServer::createProduct(Call &call)
{
    const ProductFields f = readProduct(call.body);
    const std::optional<QString> photo = input::optionalPicture(call.body, u"product_photo"_s);
    // A new product is on sale unless the body says otherwise.
    const qint64 status = input::optionalWholeNumber(call.body, u"product_status"_s).value_or(1);
    if (status != 0 && status != 1)
        throw ApiError{400, u"ສະຖານະສິນຄ້າຕ້ອງເປັນ 0 ຫຼື 1"_s, u"\"product_status\" must be 0 or 1"_s};
    // One time for both columns, so created_at and updated_at start out equal.
    const QString time = stamp(now());
    // A photo that is absent or empty is stored as NULL, which productRecord then answers as null.
    const qint64 id = insert(u"INSERT INTO products (user_id, product_name, product_code, product_quantity, product_unit, "
                             u"buy_price, sale_price, product_photo, product_status, created_at, updated_at) "
                             u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                             {call.userId, f.name, f.code, f.quantity, f.unit, f.buyPrice, f.salePrice,
                              photo && !photo->isEmpty() ? QVariant(*photo) : QVariant(), status, time, time});
    return ownedProduct(call.userId, id);
}

QHttpServerResponse ShopServer::updateProduct(Call &call)
{
    const qint64 id = input::id(call.body, u"id"_s);
    // Comes before the form is read, so a product of another shop is answered with 404 even when
    // the other fields are bad too.
    ownedProduct(call.userId, id);
    const ProductFields f = readProduct(call.body);
    // The form sends the photo back unchanged; a body without the key keeps the stored one.
    std::optional<QString> photo = input::optionalPicture(call.body, u"product_photo"_s);
    // Tests for the key itself, since an absent photo and one sent empty mean different things:
    // without the key the stored photo is kept, with an empty value the update below writes NULL.
    if (!call.body.contains(u"product_photo"_s)) {
        // No user id is needed in this query, and its row is there to read, because ownedProduct
        // has already found this id in the shop.
        QSqlQuery stored = sql(u"SELECT product_photo FROM products WHERE id = ?"_s, {id});
        stored.next();
        if (!stored.value(0).isNull())
            photo = stored.value(0).toString();
    }
    const qint64 status = input::optionalWholeNumber(call.body, u"product_status"_s).value_or(1);
    if (status != 0 && status != 1)
        throw ApiError{400, u"ສະຖານະສິນຄ້າຕ້ອງເປັນ 0 ຫຼື 1"_s, u"\"product_status\" must be 0 or 1"_s};
    sql(u"UPDATE products SET product_name = ?, product_code = ?, product_quantity = ?, product_unit = ?, buy_price = ?, "
        u"sale_price = ?, product_photo = ?, product_status = ?, updated_at = ? WHERE id = ? AND user_id = ?"_s,
        {f.name, f.code, f.quantity, f.unit, f.buyPrice, f.salePrice,
         photo && !photo->isEmpty() ? QVariant(*photo) : QVariant(), status, stamp(now()), id, call.userId});
    return ownedProduct(call.userId, id);
}

// Despite its name it works in both directions: 0 takes a product off sale, 1 puts it back. The
// status must be given here. At 0 the product leaves listProduct and groupByUnit, and
// createPayment refuses to sell it.
QHttpServerResponse ShopServer::inactiveProduct(Call &call)
{
    const qint64 id = input::id(call.body, u"product_id"_s);
    const qint64 status = input::wholeNumber(call.body, u"product_status"_s);
    if (status != 0 && status != 1)
        throw ApiError{400, u"ສະຖານະສິນຄ້າຕ້ອງເປັນ 0 ຫຼື 1"_s, u"\"product_status\" must be 0 or 1"_s};
    ownedProduct(call.userId, id);
    sql(u"UPDATE products SET product_status = ?, updated_at = ? WHERE id = ? AND user_id = ?"_s,
        {status, stamp(now()), id, call.userId});
    return QJsonObject{{u"status"_s, true}, {u"product_id"_s, id}, {u"product_status"_s, status}};
}

QHttpServerResponse ShopServer::editImage(Call &call)
{
    const qint64 id = input::id(call.body, u"product_id"_s);
    const std::optional<QString> photo = input::optionalPicture(call.body, u"product_photo"_s);
    // A picture is required, so a photo cannot be removed through this call; updateProduct does
    // that with an empty value.
    if (!photo || photo->isEmpty())
        throw ApiError{400, u"ຍັງບໍ່ໄດ້ເລືອກຮູບສິນຄ້າ"_s, u"\"product_photo\" is missing"_s};
    ownedProduct(call.userId, id);
    sql(u"UPDATE products SET product_photo = ?, updated_at = ? WHERE id = ? AND user_id = ?"_s,
        {*photo, stamp(now()), id, call.userId});
    return QJsonObject{{u"status"_s, true}, {u"product_id"_s, id}};
}

// Changes the stock by a signed amount; "product_quantity" in the body is the difference, not the
// new count. The answer holds the new count, as text like in productRecord.
QHttpServerResponse ShopServer::updateQuantity(Call &call)
{
    const qint64 id = input::id(call.body, u"product_id"_s);
    const qint64 change = input::wholeNumber(call.body, u"product_quantity"_s, true);
    const QJsonObject product = ownedProduct(call.userId, id);
    // productRecord gives the stock as text, hence the detour through toString(). If it ever
    // became a JSON number, toString() would yield an empty string and the stock would be read as
    // 0. With 5 in stock and a change of -8 this gives -3, which is refused below, and stock -
    // change restores the 5 for the message. With -4 in stock and a change of +3 it gives -1,
    // which is accepted.
    const qint64 stock = product.value(u"product_quantity"_s).toString().toLongLong() + change;
    // A stock below zero (goods sold offline) may be raised by any amount; only a lowering
    // change is held to zero.
    if (stock < 0 && change < 0)
        throw ApiError{409, u"ຫຼຸດຈຳນວນບໍ່ໄດ້: ສິນຄ້ານີ້ເຫຼືອພຽງ %1"_s.arg(stock - change),
                       u"The stock would fall below zero (it holds %1)"_s.arg(stock - change)};
    sql(u"UPDATE products SET product_quantity = ?, updated_at = ? WHERE id = ? AND user_id = ?"_s,
        {stock, stamp(now()), id, call.userId});
    return QJsonObject{{u"status"_s, true}, {u"product_id"_s, id}, {u"product_quantity"_s, QString::number(stock)}};
}

QHttpServerResponse ShopServer::listOrder(Call &call)
{
    // An order counts as sold when a payment of the same shop carries its number, because
    // createPayment takes the order number over as the payment code. The LEFT JOIN keeps unsold
    // orders, with a null payment code. A cancelled sale keeps its code, so its order still shows
    // one.
    QSqlQuery query = sql(u"SELECT o.id, o.user_id, o.order_number, o.platform_order, o.order_date, p.payment_code "
                          u"FROM orders o LEFT JOIN payments p ON p.payment_code = o.order_number AND p.user_id = o.user_id "
                          u"WHERE o.user_id = ? ORDER BY o.order_date DESC, o.id DESC"_s,
                          {call.userId});
    QJsonArray list;
    while (query.next())
        list.append(orderRecord(query));
    return list;
}

QHttpServerResponse ShopServer::createOrder(Call &call)
{
    const QString platform = input::queryText(call.query, u"platform_order"_s, 100).trimmed();
    const QString day = now().toString(u"yyMMdd"_s);
    QString number;
    // Draws random numbers until one is free, at most 20 times, so a crowded day ends in an error
    // and not in an endless loop.
    for (int attempt = 0; attempt < 20 && number.isEmpty(); ++attempt) {
        const QString candidate = u"OD"_s + day + crypto::randomCode(4);
        // Looks through the orders of all shops, on purpose without a user id: createPayment
        // searches payment codes across all shops, so a number shared by two shops would let one
        // shop's sale block the other's.
        if (!sql(u"SELECT 1 FROM orders WHERE order_number = ?"_s, {candidate}).next())
            number = candidate;
    }
    if (number.isEmpty())
        throw std::runtime_error("no free order number");
    const qint64 id = insert(u"INSERT INTO orders (user_id, order_number, platform_order, order_date) VALUES (?, ?, ?, ?)"_s,
                             {call.userId, number, platform.isEmpty() ? QVariant() : QVariant(platform), stamp(now())});
    // The literal NULL fills the sixth column that orderRecord expects; a new order has no sale
    // yet.
    QSqlQuery query = sql(u"SELECT id, user_id, order_number, platform_order, order_date, NULL FROM orders WHERE id = ?"_s, {id});
    query.next();
    QJsonObject record = orderRecord(query);
    record.insert(u"status"_s, true);
    return record;
}

QHttpServerResponse ShopServer::deleteOrder(Call &call)
{
    const qint64 id = input::id(call.body, u"order_id"_s);
    // Existence and ownership are checked by the deletion itself; no row affected means that one
    // of them failed.
    if (sql(u"DELETE FROM orders WHERE id = ? AND user_id = ?"_s, {id, call.userId}).numRowsAffected() != 1)
        throw ApiError{404, u"ບໍ່ພົບລາຍການສັ່ງຊື້ນີ້ໃນຮ້ານຂອງທ່ານ"_s, u"No order with this id in this shop"_s};
    return QJsonObject{{u"status"_s, true}, {u"order_id"_s, id}};
}

// Cancels a sale without deleting it: the stock is given back, the amounts become zero and the row
// stays, marked as cancelled. Its code therefore remains taken, and an order sold under it cannot
// be sold a second time.
QHttpServerResponse ShopServer::cancelSale(Call &call)
{
    const QString code = input::nonEmptyText(call.body, u"payment_code"_s, 64);
    QSqlQuery sale = sql(u"SELECT id, cancelled FROM payments WHERE payment_code = ? AND user_id = ?"_s, {code, call.userId});
    if (!sale.next())
        throw ApiError{404, u"ບໍ່ພົບບິນຂາຍເລກທີ່ນີ້ໃນຮ້ານຂອງທ່ານ"_s, u"No sale with this code in this shop"_s};
    // Must come before the stock is touched; a second cancellation would otherwise put the same
    // goods back twice.
    if (sale.value(1).toInt() != 0)
        throw ApiError{409, u"ບິນຂາຍນີ້ຖືກຍົກເລີກໄປແລ້ວ"_s, u"This sale was cancelled already"_s};
    const qint64 paymentId = sale.value(0).toLongLong();
    // The goods come back to the shelf; products deleted since the sale get their stock back too.
    QSqlQuery items = sql(u"SELECT product_id, quantity FROM payment_items WHERE payment_id = ?"_s, {paymentId});
    // Goes line by line, just as createPayment took the goods out. A product on two lines, of 3
    // and 2 pieces, gets back 3 and then 2.
    while (items.next()) {
        sql(u"UPDATE products SET product_quantity = product_quantity + ?, updated_at = ? WHERE id = ? AND user_id = ?"_s,
            {items.value(1).toLongLong(), stamp(now()), items.value(0).toLongLong(), call.userId});
    }
    // Zeroing the amounts matters beyond the mark: shipmentTotals adds up payments without looking
    // at "cancelled", and only the zeros keep a cancelled sale from adding money there.
    sql(u"UPDATE payments SET total_amount = 0, total_discount = 0, total_payment = 0, total_capital = 0, "
        u"total_profit = 0, cancelled = 1, cancelled_at = ? WHERE id = ?"_s,
        {stamp(now()), paymentId});
    return QJsonObject{{u"status"_s, true}, {u"payment_code"_s, code}};
}

} // namespace brisko::server
