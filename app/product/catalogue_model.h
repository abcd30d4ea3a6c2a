#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include "records/product_record.h"

// The catalogue's products, one row per product record in server order. Everything a card
// shows is ready-made here; a photo becomes an "image://store/" address the first time its
// row is drawn, and is decoded only when the picture is requested.
class ImageStore;

class CatalogueModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { NameRole = Qt::UserRole + 1, CodeRole, QuantityRole, UnitRole, BuyPriceRole, SalePriceRole, PhotoRole, IdRole };

    explicit CatalogueModel(ImageStore &images, QObject *parent = nullptr) : QAbstractListModel(parent), m_images(images) { }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setProducts(const QJsonArray &products);
    // Drops the rows of the product with this id; true when there was one.
    bool removeProduct(int id);
    int count() const { return int(m_products.size()); }
    // The product as the server sent it, and as read (without its photo).
    QJsonObject product(int row) const { return m_products.value(row); }
    ProductRecord record(int row) const { return m_records.value(row); }

Q_SIGNALS:
    void countChanged();

private:
    ImageStore &m_images;
    QList<QJsonObject> m_products;
    QList<ProductRecord> m_records;
    mutable QList<QString> m_photoUrls; // filled on first use; a null text means "not yet"
};
