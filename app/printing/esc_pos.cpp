/*
 * Builds printer byte streams from pictures. Bands computes where each header and dot row belongs,
 * so a buffer is sized once and the dots are packed straight into it. The two job functions wrap
 * those bands in reset, alignment, feed and an optional cut, while raster() copies dots that are
 * already packed. A picture that cannot be packed yields an empty array, never a partial job.
 */
#include "printing/esc_pos.h"

#include <algorithm>
#include <cstring>

namespace EscPos {

namespace {

constexpr char esc = 0x1b;
constexpr char gs = 0x1d;
constexpr int headerBytes = 8;

// Layout of a raster split into bands, each an 8-byte header followed by its rows. With 48 bytes a
// row, 600 rows and bands of 255 there are 3 bands, so size() is 3 * 8 + 48 * 600 = 28824.
struct Bands
{
    int rowBytes = 0;
    int height = 0;
    int rows = 0;

    // The width must fit the header's two-byte field, hence the upper bound.
    bool isValid() const { return rowBytes > 0 && rowBytes <= 0xffff && height > 0; }
    qsizetype size() const { return qsizetype((height + rows - 1) / rows) * headerBytes + qsizetype(rowBytes) * height; }
    // Where row y's dots go: after the headers of its own band and of every band before it.
    qsizetype rowOffset(int y) const { return qsizetype(y / rows + 1) * headerBytes + qsizetype(y) * rowBytes; }

    void writeHeaders(char *out) const
    {
        for (int top = 0; top < height; top += rows) {
            const int count = std::min(rows, height - top);
            // Both sizes go low byte first. The last band carries only the rows that remain, 90 of
            // 600 with bands of 255.
            const char header[] = {gs, 'v', '0', 0, char(rowBytes & 0xff), char(rowBytes >> 8), char(count & 0xff), char(count >> 8)};
            // A header sits just before its band's first row: with 48-byte rows, row 255 starts at
            // 2 * 8 + 255 * 48 = 12256 and its header at 12248, where row 254 ends.
            std::memcpy(out + rowOffset(top) - headerBytes, header, headerBytes);
        }
    }
};

Bands bandsFor(int width, int height, int rows)
{
    // Clamping rows to at least 1 keeps the divisions in Bands defined; the upper limit is what
    // the two-byte row count can hold.
    return Bands{width > 0 ? (width + 7) / 8 : 0, height, std::clamp(rows, 1, 0xffff)};
}

// The picture's bands appended to `out` with the dots packed straight into place: a job is
// one buffer written once. False, with `out` unchanged, when there is nothing to print.
bool appendBands(QByteArray &out, const QImage &image, int threshold)
{
    const Bands bands = bandsFor(image.width(), image.height(), bandRows);
    if (image.isNull() || !bands.isValid())
        return false;
    const qsizetype start = out.size();
    out.resize(start + bands.size());
    // Taken after the resize, which may move the buffer; `out` must not grow again while the dots
    // are packed through this pointer.
    char *base = out.data() + start;
    bands.writeHeaders(base);
    if (!MonoRaster::pack(image, threshold, [base, bands](int y) { return base + bands.rowOffset(y); })) {
        out.truncate(start);
        return false;
    }
    return true;
}

QByteArray job(const QImage &image, bool cut)
{
    const Bands bands = bandsFor(image.width(), image.height(), bandRows);
    if (image.isNull() || !bands.isValid())
        return QByteArray();
    QByteArray out;
    // The 16 spare bytes cover the commands around the picture, 14 at most: 2 for reset, and 3
    // each for two alignments, the feed and the cut.
    out.reserve(bands.size() + 16);
    out.append(reset());
    out.append(align(Alignment::Centre));
    if (!appendBands(out, image, MonoRaster::defaultThreshold))
        return QByteArray();
    out.append(align(Alignment::Left));
    out.append(feed(2));
    if (cut)
        out.append(fullCut());
    return out;
}

} // namespace

QByteArray reset()
{
    const char bytes[] = {esc, '@'};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray align(Alignment alignment)
{
    const char bytes[] = {esc, 'a', char(alignment)};
    // The size is passed explicitly because Left is a zero byte, which would otherwise end the
    // string early.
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
    const Bands bands = bandsFor(dots.width(), dots.height(), rows);
    if (dots.isNull() || !bands.isValid())
        return QByteArray();
    QByteArray out(bands.size(), Qt::Uninitialized);
    bands.writeHeaders(out.data());
    for (int top = 0; top < bands.height; top += bands.rows) {
        const int count = std::min(bands.rows, bands.height - top);
        // Rows of a MonoRaster lie back to back with the same row width, so a whole band is copied
        // at once.
        std::memcpy(out.data() + bands.rowOffset(top), dots.row(top), size_t(bands.rowBytes) * size_t(count));
    }
    return out;
}

QByteArray picture(const QImage &image, int threshold)
{
    QByteArray out = align(Alignment::Centre);
    if (!appendBands(out, image, threshold))
        return QByteArray();
    out.append(align(Alignment::Left));
    return out;
}

QByteArray receiptJob(const QImage &image)
{
    return job(image, false);
}

QByteArray billJob(const QImage &image)
{
    return job(image, true);
}

QImage fitToWidth(const QImage &image, int dots)
{
    if (image.isNull() || dots <= 0)
        return QImage();
    if (image.width() <= dots)
        return image;
    // The height follows the width: 800 x 1000 fitted to 576 dots becomes 576 x 720.
    const QImage scaled = image.scaledToWidth(dots, Qt::SmoothTransformation);
    // A picture so flat that its height rounds to no row at all keeps one, so that a picture
    // still prints as one.
    return scaled.isNull() ? image.scaled(dots, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : scaled;
}

} // namespace EscPos
