/*
 * Reads a JSON list of products into grid rows in steps. setProducts() resets the model and reads
 * the first rows, then a zero-interval, single-shot timer appends a batch per turn of the event
 * loop until finishReading() lets the JSON go and emits listRead. m_next is the cursor into
 * m_pending that these steps share. m_products and m_photos grow together, so one row number
 * serves both.
 */
#include "product/product_model.h"

#include "config/config.h"
#include "kit/image_store.h"

ProductModel::ProductModel(ImageStore &images, QObject *parent) : QAbstractListModel(parent), m_images(images)
{
    m_batch.setSingleShot(true);
    m_batch.setInterval(0);
    connect(&m_batch, &QTimer::timeout, this, &ProductModel::readBatch);
}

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
        // An unreadable price leaves the amount out, but the currency and unit still show.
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
    // A turn still due for the previous list is dropped before its rows go.
    m_batch.stop();
    m_products.clear();
    m_photos.clear();
    m_pending = std::move(list);
    m_next = 0;
    m_products.reserve(m_pending.size());
    m_photos.reserve(m_pending.size());
    // A list of 1000 gives 64 rows here, then batches bring it to 464, 864 and 1000.
    readRows(std::min<qsizetype>(m_pending.size(), firstRows));
    endResetModel();
    Q_EMIT countChanged();
    readOnOrFinish();
}

void ProductModel::readAll()
{
    // With rows left, listRead is emitted before this returns; with none left, appendRows() does
    // nothing and emits nothing.
    m_batch.stop();
    appendRows(m_pending.size());
}

void ProductModel::readBatch()
{
    appendRows(std::min<qsizetype>(m_pending.size(), m_next + batchRows));
}

void ProductModel::appendRows(qsizetype upTo)
{
    if (!reading())
        return;
    // The last row is inclusive: with 64 rows read and upTo 464, the range is 64 to 463. It has to
    // be worked out before readRows() moves m_next.
    beginInsertRows({}, count(), count() + int(upTo - m_next) - 1);
    readRows(upTo);
    endInsertRows();
    Q_EMIT countChanged();
    readOnOrFinish();
}

void ProductModel::readOnOrFinish()
{
    if (reading())
        m_batch.start();
    else
        finishReading();
}

void ProductModel::readRows(qsizetype upTo)
{
    const QJsonArray &list = m_pending;
    for (; m_next < upTo; ++m_next) {
        ProductRecord record = ProductRecord::fromJson(list.at(m_next));
        // The store keeps the text and decodes it when a tile first shows it; the record need
        // not hold a second reference.
        m_photos.append(m_images.putBase64(std::move(record.photoBase64)));
        record.photoBase64 = QString();
        m_products.append(std::move(record));
    }
}

void ProductModel::finishReading()
{
    m_pending = QJsonArray();
    // total() subtracts m_next, so it goes back to 0 together with the emptied list; left at 1000,
    // the total of 1000 products would come out as 0.
    m_next = 0;
    // Copied into fresh allocations now that the parse is gone: they fill what it freed.
    QList<ProductRecord> products;
    products.reserve(m_products.size());
    for (const ProductRecord &record : std::as_const(m_products))
        products.append(record.detached());
    m_products = std::move(products);
    QList<QString> photos;
    photos.reserve(m_photos.size());
    // Building from the characters makes a real copy; copying the QString would only share the old
    // buffer.
    for (const QString &photo : std::as_const(m_photos))
        photos.append(QString(photo.constData(), photo.size()));
    m_photos = std::move(photos);
    m_images.compact();
    Q_EMIT listRead();
}

// Searches only the rows read so far, so null can also mean "not read yet". The pointer goes into
// m_products: do not keep it across setProducts() or the end of reading, which replace the rows.
const ProductRecord *ProductModel::find(int id) const
{
    for (const ProductRecord &record : m_products)
        if (record.id == id)
            return &record;
    return nullptr;
}
