/*
 * Reads the orientation stored in a JPEG and moves the pixels of the decoded picture to match.
 * read() answers 1 whenever it finds no usable value, and apply() does nothing for 1, so the
 * result can be passed straight on.
 */
#include "exif_orientation.h"

#include <libexif/exif-data.h>

#include <cstring>
#include <memory>

namespace ExifOrientation {

int read(const QByteArray &jpeg)
{
    // Gives the library's data back on each return path; the entry found below belongs to it and
    // is not freed by itself.
    std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(
        exif_data_new_from_data(reinterpret_cast<const unsigned char *>(jpeg.constData()), static_cast<unsigned int>(jpeg.size())), &exif_data_unref);
    if (!data)
        return 1;
    ExifEntry *entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // A SHORT takes two bytes, so the entry's type and size are checked before they are read.
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2)
        return 1;
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return value >= 1 && value <= 8 ? value : 1;
}

void apply(Picture &picture, int orientation)
{
    if (orientation < 2 || orientation > 8 || !picture.pixels)
        return;
    const int w = picture.width;
    const int h = picture.height;
    const int c = picture.channels;
    // 5 to 8 swap width and height.
    const bool swaps = orientation >= 5;
    // Turning in place would overwrite pixels still to be read. The original is replaced only at
    // the end, so it is intact if allocate() throws.
    Picture turned;
    turned.allocate(swaps ? h : w, swaps ? w : h, c);
    for (int y = 0; y < turned.height; ++y) {
        std::uint8_t *out = turned.row(y);
        for (int x = 0; x < turned.width; ++x) {
            // The source pixel that lands at (x, y) of the upright picture.
            int sx = x;
            int sy = y;
            // For orientation 6 and a 4 × 3 picture, the result is 3 × 4 and its pixel (0, 0)
            // comes from (0, 2), the bottom left corner.
            switch (orientation) {
            case 2: sx = w - 1 - x; break;                        // mirrored
            case 3: sx = w - 1 - x; sy = h - 1 - y; break;        // upside down
            case 4: sy = h - 1 - y; break;                        // mirrored upside down
            case 5: sx = y; sy = x; break;                        // mirrored, turned left
            case 6: sx = y; sy = h - 1 - x; break;                // turned right to stand
            case 7: sx = w - 1 - y; sy = h - 1 - x; break;        // mirrored, turned right
            case 8: sx = w - 1 - y; sy = x; break;                // turned left to stand
            default: break;
            }
            std::memcpy(out + qsizetype(x) * c, picture.row(sy) + qsizetype(sx) * c, std::size_t(c));
        }
    }
    picture = std::move(turned);
}

} // namespace ExifOrientation
