#pragma once

#include "product/product_record.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QList>

// The counter's products for the grid. Everything a tile shows is worked out once when the list
// loads (texts, and the photo handed to the image store, which decodes it on first request), so
// a tile that scrolls into view only reads.
class ProductModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { NameRole = Qt::UserRole + 1, PriceRole, BadgeRole, PhotoRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setProducts(const QJsonArray &list);
    int count() const { return int(m_products.size()); }
    const QList<ProductRecord> &products() const { return m_products; }
    const ProductRecord *find(int id) const;

Q_SIGNALS:
    void countChanged();

private:
    struct Tile
    {
        QString priceText;
        QString badge;
        QString photo; // image URL; empty without a photo
    };
    QList<ProductRecord> m_products;
    QList<Tile> m_tiles;
};
