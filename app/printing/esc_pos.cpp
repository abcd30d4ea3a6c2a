#include "printing/esc_pos.h"

#include <algorithm>
#include <cstring>

namespace EscPos {

namespace {
constexpr char esc = 0x1b;
constexpr char gs = 0x1d;
} // namespace

QByteArray reset()
{
    return QByteArray::fromRawData("\x1b\x40", 2);
}

QByteArray align(Alignment alignment)
{
    const char bytes[] = {esc, 'a', char(alignment)};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray feed(int lines)
{
    const char bytes[] = {esc, 'd', char(std::clamp(lines, 0, 255))};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray fullCut()
{
    const char bytes[] = {gs, 'V', 0};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray raster(const MonoRaster &dots, int rows)
{
    const int rowBytes = dots.bytesPerRow();
    if (dots.isNull() || rowBytes > 0xffff)
        return QByteArray();
    rows = std::clamp(rows, 1, 0xffff);
    const int bands = (dots.height() + rows - 1) / rows;
    QByteArray out(qsizetype(bands) * 8 + dots.bits().size(), Qt::Uninitialized);
    char *p = out.data();
    for (int top = 0; top < dots.height(); top += rows) {
        const int height = std::min(rows, dots.height() - top);
        const char header[] = {gs, 'v', '0', 0, char(rowBytes & 0xff), char(rowBytes >> 8), char(height & 0xff), char(height >> 8)};
        std::memcpy(p, header, sizeof header);
        p += sizeof header;
        const size_t size = size_t(rowBytes) * size_t(height);
        std::memcpy(p, dots.row(top), size);
        p += size;
    }
    return out;
}

QByteArray picture(const QImage &image, int threshold)
{
    const QByteArray bands = raster(MonoRaster::fromImage(image, threshold));
    if (bands.isEmpty())
        return QByteArray();
    return align(Alignment::Centre) + bands + align(Alignment::Left);
}

QByteArray receiptJob(const QImage &image)
{
    const QByteArray dots = picture(image);
    if (dots.isEmpty())
        return QByteArray();
    return reset() + dots + feed(2);
}

QByteArray billJob(const QImage &image)
{
    const QByteArray dots = picture(image);
    if (dots.isEmpty())
        return QByteArray();
    return reset() + dots + feed(2) + fullCut();
}

QImage fitToWidth(const QImage &image, int dots)
{
    if (image.isNull() || dots <= 0)
        return QImage();
    if (image.width() <= dots)
        return image;
    return image.scaledToWidth(dots, Qt::SmoothTransformation);
}

} // namespace EscPos
