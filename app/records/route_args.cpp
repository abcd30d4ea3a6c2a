/*
 * Turns the argument struct of each route into a QVariantMap and back. The two directions of a
 * struct are tied together just by their key texts, so a key changed in toArgs must change in the
 * matching fromArgs too. Reading does not fail: a missing key gives an invalid QVariant, which
 * converts to empty text, 0, false or an empty list. Where "not given" must stay apart from
 * "empty", the helpers at the top leave the key out when writing and test for it when reading.
 */
#include "records/route_args.h"

namespace {

// An optional text: the key is left out when there is none.
void insertOptional(QVariantMap &args, const QString &key, const std::optional<QString> &value)
{
    // The test is for a value being there, not for text in it: an optional holding "" is still
    // written.
    if (value)
        args.insert(key, *value);
}

// Reads back what insertOptional wrote. A key holding "" gives an optional with empty text, and a
// missing key gives none, so both cases survive the round trip.
std::optional<QString> optionalText(const QVariantMap &args, const QString &key)
{
    const QVariant value = args.value(key);
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// A record handed over as a QJsonObject or a QVariantMap; none when the key is missing.
std::optional<QJsonObject> optionalRecord(const QVariantMap &args, const QString &key)
{
    const QVariant value = args.value(key);
    // Tested on the variant itself: a key that holds an empty map is still a record, just one
    // without fields.
    if (!value.isValid())
        return std::nullopt;
    // Both forms occur here: FormProduct stores the QJsonObject itself, FormTracking stores a
    // QVariantMap. The exact type is tested first, so a JSON object is returned without a trip
    // through a map.
    if (value.typeId() == QMetaType::QJsonObject)
        return value.toJsonObject();
    if (value.canConvert<QVariantMap>())
        return QJsonObject::fromVariantMap(value.toMap());
    // A value of another kind, a number for instance, counts as no record.
    return std::nullopt;
}

// Shared by Pos, Payment and Receipt, for writing and reading alike.
const QString kOrderNumber = QStringLiteral("orderNumber");

} // namespace

namespace RouteArgs {

QVariantMap ListTracking::toArgs() const
{
    return {{QStringLiteral("search"), search}};
}

ListTracking ListTracking::fromArgs(const QVariantMap &args)
{
    return {args.value(QStringLiteral("search")).toString()};
}

QVariantMap NoticeList::toArgs() const
{
    return {{QStringLiteral("statuses"), statuses}};
}

NoticeList NoticeList::fromArgs(const QVariantMap &args)
{
    // toStringList also accepts a single QString, which becomes a list of one status, so a table
    // may give either form.
    return {args.value(QStringLiteral("statuses")).toStringList()};
}

QVariantMap FormTracking::toArgs() const
{
    // A record shuts out the sale's fields: when it is set, productDetail, amount and paymentCode
    // are not written and come back empty or unset.
    if (record)
        return {{QStringLiteral("record"), record->toVariantMap()}};
    QVariantMap args{{QStringLiteral("productDetail"), productDetail}, {QStringLiteral("amount"), amount}};
    insertOptional(args, QStringLiteral("paymentCode"), paymentCode);
    return args;
}

FormTracking FormTracking::fromArgs(const QVariantMap &args)
{
    FormTracking result;
    result.record = optionalRecord(args, QStringLiteral("record"));
    result.productDetail = args.value(QStringLiteral("productDetail")).toString();
    result.amount = args.value(QStringLiteral("amount")).toString();
    // A sale without a code (or with an empty one) gives none: "payment_code" goes as null.
    const QString code = args.value(QStringLiteral("paymentCode")).toString();
    // This is stricter than optionalText: toArgs writes a code of "", but it is read back as none.
    if (!code.isEmpty())
        result.paymentCode = code;
    return result;
}

QVariantMap ReportTrackingByNumber::toArgs() const
{
    return {{QStringLiteral("paymentCode"), paymentCode}, {QStringLiteral("dateOrder"), dateOrder}};
}

ReportTrackingByNumber ReportTrackingByNumber::fromArgs(const QVariantMap &args)
{
    // The values fill the struct in the order its fields are declared. Both are QString, so
    // swapping them here or in the header would still compile.
    return {args.value(QStringLiteral("paymentCode")).toString(), args.value(QStringLiteral("dateOrder")).toString()};
}

QVariantMap WebViewURL::toArgs() const
{
    return {
        {QStringLiteral("url"), url},
        {QStringLiteral("title"), title},
        {QStringLiteral("logisticIndex"), logisticIndex},
        {QStringLiteral("tracking"), tracking},
        {QStringLiteral("clientPhone"), clientPhone},
        {QStringLiteral("id"), id},
        {QStringLiteral("saving"), saving},
    };
}

WebViewURL WebViewURL::fromArgs(const QVariantMap &args)
{
    WebViewURL result;
    result.url = args.value(QStringLiteral("url")).toString();
    result.title = args.value(QStringLiteral("title")).toString();
    // The default has to be given: toInt() on a missing key would give 0, while the struct's own
    // "unset" is -1. It applies just to a missing key; a value that is no number still reads as 0.
    result.logisticIndex = args.value(QStringLiteral("logisticIndex"), -1).toInt();
    result.tracking = args.value(QStringLiteral("tracking")).toBool();
    result.clientPhone = args.value(QStringLiteral("clientPhone")).toString();
    result.id = args.value(QStringLiteral("id")).toInt();
    result.saving = args.value(QStringLiteral("saving")).toBool();
    return result;
}

QVariantMap FormProduct::toArgs() const
{
    // No product gives an empty map rather than a null entry, so fromArgs finds no key and returns
    // none.
    return product ? QVariantMap{{QStringLiteral("product"), *product}} : QVariantMap();
}

FormProduct FormProduct::fromArgs(const QVariantMap &args)
{
    return {optionalRecord(args, QStringLiteral("product"))};
}

QVariantMap FormLogistics::toArgs() const
{
    return {{QStringLiteral("logisticsName"), logisticsName}};
}

FormLogistics FormLogistics::fromArgs(const QVariantMap &args)
{
    return {args.value(QStringLiteral("logisticsName")).toString()};
}

QVariantMap Pos::toArgs() const
{
    // forOrder is written even when false, the number just when there is one. Neither is checked
    // against the other, so a number may arrive with forOrder false.
    QVariantMap args{{QStringLiteral("forOrder"), forOrder}};
    insertOptional(args, kOrderNumber, orderNumber);
    return args;
}

Pos Pos::fromArgs(const QVariantMap &args)
{
    return {args.value(QStringLiteral("forOrder")).toBool(), optionalText(args, kOrderNumber)};
}

QVariantMap Payment::toArgs() const
{
    // The map carries the bare pointer, neither a copy of the cart nor its ownership. The cart
    // must outlive the map and the Payment read from it.
    QVariantMap args{{QStringLiteral("cart"), QVariant::fromValue(cart)}};
    insertOptional(args, kOrderNumber, orderNumber);
    return args;
}

Payment Payment::fromArgs(const QVariantMap &args)
{
    // A missing key, or a value that holds no QObject pointer, gives nullptr, so the reader must
    // be ready for no cart.
    return {args.value(QStringLiteral("cart")).value<QObject *>(), optionalText(args, kOrderNumber)};
}

QVariantMap Receipt::toArgs() const
{
    // The lines go as a list of maps in cart order; fromArgs rebuilds them one by one through
    // CartLine::fromMap.
    QVariantList lines;
    for (const CartLine &line : items)
        lines << line.toMap();
    // The code and date are keyed "payment_code" and "payment_date" here, unlike the "paymentCode"
    // of FormTracking and ReportTrackingByNumber, so a receipt's map cannot be handed to those as
    // it is.
    QVariantMap args{
        {QStringLiteral("total"), total},
        {QStringLiteral("items"), lines},
        {QStringLiteral("discount"), discount},
        {QStringLiteral("toPay"), toPay},
        {QStringLiteral("paid"), paid},
        {QStringLiteral("change"), change},
        {QStringLiteral("payment_code"), paymentCode},
        {QStringLiteral("payment_date"), paymentDate},
        {QStringLiteral("waitingId"), waitingId},
    };
    insertOptional(args, kOrderNumber, orderNumber);
    return args;
}

Receipt Receipt::fromArgs(const QVariantMap &args)
{
    Receipt sale;
    sale.total = args.value(QStringLiteral("total")).toDouble();
    // Without "items" the list is empty and the receipt simply has no lines.
    for (const QVariant &line : args.value(QStringLiteral("items")).toList())
        sale.items << CartLine::fromMap(line.toMap());
    sale.discount = args.value(QStringLiteral("discount")).toDouble();
    sale.toPay = args.value(QStringLiteral("toPay")).toDouble();
    sale.paid = args.value(QStringLiteral("paid")).toDouble();
    sale.change = args.value(QStringLiteral("change")).toDouble();
    sale.paymentCode = args.value(QStringLiteral("payment_code")).toString();
    sale.paymentDate = args.value(QStringLiteral("payment_date")).toString();
    // Read as 64 bits to match the qint64 field; toInt() could not hold a large id. A missing key
    // gives 0, the same as a recorded sale.
    sale.waitingId = args.value(QStringLiteral("waitingId")).toLongLong();
    sale.orderNumber = optionalText(args, kOrderNumber);
    return sale;
}

} // namespace RouteArgs
