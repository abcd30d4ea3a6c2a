#pragma once

#include <QCache>
#include <QHash>
#include <QSet>
#include <QImage>
#include <QJsonValue>
#include <QMutex>
#include <QQuickImageProvider>
#include <QTemporaryFile>
#include <memory>

// Pictures decoded once in C++ and shown by QML as "image://store/<key>". Screens put a
// decoded picture under a key; the QML image asks for it by that key. The application makes
// one and hands it out through the context; its QML engine reads from it.
class ImageStore
{
public:
    // A provider for one QML engine (which owns it), reading from `store` for as long as the
    // engine asks, whichever of the two goes first.
    static QQuickImageProvider *createProvider(std::shared_ptr<ImageStore> store);
    static QString url(const QString &key);

    void put(const QString &key, const QImage &image);
    // A picture kept as its Base64 text and decoded when first shown, so a list of thousands
    // of photos costs nothing until a photo is on screen. The texts are kept in a temporary
    // file of the store's own (in memory only when that file cannot be written) and read back
    // by the thread that decodes them, so they take no memory either. Decoded pictures are
    // kept in a cache bounded by `decodedCacheBytes` (about 100 of the counter's 200-pixel
    // tiles, five screenfuls; over a thousand of the product list's small ones): scrolling back
    // a few screens does not decode again, and a fling through thousands of photos holds no
    // more than that. Returns the URL to show it by, or an empty text when `base64` is empty.
    // The key follows the content, so a changed photo gets a new URL. A text moved in is
    // turned into bytes where it stands.
    QString putBase64(QString base64);
    static constexpr qsizetype decodedCacheBytes = 16LL * 1024 * 1024;
    void remove(const QString &key);
    bool contains(const QString &key) const;

    QImage image(const QString &key, QSize *size, const QSize &requestedSize) const;
    // How many Base64 pictures have been decoded so far (benchmarks check "once each").
    int decodeCount() const;
    // Moves the store's index of kept texts into allocations of its own: after a list's parse,
    // whose large pieces it was made between, has gone.
    void compact();
    // How many bytes of Base64 texts the store holds in memory (not in its file).
    qsizetype encodedBytesInMemory() const;

    // A picture packaged with the program (a resource path such as
    // ":/qt/qml/Brisko/assets/logo/logo.png"), decoded once by its file's format and kept, as the
    // URL to show it by; the resource's own address when it cannot be decoded. A picture shown by
    // its own address makes Qt Quick load every image format plug-in (TIFF, WebP, MNG... and the
    // libraries they link); through the store it needs none, so the first screen does without.
    QString packagedSource(const QString &resourcePath);

    // The shop logo of a session record ("logo", Base64) clipped to a circle, as the URL to
    // show it by; the packaged logo when there is none or it is not a picture. The key follows
    // the logo's content, so a replaced logo gets a new URL, and the store keeps only the
    // current one.
    QString shopLogoSource(const QJsonValue &logo);

    // A Base64 picture decoded and clipped to a circle of `diameter` pixels; a null image
    // when the text is not a picture.
    static QImage decodeBase64(const QString &base64);
    static QImage circle(const QImage &image, int diameter);
    // The picture with its corners rounded by `radius` pixels.
    static QImage rounded(const QImage &image, int radius);

private:
    struct Span
    {
        qint64 offset = 0;
        qint64 size = 0;
    };
    // The text kept under `key`, from memory or from the file; empty when there is none.
    QByteArray encoded(const QString &key) const;
    // Appends `text` to the file; false when the file cannot be opened or written.
    bool keepInFile(const QString &key, const QByteArray &text);

    mutable QMutex m_mutex;
    QHash<QString, QImage> m_images;       // put() pictures: kept for the run
    QHash<QString, QByteArray> m_encoded;  // putBase64() texts the file could not take
    QHash<QString, Span> m_kept;           // putBase64() texts in the file: where each stands
    // The file is written on the thread that puts texts and read on the one that decodes them;
    // its own lock keeps a read's seek and read together without holding up the lookups.
    mutable QMutex m_fileMutex;
    mutable QTemporaryFile m_file;
    qint64 m_fileEnd = 0;
    bool m_fileFailed = false;
    QCache<QString, QImage> m_decoded{int(decodedCacheBytes / 1024)}; // cost in KiB
    QSet<QString> m_notPictures;
    int m_decodes = 0;
    QString m_shopLogoKey;
};
