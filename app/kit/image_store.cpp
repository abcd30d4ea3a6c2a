#include "kit/image_store.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QUrlQuery>

#include <algorithm>

namespace {
// Shares ownership of the store, so a picture requested late, while the application is letting go
// of its own pointer, still finds the store alive.
class StoreProvider : public QQuickImageProvider
{
public:
    // The Image type makes Qt Quick call requestImage, which may run on a loader thread, so what
    // it reaches in the store must take the locks.
    explicit StoreProvider(std::shared_ptr<ImageStore> store) : QQuickImageProvider(QQuickImageProvider::Image), m_store(std::move(store)) { }
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        return m_store->image(id, size, requestedSize);
    }

private:
    std::shared_ptr<ImageStore> m_store;
};
} // namespace

QQuickImageProvider *ImageStore::createProvider(std::shared_ptr<ImageStore> store)
{
    return new StoreProvider(std::move(store));
}

QString ImageStore::url(const QString &key)
{
    return QStringLiteral("image://store/") + key;
}

void ImageStore::put(const QString &key, const QImage &image)
{
    QMutexLocker lock(&m_mutex);
    m_images.insert(key, image);
}

void ImageStore::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_images.remove(key);
    m_encoded.remove(key);
    m_kept.remove(key); // its bytes stay in the file, unread, until the store goes
    m_decoded.remove(key);
}

// Knows only pictures given to put(); a key from putBase64() answers false here even when its text
// is kept.
bool ImageStore::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_images.contains(key);
}

QString ImageStore::putBase64(QString base64)
{
    if (base64.isEmpty())
        return {};
    const QByteArray text = std::move(base64).toLatin1();
    // The key is the text's hash in hexadecimal and its length, such as "b64-1f3a-5120" for 5120
    // characters. It is meant for this run only, as Qt may seed the hash differently in the next.
    const QString key = QStringLiteral("b64-%1-%2").arg(qHash(text), 0, 16).arg(text.size());
    {
        // A text already kept is not written again, so the same photo in many rows takes room
        // once. The lock ends with this block because keepInFile() takes it again and the mutex is
        // not recursive.
        QMutexLocker lock(&m_mutex);
        if (m_kept.contains(key) || m_encoded.contains(key))
            return url(key);
    }
    if (!keepInFile(key, text)) {
        QMutexLocker lock(&m_mutex);
        m_encoded.insert(key, text);
    }
    return url(key);
}

bool ImageStore::keepInFile(const QString &key, const QByteArray &text)
{
    Span span;
    {
        QMutexLocker fileLock(&m_fileMutex);
        // One failure is final: later texts go straight to memory, while those already in the file
        // stay readable through their spans.
        if (m_fileFailed)
            return false;
        if (!m_file.isOpen()) {
            m_file.setFileTemplate(QDir::temp().filePath(QStringLiteral("brisko-photos-XXXXXX")));
            if (!m_file.open()) {
                qWarning("photos kept in memory: no temporary file (%s)", qPrintable(m_file.errorString()));
                m_fileFailed = true;
                return false;
            }
        }
        // Texts stand end to end: after one of 5000 bytes the next starts at offset 5000. The seek
        // is needed each time because a read in encoded() moves the same file position.
        span.offset = m_fileEnd;
        span.size = text.size();
        if (!m_file.seek(span.offset) || m_file.write(text) != text.size()) {
            qWarning("photos kept in memory: the temporary file takes no more (%s)", qPrintable(m_file.errorString()));
            m_fileFailed = true;
            return false;
        }
        // Moved on only after a full write, so no span covers a text that was cut short.
        m_fileEnd += span.size;
    }
    // The span is published last, after the bytes are written, so a reader that finds the key can
    // also read its text.
    QMutexLocker lock(&m_mutex);
    m_kept.insert(key, span);
    return true;
}

