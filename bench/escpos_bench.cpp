// ESC/POS benchmark: a 576 x 2000 receipt-like picture turned into a print job, against the
// floor of copying as many bytes as the job's dots take (72 bytes x 2000 rows), in one run.
// Reports the median of several repetitions for each picture format the program meets:
// premultiplied (a captured view), ARGB32 (a decoded PNG with alpha), grey.
//   escpos_bench [REPETITIONS]
#include "printing/esc_pos.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int width = 576;
constexpr int height = 2000;

// Needs at least one value, which main ensures by running at least one repetition. The default 31
// repetitions give index 15, the true middle; an even number gives the upper of the middle two.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lines of text, rules, a QR-code-like block and a framed footer on white, like a receipt.
QImage receiptPicture()
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    int y = 30;
    painter.drawText(QRect(0, 0, width, 60), Qt::AlignCenter, QStringLiteral("RECEIPT No. 000123"));
    for (int line = 0; y < 1500; ++line, y += 28) {
        if (line % 12 == 11) {
            painter.fillRect(10, y + 12, width - 20, 3, Qt::black);
            continue;
        }
        painter.drawText(10, y + 20, QStringLiteral("Item %1  Noodle soup, large").arg(line));
        painter.drawText(QRect(0, y, width - 10, 28), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1,000.00 LAK").arg(line * 7 + 15));
    }
    // The fixed seed gives the same pattern, and so the same dots to convert, in each run. The
    // block is 33 * 8 = 264 pixels wide, centred by the left edge (576 - 264) / 2 = 156, and ends
    // at 1804, above the frame at 1850.
    QRandomGenerator random(42);
    for (int row = 0; row < 33; ++row)
        for (int col = 0; col < 33; ++col)
            if (random.bounded(2))
                painter.fillRect(156 + col * 8, 1540 + row * 8, 8, 8, Qt::black);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRoundedRect(188, 1850, 200, 80, 10, 10);
    painter.drawText(QRect(188, 1850, 200, 80), Qt::AlignCenter, QStringLiteral("Thank you!"));
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // A platform set by the caller is kept. The choice has to be made before the application
    // object, which in turn must exist before text is drawn.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Zero, a negative number or text that is no number becomes one repetition.
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 31;

    // All formats come from one picture and are converted before the timing, so the figures
    // compare the job's work on each format alone.
    const QImage premultiplied = receiptPicture();
    const QList<QPair<const char *, QImage>> pictures{
        {"premultiplied", premultiplied},
        {"ARGB32", premultiplied.convertToFormat(QImage::Format_ARGB32)},
        {"grey", premultiplied.convertToFormat(QImage::Format_Grayscale8)},
    };

    // One bit a dot, rounded up to whole bytes: 583 / 8 gives 72 bytes a row, 144,000 in all.
    const size_t rasterBytes = size_t((width + 7) / 8) * height;
    // Both buffers are written here, so the timed copy doesn't pay for touching fresh memory.
    std::vector<char> from(rasterBytes, '\x5a'), to(rasterBytes);
    // Volatile, so that the copy and the jobs have a result that is used and can't be optimised
    // away.
    volatile size_t sink = 0;
    std::vector<double> floorUs;
    std::vector<std::vector<double>> jobUs(pictures.size());
    qsizetype jobBytes = 0;
    // The floor and all formats are timed in each repetition, so a slow spell of the machine
    // touches them alike.
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer timer;
        timer.start();
        std::memcpy(to.data(), from.data(), rasterBytes);
        floorUs.push_back(double(timer.nsecsElapsed()) / 1000.0);
        sink = sink + size_t(to[size_t(r) % rasterBytes]);
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            timer.restart();
            const QByteArray job = EscPos::receiptJob(pictures[i].second);
            jobUs[size_t(i)].push_back(double(timer.nsecsElapsed()) / 1000.0);
            // Read after the time is taken; the report shows the size of the last job made, the
            // grey one.
            jobBytes = job.size();
            sink = sink + size_t(job.size());
        }
    }
    const double floor = median(floorUs);
    std::printf("picture %dx%d, job %lld bytes, %d repetitions, medians:\n", width, height, static_cast<long long>(jobBytes), repetitions);
    std::printf("  floor (memcpy of %zu bytes): %.1f us\n", rasterBytes, floor);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const double us = median(jobUs[size_t(i)]);
        std::printf("  receipt job from %-13s: %.1f us, %.1fx the floor\n", pictures[i].first, us, us / floor);
    }
    return sink == 0 ? 1 : 0;
}
