/*
 * Decodes picture files into 8-bit RGB or RGBA pixels, or gives a message saying why that failed.
 * decodeFile() checks and reads the file, and decode() then picks libjpeg, libpng or Qt by the
 * first bytes, not by the file's name. Each decoder compares the picture's size with maxPixels
 * before allocating the output. JPEGs are turned upright after decoding, while Qt turns its own
 * pictures as it reads them. The two C libraries report errors by a jump, so their objects must be
 * created, guarded and destroyed in the order shown.
 */
#include "image_decode.h"

#include "exif_orientation.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace ImageDecode {
namespace {

// The largest file read whole; a 150-megapixel photo stored without compression fits.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;

QString tooLarge(qint64 width, qint64 height, qint64 maxPixels)
{
    // The limit is rounded down to whole megapixels: 1,500,000 is shown as 1.
    return QStringLiteral("the picture is %1 × %2 pixels, more than the %3 megapixels this program decodes")
        .arg(width)
        .arg(height)
        .arg(maxPixels / 1'000'000);
}

// Whether width × height is more than maxPixels. A PNG header holds sizes up to 2^32 - 1, whose
// product only an unsigned 64-bit number holds.
bool tooManyPixels(quint64 width, quint64 height, qint64 maxPixels)
{
    // A negative limit counts as 0; converted directly, it would become a huge number and let
    // nearly everything through.
    return width * height > quint64(std::max<qint64>(maxPixels, 0));
}

QString outOfMemory()
{
    return QStringLiteral("there is not enough memory to decode it");
}

// ---- JPEG ---------------------------------------------------------------------------------------
// libjpeg reports errors by jumping back to setjmp; the decoding functions below keep only plain C
// state between setjmp and the jump, so no destructor is skipped.

struct JpegErrors
{
    // Must stay the first member: the handlers receive only cinfo->err and cast that pointer back
    // to JpegErrors.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    // Tells the code after setjmp whether the data ran out or was damaged, which decides the
    // message.
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

// Takes the place of the library's own handler, which would end the program. The text is made
// before the jump, while cinfo still holds the details of the error.
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo)
{
    auto *errors = reinterpret_cast<JpegErrors *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings about odd but readable data pass (many cameras write them); running out of data does
// not: the library would silently fill the rest of the photo with grey.
void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    // Levels from 0 up are trace messages; warnings come with -1.
    if (level >= 0)
        return;
    auto *errors = reinterpret_cast<JpegErrors *>(cinfo->err);
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
        errors->truncated = true;
        std::longjmp(errors->jump, 1);
    }
    cinfo->err->num_warnings++;
}

// Adobe applications store CMYK inverted; others store it plainly.
void cmykToRgb(const JSAMPLE *cmyk, std::uint8_t *out, int width, int outChannels, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4, out += outChannels) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            // Plain samples give the amount of ink, so they are flipped into the amount of light
            // left: 55 becomes 200.
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Each colour is dimmed by black, and the 127 rounds to the nearest value. With c at 200
        // and k at 128, (25600 + 127) / 255 gives 100.
        out[0] = std::uint8_t((c * k + 127) / 255);
        out[1] = std::uint8_t((m * k + 127) / 255);
        out[2] = std::uint8_t((y * k + 127) / 255);
        if (outChannels == 4)
            out[3] = 255;
    }
}

// On failure *error is set and *out may already hold part of the photo; decode() throws that away.
bool decodeJpeg(const QByteArray &bytes, Channels channels, qint64 maxPixels, Picture *out, QString *error)
{
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    // This fills in the default handlers, so the two replacements must be set after it.
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegErrorExit;
    errors.mgr.emit_message = jpegEmitMessage;
    errors.truncated = false;
    errors.message[0] = 0;
    // Placed before the decompressor is created, so that the library calls below already have a
    // point to jump back to. Destroying the decompressor also frees the memory pools it owns.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        *error = errors.truncated ? QStringLiteral("the JPEG data ends early: the file is cut short")
                                  : QStringLiteral("the JPEG data is damaged (%1)").arg(QString::fromLocal8Bit(errors.message));
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header gives the size without decoding pixels, so a huge photo is refused before
    // memory is taken for it. JPEG sides are at most 65535, so the product fits easily.
    if (qint64(cinfo.image_width) * cinfo.image_height > maxPixels) {
        *error = tooLarge(cinfo.image_width, cinfo.image_height, maxPixels);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const int outChannels = channels == Channels::Rgba ? 4 : 3;
    // The library can turn YCCK into CMYK but neither of them into RGB, so both are read as CMYK
    // and cmykToRgb() does the last step.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // Must be chosen before jpeg_start_decompress(), which fixes the output format. JCS_EXT_RGBA
    // also fills alpha with 255.
    cinfo.out_color_space = cmyk ? JCS_CMYK : (outChannels == 4 ? JCS_EXT_RGBA : JCS_EXT_RGB);
    jpeg_start_decompress(&cinfo);
    // Caught here because the decompressor is a C object: an exception leaving the function would
    // not release it.
    try {
        out->allocate(int(cinfo.output_width), int(cinfo.output_height), outChannels);
    } catch (const std::bad_alloc &) {
        jpeg_destroy_decompress(&cinfo);
        *error = outOfMemory();
        return false;
    }
    if (cmyk) {
        // Pool memory of the decoder: released with it, also on a jump.
        JSAMPARRAY line = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, cinfo.output_width * 4, 1);
        while (cinfo.output_scanline < cinfo.output_height) {
            // Noted before the read, which moves output_scanline on.
            const int y = int(cinfo.output_scanline);
            jpeg_read_scanlines(&cinfo, line, 1);
            cmykToRgb(line[0], out->row(y), out->width, outChannels, cinfo.saw_Adobe_marker);
        }
    } else {
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW rows[16];
            const int first = int(cinfo.output_scanline);
            // Offers up to 16 rows at once and fewer at the bottom: at row 32 of 40 the count is
            // 8. The library may deliver fewer than offered, so each round starts again from
            // output_scanline.
            const int count = qMin<int>(16, int(cinfo.output_height) - first);
            for (int i = 0; i < count; ++i)
                rows[i] = out->row(first + i);
            jpeg_read_scanlines(&cinfo, rows, JDIMENSION(count));
        }
    }
    // This call can still jump to the error branch, so success is reported only after it.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// ---- PNG ----------------------------------------------------------------------------------------

