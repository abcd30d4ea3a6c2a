/*
 * Flattens the server's day groups into one list of header and sale rows and serves it to a view
 * by role. rowsOf turns the JSON into finished rows, which append adds at the end and replace puts
 * in place of the old ones; data only hands out what was prepared. m_groups is kept beside m_rows
 * because the number of groups can't be read from the row count.
 */
#include "report/sale_rows.h"

#include "kit/amount_format.h"
#include "records/record_field.h"

int SaleRows::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SaleRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return row.day ? QStringLiteral("day") : QStringLiteral("sale");
    case DateRole:
        return row.date;
    case NumberRole:
        return row.number;
    case CodeRole:
        return row.code;
    case CancelledRole:
        return row.shipment == Cancelled;
    case LinesRole:
        return row.lines;
    case TotalAmountRole:
        return row.totalAmount;
    case TotalDiscountRole:
        return row.totalDiscount;
    case TotalPaymentRole:
        return row.totalPayment;
    case ShipmentRole:
        return int(row.shipment);
    }
    return {};
}

QHash<int, QByteArray> SaleRows::roleNames() const
{
    return {{KindRole, "kind"},
            {DateRole, "date"},
            {NumberRole, "number"},
            {CodeRole, "code"},
            {CancelledRole, "cancelled"},
            {LinesRole, "lines"},
            {TotalAmountRole, "totalAmount"},
            {TotalDiscountRole, "totalDiscount"},
            {TotalPaymentRole, "totalPayment"},
            {ShipmentRole, "shipment"}};
}

SaleRows::Shipment SaleRows::shipmentOf(const SaleRecord &sale)
{
    // Cancelled is tested first, so a sale that is both cancelled and shipped counts as Cancelled.
    if (sale.isCancelled())
        return Cancelled;
    return sale.isShipped() ? Shipped : NotShipped;
}

// Two groups with three sales and one sale give six rows: header, 1, 2, 3, header, 1. A group
// without sales still gives its header.
QList<SaleRows::Row> SaleRows::rowsOf(const QJsonArray &groups)
{
    QList<Row> rows;
    for (const QJsonValue &groupValue : groups) {
        const QJsonObject group = RecordField::object(groupValue);
        Row day;
        day.day = true;
        day.date = RecordField::text(group.value(QStringLiteral("date")));
        rows << day;
        // Starts again for each day, so the number is a sale's place within its day and not in the
        // list.
        int number = 0;
        for (const QJsonValue &saleValue : RecordField::list(group, QStringLiteral("payment_code"))) {
            Row row;
            row.sale = SaleRecord::fromJson(saleValue);
            row.number = ++number;
            row.code = row.sale.paymentCode();
            // The sold lines show quantity and price as received.
            for (const SaleRecord::Line &line : row.sale.lines())
                row.lines << QVariantMap{{QStringLiteral("item"), line.item}, {QStringLiteral("quantity"), line.quantity}, {QStringLiteral("amount"), line.amount}};
            row.totalAmount = AmountFormat::money(row.sale.totalAmount());
            row.totalDiscount = AmountFormat::money(row.sale.totalDiscount());
            row.totalPayment = AmountFormat::money(row.sale.totalPayment());
            row.shipment = shipmentOf(row.sale);
            rows << row;
        }
    }
    return rows;
}

void SaleRows::append(const QJsonArray &groups)
{
    const QList<Row> rows = rowsOf(groups);
    // An empty page would announce a range that ends before it starts, so the insertion is left
    // out.
    if (!rows.isEmpty()) {
        // Both ends are included: with 6 rows held and 4 new ones the range is 6 to 9. It has to
        // be announced before m_rows grows.
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
        m_rows << rows;
        endInsertRows();
    }
    // Counts day groups, the unit in which ApiReport::reportSale takes its limit and offset, and
    // not rows.
    m_groups += int(groups.size());
    Q_EMIT countChanged();
}

void SaleRows::replace(const QJsonArray &groups)
{
    // The whole swap stands between begin and end, since indexes held by a view are void once the
    // rows change.
    beginResetModel();
    m_rows = rowsOf(groups);
    m_groups = int(groups.size());
    endResetModel();
    Q_EMIT countChanged();
}

bool SaleRows::isSale(int row) const
{
    return row >= 0 && row < m_rows.size() && !m_rows.at(row).day;
}

SaleRecord SaleRows::sale(int row) const
{
    return isSale(row) ? m_rows.at(row).sale : SaleRecord();
}

SaleRows::Shipment SaleRows::shipment(int row) const
{
    // Cancelled also stands for a day row or a row out of range; isSale tells these apart from a
    // cancelled sale.
    return isSale(row) ? m_rows.at(row).shipment : Cancelled;
}
