// The ESC/POS generator: a picture of any format and size (a receipt, a parcel bill, a logo
// drawn into one) reduced to dots and packed into the printer's raster bands, as every print
// job does. The dots are checked against the plain per-pixel rule of MonoRaster (so the fast
// paths agree with it), and the bands against the layout of GS v 0.
//
// Input: a format byte, the width and the height (two bytes each, little-endian), a threshold
// byte, a paper byte, a band-height byte, then the pixels' bytes (repeated to fill the picture).
#include "fuzz_support.h"

#include "kit/shop_printer.h"
#include "printing/esc_pos.h"
#include "printing/mono_raster.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxWidth = 1200;
constexpr int kMaxHeight = 300;

const QImage::Format kFormats[] = {
    QImage::Format_Grayscale8, QImage::Format_RGB32,  QImage::Format_ARGB32,   QImage::Format_ARGB32_Premultiplied,
    QImage::Format_Grayscale16, QImage::Format_RGB888, QImage::Format_RGBA8888, QImage::Format_Mono,
    QImage::Format_Indexed8,    QImage::Format_RGB16,  QImage::Format_Alpha8,   QImage::Format_RGBA64,
};

// Whether the pixel at x of a row in the format MonoRaster packs is black, by the documented
// rule: luminance over white below the threshold.
bool blackAt(const QImage &source, int x, int y, int threshold)
{
    const int limit = 256 * (threshold - 255);
    if (source.format() == QImage::Format_Grayscale8)
        return source.constScanLine(y)[x] < threshold;
    const quint32 p = reinterpret_cast<const quint32 *>(source.constScanLine(y))[x];
    const int a = int(p >> 24);
    const int weighted = 29 * int(p & 0xff) + 150 * int((p >> 8) & 0xff) + 77 * int((p >> 16) & 0xff);
    if (source.format() == QImage::Format_ARGB32)
        return weighted * a / 255 - 256 * a < limit;
    return weighted - 256 * a < limit;
}

void checkDots(const QImage &image, const MonoRaster &dots, int threshold)
{
    FUZZ_CHECK(dots.width() == image.width() && dots.height() == image.height());
    FUZZ_CHECK(dots.bits().size() == qsizetype(dots.bytesPerRow()) * dots.height());
    // The padding at the right of each row is white.
    const int padding = dots.bytesPerRow() * 8 - dots.width();
    for (int y = 0; y < dots.height(); ++y)
        FUZZ_CHECK((uchar(dots.row(y)[dots.bytesPerRow() - 1]) & ((1 << padding) - 1)) == 0);
    if (threshold <= 0 || threshold > 255) {
        for (int y = 0; y < dots.height(); ++y)
            for (int x = 0; x < dots.width(); ++x)
                FUZZ_CHECK(dots.isBlack(x, y) == (threshold > 255));
        return;
    }
    QImage source = image;
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    case QImage::Format_Grayscale16:
        source = image.convertToFormat(QImage::Format_Grayscale8);
        break;
    default:
        source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        break;
    }
    for (int y = 0; y < dots.height(); ++y)
        for (int x = 0; x < dots.width(); ++x)
            FUZZ_CHECK(dots.isBlack(x, y) == blackAt(source, x, y, threshold));
}

// The GS v 0 bands of `dots`, `rows` rows each at most.
void checkRaster(const QByteArray &raster, const MonoRaster &dots, int rows)
{
    qsizetype at = 0;
    for (int top = 0; top < dots.height(); top += rows) {
        const int count = std::min(rows, dots.height() - top);
        FUZZ_CHECK(raster.size() >= at + 8);
        FUZZ_CHECK(raster.mid(at, 4) == QByteArray("\x1dv0\0", 4));
        FUZZ_CHECK(uchar(raster[at + 4]) + 256 * uchar(raster[at + 5]) == dots.bytesPerRow());
        FUZZ_CHECK(uchar(raster[at + 6]) + 256 * uchar(raster[at + 7]) == count);
        at += 8;
        const qsizetype bytes = qsizetype(dots.bytesPerRow()) * count;
        FUZZ_CHECK(raster.size() >= at + bytes);
        FUZZ_CHECK(std::memcmp(raster.constData() + at, dots.row(top), std::size_t(bytes)) == 0);
        at += bytes;
    }
    FUZZ_CHECK(at == raster.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzSupport::startApplication<QGuiApplication>();
    if (size < 8)
        return 0;
    const QImage::Format format = kFormats[data[0] % std::size(kFormats)];
    const int width = (data[1] | data[2] << 8) % (kMaxWidth + 1);
    const int height = (data[3] | data[4] << 8) % (kMaxHeight + 1);
    const int threshold = data[5] == 255 ? 256 : data[5] == 254 ? -1 : data[5];
    const int paper = data[6] == 0 ? EscPos::paper58Dots : data[6] == 1 ? EscPos::paper80Dots : data[6] * 4;
    const int rows = 1 + data[7];
    const std::uint8_t *pixels = data + 8;
    const std::size_t pixelBytes = size - 8;

    QImage image(width, height, format);
    if (!image.isNull()) {
        if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono) {
            QList<QRgb> colours;
            for (int i = 0; i < (format == QImage::Format_Mono ? 2 : 256); ++i)
                colours << qRgba(i * 37, i * 91, i * 13, pixelBytes ? pixels[i % pixelBytes] : 255);
            image.setColorTable(colours);
        }
        for (int y = 0; y < height; ++y) {
            uchar *line = image.scanLine(y);
            const qsizetype lineBytes = image.bytesPerLine();
            for (qsizetype i = 0; i < lineBytes; ++i)
                line[i] = pixelBytes ? pixels[(qsizetype(y) * lineBytes + i) % qsizetype(pixelBytes)] : 0xff;
        }
    }

    const MonoRaster dots = MonoRaster::fromImage(image, threshold);
    FUZZ_CHECK(dots.isNull() == image.isNull());
    if (!dots.isNull()) {
        checkDots(image, dots, threshold);
        checkRaster(EscPos::raster(dots, rows), dots, rows);
    }
    const QByteArray picture = EscPos::picture(image, threshold);
    FUZZ_CHECK(picture.isEmpty() == image.isNull());
    for (PrinterChannel channel : {PrinterChannel::Bluetooth, PrinterChannel::Usb}) {
        const QByteArray job = ShopPrinter::job(image, channel, paper);
        FUZZ_CHECK(job.isEmpty() == (image.isNull() || paper <= 0));
        if (!job.isEmpty())
            FUZZ_CHECK(job.startsWith("\x1b@"));
    }
    return 0;
}
