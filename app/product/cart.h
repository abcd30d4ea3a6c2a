#pragma once

#include "config/ordered_json.h"
#include "records/cart_line.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantList>

// The cart: an ordered list of lines, newest first, at most one line per product. The counter
// makes it; the payment screen works on the same object, not a copy.
class Cart : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY changed)
public:
    enum Roles { IdRole = Qt::UserRole + 1, NameRole, QuantityRole, AmountRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<CartLine> &lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    int indexOf(int id) const;
    // Sum of sale price x quantity over the lines, from 0.
    double total() const;

    void insertFront(const CartLine &line);
    // Takes the line at `row` out and puts it back first.
    void moveToFront(int row);
    void setQuantity(int row, int quantity);
    void removeId(int id);
    void clear();

    QList<OrderedJson> toJson() const;
    QVariantList toVariantList() const;

Q_SIGNALS:
    void changed();

private:
    QList<CartLine> m_lines;
};
