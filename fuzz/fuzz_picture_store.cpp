// The pictures the program shows from outside bytes: a product photo or a shop logo the server
// sent as Base64 (ImageStore: decoded when a tile shows it, at the size asked, with rounded
// corners; the logo clipped to a circle) and a logo file the owner picks (PicturePicking:
// decoded, scaled and written as the JPEG that is uploaded).
#include "fuzz_support.h"

#include "kit/image_store.h"
#include "kit/picture_picking.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonValue>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzSupport::startApplication<QGuiApplication>();
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const QString base64 = QString::fromLatin1(bytes.toBase64());

    ImageStore store;
    const QString url = store.putBase64(base64);
    FUZZ_CHECK(url.isEmpty() == base64.isEmpty());
    const QString key = url.section(QLatin1Char('/'), -1);
    QSize size1;
    store.image(key + QStringLiteral("?radius=12"), &size1, QSize(40, 30));
    QSize size2;
    store.image(key, &size2, QSize());
    store.shopLogoSource(QJsonValue(base64));
    // The server's text as it came, which need not be Base64 at all.
    ImageStore::decodeBase64(QString::fromLatin1(bytes));

    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("logo"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
        file.close();
        const QString jpeg = PicturePicking::encodeFile(path);
        FUZZ_CHECK(jpeg.isEmpty() || !QByteArray::fromBase64(jpeg.toLatin1()).isEmpty());
    }
    return 0;
}
