// Recording a counter sale.
#include "api_error.h"
#include "crypto.h"
#include "json_input.h"
#include "shop_server.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QtNumeric>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

// A cart line as recorded: the selling price is the cashier's, the cost the catalogue's.
struct Line
{
    qint64 productId;
    QString name;
    qint64 quantity;
    qint64 salePrice;
    qint64 buyPrice = 0;
};

// What the catalogue says about one product of the cart.
struct Stocked
{
    QString name;
    qint64 buyPrice;
};

// Adds price × quantity to a running sum; a cart too large for whole-kip arithmetic is refused.
void addAmount(qint64 *sum, qint64 price, qint64 quantity)
{
    qint64 amount = 0;
    if (qMulOverflow(price, quantity, &amount) || qAddOverflow(*sum, amount, sum))
        throw ApiError{400, u"ລາຄາໃນກະຕ່າໃຫຍ່ເກີນໄປ"_s, u"The cart's amounts are too large"_s};
}

// The header "Brisko-Made-Offline" of a sale made offline: when it was made, local time
// "yyyy-MM-dd HH:mm:ss". A time still to come is read as now; a value of another form is refused.
std::optional<QDateTime> offlineTime(const QHttpServerRequest &request, const QDateTime &now)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare("brisko-made-offline", Qt::CaseInsensitive) != 0)
            continue;
        const QDateTime made = QDateTime::fromString(QString::fromLatin1(value.trimmed()), u"yyyy-MM-dd HH:mm:ss"_s);
        if (!made.isValid() || made.date().year() < 1970 || made.date().year() > 2999)
            throw ApiError{400, u"ເວລາຂາຍຕອນບໍ່ມີການເຊື່ອມຕໍ່ບໍ່ຖືກຕ້ອງ"_s,
                           u"\"Brisko-Made-Offline\" must be a time as yyyy-MM-dd HH:mm:ss"_s};
        return std::min(made, now);
    }
    return std::nullopt;
}

} // namespace

