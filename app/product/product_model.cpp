#include "product/product_model.h"

#include "config/config.h"
#include "kit/image_store.h"

int ProductModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_products.size());
}

QVariant ProductModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_products.size())
        return {};
    const int row = index.row();
    switch (role) {
    case NameRole:
        return m_products.at(row).name;
    case PriceRole:
        return m_tiles.at(row).priceText;
    case BadgeRole:
        return m_tiles.at(row).badge;
    case PhotoRole:
        return m_tiles.at(row).photo;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProductModel::roleNames() const
{
    return {{NameRole, "name"}, {PriceRole, "priceText"}, {BadgeRole, "badge"}, {PhotoRole, "photo"}};
}

void ProductModel::setProducts(const QJsonArray &list)
{
    beginResetModel();
    m_products.clear();
    m_tiles.clear();
    m_products.reserve(list.size());
    m_tiles.reserve(list.size());
    ImageStore &store = ImageStore::instance();
    for (const QJsonValue &value : list) {
        ProductRecord record = ProductRecord::fromJson(value);
        Tile tile;
        // An unreadable price shows nothing rather than a made-up 0.00.
        tile.priceText = QString((record.salePriceReadable ? Config::currencyFormat(record.salePrice) : QString()) + QStringLiteral(" ກີບ/") + record.unit);
        tile.badge = record.stockText + QLatin1Char(' ') + record.unit;
        tile.photo = store.putBase64(record.photoBase64);
        // The store keeps the text; the record need not hold a second reference.
        record.photoBase64.clear();
        m_products.append(std::move(record));
        m_tiles.append(std::move(tile));
    }
    endResetModel();
    Q_EMIT countChanged();
}

const ProductRecord *ProductModel::find(int id) const
{
    for (const ProductRecord &record : m_products)
        if (record.id == id)
            return &record;
    return nullptr;
}
