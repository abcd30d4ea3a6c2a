#include "printing/mono_raster.h"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define BRISKO_RASTER_SSE2 1
#include <emmintrin.h>
#endif

// Luminance with Rec. 601 weights scaled to sum 256, so an opaque grey v has luminance v
// exactly. With the pixel laid over white, 256 * luminance = S - 256 * a + 65280 where
// S = 29 b + 150 g + 77 r of the premultiplied colour, so "luminance < t" becomes
// S - 256 a < 256 (t - 255): one comparison per pixel with no division.

namespace {

constexpr int weightB = 29;
constexpr int weightG = 150;
constexpr int weightR = 77;

constexpr std::array<uint8_t, 256> makeReversed()
{
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        int r = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (i & (1 << bit))
                r |= 0x80 >> bit;
        table[i] = uint8_t(r);
    }
    return table;
}
// Movemask puts the leftmost pixel in bit 0; the printer wants it in bit 7.
constexpr std::array<uint8_t, 256> reversed = makeReversed();

inline int weighted(uint32_t p)
{
    return weightB * int(p & 0xff) + weightG * int((p >> 8) & 0xff) + weightR * int((p >> 16) & 0xff);
}

inline bool blackPremultiplied(uint32_t p, int limit)
{
    return weighted(p) - 256 * int(p >> 24) < limit;
}

inline bool blackStraight(uint32_t p, int limit)
{
    const int a = int(p >> 24);
    return weighted(p) * a / 255 - 256 * a < limit;
}

void packGrey(const uchar *src, int width, uchar *dst, int threshold)
{
    int x = 0;
#ifdef BRISKO_RASTER_SSE2
    // Unsigned "less than" through a signed compare of both sides shifted by 128.
    const __m128i bias = _mm_set1_epi8(char(0x80));
    const __m128i limit = _mm_set1_epi8(char(threshold ^ 0x80));
    for (; x + 16 <= width; x += 16) {
        const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + x)), bias);
        const int mask = _mm_movemask_epi8(_mm_cmplt_epi8(v, limit));
        dst[x / 8] = reversed[mask & 0xff];
        dst[x / 8 + 1] = reversed[mask >> 8];
    }
#endif
    for (; x < width; x += 8) {
        const int n = std::min(8, width - x);
        uint8_t byte = 0;
        for (int i = 0; i < n; ++i)
            byte |= uint8_t((src[x + i] < threshold) << (7 - i));
        dst[x / 8] = byte;
    }
}

template <bool premultiplied>
uint8_t packEightScalar(const uint32_t *src, int n, int limit)
{
    uint8_t byte = 0;
    for (int i = 0; i < n; ++i) {
        const bool black = premultiplied ? blackPremultiplied(src[i], limit) : blackStraight(src[i], limit);
        byte |= uint8_t(black << (7 - i));
    }
    return byte;
}

#ifdef BRISKO_RASTER_SSE2
// Four pixels of opaque or premultiplied colour: bit i set when pixel i is black.
inline int blackFour(__m128i pixels, __m128i weights, __m128i limit)
{
    const __m128i zero = _mm_setzero_si128();
    // Per pixel: [29 b + 150 g, 77 r - 256 a], then the two halves added.
    const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(pixels, zero), weights);
    const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi8(pixels, zero), weights);
    const __m128i loSum = _mm_add_epi32(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128i hiSum = _mm_add_epi32(hi, _mm_shuffle_epi32(hi, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128 sums = _mm_shuffle_ps(_mm_castsi128_ps(loSum), _mm_castsi128_ps(hiSum), _MM_SHUFFLE(2, 0, 2, 0));
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(_mm_castps_si128(sums), limit)));
}
#endif

template <bool premultiplied>
void packColour(const uint32_t *src, int width, uchar *dst, int limit)
{
    int x = 0;
#ifdef BRISKO_RASTER_SSE2
    const __m128i ones = _mm_set1_epi32(-1);
    const __m128i notAlpha = _mm_set1_epi32(0x00ffffff);
    const __m128i weights = _mm_setr_epi16(weightB, weightG, weightR, -256, weightB, weightG, weightR, -256);
    const __m128i limits = _mm_set1_epi32(limit);
    for (; x + 8 <= width; x += 8) {
        const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + x));
        const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + x + 4));
        const __m128i both = _mm_and_si128(p0, p1);
        // Receipts are mostly blank paper: eight opaque white pixels make a zero byte at once.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(both, ones)) == 0xffff) {
            dst[x / 8] = 0;
            continue;
        }
        // Unpremultiplied colour needs a division unless every pixel is opaque.
        if (!premultiplied && _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(both, notAlpha), ones)) != 0xffff) {
            dst[x / 8] = packEightScalar<false>(src + x, 8, limit);
            continue;
        }
        dst[x / 8] = reversed[blackFour(p0, weights, limits) | (blackFour(p1, weights, limits) << 4)];
    }
#endif
    for (; x < width; x += 8)
        dst[x / 8] = packEightScalar<premultiplied>(src + x, std::min(8, width - x), limit);
}

} // namespace

MonoRaster MonoRaster::fromImage(const QImage &image, int threshold)
{
    MonoRaster raster;
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return raster;
    raster.m_width = image.width();
    raster.m_height = image.height();
    const qsizetype rowBytes = raster.bytesPerRow();
    raster.m_bits = QByteArray(rowBytes * raster.m_height, Qt::Uninitialized);
    char *out = raster.m_bits.data();
    if (!pack(image, threshold, [out, rowBytes](int y) { return out + y * rowBytes; }))
        return MonoRaster();
    return raster;
}

bool MonoRaster::pack(const QImage &image, int threshold, const std::function<char *(int)> &rowAt)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return false;
    const int width = image.width();
    const int height = image.height();
    const int rowBytes = (width + 7) / 8;

    if (threshold <= 0 || threshold > 255) {
        // All white, or all black with the padding bits at the right of each row left white.
        const bool black = threshold > 255;
        const uint8_t last = black ? uint8_t(0xff00 >> (width % 8 ? width % 8 : 8)) : 0;
        for (int y = 0; y < height; ++y) {
            uchar *row = reinterpret_cast<uchar *>(rowAt(y));
            std::fill(row, row + rowBytes, uchar(black ? 0xff : 0));
            row[rowBytes - 1] = last;
        }
        return true;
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
    if (source.isNull())
        return false;

    const int limit = 256 * (threshold - 255);
    for (int y = 0; y < height; ++y) {
        uchar *row = reinterpret_cast<uchar *>(rowAt(y));
        const uchar *line = source.constScanLine(y);
        const auto *pixels = reinterpret_cast<const uint32_t *>(line);
        switch (source.format()) {
        case QImage::Format_Grayscale8:
            packGrey(line, width, row, threshold);
            break;
        case QImage::Format_ARGB32:
            packColour<false>(pixels, width, row, limit);
            break;
        default: // RGB32 stores 0xff as alpha, so the premultiplied rule holds for it too
            packColour<true>(pixels, width, row, limit);
            break;
        }
    }
    return true;
}

bool MonoRaster::isBlack(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    return (uchar(row(y)[x / 8]) >> (7 - x % 8)) & 1;
}
