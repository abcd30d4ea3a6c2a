#pragma once

#include <QByteArray>
#include <QImage>
#include <functional>

// A picture reduced to black and white dots the way thermal printers take it: rows top to
// bottom, ceil(width / 8) bytes a row, bit 1 = black, most significant bit leftmost, the unused
// bits at the right of each row white (0).
//
// The reduction is a plain threshold, no dithering: receipts and bills are text, QR codes and
// lines, which dithering would fray. Transparent parts count as white paper.
class MonoRaster
{
public:
    static constexpr int defaultThreshold = 128;

    MonoRaster() = default;
    // A dot is black when the luminance (0..255) of the pixel laid over white is below
    // `threshold`; 0 leaves everything white, 256 makes everything black.
    static MonoRaster fromImage(const QImage &image, int threshold = defaultThreshold);
    // The same dots written where `rowAt(y)` points, ceil(width / 8) bytes a row, every byte
    // written; false, with nothing written, for a null picture. Lets a print job take the dots
    // in place instead of copying them.
    static bool pack(const QImage &image, int threshold, const std::function<char *(int y)> &rowAt);

    bool isNull() const { return m_width <= 0 || m_height <= 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int bytesPerRow() const { return (m_width + 7) / 8; }
    const QByteArray &bits() const { return m_bits; }
    const char *row(int y) const { return m_bits.constData() + qsizetype(y) * bytesPerRow(); }
    bool isBlack(int x, int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    QByteArray m_bits;
};
