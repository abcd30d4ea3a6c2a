#pragma once

#include "core/search_key.h"
#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QString>

class ProductModel;
struct ProductRecord;

// The counter's grid: the products whose name or "product_code" holds the search text, in
// server order. Each product's search key (name and code, Latin letters in lower case, Lao as
// it is) is made once when the list loads; a keystroke only walks the keys, and a text that
// extends the previous one walks only the rows that matched it. The grid sees one reset per
// keystroke, and builds only the tiles in view.
class ProductMatches : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit ProductMatches(ProductModel *source, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The search text as typed; an empty one shows every product.
    void setFilter(const QString &text);
    int count() const { return int(m_rows.size()); }
    // The product list's row shown at `row`; -1 outside.
    int sourceRow(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : -1; }

    // A text as the search compares it.
    static QString searchKey(const QString &text) { return SearchKey::of(text); }

Q_SIGNALS:
    void countChanged();

private:
    void rebuild();
    // Rows the product list appended, as it reads the rest of a list.
    void append(const QModelIndex &parent, int first, int last);
    static QString keyOf(const ProductRecord &record);

    ProductModel *m_source;
    QList<QString> m_keys; // per product: name, a separator no one types, code
    QList<int> m_rows;
    QString m_needle;
};