QByteArray ImageStore::encoded(const QString &key) const
{
    Span span;
    {
        QMutexLocker lock(&m_mutex);
        const auto inMemory = m_encoded.constFind(key);
        if (inMemory != m_encoded.constEnd())
            return *inMemory;
        const auto kept = m_kept.constFind(key);
        if (kept == m_kept.constEnd())
            return {};
        // The span is copied out so that the table lock is free before the file lock is taken, and
        // slow reading does not hold up lookups.
        span = *kept;
    }
    QMutexLocker fileLock(&m_fileMutex);
    // Written data is read back through the same file object: what the writer's buffer still
    // holds goes out first.
    if (!m_file.flush() || !m_file.seek(span.offset))
        return {};
    const QByteArray text = m_file.read(span.size);
    // A short read counts as no text at all, since half a Base64 text could decode to a damaged
    // picture.
    return text.size() == span.size ? text : QByteArray();
}

void ImageStore::compact()
{
    // Copying a QString only shares its buffer, so each key is rebuilt from its characters to get
    // a fresh allocation; the old buffers go when the new table replaces the old one.
    QMutexLocker lock(&m_mutex);
    QHash<QString, Span> kept;
    kept.reserve(m_kept.size());
    for (auto it = m_kept.constBegin(); it != m_kept.constEnd(); ++it)
        kept.insert(QString(it.key().constData(), it.key().size()), it.value());
    m_kept = std::move(kept);
}

qsizetype ImageStore::encodedBytesInMemory() const
{
    QMutexLocker lock(&m_mutex);
    qsizetype bytes = 0;
    // Counts the fallback texts only, so the sum is 0 while the file takes everything; images and
    // decoded pictures are not included.
    for (const QByteArray &text : m_encoded)
        bytes += text.size();
    return bytes;
}

QImage ImageStore::image(const QString &id, QSize *size, const QSize &requestedSize) const
{
    // What follows "?" is a display option and not part of the key: "abc?radius=8" looks up "abc",
    // and at 200 by 150 its cached decode is "abc@200x150".
    const QString key = id.section(QLatin1Char('?'), 0, 0);
    // Decoded photos are kept at the size they are shown at, so a long list keeps many more of
    // them within the cache's bound.
    const QString sizedKey = requestedSize.isValid() ? key + QStringLiteral("@%1x%2").arg(requestedSize.width()).arg(requestedSize.height()) : key;
    QImage image;
    bool fromCache = false;
    bool sizeSet = false;
    bool decodable = false;
    {
        QMutexLocker lock(&m_mutex);
        // A picture from put() wins over a decode. An unknown key also ends up marked decodable,
        // but encoded() then returns nothing and the caller gets a null image.
        image = m_images.value(key);
        if (image.isNull()) {
            if (const QImage *decoded = m_decoded.object(sizedKey)) {
                image = *decoded;
                fromCache = true;
            } else {
                decodable = !m_notPictures.contains(key);
            }
        }
    }
    // Read and decoded outside the lock (images load on worker threads), then kept.
    const QByteArray text = decodable ? encoded(key) : QByteArray();
    if (image.isNull() && !text.isEmpty()) {
        // Aborting on errors rejects a malformed text, where the default would skip the bad
        // characters and decode the rest.
        auto bytes = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        image = bytes ? QImage::fromData(*bytes) : QImage();
        const QSize original = image.size();
        if (!image.isNull() && requestedSize.isValid() && requestedSize != image.size())
            image = image.scaled(requestedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QMutexLocker lock(&m_mutex);
        // The method is const for its callers, yet it records its decode in the cache and the
        // counter; the lock just taken covers these changes.
        auto *self = const_cast<ImageStore *>(this);
        ++self->m_decodes;
        // A text that is not a picture is not decoded again; the image element reports an
        // error and the screen shows its placeholder.
        if (image.isNull()) {
            self->m_notPictures.insert(key);
        } else {
            // The cache owns the new copy and evicts older ones to stay within 16384 KiB. A 200 by
            // 200 picture at 4 bytes a pixel costs 160000 / 1024 = 156, so about 105 fit. The
            // minimum of 1 keeps tiny pictures from counting as free.
            self->m_decoded.insert(sizedKey, new QImage(image), int(std::max<qsizetype>(1, image.sizeInBytes() / 1024)));
            fromCache = true;
            if (size)
                *size = original;
            sizeSet = true;
        }
    }
    if (size && !sizeSet)
        *size = image.size();
    // Only put() pictures reach this scaling; they are kept at full size and scaled anew for each
    // request.
    if (!fromCache && !image.isNull() && requestedSize.isValid() && requestedSize != image.size())
        image = image.scaled(requestedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // "?radius=N": corners rounded by N pixels of the delivered picture (the scene graph's
    // software back-end cannot mask an image item).
    const int radius = QUrlQuery(id.section(QLatin1Char('?'), 1)).queryItemValue(QStringLiteral("radius")).toInt();
    // Rounding comes after caching, so one cached decode serves any radius. Without the option the
    // value is empty, toInt() gives 0 and the corners stay square.
    if (!image.isNull() && radius > 0)
        image = rounded(image, radius);
    return image;
}

QImage ImageStore::rounded(const QImage &image, int radius)
{
    // The result needs an alpha channel whatever format the source has, since the area outside the
    // clip path must stay transparent.
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(out.rect()), radius, radius);
    painter.setClipPath(path);
    painter.drawImage(0, 0, image);
    return out;
}

int ImageStore::decodeCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_decodes;
}

