// Batch logo watermark benchmark: 12-megapixel JPEG photos (a noisy one and a smooth one, made
// here) stamped with a 500 x 250 PNG logo with alpha at the bottom-right corner, through the
// program's own pipeline and, in the same run, through ImageMagick:
//   convert photo logo -geometry +X+Y -composite out.png
// ImageMagick gets the logo already scaled to the size the pipeline draws it at (800 x 400), so
// both do the same work: decode, draw, encode PNG, write. Reports time per photo and output size
// for each, and their ratios. ImageMagick is not a dependency of the program: install the
// "imagemagick" package to compare; without it only the pipeline's figures are printed.
//   watermark_bench [ROUNDS]   (each round runs both photos; default 3)
#include "watermark_engine.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A busy scene at high ISO: fine texture everywhere plus per-pixel sensor noise.
QImage noisyPhoto()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    QRandomGenerator random(7);
    for (int y = 0; y < kHeight; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const double texture = 60 * std::sin(x * 0.05) * std::cos(y * 0.07) + 40 * std::sin((x + y) * 0.013);
            for (int c = 0; c < 3; ++c) {
                const int noise = int(random.bounded(48)) - 24;
                row[3 * x + c] = uchar(std::clamp(int(120 + texture + c * 20) + noise, 0, 255));
            }
        }
    }
    return image;
}

// A studio product shot: soft background gradient, a few soft-edged objects, little noise.
QImage smoothPhoto()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    QRandomGenerator random(11);
    for (int y = 0; y < kHeight; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const double dx = (x - 2000) / 900.0, dy = (y - 1600) / 700.0;
            const double object = std::exp(-(dx * dx + dy * dy) * 2);
            const double shade = 200 - y * 0.02 + 10 * std::sin(x * 0.002);
            const int noise = int(random.bounded(5)) - 2;
            row[3 * x] = uchar(std::clamp(int(shade * (1 - object) + 180 * object) + noise, 0, 255));
            row[3 * x + 1] = uchar(std::clamp(int(shade * (1 - object) + 60 * object) + noise, 0, 255));
            row[3 * x + 2] = uchar(std::clamp(int((shade - 15) * (1 - object) + 40 * object) + noise, 0, 255));
        }
    }
    return image;
}

// A round badge with a soft shadow and a translucent band: every alpha level occurs.
QImage logoPicture()
{
    QImage image(500, 250, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawRoundedRect(QRectF(14, 14, 480, 230), 40, 40);
    painter.setBrush(QColor(200, 20, 40, 230));
    painter.drawRoundedRect(QRectF(5, 5, 480, 230), 40, 40);
    painter.setBrush(QColor(255, 255, 255, 140));
    painter.drawEllipse(QRectF(40, 40, 160, 160));
    painter.setBrush(QColor(255, 220, 0, 200));
    painter.drawRect(QRectF(230, 100, 220, 50));
    return image;
}

QString imageMagick()
{
    // The distribution's program itself, so that no wrapper in the path is timed with it.
    for (const QString &candidate : {QStringLiteral("/usr/bin/convert-im6.q16"), QStringLiteral("/usr/bin/convert")})
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    return QStandardPaths::findExecutable(QStringLiteral("convert"));
}

struct Figures
{
    std::vector<double> ms;
    std::vector<qint64> bytes;
};

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    QTemporaryDir dir;
    const QString noisy = dir.filePath(QStringLiteral("noisy.jpg"));
    const QString smooth = dir.filePath(QStringLiteral("smooth.jpg"));
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    const QString scaledLogo = dir.filePath(QStringLiteral("logo-800.png"));
    std::printf("Making two %d x %d JPEG photos (quality 90) and a 500 x 250 logo with alpha...\n", kWidth, kHeight);
    noisyPhoto().save(noisy, "JPEG", 90);
    smoothPhoto().save(smooth, "JPEG", 90);
    const QImage logoImage = logoPicture();
    logoImage.save(logo, "PNG");
    logoImage.scaled(800, 400, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(scaledLogo, "PNG");
    std::printf("JPEG sizes: noisy %lld bytes, smooth %lld bytes\n", QFileInfo(noisy).size(), QFileInfo(smooth).size());

    const QStringList kinds{QStringLiteral("noisy"), QStringLiteral("smooth")};
    QStringList photos;
    for (int i = 0; i < rounds; ++i)
        photos << noisy << smooth;

    // The program's pipeline: one run over the whole batch, timed from one saved photo to the next.
    Figures ours[2];
    {
        WatermarkJob job{photos, logo, 4, dir.filePath(QStringLiteral("ours"))};
        QElapsedTimer clock;
        qint64 last = 0;
        WatermarkEngine::Hooks hooks;
        hooks.saved = [&](int index, const QString &file) {
            const qint64 now = clock.nsecsElapsed();
            ours[index % 2].ms.push_back(double(now - last) / 1e6);
            ours[index % 2].bytes.push_back(QFileInfo(file).size());
            last = now;
        };
        clock.start();
        const WatermarkOutcome outcome = WatermarkEngine::run(job, hooks);
        if (outcome.status != WatermarkOutcome::Status::Done) {
            std::fprintf(stderr, "The pipeline failed: %s\n", qPrintable(outcome.error));
            return 1;
        }
    }

    const QString convert = imageMagick();
    Figures theirs[2];
    if (convert.isEmpty()) {
        std::printf("ImageMagick's convert is not installed (package \"imagemagick\", for this comparison only): "
                    "skipping the comparison.\n");
    } else {
        for (int i = 0; i < photos.size(); ++i) {
            const QString out = dir.filePath(QStringLiteral("im-%1.png").arg(i));
            QElapsedTimer clock;
            clock.start();
            QProcess process;
            process.start(convert, {photos[i], scaledLogo, QStringLiteral("-geometry"), QStringLiteral("+3180+2580"),
                                    QStringLiteral("-composite"), out});
            process.waitForFinished(-1);
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            if (process.exitCode() != 0) {
                std::fprintf(stderr, "convert failed: %s\n", process.readAllStandardError().constData());
                return 1;
            }
            theirs[i % 2].ms.push_back(ms);
            theirs[i % 2].bytes.push_back(QFileInfo(out).size());
        }
    }

    std::printf("\n%d rounds, %d cores, %s\n", rounds, QThread::idealThreadCount(),
                convert.isEmpty() ? "pipeline only" : qPrintable(QStringLiteral("ImageMagick: ") + convert));
    std::printf("%-7s %12s %12s %8s %14s %14s %8s\n", "photo", "ours ms", "IM ms", "speed", "ours bytes", "IM bytes", "size");
    for (int k = 0; k < 2; ++k) {
        const double oursMs = mean(ours[k].ms);
        const qint64 oursBytes = ours[k].bytes.front();
        if (theirs[k].ms.empty()) {
            std::printf("%-7s %12.0f %12s %8s %14lld %14s %8s\n", qPrintable(kinds[k]), oursMs, "-", "-", oursBytes, "-", "-");
            continue;
        }
        const double theirMs = mean(theirs[k].ms);
        const qint64 theirBytes = theirs[k].bytes.front();
        std::printf("%-7s %12.0f %12.0f %7.2fx %14lld %14lld %7.3fx\n", qPrintable(kinds[k]), oursMs, theirMs,
                    theirMs / oursMs, oursBytes, theirBytes, double(oursBytes) / double(theirBytes));
    }
    std::printf("speed: ImageMagick's time / ours (higher is better); size: ours / ImageMagick's (lower is better)\n");
    return 0;
}
