#include "watermark_engine.h"

#include "image_decode.h"
#include "logo_stamp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <future>
#include <system_error>

namespace WatermarkEngine {
namespace {

// Beyond this a photo is decoded only when its turn comes.
constexpr qint64 kPrefetchPixels = 50'000'000;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

ImageDecode::Result decodePhoto(const QString &path)
{
    return ImageDecode::decodeFile(path, ImageDecode::Channels::Source);
}

std::future<ImageDecode::Result> decodeAhead(const QString &path)
{
    try {
        return std::async(std::launch::async, decodePhoto, path);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, decodePhoto, path); // no thread to spare
    }
}

// Writes `png` as "brisko-<ms>.png" in `folder`. When that name is taken (a photo saved earlier in
// the same millisecond, or any file already there) the name gets "-1", "-2"... before ".png": a file
// that exists is never replaced. Returns the path written, or an empty text with `error` set; a
// file left half written is removed.
QString save(const QByteArray &png, const QString &folder, qint64 ms, QString *error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("the folder %1 cannot be created").arg(shown(folder));
        return {};
    }
    const QDir dir(folder);
    for (int suffix = 0; suffix < 10000; ++suffix) {
        const QString name = suffix == 0 ? QStringLiteral("brisko-%1.png").arg(ms)
                                         : QStringLiteral("brisko-%1-%2.png").arg(ms).arg(suffix);
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            *error = QStringLiteral("the folder %1 cannot be written (%2)").arg(shown(folder), file.errorString());
            return {};
        }
        const bool written = file.write(png) == png.size() && file.flush();
        file.close();
        if (!written || file.error() != QFileDevice::NoError) {
            *error = QStringLiteral("writing %1 failed (%2)").arg(shown(file.fileName()), file.errorString());
            file.remove();
            return {};
        }
        return file.fileName();
    }
    *error = QStringLiteral("the folder %1 has no free name left for this millisecond").arg(shown(folder));
    return {};
}

} // namespace

QString builtInLogo()
{
    return QStringLiteral(":/watermark/logo.png");
}

QString defaultOutputFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/Velmora");
}

WatermarkOutcome run(const WatermarkJob &job, const Hooks &hooks)
{
    WatermarkOutcome outcome;
    const auto cancelled = [&] {
        if (!hooks.cancelled || !hooks.cancelled())
            return false;
        outcome.status = WatermarkOutcome::Status::Cancelled;
        return true;
    };
    const auto fail = [&](int index, const QString &path, const QString &error) {
        outcome.status = WatermarkOutcome::Status::Failed;
        outcome.failedIndex = index;
        outcome.failedPath = path;
        outcome.error = error;
        return outcome;
    };

    const QString logoPath = job.logoPath.isEmpty() ? builtInLogo() : job.logoPath;
    const ImageDecode::Result logo = ImageDecode::decodeFile(logoPath, ImageDecode::Channels::Rgba);
    if (!logo.error.isEmpty())
        return fail(0, logoPath, QStringLiteral("The logo %1 cannot be used: %2").arg(shown(logoPath), logo.error));

    // The next photo is decoded on another thread while the current one is encoded and saved, which
    // fills the gaps the encoder leaves on the cores. Saving, reporting and failing stay strictly in
    // the photos' order: a photo that cannot be decoded stops the run only once the ones before it
    // are saved. Not done after a very large photo, so that two of those are never held at once.
    std::future<ImageDecode::Result> next;
    for (int i = 0; i < job.photos.size(); ++i) {
        if (cancelled())
            return outcome;
        const QString &path = job.photos.at(i);
        QByteArray png;
        {
            ImageDecode::Result photo = next.valid() ? next.get() : decodePhoto(path);
            if (i + 1 < job.photos.size() && photo.error.isEmpty()
                && qint64(photo.picture.width) * photo.picture.height <= kPrefetchPixels)
                next = decodeAhead(job.photos.at(i + 1));
            if (!photo.error.isEmpty())
                return fail(i, path, QStringLiteral("The photo %1 cannot be used: %2").arg(shown(path), photo.error));
            LogoStamp::stamp(photo.picture, logo.picture, job.corner);
            QString error;
            png = PngWriter::encode(photo.picture, hooks.png, &error);
            if (png.isEmpty())
                return fail(i, path, QStringLiteral("The photo %1 cannot be encoded: %2").arg(shown(path), error));
        }
        if (cancelled())
            return outcome;
        const qint64 ms = hooks.now ? hooks.now() : QDateTime::currentMSecsSinceEpoch();
        QString error;
        const QString file = save(png, job.outputFolder, ms, &error);
        if (file.isEmpty())
            return fail(i, job.outputFolder, QStringLiteral("The photo %1 cannot be saved: %2").arg(shown(path), error));
        outcome.saved.append(file);
        if (hooks.saved)
            hooks.saved(i, file);
    }
    return outcome;
}

} // namespace WatermarkEngine
