/*
 * Serves the product cards from three parallel lists: the raw JSON, the parsed record and the
 * photo address. One row number must mean the same product in all three, so setProducts() and
 * removeProduct() change them together. data() reads from them and fills in photo addresses as
 * rows ask for them.
 */
#include "product/catalogue_model.h"

#include "config/config.h"
#include "kit/image_store.h"

int CatalogueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_products.size());
}

QVariant CatalogueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_products.size())
        return {};
    const QJsonObject &product = m_products.at(index.row());
    const ProductRecord &record = m_records.at(index.row());
    switch (role) {
    case NameRole:
        return record.name;
    case CodeRole:
        return record.code;
    case QuantityRole:
        return record.stockText;
    case UnitRole:
        return record.unit;
    case BuyPriceRole:
        return ProductRecord::buyPriceText(product);
    case SalePriceRole:
        return ProductRecord::salePriceText(product);
    case IdRole:
        return record.id;
    case PhotoRole: {
        QString &url = m_photoUrls[index.row()];
        // The photo text is taken from the raw JSON, because the records are parsed without it.
        if (url.isNull()) {
            QString photo = ProductRecord::photoOf(product);
            url = photo.isEmpty() ? QString() : m_images.putBase64(std::move(photo));
            // A missing or unusable photo is stored as an empty but non-null text, so the row is
            // not tried again at each repaint.
            if (url.isNull())
                url = QLatin1String("");
        }
        return url;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogueModel::roleNames() const
{
    return {{NameRole, "name"},         {CodeRole, "code"},           {QuantityRole, "quantity"}, {UnitRole, "unit"},
            {BuyPriceRole, "buyPrice"}, {SalePriceRole, "salePrice"}, {PhotoRole, "photo"},       {IdRole, "productId"}};
}

void CatalogueModel::setProducts(const QJsonArray &products)
{
    beginResetModel();
    m_products.clear();
    m_records.clear();
    m_products.reserve(products.size());
    m_records.reserve(products.size());
    for (const QJsonValue &value : products) {
        m_products.append(value.toObject()); // a stray non-object shows as an empty card
        m_records.append(ProductRecord::fromJson(value, ProductRecord::Photo::Left));
    }
    // Fresh null texts mark each photo as not yet looked up, which also drops the addresses of the
    // previous products.
    m_photoUrls = QList<QString>(m_products.size());
    endResetModel();
    Q_EMIT countChanged();
}

bool CatalogueModel::removeProduct(int productId)
{
    bool removed = false;
    // Going from the last row up keeps the rows still to be checked at their numbers after a
    // removal. Repeated ids are all removed, each within its own begin and end pair, as views
    // require.
    for (int row = int(m_products.size()) - 1; row >= 0; --row) {
        if (m_records.at(row).id != productId)
            continue;
        beginRemoveRows({}, row, row);
        m_products.removeAt(row);
        m_records.removeAt(row);
        m_photoUrls.removeAt(row);
        endRemoveRows();
        removed = true;
    }
    if (removed)
        Q_EMIT countChanged();
    return removed;
}
