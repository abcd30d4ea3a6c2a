// What a thermal printer would make of an ESC/POS job in a file: its commands on one line, and
// the dots of its raster as a picture. For checks of jobs that reached a printer's port outside
// the tests (the Windows build's smoke test, through Wine's spooler).
//   esc_pos_picture JOB PICTURE.png
// Exit code 0 when the whole job was read and holds a raster, 1 otherwise.
#include "esc_pos_decoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: esc_pos_picture JOB PICTURE.png\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    const Decoded job = decode(file.readAll());
    std::printf("commands: %s\n", qPrintable(job.commands.join(QStringLiteral(", "))));
    if (!job.error.isEmpty()) {
        std::printf("error: %s\n", qPrintable(job.error));
        return 1;
    }
    if (job.rows.isEmpty()) {
        std::printf("error: no raster\n");
        return 1;
    }
    // Bit 1 is a black dot, most significant bit leftmost: QImage's Mono with black at index 1.
    QImage picture(job.widthBytes * 8, int(job.rows.size()), QImage::Format_Mono);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    qint64 black = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const QByteArray &row = job.rows.at(y);
        std::memcpy(picture.scanLine(y), row.constData(), size_t(job.widthBytes));
        for (char byte : row)
            black += __builtin_popcount(uchar(byte));
    }
    if (!picture.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "%s could not be written\n", argv[2]);
        return 1;
    }
    std::printf("raster: %d x %d dots in %lld bands, %.1f %% black\n", picture.width(), picture.height(),
                qlonglong(job.bandHeights.size()), 100.0 * double(black) / (double(picture.width()) * picture.height()));
    return 0;
}
