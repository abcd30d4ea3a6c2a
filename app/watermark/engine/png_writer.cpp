/*
 * Turns a picture into PNG bytes by compressing bands of rows in parallel and joining the results.
 * encode() cuts the rows into bands, compressBands() filters and compresses them, and encode()
 * then merges their checksums and writes each band as its own IDAT chunk. Each band is filled in
 * by a single thread, so the bands need no lock, and encode() reads them only after the helper
 * threads have been joined.
 */
#include "png_writer.h"

#include "deflate_join.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

namespace PngWriter {
namespace {

// One band of rows, compressed on its own.
struct Band
{
    // The band covers the rows from firstRow up to, but not including, endRow.
    int firstRow = 0;
    int endRow = 0;
    std::unique_ptr<std::uint8_t[]> deflated; // not zeroed: every byte used is written
    std::size_t deflatedSize = 0;
    // Checksum of this band's filtered bytes alone; 1 is the Adler-32 of no data.
    std::uint32_t adler = 1;
    qsizetype rawBytes = 0;
    // Stays false when no worker compressed the band, its buffers could not be allocated or
    // compression returned 0.
    bool ok = false;
};

// Filter type 4 (Paeth) before each row: every byte is sent as its difference from the predictor
// chosen among the byte to its left (a), above (b) and above-left (c). Missing neighbours count as 0.
void filterRow(const std::uint8_t *row, const std::uint8_t *above, std::uint8_t *out, qsizetype bytes, int bpp)
{
    *out++ = 4;
    // With b and c both 0 the Paeth predictor always comes out as a, so the top row needs only the
    // left neighbour.
    if (!above) {
        for (qsizetype i = 0; i < bpp; ++i)
            out[i] = row[i];
        for (qsizetype i = bpp; i < bytes; ++i)
            out[i] = std::uint8_t(row[i] - row[i - bpp]);
        return;
    }
    // In the first pixel a and c are 0, which makes b the predictor.
    for (qsizetype i = 0; i < bpp; ++i)
        out[i] = std::uint8_t(row[i] - above[i]);
    for (qsizetype i = bpp; i < bytes; ++i) {
        const int a = row[i - bpp], b = above[i], c = above[i - bpp];
        // Distances of a, b and c from a + b - c. With a = 50, b = 80, c = 50 they are 30, 0 and
        // 30, so b is chosen. Ties must go to a, then b, then c, because a PNG decoder repeats the
        // same choice.
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        const int predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        out[i] = std::uint8_t(row[i] - predictor);
    }
}

void compressBands(const Picture &picture, std::vector<Band> &bands, int threads, int level)
{
    const qsizetype rowBytes = picture.rowBytes();
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        libdeflate_compressor *compressor = libdeflate_alloc_compressor(level);
        // A worker without a compressor leaves before taking a band, so the bands remain for the
        // other workers.
        if (!compressor)
            return;
        std::unique_ptr<std::uint8_t[]> filtered;
        std::size_t filteredCapacity = 0;
        // The atomic increment hands each index to one worker only, whatever order they finish in.
        for (std::size_t i; (i = next++) < bands.size();) {
            Band &band = bands[i];
            band.rawBytes = (rowBytes + 1) * (band.endRow - band.firstRow);
            const std::size_t raw = std::size_t(band.rawBytes);
            const std::size_t bound = libdeflate_deflate_compress_bound(compressor, raw);
            // Caught inside the worker, since an exception leaving a thread's function would end
            // the program. The band keeps ok = false and the loop moves on.
            try {
                if (filteredCapacity < raw) {
                    filtered = std::make_unique_for_overwrite<std::uint8_t[]>(raw);
                    filteredCapacity = raw;
                }
                band.deflated = std::make_unique_for_overwrite<std::uint8_t[]>(bound + DeflateJoin::kSpareBytes);
            } catch (const std::bad_alloc &) {
                continue;
            }
            // The row above may belong to the previous band. It is read from the unfiltered
            // picture, so filtering gives the same bytes however the rows are cut and waits for no
            // other band.
            for (int y = band.firstRow; y < band.endRow; ++y)
                filterRow(picture.row(y), y > 0 ? picture.row(y - 1) : nullptr,
                          filtered.get() + (rowBytes + 1) * (y - band.firstRow), rowBytes, picture.channels);
            band.adler = libdeflate_adler32(1, filtered.get(), raw);
            band.deflatedSize = libdeflate_deflate_compress(compressor, filtered.get(), raw, band.deflated.get(), bound);
            // A finished deflate stream marks its last block as final, and a decoder would stop
            // there. Every band but the last must therefore be made to continue into the next; a
            // result of 0 counts as failure.
            if (band.deflatedSize > 0 && i + 1 < bands.size())
                band.deflatedSize = DeflateJoin::makeContinuable(band.deflated.get(), band.deflatedSize);
            band.ok = band.deflatedSize > 0;
        }
        libdeflate_free_compressor(compressor);
    };
    std::vector<std::thread> helpers;
    // Counts from 1 because the calling thread works too: 4 threads and 8 bands start 3 helpers.
    for (int i = 1; i < std::min<int>(threads, int(bands.size())); ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error &) {
            break; // no more threads: the ones there share the bands
        }
    }
    work();
    // The helpers use this function's locals by reference, so they must end before it returns.
    for (std::thread &helper : helpers)
        helper.join();
}

