/*
 * Keeps the orders as raw JSON objects and reads each shown value through an OrderRecord made on
 * demand. The list is only replaced whole, by setOrders().
 */
#include "product/order_model.h"

#include "records/order_record.h"

int OrderModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_orders.size());
}

QVariant OrderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_orders.size())
        return {};
    const OrderRecord order(m_orders.at(index.row()));
    switch (role) {
    case NumberRole:
        return order.orderNumber();
    case PlatformRole:
        return order.platform();
    case HasPlatformRole:
        return order.hasPlatform();
    case TimeRole:
        return order.time();
    case DateRole:
        return order.date();
    case RunningNumberRole:
        // Counted from the end: with 3 orders, row 0 shows 3 and row 2 shows 1.
        return int(m_orders.size()) - index.row();
    default:
        return {};
    }
}

QHash<int, QByteArray> OrderModel::roleNames() const
{
    return {{NumberRole, "orderNumber"}, {PlatformRole, "platform"}, {HasPlatformRole, "hasPlatform"}, {TimeRole, "time"}, {RunningNumberRole, "runningNumber"}, {DateRole, "date"}};
}

void OrderModel::setOrders(const QJsonArray &orders)
{
    // A full reset fits here, since a new count changes every running number.
    beginResetModel();
    m_orders.clear();
    m_orders.reserve(orders.size());
    for (const QJsonValue &value : orders)
        m_orders.append(value.toObject());
    endResetModel();
    Q_EMIT countChanged();
}
