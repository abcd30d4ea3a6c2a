#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// The catalogue's products, one row per product record in server order. Everything a card
// shows is ready-made here; a photo becomes an "image://store/" address the first time its
// row is drawn, and is decoded only when the picture is requested.
class CatalogueModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { NameRole = Qt::UserRole + 1, CodeRole, QuantityRole, UnitRole, BuyPriceRole, SalePriceRole, PhotoRole, IdRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setProducts(const QJsonArray &products);
    // Drops the rows of the product with this id; true when there was one.
    bool removeProduct(int id);
    int count() const { return int(m_products.size()); }
    QJsonObject product(int row) const { return m_products.value(row); }

    // Reading a record the way the cards show it.
    static int id(const QJsonObject &product);
    static QString text(const QJsonObject &product, const QString &key);
    // A price as money ("15,000.00"); a text that is not a number is shown as it came.
    static QString price(const QJsonObject &product, const QString &key);

Q_SIGNALS:
    void countChanged();

private:
    QList<QJsonObject> m_products;
    mutable QList<QString> m_photoUrls; // filled on first use; a null text means "not yet"
};
