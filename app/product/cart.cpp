/*
 * Keeps the cart's lines and announces each edit on two levels. The row signals of the model keep
 * list views in step, and changed() refreshes the count and total properties. It is emitted after
 * the row signals, so listeners see the finished list.
 */
#include "product/cart.h"

#include "config/config.h"

int Cart::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a line has no children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant Cart::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const CartLine &line = m_lines.at(index.row());
    switch (role) {
    case IdRole:
        return line.id;
    case NameRole:
        return line.productName;
    case QuantityRole:
        return line.productQuantity;
    case AmountRole:
        return QString(Config::currencyFormat(line.amount()) + QStringLiteral(" ກີບ"));
    default:
        return {};
    }
}

QHash<int, QByteArray> Cart::roleNames() const
{
    return {{IdRole, "lineId"}, {NameRole, "productName"}, {QuantityRole, "quantity"}, {AmountRole, "amountText"}};
}

// Gives -1 for an unknown id, a row that moveToFront() and setQuantity() both ignore.
int Cart::indexOf(int id) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines.at(i).id == id)
            return i;
    return -1;
}

double Cart::total() const
{
    double sum = 0;
    for (const CartLine &line : m_lines)
        sum += line.amount();
    return sum;
}

// Does not look for an existing line; callers keep to one line per product by checking indexOf()
// first.
void Cart::insertFront(const CartLine &line)
{
    beginInsertRows({}, 0, 0);
    m_lines.prepend(line);
    endInsertRows();
    Q_EMIT changed();
}

// Leaves out changed(), since order affects neither count nor total.
void Cart::moveToFront(int row)
{
    if (row <= 0 || row >= m_lines.size()) {
        // Qt refuses to move a row onto itself, so a line already in front is only reported as
        // updated.
        if (row == 0)
            Q_EMIT dataChanged(index(0), index(0));
        return;
    }
    beginMoveRows({}, row, row, {}, 0);
    m_lines.move(row, 0);
    endMoveRows();
    Q_EMIT dataChanged(index(0), index(0));
}

// Stores the quantity as given; zero does not remove the line.
void Cart::setQuantity(int row, int quantity)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines[row].productQuantity = quantity;
    Q_EMIT dataChanged(index(row), index(row));
    Q_EMIT changed();
}

void Cart::removeId(int id)
{
    // Runs backwards so that a removal does not shift rows still to be checked.
    for (int i = int(m_lines.size()) - 1; i >= 0; --i) {
        if (m_lines.at(i).id == id) {
            beginRemoveRows({}, i, i);
            m_lines.removeAt(i);
            endRemoveRows();
        }
    }
    Q_EMIT changed();
}

void Cart::clear()
{
    beginResetModel();
    m_lines.clear();
    endResetModel();
    Q_EMIT changed();
}

QList<OrderedJson> Cart::toJson() const
{
    QList<OrderedJson> list;
    for (const CartLine &line : m_lines)
        list << line.toJson();
    return list;
}

QVariantList Cart::toVariantList() const
{
    QVariantList list;
    for (const CartLine &line : m_lines)
        list << line.toMap();
    return list;
}
