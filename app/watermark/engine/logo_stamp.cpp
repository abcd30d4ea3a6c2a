/*
 * Finds the logo's rectangle on the photo and blends it into the photo in place. stamp() gets the
 * size from logoSize() and the top-left point from logoPosition(), then clips, since that point
 * can lie outside the photo. No resized logo is stored: each covered photo pixel looks up its
 * source pixel directly.
 */
#include "logo_stamp.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace LogoStamp {
namespace {

constexpr int kMargin = 20;

// round(x / 255) for 0 <= x <= 255 × 255; x / 255 never falls exactly on a half.
inline std::uint8_t div255(std::uint32_t x)
{
    // Rounds without dividing: 200 × 128 = 25600 becomes 25728, and (25728 + 100) >> 8 = 100, as
    // 25600 / 255 is about 100.4.
    x += 128;
    return std::uint8_t((x + (x >> 8)) >> 8);
}

// round(num / den) for den > 0, halves upwards.
inline std::uint8_t divRound(std::uint32_t num, std::uint32_t den)
{
    return std::uint8_t((2 * std::uint64_t(num) + den) / (2 * std::uint64_t(den)));
}

} // namespace

QSize logoSize(int photoWidth, int logoWidth, int logoHeight)
{
    const int w = int(photoWidth * 0.2);
    if (w <= 0 || logoWidth <= 0 || logoHeight <= 0)
        return QSize(std::max(w, 0), 0);
    const double h = double(logoHeight) * w / logoWidth;
    // A logo taller than any photo is only ever drawn clipped; keep the number representable.
    return QSize(w, int(std::min(h, 1e9)));
}

QPoint logoPosition(int corner, QSize photo, QSize logo)
{
    const int right = photo.width() - logo.width() - kMargin;
    const int bottom = photo.height() - logo.height() - kMargin;
    switch (corner) {
    case 2:
        return QPoint(right, kMargin);
    case 3:
        return QPoint(kMargin, bottom);
    case 4:
        return QPoint(right, bottom);
    default:
        return QPoint(kMargin, kMargin);
    }
}

void stamp(Picture &photo, const Picture &logo, int corner)
{
    const QSize size = logoSize(photo.width, logo.width, logo.height);
    if (size.isEmpty())
        return;
    const QPoint at = logoPosition(corner, QSize(photo.width, photo.height), size);
    const int x0 = std::max(at.x(), 0), x1 = int(std::min<qint64>(qint64(at.x()) + size.width(), photo.width));
    // A tall logo at a bottom corner starts at a negative y, so its upper part is cut off. The
    // 64-bit sum leaves room for heights up to 1e9.
    const int y0 = std::max(at.y(), 0), y1 = int(std::min<qint64>(qint64(at.y()) + size.height(), photo.height));
    if (x0 >= x1 || y0 >= y1)
        return;

    // The columns are the same for every row, so they are worked out once. A logo 400 wide drawn
    // 200 wide reads column 1 at offset 0 and column 399 at offset 199, always below the source
    // width.
    std::vector<int> sourceX(std::size_t(x1 - x0));
    for (int x = x0; x < x1; ++x)
        sourceX[std::size_t(x - x0)] = int((2 * qint64(x - at.x()) + 1) * logo.width / (2 * qint64(size.width())));

    const int pc = photo.channels;
    for (int y = y0; y < y1; ++y) {
        const int sy = int((2 * qint64(y - at.y()) + 1) * logo.height / (2 * qint64(size.height())));
        const std::uint8_t *src = logo.row(sy);
        std::uint8_t *dst = photo.row(y) + qsizetype(x0) * pc;
        for (int i = 0; i < x1 - x0; ++i, dst += pc) {
            const std::uint8_t *s = src + qsizetype(sourceX[std::size_t(i)]) * 4;
            const std::uint32_t as = s[3];
            if (as == 0)
                continue;
            if (pc == 3 || dst[3] == 255) {
                for (int c = 0; c < 3; ++c)
                    dst[c] = div255(s[c] * as + dst[c] * (255 - as));
                continue;
            }
            const std::uint32_t ad = dst[3];
            // At least 255, because as is not 0 here, so it can be divided by. The numerators
            // below stay within 255 × 65025, which fits 32 bits.
            const std::uint32_t a = as * 255 + ad * (255 - as);
            for (int c = 0; c < 3; ++c)
                dst[c] = divRound(s[c] * as * 255 + dst[c] * ad * (255 - as), a);
            dst[3] = div255(a);
        }
    }
}

} // namespace LogoStamp