QImage ImageStore::decodeBase64(const QString &base64)
{
    if (base64.isEmpty())
        return {};
    // Characters outside Latin-1 become "?" in the conversion, which is not Base64, so such a text
    // also ends as a null image.
    auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    return QImage::fromData(*decoded);
}

QImage ImageStore::circle(const QImage &image, int diameter)
{
    QImage out(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath path;
    path.addEllipse(0, 0, diameter, diameter);
    painter.setClipPath(path);
    // Cover the circle with the middle square of the picture, cropping the longer side before
    // scaling: a picture far wider than tall (a logo the server sent) would otherwise be scaled
    // to gigabytes first.
    const int side = std::min(image.width(), image.height());
    // A 1000 by 300 picture gives a side of 300 and is cut from x = 350, y = 0.
    const QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    painter.drawImage(0, 0, square.scaled(diameter, diameter, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return out;
}

QString ImageStore::shopLogoSource(const QJsonValue &logo)
{
    const QImage decoded = logo.isString() ? decodeBase64(logo.toString()) : QImage();
    if (decoded.isNull())
        return QStringLiteral("qrc:/qt/qml/Brisko/assets/logo/logo_bg.png");
    const QString key = QStringLiteral("shop-logo-") + QString::number(qHash(logo.toString()), 16);
    // An unchanged logo is not drawn again. When it changes, the old picture is removed before the
    // new one is put, and the remembered key moves on last.
    if (key != m_shopLogoKey) {
        if (!m_shopLogoKey.isEmpty())
            remove(m_shopLogoKey);
        put(key, circle(decoded, 160));
        m_shopLogoKey = key;
    }
    return url(key);
}

QString ImageStore::packagedSource(const QString &resourcePath)
{
    const QString key = QStringLiteral("packaged-") + QString::number(qHash(resourcePath), 16);
    if (contains(key))
        return url(key);
    // The format named and taken as given, so that the reader asks no plug-in which format the
    // file is (asking loads them all).
    QImageReader reader(resourcePath, QFileInfo(resourcePath).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    // Nothing is stored on failure, so the next call tries again. The path begins with ":", so the
    // prefix gives a full "qrc:/..." address.
    if (image.isNull())
        return QStringLiteral("qrc") + resourcePath;
    put(key, image);
    return url(key);
}
