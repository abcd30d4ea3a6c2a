/*
 * Turns raw samples into PNG and JPEG bytes held in memory, decodes such bytes back into packed
 * pixels, and compares two pixel buffers. Both PNG directions keep their setjmp in a helper:
 * writePng packs samples into rows and passes them to encodePng, while readPng takes its pixels
 * from decodePng and then walks the same bytes again for the row filters. PNG failures come back
 * as an empty array or an error text. The JPEG functions use libjpeg's standard error handler and
 * so have no error result.
 */
#include "reference_codecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

Pixels Pixels::toRgba() const
{
    // Three-channel input is assumed past this point, since the loop copies three bytes per pixel
    // and makes each one opaque.
    if (channels == 4)
        return *this;
    Pixels out(width, height, 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::memcpy(out.at(x, y), at(x, y), 3);
            out.at(x, y)[3] = 255;
        }
    return out;
}

QString firstDifference(const Pixels &actual, const Pixels &expected)
{
    // Shapes are compared first, so the loops below can index both buffers with the same
    // coordinates. The scan runs row by row, so the reported pixel is the topmost difference, and
    // the leftmost within its row.
    if (actual.width != expected.width || actual.height != expected.height || actual.channels != expected.channels)
        return QStringLiteral("%1x%2 with %3 channels, expected %4x%5 with %6")
            .arg(actual.width).arg(actual.height).arg(actual.channels)
            .arg(expected.width).arg(expected.height).arg(expected.channels);
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            for (int c = 0; c < actual.channels; ++c)
                if (actual.at(x, y)[c] != expected.at(x, y)[c])
                    return QStringLiteral("pixel (%1, %2) channel %3 is %4, expected %5")
                        .arg(x).arg(y).arg(c).arg(actual.at(x, y)[c]).arg(expected.at(x, y)[c]);
    return {};
}

