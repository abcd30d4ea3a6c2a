/*
 * Turns a camera photo or a chosen file into Base64 text. pickLogo tries the camera first and
 * falls back to the file chooser when there is no camera, no photo path or the photo cannot be
 * opened. Only a chosen file passes through encodeFile and toJpeg; the photo's bytes are encoded
 * as they are.
 */
#include "kit/picture_picking.h"

#include "core/console.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

QByteArray PicturePicking::toJpeg(const QImage &image, QSize size, int quality)
{
    // JPEG has no alpha channel, hence RGB32. The aspect ratio is not kept: 400 by 200 is squeezed
    // into 200 by 200.
    const QImage scaled = image.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    scaled.save(&buffer, "JPEG", quality);
    return bytes;
}

QString PicturePicking::encodeFile(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so that a picture taken sideways is encoded
    // upright.
    reader.setAutoTransform(true);
    // A logo is small; refuse absurd dimensions before decoding them.
    if (reader.size().isValid() && qint64(reader.size().width()) * reader.size().height() > 100'000'000LL)
        return {};
    const QImage image = reader.read();
    if (image.isNull()) {
        console(QStringLiteral("Not a picture: ") + reader.errorString());
        return {};
    }
    return QString::fromLatin1(toJpeg(image, QSize(200, 200), 50).toBase64());
}

QCoro::Task<QString> PicturePicking::pickLogo(PlatformServices platform)
{
    if (platform.camera) {
        const CameraResult photo = co_await platform.camera->takePhoto();
        if (!photo.path.isEmpty()) {
            QFile file(photo.path);
            if (file.open(QIODevice::ReadOnly))
                co_return QString::fromLatin1(file.readAll().toBase64());
        }
    }
    if (!platform.files)
        co_return QString();
    const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("gif")};
    const QString path = co_await platform.files->chooseFile(extensions);
    if (path.isEmpty())
        co_return QString();
    co_return encodeFile(path);
}
