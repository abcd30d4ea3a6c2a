/*
 * Presents the rows of a product model that contain the search text, without copying the records.
 * m_keys holds one search key per source row, and m_rows holds the matching source row numbers in
 * ascending order. A reset of the source rebuilds both, rows added at its end extend both, and a
 * new filter recomputes m_rows from the keys already made.
 */
#include "product/product_matches.h"

#include "product/product_model.h"

ProductMatches::ProductMatches(ProductModel *source, QObject *parent) : QAbstractListModel(parent), m_source(source)
{
    connect(source, &QAbstractItemModel::modelReset, this, &ProductMatches::rebuild);
    connect(source, &QAbstractItemModel::rowsInserted, this, &ProductMatches::append);
    rebuild();
}

int ProductMatches::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProductMatches::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // A row here is a position in m_rows; the source answers for the row number stored there.
    return m_source->data(m_source->index(m_rows.at(index.row())), role);
}

QHash<int, QByteArray> ProductMatches::roleNames() const
{
    return m_source->roleNames();
}

void ProductMatches::rebuild()
{
    beginResetModel();
    m_keys.clear();
    m_keys.reserve(m_source->count());
    for (const ProductRecord &record : m_source->products())
        m_keys.append(keyOf(record));
    // The filter outlives a reset of the source, so a reloaded list comes up already narrowed.
    const QString needle = m_needle;
    m_rows.clear();
    for (int row = 0; row < m_keys.size(); ++row)
        if (needle.isEmpty() || m_keys.at(row).contains(needle))
            m_rows.append(row);
    endResetModel();
    Q_EMIT countChanged();
}

QString ProductMatches::keyOf(const ProductRecord &record)
{
    // The control character between the parts stops a match from running across them: name "ab"
    // with code "cd" is not found by "bc".
    return searchKey(record.name) + QChar(0x1F) + searchKey(record.code);
}

void ProductMatches::append(const QModelIndex &parent, int first, int last)
{
    // The product list only grows at its end, as it is read.
    if (parent.isValid() || first != m_keys.size()) {
        // Keys are looked up by source row number, so an insertion elsewhere would shift them out
        // of step.
        rebuild();
        return;
    }
    QList<int> rows;
    for (int row = first; row <= last; ++row) {
        m_keys.append(keyOf(m_source->products().at(row)));
        if (m_needle.isEmpty() || m_keys.constLast().contains(m_needle))
            rows.append(row);
    }
    // The new keys stay in m_keys even when none match, ready for a later filter.
    if (rows.isEmpty())
        return;
    // The last row is inclusive, hence the -1: 3 matches added to 4 become rows 4 to 6.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
    Q_EMIT countChanged();
}

void ProductMatches::setFilter(const QString &text)
{
    const QString needle = searchKey(text);
    if (needle == m_needle)
        return;
    QList<int> rows;
    if (needle.isEmpty()) {
        rows.reserve(m_keys.size());
        for (int row = 0; row < m_keys.size(); ++row)
            rows.append(row);
    } else if (!m_needle.isEmpty() && needle.contains(m_needle)) {
        // Whatever holds the longer text holds the shorter one: only its matches can match.
        for (int row : std::as_const(m_rows))
            if (m_keys.at(row).contains(needle))
                rows.append(row);
    } else {
        for (int row = 0; row < m_keys.size(); ++row)
            if (m_keys.at(row).contains(needle))
                rows.append(row);
    }
    // Stored before the early return below, because append() and the next narrowing must work from
    // the new text even when the rows stay the same.
    m_needle = needle;
    // The same products as before (a letter more of a name already narrowed to them): the grid
    // keeps its tiles.
    if (rows == m_rows)
        return;
    // Compared before the move, which leaves the size of rows unspecified.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}
