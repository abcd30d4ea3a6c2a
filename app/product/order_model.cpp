#include "product/order_model.h"

#include "kit/digit_grouping.h"

#include <QDateTime>
#include <QLocale>

int OrderModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_orders.size());
}

QVariant OrderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_orders.size())
        return {};
    const QJsonObject &order = m_orders.at(index.row());
    const QJsonValue platform = order.value(QStringLiteral("platform_order"));
    switch (role) {
    case NumberRole:
        return orderNumber(order);
    case PlatformRole:
        return DigitGrouping::text(platform);
    case HasPlatformRole:
        return !platform.isNull() && !platform.isUndefined();
    case TimeRole:
        return time(order.value(QStringLiteral("order_date")));
    case RunningNumberRole:
        return int(m_orders.size()) - index.row();
    default:
        return {};
    }
}

QHash<int, QByteArray> OrderModel::roleNames() const
{
    return {{NumberRole, "orderNumber"}, {PlatformRole, "platform"}, {HasPlatformRole, "hasPlatform"}, {TimeRole, "time"}, {RunningNumberRole, "runningNumber"}};
}

void OrderModel::setOrders(const QJsonArray &orders)
{
    beginResetModel();
    m_orders.clear();
    m_orders.reserve(orders.size());
    for (const QJsonValue &value : orders)
        m_orders.append(value.toObject());
    endResetModel();
    Q_EMIT countChanged();
}

int OrderModel::id(const QJsonObject &order)
{
    const QJsonValue value = order.value(QStringLiteral("id"));
    return value.isString() ? value.toString().toInt() : value.toInt();
}

QString OrderModel::orderNumber(const QJsonObject &order)
{
    return DigitGrouping::text(order.value(QStringLiteral("order_number")));
}

QString OrderModel::time(const QJsonValue &orderDate)
{
    if (!orderDate.isString())
        return {};
    const QString text = orderDate.toString().trimmed();
    // ISO 8601 with a space between date and time; a "T" is read as well. The clock time is
    // shown as written, without conversion to another zone.
    QString iso = text;
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return text;
    return QLocale::c().toString(parsed.time(), QStringLiteral("hh:mm AP"));
}
