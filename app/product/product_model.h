#pragma once

#include "records/product_record.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QJsonArray>
#include <QList>

// The counter's products for the grid. The records are read once when the list loads and each
// photo is handed to the image store then (it decodes a photo on its first request); a tile's
// texts are made when the tile asks for them, so only the tiles in view cost anything.
class ImageStore;

class ProductModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { NameRole = Qt::UserRole + 1, PriceRole, BadgeRole, PhotoRole };

    explicit ProductModel(ImageStore &images, QObject *parent = nullptr) : QAbstractListModel(parent), m_images(images) { }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The list is let go of before the views hear of the new records. A list moved in is then
    // freed, and what the model and the image store keep is moved into allocations of their own:
    // the records' short texts were made between the parse's large pieces (a photo's text
    // each), and would otherwise keep the pages those freed from going back to the system.
    void setProducts(QJsonArray list);
    int count() const { return int(m_products.size()); }
    const QList<ProductRecord> &products() const { return m_products; }
    const ProductRecord *find(int id) const;

Q_SIGNALS:
    void countChanged();

private:
    ImageStore &m_images;
    QList<ProductRecord> m_products;
    QList<QString> m_photos; // image URLs; empty without a photo
};