void appendBigEndian(QByteArray &out, std::uint32_t value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

// A chunk whose data is the concatenation of `pieces`.
void appendChunk(QByteArray &out, const char type[4], std::initializer_list<QByteArrayView> pieces)
{
    qsizetype length = 0;
    for (const QByteArrayView &piece : pieces)
        length += piece.size();
    appendBigEndian(out, std::uint32_t(length));
    // The CRC covers the chunk type and data but not the length field, so it starts here.
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    for (const QByteArrayView &piece : pieces)
        out.append(piece);
    const std::uint32_t crc = libdeflate_crc32(0, out.constData() + typeAt, std::size_t(out.size() - typeAt));
    appendBigEndian(out, crc);
}

} // namespace

QByteArray encode(const Picture &picture, const PngWriteOptions &options, QString *error)
{
    const qsizetype filteredBytes = (picture.rowBytes() + 1) * picture.height;
    const int threads = options.threads > 0 ? options.threads : std::max(1, QThread::idealThreadCount());
    // Two bands per core, so a core that finishes an easy band early takes another.
    qsizetype bandCount = threads > 1 ? filteredBytes / std::max<qsizetype>(options.minPartBytes, 1) : 1;
    // A 4000 × 3000 RGB picture has 36,003,000 filtered bytes, which allows 34 parts of 1 MiB; 8
    // threads cap that at 16. The height must be at least 1, or the upper limit falls below the
    // lower one.
    bandCount = std::clamp<qsizetype>(bandCount, 1, std::min<qsizetype>(2 * threads, picture.height));

    std::vector<Band> bands;
    try {
        bands.resize(std::size_t(bandCount));
        for (qsizetype i = 0; i < bandCount; ++i) {
            // Each band starts where the one before ends, and none is empty because there are no
            // more bands than rows. 3000 rows in 16 bands give 0 to 187, then 187 to 375.
            bands[std::size_t(i)].firstRow = int(qint64(picture.height) * i / bandCount);
            bands[std::size_t(i)].endRow = int(qint64(picture.height) * (i + 1) / bandCount);
        }
        compressBands(picture, bands, threads, options.level);
        const bool allOk = std::all_of(bands.begin(), bands.end(), [](const Band &band) { return band.ok; });
        // Also reached when a band ran out of memory. The retry uses one thread and a single band,
        // which is the last one and so skips makeContinuable().
        if (!allOk && bandCount > 1) {
            // Cannot happen with a sound compressor; one band in one stream is always right.
            bands.clear();
            bands.emplace_back();
            bands.front().endRow = picture.height;
            compressBands(picture, bands, 1, options.level);
        }
        if (!bands.front().ok) {
            if (error)
                *error = QStringLiteral("there is not enough memory to encode the PNG");
            return {};
        }

        std::uint32_t adler = bands.front().adler;
        qsizetype deflatedBytes = 0;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            // The stream needs one Adler-32 over all filtered bytes. Combining works only in row
            // order and takes the uncompressed length of the band being added.
            if (i > 0)
                adler = std::uint32_t(adler32_combine(adler, bands[i].adler, z_off_t(bands[i].rawBytes)));
            deflatedBytes += qsizetype(bands[i].deflatedSize);
        }

        QByteArray png;
        // Each chunk adds 12 bytes for length, type and CRC. The 64 covers the remaining 51:
        // signature 8, IHDR 25, IEND 12, zlib header and checksum 6.
        png.reserve(deflatedBytes + 64 + 12 * qsizetype(bands.size()));
        png.append("\x89PNG\r\n\x1A\n", 8);
        QByteArray header;
        appendBigEndian(header, std::uint32_t(picture.width));
        appendBigEndian(header, std::uint32_t(picture.height));
        // Bit depth 8; colour type 2 (RGB) or 6 (RGBA); deflate; adaptive filtering; no interlace.
        const char rest[5] = {8, char(picture.channels == 4 ? 6 : 2), 0, 0, 0};
        header.append(rest, 5);
        appendChunk(png, "IHDR", {header});

        // The zlib stream: its header (32 KB window, strongest-effort flag), the bands, Adler-32.
        const char zlibHeader[2] = {'\x78', '\xDA'};
        QByteArray trailer;
        appendBigEndian(trailer, adler);
        // Decoders join the data of consecutive IDAT chunks, so the zlib header goes only into the
        // first and the checksum only into the last. A single band carries both.
        for (std::size_t i = 0; i < bands.size(); ++i) {
            const QByteArrayView data(reinterpret_cast<const char *>(bands[i].deflated.get()),
                                      qsizetype(bands[i].deflatedSize));
            const QByteArrayView before = i == 0 ? QByteArrayView(zlibHeader, 2) : QByteArrayView();
            const QByteArrayView after = i + 1 == bands.size() ? QByteArrayView(trailer) : QByteArrayView();
            appendChunk(png, "IDAT", {before, data, after});
        }
        appendChunk(png, "IEND", {});
        return png;
    } catch (const std::bad_alloc &) {
        if (error)
            *error = QStringLiteral("there is not enough memory to encode the PNG");
        return {};
    }
}

} // namespace PngWriter
