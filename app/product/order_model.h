#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include "records/order_record.h"

// The online orders a list shows, in server order, with their running numbers counting down
// from the number of orders to 1.
class OrderModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { NumberRole = Qt::UserRole + 1, PlatformRole, HasPlatformRole, TimeRole, RunningNumberRole, DateRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setOrders(const QJsonArray &orders);
    int count() const { return int(m_orders.size()); }
    OrderRecord order(int row) const { return OrderRecord(m_orders.value(row)); }

Q_SIGNALS:
    void countChanged();

private:
    QList<QJsonObject> m_orders;
};
