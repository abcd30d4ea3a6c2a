#include "report/sale_rows.h"

#include "report/report_text.h"
#include "kit/amount_format.h"

int SaleRows::rowCount(const QModelIndex &parent) const
{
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

bool SaleRows::isCancelled(const QJsonObject &sale)
{
    const std::optional<double> total = AmountFormat::fromJson(sale.value(QStringLiteral("total_amount")));
    return total && *total == 0;
}

SaleRows::Shipment SaleRows::shipmentOf(const QJsonObject &sale)
{
    if (isCancelled(sale))
        return Cancelled;
    return ReportText::list(sale, QStringLiteral("shipping")).isEmpty() ? NotShipped : Shipped;
}

QList<SaleRows::Row> SaleRows::rowsOf(const QJsonArray &groups)
{
    QList<Row> rows;
    for (const QJsonValue &groupValue : groups) {
        const QJsonObject group = ReportText::map(groupValue);
        Row day;
        day.day = true;
        day.date = ReportText::plain(group.value(QStringLiteral("date")));
        rows << day;
        int number = 0;
        for (const QJsonValue &saleValue : ReportText::list(group, QStringLiteral("payment_code"))) {
            Row row;
            row.sale = ReportText::map(saleValue);
            row.number = ++number;
            row.code = ReportText::plain(row.sale.value(QStringLiteral("payment_code")));
            for (const QJsonValue &lineValue : ReportText::list(row.sale, QStringLiteral("items"))) {
                const QJsonObject line = ReportText::map(lineValue);
                // The sold lines show quantity and price as received.
                row.lines << QVariantMap{{QStringLiteral("item"), ReportText::plain(line.value(QStringLiteral("item")))},
                                         {QStringLiteral("quantity"), ReportText::plain(line.value(QStringLiteral("quantity")))},
                                         {QStringLiteral("amount"), ReportText::plain(line.value(QStringLiteral("amount")))}};
            }
            row.totalAmount = AmountFormat::money(row.sale.value(QStringLiteral("total_amount")));
            row.totalDiscount = AmountFormat::money(row.sale.value(QStringLiteral("total_discount")));
            row.totalPayment = AmountFormat::money(row.sale.value(QStringLiteral("total_payment")));
            row.shipment = shipmentOf(row.sale);
            rows << row;
        }
    }
    return rows;
}

void SaleRows::append(const QJsonArray &groups)
{
    const QList<Row> rows = rowsOf(groups);
    if (!rows.isEmpty()) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
        m_rows << rows;
        endInsertRows();
    }
    m_groups += int(groups.size());
    Q_EMIT countChanged();
}

void SaleRows::replace(const QJsonArray &groups)
{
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

QJsonObject SaleRows::sale(int row) const
{
    return isSale(row) ? m_rows.at(row).sale : QJsonObject();
}

SaleRows::Shipment SaleRows::shipment(int row) const
{
    return isSale(row) ? m_rows.at(row).shipment : Cancelled;
}
