#include "product/catalogue_model.h"

#include "config/config.h"
#include "kit/amount_format.h"
#include "kit/digit_grouping.h"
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
    switch (role) {
    case NameRole:
        return text(product, QStringLiteral("product_name"));
    case CodeRole:
        return text(product, QStringLiteral("product_code"));
    case QuantityRole:
        return text(product, QStringLiteral("product_quantity"));
    case UnitRole:
        return text(product, QStringLiteral("product_unit"));
    case BuyPriceRole:
        return price(product, QStringLiteral("buy_price"));
    case SalePriceRole:
        return price(product, QStringLiteral("sale_price"));
    case IdRole:
        return id(product);
    case PhotoRole: {
        QString &url = m_photoUrls[index.row()];
        if (url.isNull()) {
            const QJsonValue photo = product.value(QStringLiteral("product_photo"));
            url = photo.isString() ? ImageStore::instance().putBase64(photo.toString()) : QString();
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
    m_products.reserve(products.size());
    for (const QJsonValue &value : products)
        m_products.append(value.toObject()); // a stray non-object shows as an empty card
    m_photoUrls = QList<QString>(m_products.size());
    endResetModel();
    Q_EMIT countChanged();
}

bool CatalogueModel::removeProduct(int productId)
{
    bool removed = false;
    for (int row = int(m_products.size()) - 1; row >= 0; --row) {
        if (id(m_products.at(row)) != productId)
            continue;
        beginRemoveRows({}, row, row);
        m_products.removeAt(row);
        m_photoUrls.removeAt(row);
        endRemoveRows();
        removed = true;
    }
    if (removed)
        Q_EMIT countChanged();
    return removed;
}

int CatalogueModel::id(const QJsonObject &product)
{
    const QJsonValue value = product.value(QStringLiteral("id"));
    return value.isString() ? value.toString().toInt() : value.toInt();
}

QString CatalogueModel::text(const QJsonObject &product, const QString &key)
{
    return DigitGrouping::text(product.value(key));
}

QString CatalogueModel::price(const QJsonObject &product, const QString &key)
{
    return AmountFormat::money(product.value(key));
}