QHttpServerResponse ShopServer::createPayment(Call &call)
{
    const auto itemsValue = call.body.value(u"items"_s);
    if (itemsValue.isUndefined())
        throw ApiError{400, u"ບໍ່ມີລາຍການໃນກະຕ່າ"_s, u"\"items\" is missing"_s};
    if (!itemsValue.isArray())
        throw ApiError{400, u"ລາຍການໃນກະຕ່າບໍ່ຖືກຕ້ອງ"_s, u"\"items\" must be a list of cart lines"_s};
    const QJsonArray items = itemsValue.toArray();
    if (items.isEmpty())
        throw ApiError{400, u"ກະຕ່າຍັງບໍ່ມີສິນຄ້າ"_s, u"\"items\" must hold at least one cart line"_s};
    if (items.size() > 1000)
        throw ApiError{400, u"ກະຕ່າມີລາຍການຫຼາຍເກີນໄປ"_s, u"\"items\" holds too many lines"_s};

    // The cart's "buy_price" is not read: the cost of a sale is what the shop's own catalogue
    // says the goods cost, whatever the cashier's screen held.
    QList<Line> lines;
    QHash<qint64, qint64> wanted;
    for (const QJsonValue &value : items) {
        if (!value.isObject())
            throw ApiError{400, u"ລາຍການໃນກະຕ່າບໍ່ຖືກຕ້ອງ"_s, u"Every cart line must be an object"_s};
        const QJsonObject item = value.toObject();
        Line line{input::id(item, u"id"_s), input::optionalText(item, u"product_name"_s).value_or(QString()),
                  input::wholeNumber(item, u"product_quantity"_s), input::kip(item, u"sale_price"_s)};
        if (line.quantity < 1)
            throw ApiError{400, u"ຈຳນວນຂອງແຕ່ລະລາຍການໃນກະຕ່າຕ້ອງແຕ່ 1 ຂຶ້ນໄປ"_s, u"\"product_quantity\" of a cart line must be at least 1"_s};
        // A thousand lines of the largest quantity would add up past any count.
        qint64 &count = wanted[line.productId];
        if (qAddOverflow(count, line.quantity, &count))
            throw ApiError{400, u"ຈຳນວນສິນຄ້າໃນກະຕ່າຫຼາຍເກີນໄປ"_s, u"The cart's quantities are too large"_s};
        lines.append(line);
    }
    const qint64 discount = input::wholeNumber(call.body, u"discount_amount"_s);
    const QString orderNumber = input::optionalText(call.body, u"payment_code"_s, 64).value_or(QString()).trimmed();

    // A sale the program made while it could not reach the server, sent when it could again:
    // the goods have left the shop already, so its stock may fall below zero (the owner corrects
    // it in the catalogue), and it keeps the time it was made.
    const std::optional<QDateTime> madeOffline = offlineTime(call.request, now());

    // Every product must be this shop's and still on sale, and (but for a sale made offline) in
    // stock for the whole cart.
    QHash<qint64, Stocked> catalogue;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        QSqlQuery product = sql(u"SELECT product_name, product_quantity, product_status, buy_price FROM products "
                                u"WHERE id = ? AND user_id = ?"_s,
                                {it.key(), call.userId});
        if (!product.next())
            throw ApiError{404, u"ບໍ່ພົບສິນຄ້າລະຫັດ %1 ໃນຮ້ານຂອງທ່ານ"_s.arg(it.key()), u"No product with id %1 in this shop"_s.arg(it.key())};
        if (product.value(2).toInt() != 1)
            throw ApiError{409, u"\"%1\" ຖືກປິດການຂາຍແລ້ວ"_s.arg(product.value(0).toString()),
                           u"\"%1\" is no longer on sale"_s.arg(product.value(0).toString())};
        if (!madeOffline && product.value(1).toLongLong() < it.value())
            throw ApiError{409,
                           u"\"%1\" ມີບໍ່ພໍ: ເຫຼືອ %2, ຕ້ອງການ %3"_s.arg(product.value(0).toString())
                               .arg(product.value(1).toLongLong())
                               .arg(it.value()),
                           u"Not enough \"%1\" in stock: %2 left, %3 asked"_s.arg(product.value(0).toString())
                               .arg(product.value(1).toLongLong())
                               .arg(it.value())};
        catalogue.insert(it.key(), Stocked{product.value(0).toString(), product.value(3).toLongLong()});
    }

    qint64 total = 0;
    qint64 capital = 0;
    for (Line &line : lines) {
        const Stocked &stocked = catalogue[line.productId];
        line.buyPrice = stocked.buyPrice;
        if (line.name.trimmed().isEmpty())
            line.name = stocked.name;
        addAmount(&total, line.salePrice, line.quantity);
        addAmount(&capital, line.buyPrice, line.quantity);
    }
    // What one sale may come to: beyond it the shop's totals would no longer add up.
    if (total > input::maxKip || capital > input::maxKip)
        throw ApiError{400, u"ຍອດຂາຍເກີນ 10,000,000,000,000 ກີບ"_s, u"The sale comes to more than 10,000,000,000,000 kip"_s};
    if (discount > total)
        throw ApiError{400, u"ສ່ວນຫຼຸດຫຼາຍກວ່າລາຄາທັງໝົດ"_s, u"The discount is larger than the total"_s};
    const qint64 toPay = total - discount;

    QString code;
    if (!orderNumber.isEmpty()) {
        if (!sql(u"SELECT 1 FROM orders WHERE order_number = ? AND user_id = ?"_s, {orderNumber, call.userId}).next())
            throw ApiError{404, u"ບໍ່ພົບລະຫັດສັ່ງຊື້ນີ້ໃນຮ້ານຂອງທ່ານ"_s, u"No order with this number in this shop"_s};
        if (sql(u"SELECT 1 FROM payments WHERE payment_code = ?"_s, {orderNumber}).next())
            throw ApiError{409, u"ລາຍການສັ່ງຊື້ນີ້ຂາຍໄປແລ້ວ"_s, u"This order has been sold already"_s};
        code = orderNumber;
    } else {
        const QString day = now().toString(u"yyMMdd"_s);
        for (int attempt = 0; attempt < 20 && code.isEmpty(); ++attempt) {
            const QString candidate = u"PM"_s + day + crypto::randomCode(5);
            if (!sql(u"SELECT 1 FROM payments WHERE payment_code = ?"_s, {candidate}).next())
                code = candidate;
        }
        if (code.isEmpty())
            throw std::runtime_error("no free payment code");
    }

    const QString date = stamp(madeOffline.value_or(now()));
    const qint64 paymentId = insert(u"INSERT INTO payments (user_id, payment_code, total_amount, total_discount, total_payment, "
                                    u"total_capital, total_profit, payment_date, made_offline) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                                    {call.userId, code, total, discount, toPay, capital, toPay - capital, date, madeOffline ? 1 : 0});
    for (const Line &line : std::as_const(lines)) {
        insert(u"INSERT INTO payment_items (payment_id, product_id, product_name, quantity, buy_price, sale_price) "
               u"VALUES (?, ?, ?, ?, ?, ?)"_s,
               {paymentId, line.productId, line.name.trimmed().left(input::shortText), line.quantity, line.buyPrice,
                line.salePrice});
        sql(u"UPDATE products SET product_quantity = product_quantity - ?, updated_at = ? WHERE id = ?"_s,
            {line.quantity, date, line.productId});
    }
    return QJsonObject{{u"status"_s, true},
                       {u"payment_code"_s, code},
                       {u"payment_date"_s, date},
                       {u"total_amount"_s, total},
                       {u"total_discount"_s, discount},
                       {u"total_payment"_s, toPay}};
}

} // namespace brisko::server