struct PngSource
{
    // One object serves both callbacks: pngRead() takes bytes from it and moves position on, and
    // pngError() leaves its message in it.
    const std::uint8_t *data;
    std::size_t size;
    std::size_t position;
    bool truncated;
    char message[256];
};

void pngRead(png_structp png, png_bytep out, std::size_t count)
{
    auto *source = static_cast<PngSource *>(png_get_io_ptr(png));
    // Compares with what is left, not with a sum that could wrap; position never passes size.
    // png_error() does not return, so the copy runs only when enough data is there.
    if (count > source->size - source->position) {
        source->truncated = true;
        png_error(png, "end of data");
    }
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

[[noreturn]] void pngError(png_structp png, png_const_charp message)
{
    auto *source = static_cast<PngSource *>(png_get_error_ptr(png));
    // Copied so that the text is still there after the jump; a longer message is cut to 255
    // characters and a closing zero.
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp)
{
    // Ancillary chunk trouble (colour profiles, text) does not stop the picture from being read.
}

bool decodePng(const QByteArray &bytes, Channels channels, qint64 maxPixels, Picture *out, QString *error)
{
    // The size is in the header chunk, which always comes first; libpng reads on to the image data
    // before it tells the size, so a huge picture is refused here, even when its data is cut off.
    if (bytes.size() >= 24 && bytes.mid(12, 4) == "IHDR") {
        // Goes through quint8 because a plain char above 127 may be negative and would set the
        // upper bits as well.
        const auto at = [&](int i) { return quint32(quint8(bytes[i])); };
        // PNG stores numbers with the highest byte first: 00 00 04 B0 is 1200.
        const quint32 width = at(16) << 24 | at(17) << 16 | at(18) << 8 | at(19);
        const quint32 height = at(20) << 24 | at(21) << 16 | at(22) << 8 | at(23);
        if (tooManyPixels(width, height, maxPixels)) {
            *error = tooLarge(width, height, maxPixels);
            return false;
        }
    }
    PngSource source{reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()), 0, false, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngError, pngWarning);
    if (!png) {
        *error = outOfMemory();
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        *error = outOfMemory();
        return false;
    }
    // Set once both structures exist, so the error branch can free the two together. Neither
    // pointer changes between here and the cleanup, so both still hold their values after a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        *error = source.truncated ? QStringLiteral("the PNG data ends early: the file is cut short")
                                  : QStringLiteral("the PNG data is damaged (%1)").arg(QString::fromLocal8Bit(source.message));
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    // The pixel limit below gives the clearer message; the library's own width limit would come first.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (tooManyPixels(width, height, maxPixels)) {
        *error = tooLarge(width, height, maxPixels);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // The steps below bring the various PNG kinds to 8-bit RGB or RGBA. They must be requested
    // before png_read_update_info(), which works out the new row size: a 1-bit grey row of 100
    // pixels grows from 13 bytes to 300.
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // A tRNS chunk gives transparency to pictures whose colour type shows no alpha, so it has to
    // be asked for separately.
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (transparentColour)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Transparency in the file is kept even when Rgb was asked for, giving 4 channels. An opaque
    // alpha is added only when Rgba was asked for and the file has none.
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || transparentColour;
    if (!alpha && channels == Channels::Rgba)
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Gives 7 passes for an interlaced picture and 1 otherwise. Each pass has to go over all rows,
    // since early passes leave gaps that later ones fill.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int outChannels = png_get_channels(png, info);
    // libpng writes whole rows straight into the picture, so their length must be exactly width
    // times channels. The error call jumps to the branch above, which cleans up.
    if ((outChannels != 3 && outChannels != 4) || png_get_rowbytes(png, info) != std::size_t(width) * outChannels)
        png_error(png, "unexpected sample layout");
    try {
        out->allocate(int(width), int(height), outChannels);
    } catch (const std::bad_alloc &) {
        png_destroy_read_struct(&png, &info, nullptr);
        *error = outOfMemory();
        return false;
    }
    // Row by row, so no row table is needed; interlaced passes fill in the same rows.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, out->row(int(y)), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// ---- Everything else Qt reads -------------------------------------------------------------------

bool decodeWithQt(const QByteArray &bytes, Channels channels, qint64 maxPixels, Picture *out, QString *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The buffer has no file name to hint at a format, so the contents decide.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true); // upright as stored orientation says, as for JPEG

    if (!reader.canRead()) {
        *error = QStringLiteral("it is not a picture (its contents are not in an image format this program reads)");
        return false;
    }
    const QSize size = reader.size();
    // Some formats give no size before decoding; those are checked after read() instead.
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels) {
        *error = tooLarge(size.width(), size.height(), maxPixels);
        return false;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("the picture cannot be decoded (%1)").arg(reader.errorString());
        return false;
    }
    if (qint64(image.width()) * image.height() > maxPixels) {
        *error = tooLarge(image.width(), image.height(), maxPixels);
        return false;
    }
    // As with PNG, transparency is kept even for an Rgb request, so a caller has to look at the
    // picture's channel count.
    const bool rgba = channels == Channels::Rgba || image.hasAlphaChannel();
    image = image.convertToFormat(rgba ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (image.isNull()) {
        *error = outOfMemory();
        return false;
    }
    try {
        out->allocate(image.width(), image.height(), rgba ? 4 : 3);
    } catch (const std::bad_alloc &) {
        *error = outOfMemory();
        return false;
    }
    // QImage pads its lines to a multiple of 4 bytes: 5 RGB pixels take 16 bytes, not 15. The
    // lines are therefore copied one at a time, not as one block.
    for (int y = 0; y < out->height; ++y)
        std::memcpy(out->row(y), image.constScanLine(y), std::size_t(out->rowBytes()));
    return true;
}

} // namespace

