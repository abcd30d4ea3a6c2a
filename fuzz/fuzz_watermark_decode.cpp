// The watermark's picture decoding: a photo's or a logo's file as the user picked it, decoded
// by ImageDecode (JPEG and PNG directly, any other format through Qt), turned upright by its
// EXIF orientation, and stamped as the watermark run does: the picture as the photo under a
// small logo, and as the logo over a small photo.
#include "fuzz_support.h"

#include "exif_orientation.h"
#include "image_decode.h"
#include "logo_stamp.h"

#include <QGuiApplication>

#include <cstring>

namespace {

// Far below the program's limit, so that one input cannot take the whole run to decode; the
// limit's own checks run the same way at any value.
constexpr qint64 kMaxPixels = 1'000'000;

Picture plain(int width, int height, int channels, std::uint8_t value)
{
    Picture picture;
    picture.allocate(width, height, channels);
    std::memset(picture.pixels.get(), value, std::size_t(width) * std::size_t(height) * std::size_t(channels));
    return picture;
}

void checkPicture(const ImageDecode::Result &result)
{
    if (!result.error.isEmpty()) {
        FUZZ_CHECK(!result.picture.pixels);
        return;
    }
    const Picture &picture = result.picture;
    FUZZ_CHECK(picture.pixels && picture.width > 0 && picture.height > 0);
    FUZZ_CHECK(picture.channels == 3 || picture.channels == 4);
    FUZZ_CHECK(qint64(picture.width) * picture.height <= kMaxPixels);
    // Every sample is read once: an uninitialised row shows up under the sanitizers' tools.
    unsigned sum = 0;
    for (int y = 0; y < picture.height; ++y)
        for (qsizetype x = 0; x < picture.rowBytes(); ++x)
            sum += picture.row(y)[x];
    Q_UNUSED(sum);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzSupport::startApplication<QGuiApplication>();
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const int orientation = ExifOrientation::read(bytes);
    FUZZ_CHECK(orientation >= 1 && orientation <= 8);

    ImageDecode::Result photo = ImageDecode::decode(bytes, ImageDecode::Channels::Source, kMaxPixels);
    checkPicture(photo);
    if (photo.error.isEmpty()) {
        const Picture logo = plain(7, 5, 4, 200);
        LogoStamp::stamp(photo.picture, logo, 1 + int(size % 4));
    }

    const ImageDecode::Result logo = ImageDecode::decode(bytes, ImageDecode::Channels::Rgba, kMaxPixels);
    checkPicture(logo);
    if (logo.error.isEmpty()) {
        FUZZ_CHECK(logo.picture.channels == 4);
        Picture under = plain(300, 200, 3, 90);
        LogoStamp::stamp(under, logo.picture, 4 - int(size % 4));
    }
    return 0;
}
