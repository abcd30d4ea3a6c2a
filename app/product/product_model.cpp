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
    case PriceRole: {
        // Worked out when a tile asks: only the tiles in view ever do.
        const ProductRecord &record = m_products.at(row);
        return QString((record.salePriceReadable ? Config::currencyFormat(record.salePrice) : QString()) + QStringLiteral(" ກີບ/") + record.unit);
    }
    case BadgeRole: {
        const ProductRecord &record = m_products.at(row);
        return QString(record.stockText + QLatin1Char(' ') + record.unit);
    }
    case PhotoRole:
        return m_photos.at(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> ProductModel::roleNames() const
{
    return {{NameRole, "name"}, {PriceRole, "priceText"}, {BadgeRole, "badge"}, {PhotoRole, "photo"}};
}

void ProductModel::setProducts(QJsonArray list)
{
    beginResetModel();
    m_products.clear();
    m_photos.clear();
    QList<ProductRecord> products;
    QList<QString> photos;
    products.reserve(list.size());
    photos.reserve(list.size());
    for (const QJsonValue &value : std::as_const(list)) {
        ProductRecord record = ProductRecord::fromJson(value);
        // The store keeps the text and decodes it when a tile first shows it; the record need
        // not hold a second reference.
        photos.append(m_images.putBase64(std::move(record.photoBase64)));
        record.photoBase64 = QString();
        products.append(std::move(record));
    }
    list = QJsonArray();
    // Copied into fresh allocations now that the parse is gone: they fill what it freed.
    m_products.reserve(products.size());
    for (const ProductRecord &record : std::as_const(products))
        m_products.append(record.detached());
    m_photos.reserve(photos.size());
    for (const QString &photo : std::as_const(photos))
        m_photos.append(QString(photo.constData(), photo.size()));
    products = QList<ProductRecord>();
    photos = QList<QString>();
    m_images.compact();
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
