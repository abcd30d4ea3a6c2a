#pragma once

#include "records/product_record.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QJsonArray>
#include <QList>
#include <QTimer>

// The counter's products for the grid. The records are read once when the list loads and each
// photo is handed to the image store then (it decodes a photo on its first request); a tile's
// texts are made when the tile asks for them, so only the tiles in view cost anything.
// A list is read a screenful first: the grid can draw those tiles while the rest are read in
// batches on later turns of the event loop, appended as rows. Whoever needs the whole list at
// once (a code looked up) asks for it with readAll().
class ImageStore;

class ProductModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { NameRole = Qt::UserRole + 1, PriceRole, BadgeRole, PhotoRole };

    explicit ProductModel(ImageStore &images, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A list moved in is kept until its last row is read, then freed, and what the model and
    // the image store keep is moved into allocations of their own: the records' short texts
    // were made between the parse's large pieces (a photo's text each), and would otherwise keep
    // the pages those freed from going back to the system.
    void setProducts(QJsonArray list);
    // The rows read so far.
    int count() const { return int(m_products.size()); }
    // Every product of the list, read or still to be read.
    int total() const { return int(m_products.size() + m_pending.size() - m_next); }
    bool reading() const { return m_next < m_pending.size(); }
    // The rest of the list read now, before the call returns.
    void readAll();
    const QList<ProductRecord> &products() const { return m_products; }
    const ProductRecord *find(int id) const;

    // The rows read before the first frame, and in each later turn.
    static constexpr int firstRows = 64;
    static constexpr int batchRows = 400;

Q_SIGNALS:
    void countChanged();
    // The whole list is read (also after a list read at once).
    void listRead();

private:
    void readBatch();
    // The rows of m_pending up to `upTo` appended, and the views told.
    void appendRows(qsizetype upTo);
    // Rows from m_pending appended to the lists, without telling the views.
    void readRows(qsizetype upTo);
    // The next batch on a later turn, or the list let go of once its last row is read.
    void readOnOrFinish();
    void finishReading();

    ImageStore &m_images;
    QJsonArray m_pending; // the list being read, from m_next on
    qsizetype m_next = 0;
    QTimer m_batch;
    QList<ProductRecord> m_products;
    QList<QString> m_photos; // image URLs; empty without a photo
};