// The result holds either a picture or an error message: a failing path fills in the error and
// returns an empty picture.
Result decode(const QByteArray &bytes, Channels channels, qint64 maxPixels)
{
    Result result;
    bool ok = false;
    if (bytes.isEmpty()) {
        result.error = QStringLiteral("the file is empty");
        return result;
    }
    if (bytes.startsWith("\xFF\xD8\xFF")) {
        ok = decodeJpeg(bytes, channels, maxPixels, &result.picture, &result.error);
        // A phone's photo stands as it was taken, so that the logo goes in the corner the
        // owner sees.
        if (ok) {
            // Turning needs a second copy of the pixels, so memory can run out even after decoding
            // went well. That counts as a failure, not as a sideways photo.
            try {
                ExifOrientation::apply(result.picture, ExifOrientation::read(bytes));
            } catch (const std::bad_alloc &) {
                result.error = QStringLiteral("there is not enough memory to decode it");
                ok = false;
            }
        }
    }
    else if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        ok = decodePng(bytes, channels, maxPixels, &result.picture, &result.error);
    else
        ok = decodeWithQt(bytes, channels, maxPixels, &result.picture, &result.error);
    // A decoder can fail with the picture allocated and partly filled; dropping it keeps half a
    // photo from being returned.
    if (!ok)
        result.picture = Picture();
    return result;
}

Result decodeFile(const QString &path, Channels channels, qint64 maxPixels)
{
    Result result;
    const QFileInfo info(path);
    // Tested before opening, so that a missing file and a folder each get a message of their own.
    if (!info.exists()) {
        result.error = QStringLiteral("the file does not exist (it may have been moved or deleted)");
        return result;
    }
    if (info.isDir()) {
        result.error = QStringLiteral("it is a folder, not a picture");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("the file cannot be opened (%1)").arg(file.errorString());
        return result;
    }
    // Checked before readAll(), so an oversized file is never loaded. The limit of 1 << 30 bytes
    // is shown as 1024 MB.
    if (file.size() > kMaxFileBytes) {
        result.error = QStringLiteral("the file is larger than %1 MB, too large for a photo").arg(kMaxFileBytes >> 20);
        return result;
    }
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc &) {
        result.error = outOfMemory();
        return result;
    }
    // readAll() has no failure result of its own and may return only part of the data, so the
    // file's error state is asked before decoding.
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("the file cannot be read (%1)").arg(file.errorString());
        return result;
    }
    return decode(bytes, channels, maxPixels);
}

} // namespace ImageDecode
