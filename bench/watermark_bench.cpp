// Batch logo watermark benchmark: 12-megapixel JPEG photos (a noisy one and a smooth one, made
// here) stamped with a 500 x 250 PNG logo with alpha at the bottom-right corner, through the
// program's own pipeline and, in the same run, through ImageMagick:
//   convert photo logo -geometry +X+Y -composite out.png
// ImageMagick gets the logo already scaled to the size the pipeline draws it at (800 x 400), so
// both do the same work: decode, draw, encode PNG, write. Reports time per photo and output size
// for each, and their ratios; also the processor time each used (the pipeline's over both cores),
// which stays meaningful when other work shares the machine. ImageMagick is not a dependency of
// the program: install the "imagemagick" package to compare; without it only the pipeline's
// figures are printed.
//   watermark_bench [ROUNDS [LEVEL...]]   each round runs both photos (default 3); the pipeline
//                                         runs once per deflate LEVEL given (default: its own)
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
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include <sys/resource.h>
#include <time.h>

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
    std::vector<double> cpuMs;
    std::vector<qint64> bytes;
};

double processCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double childrenCpuMs()
{
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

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

    std::vector<int> levels;
    for (int i = 2; i < argc; ++i)
        levels.push_back(atoi(argv[i]));
    if (levels.empty())
        levels.push_back(PngWriteOptions().level);

    // The program's pipeline: one run over the whole batch, timed from one saved photo to the next.
    std::vector<std::array<Figures, 2>> ours(levels.size());
    for (std::size_t l = 0; l < levels.size(); ++l) {
        WatermarkJob job{photos, logo, 4, dir.filePath(QStringLiteral("ours-%1").arg(l))};
        QElapsedTimer clock;
        qint64 last = 0;
        double lastCpu = processCpuMs();
        WatermarkEngine::Hooks hooks;
        hooks.png.level = levels[l];
        hooks.saved = [&](int index, const QString &file) {
            const qint64 now = clock.nsecsElapsed();
            const double cpu = processCpuMs();
            ours[l][std::size_t(index % 2)].ms.push_back(double(now - last) / 1e6);
            ours[l][std::size_t(index % 2)].cpuMs.push_back(cpu - lastCpu);
            ours[l][std::size_t(index % 2)].bytes.push_back(QFileInfo(file).size());
            last = now;
            lastCpu = cpu;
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
            const double cpuBefore = childrenCpuMs();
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
            theirs[i % 2].cpuMs.push_back(childrenCpuMs() - cpuBefore);
            theirs[i % 2].bytes.push_back(QFileInfo(out).size());
        }
    }

    double load[1] = {0};
    getloadavg(load, 1);
    std::printf("\n%d rounds, %d cores, load average %.1f, %s\n", rounds, QThread::idealThreadCount(), load[0],
                convert.isEmpty() ? "pipeline only" : qPrintable(QStringLiteral("ImageMagick: ") + convert));
    std::printf("%-7s %-9s %9s %9s %11s\n", "photo", "program", "ms/photo", "cpu ms", "bytes");
    for (int k = 0; k < 2; ++k) {
        const auto print = [&](const QString &name, const Figures &f) {
            std::printf("%-7s %-9s %9.0f %9.0f %11lld\n", qPrintable(kinds[k]), qPrintable(name), mean(f.ms), mean(f.cpuMs), f.bytes.front());
        };
        for (std::size_t l = 0; l < levels.size(); ++l)
            print(QStringLiteral("ours L%1").arg(levels[l]), ours[l][std::size_t(k)]);
        if (theirs[k].ms.empty())
            continue;
        print(QStringLiteral("IM"), theirs[k]);
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const Figures &f = ours[l][std::size_t(k)];
            std::printf("%-7s IM / ours L%d: %.2fx faster, %.2fx the processor time; ours / IM: %.3fx the size\n", qPrintable(kinds[k]),
                        levels[l], mean(theirs[k].ms) / mean(f.ms), mean(f.cpuMs) / mean(theirs[k].cpuMs),
                        double(f.bytes.front()) / double(theirs[k].bytes.front()));
        }
    }
    return 0;
}