namespace {

void appendTo(png_structp png, png_bytep data, std::size_t size)
{
    auto *out = static_cast<std::vector<std::uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Returns false when libpng reports an error. The output vector and the row buffers belong to the
// caller, so the longjmp back into this function skips none of their destructors. On failure the
// output may already hold part of a file.
bool encodePng(std::vector<std::uint8_t> *out, int width, int height, const PngFixture *fixture, png_bytepp rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendTo, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), fixture->bitDepth, fixture->colorType,
                 fixture->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette is a flat byte list, so its entry count is a third of its size. Palette and
    // transparency must both be set before png_write_info, which writes the chunks that precede
    // the image data.
    if (!fixture->palette.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(fixture->palette.data()), int(fixture->palette.size() / 3));
    if (!fixture->transparency.empty())
        png_set_tRNS(png, info, fixture->transparency.data(), int(fixture->transparency.size()), nullptr);
    png_write_info(png, info);
    // Takes full-size rows even for an interlaced fixture, because png_write_image runs the Adam7
    // passes itself.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct PngInput
{
    const std::uint8_t *data;
    std::size_t size;
    std::size_t position;
    char message[256];
};

void readFrom(png_structp png, png_bytep out, std::size_t size)
{
    auto *in = static_cast<PngInput *>(png_get_io_ptr(png));
    // The position never exceeds the size, so the subtraction can't wrap around.
    if (size > in->size - in->position)
        png_error(png, "file ends early");
    std::memcpy(out, in->data + in->position, size);
    in->position += size;
}

// libpng requires that an error handler does not return. The text is copied into PngInput, cut to
// fit if needed, so that decodePng can still read it after the jump.
void keepError(png_structp png, png_const_charp message)
{
    auto *in = static_cast<PngInput *>(png_get_error_ptr(png));
    std::snprintf(in->message, sizeof in->message, "%s", message);
    png_longjmp(png, 1);
}

// Returns an error text, empty on success.
QString decodePng(const QByteArray &file, Pixels *out)
{
    PngInput in{reinterpret_cast<const std::uint8_t *>(file.constData()), std::size_t(file.size()), 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, keepError, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return QStringLiteral("libpng: %1").arg(QString::fromLatin1(in.message));
    }
    png_set_read_fn(png, &in, readFrom);
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    // A png_error raised here goes through keepError to the setjmp above, so an unsupported format
    // shares the cleanup and message path of a damaged file.
    if (png_get_bit_depth(png, info) != 8 || (colorType != PNG_COLOR_TYPE_RGB && colorType != PNG_COLOR_TYPE_RGBA)
        || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        png_error(png, "not an 8-bit RGB or RGBA PNG without interlacing");
    const int width = int(png_get_image_width(png, info)), height = int(png_get_image_height(png, info));
    const int channels = colorType == PNG_COLOR_TYPE_RGBA ? 4 : 3;
    *out = Pixels(width, height, channels);
    for (int y = 0; y < height; ++y)
        png_read_row(png, out->at(0, y), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
}

// Each byte goes through uint8_t first, because a signed char of 0x80 or more would otherwise
// spread its sign over the higher bits. Bytes 0, 0, 1, 2 give 258.
std::uint32_t bigEndian(const char *p)
{
    return std::uint32_t(std::uint8_t(p[0])) << 24 | std::uint32_t(std::uint8_t(p[1])) << 16
           | std::uint32_t(std::uint8_t(p[2])) << 8 | std::uint8_t(p[3]);
}

} // namespace

QByteArray writePng(int width, int height, const PngFixture &fixture)
{
    const int channels = fixture.colorType == 0 || fixture.colorType == 3 ? 1
                         : fixture.colorType == 4                          ? 2
                         : fixture.colorType == 2                          ? 3
                                                                           : 4;
    // Rounds up to whole bytes: 5 palette pixels at 2 bits are 10 bits, and (10 + 7) / 8 gives 2
    // bytes.
    const std::size_t rowBytes = (std::size_t(width) * std::size_t(channels) * std::size_t(fixture.bitDepth) + 7) / 8;
    // The zero fill matters for depths below 8, where samples are ORed into place and unused bits
    // at the end of a row stay 0.
    std::vector<std::uint8_t> data(rowBytes * std::size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * channels; ++i) {
            // The fixture must hold width * channels * height samples, row after row without
            // padding.
            const std::uint16_t v = fixture.samples[std::size_t(y) * std::size_t(width * channels) + std::size_t(i)];
            std::uint8_t *row = data.data() + rowBytes * std::size_t(y);
            if (fixture.bitDepth == 16) {
                // PNG stores 16-bit samples high byte first.
                row[2 * i] = std::uint8_t(v >> 8);
                row[2 * i + 1] = std::uint8_t(v);
            } else if (fixture.bitDepth == 8) {
                row[i] = std::uint8_t(v);
            } else {
                const int bit = i * fixture.bitDepth;
                // The leftmost sample takes the highest bits. At depth 2, sample 5 starts at bit
                // 10, so it lands in byte 1 shifted left by 8 - 2 - 2 = 4. A value too large for
                // the depth would spill into its left neighbour's bits.
                row[bit / 8] |= std::uint8_t(v << (8 - fixture.bitDepth - bit % 8));
            }
        }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[std::size_t(y)] = data.data() + rowBytes * std::size_t(y);
    std::vector<std::uint8_t> out;
    if (!encodePng(&out, width, height, &fixture, rows.data()))
        return {};
    return QByteArray(reinterpret_cast<const char *>(out.data()), qsizetype(out.size()));
}

QByteArray writeJpeg(const Pixels &rgb, int quality)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // With the standard handler, a libjpeg error prints its message and ends the process.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates the memory itself and leaves it to the caller to
    // free. Pointer and size are final only after jpeg_finish_compress, so the copy is made after
    // that.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(rgb.width);
    cinfo.image_height = JDIMENSION(rgb.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, as the defaults are derived from it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.at(0, int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray file(reinterpret_cast<const char *>(buffer), qsizetype(size));
    free(buffer);
    return file;
}

Pixels readJpeg(const QByteArray &file)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(file.constData()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Must sit between the two calls around it: reading the header picks a default output colour
    // space, and starting decompression fixes it along with the output size.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    Pixels out(int(cinfo.output_width), int(cinfo.output_height), 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.at(0, int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

PngRead readPng(const QByteArray &file)
{
    PngRead result;
    result.error = decodePng(file, &result.pixels);
    if (!result.error.isEmpty())
        return result;

    QByteArray stream;
    // Starts after the 8-byte signature. A chunk is 4 bytes of length, 4 of type, the data and a
    // 4-byte checksum, hence the 12: a 13-byte IHDR at 8 puts the next chunk at 33. IDAT data is
    // joined because one zlib stream may be split across several chunks.
    for (qsizetype at = 8; at + 12 <= file.size();) {
        const qsizetype length = qsizetype(bigEndian(file.constData() + at));
        if (file.mid(at + 4, 4) == "IDAT")
            stream += file.mid(at + 8, length);
        at += 12 + length;
    }
    // The extra byte is the filter type that precedes each row's data.
    const std::size_t rowBytes = std::size_t(result.pixels.width) * std::size_t(result.pixels.channels) + 1;
    // One spare byte lets an overlong stream show itself. A 2x2 RGB image has rows of 7 bytes, so
    // the buffer is 15 and exactly 14 must be produced.
    std::vector<std::uint8_t> raw(rowBytes * std::size_t(result.pixels.height) + 1);
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef *>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = raw.data();
    z.avail_out = uInt(raw.size());
    const int status = inflate(&z, Z_FINISH);
    const std::size_t produced = z.total_out;
    const uInt left = z.avail_in;
    inflateEnd(&z);
    // Requires one complete stream, with no input after its end and exactly the expected output.
    // On a mismatch the decoded pixels stay in the result beside the error.
    if (status != Z_STREAM_END || left != 0 || produced != raw.size() - 1) {
        result.error = QStringLiteral("zlib: status %1, %2 bytes left over, %3 bytes out of %4")
                           .arg(status).arg(left).arg(produced).arg(raw.size() - 1);
        return result;
    }
    // decodePng has already refused interlaced files, so there is exactly one filter byte per
    // image row, at the row's start.
    for (int y = 0; y < result.pixels.height; ++y)
        result.rowFilters.push_back(raw[rowBytes * std::size_t(y)]);
    return result;
}
