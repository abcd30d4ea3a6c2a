// The batch logo watermark's pipeline: every pixel of the PNGs it writes, read back with libpng,
// against a reference computed here from the rules below; names, failures and the asynchronous run.
//
// The rules, as the shop sees them:
// - Logo size: W = photo width × 0.2 truncated; H = logo height × W / logo width in floating
//   point, truncated. W or H of 0 draws nothing.
// - Position of the logo's top-left corner: corner 1 (20, 20), 2 (photo width − W − 20, 20),
//   3 (20, photo height − H − 20), 4 (photo width − W − 20, photo height − H − 20), any other
//   value as 1; whatever falls outside the photo is cut off.
// - Resize, nearest neighbour at the pixel centre: logo pixel (x, y) of the W × H logo is source
//   pixel (floor((2x + 1) × source width / 2W), floor((2y + 1) × source height / 2H)).
// - Blend, straight alpha, logo over photo, each result rounded to nearest (halves up):
//     A = a_logo × 255 + a_photo × (255 − a_logo)         (a_photo = 255 for an opaque photo)
//     colour = round((c_logo × a_logo × 255 + c_photo × a_photo × (255 − a_logo)) / A)
//     alpha  = round(A / 255)                             (written only when the photo has alpha)
//   A logo pixel with alpha 0 leaves the photo's pixel as it was.
// - Sources become 8-bit RGB, or RGBA when they have alpha (an alpha channel or a transparent
//   palette entry): grey is copied to R, G and B, 1–4 bit grey is scaled to 0–255 by repeating its
//   bits, palettes are looked up, 16-bit samples become round(v / 257). JPEG pixels are libjpeg's
//   with its default settings.
// - Output: 8-bit RGB or RGBA PNG, every row with the Paeth filter (type 4), one zlib stream.
#include "deflate_join.h"
#include "reference_codecs.h"
#include "watermark_engine.h"
#include "watermark_run.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtTest>

#include <libdeflate.h>
#include <zlib.h>

#include <cmath>
#include <functional>

namespace {

// A fixed hash stands in for random numbers: the same arguments give the same value on every run,
// so a fixture can be made twice and come out equal, as pngInBands() needs. The arithmetic is
// unsigned, where overflow wraps by definition.
std::uint32_t mix(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0, std::uint32_t d = 0)
{
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du ^ d * 0x27D4EB2Fu;
    // The shifts carry high bits down into the low ones. Callers use the low bits, through & 255
    // or % 16, and multiplication alone would leave those depending on the arguments' low bits
    // only.
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// An alpha that is 0, 255 or anything in between, a third of the time each.
std::uint8_t someAlpha(std::uint32_t h)
{
    // The last branch can itself come to 0 or 255, so those two values are slightly more frequent
    // than a third each.
    switch (h % 3) {
    case 0:
        return 0;
    case 1:
        return 255;
    default:
        return std::uint8_t(h >> 8);
    }
}

// Two views of one picture: `file` goes to the engine and `pixels` to stamped(), so they must
// describe the same image. `pixels` has 3 channels for an opaque picture and 4 for one with alpha,
// and stamped() goes by that count when it decides whether to write alpha.
struct Source
{
    QByteArray file;
    Pixels pixels; // what a correct decoder makes of it
};

// Picture files of every kind the pipeline meets, with their decoded pixels worked out here.
Source makeSource(const QString &kind, int width, int height, std::uint32_t seed)
{
    // The PNG kinds fill the file's samples and the expected pixels in one pass and share the
    // writePng() call at the end. The JPEG kind returns early, and an unknown name aborts the
    // program, since a misspelt row would otherwise test nothing.
    Source s;
    PngFixture f;
    // `channels` counts samples in the file, which can differ from the decoded count: grey has 1
    // and decodes to 3. s.pixels must have its size before this is called, because the callback
    // gets a pointer into it. In a picture 10 wide with 3 channels, pixel (3, 2) starts at sample
    // (2 × 10 + 3) × 3 = 69.
    const auto each = [&](int channels, const std::function<void(int x, int y, std::uint16_t *file, std::uint8_t *decoded)> &make) {
        f.samples.resize(std::size_t(width) * std::size_t(height) * std::size_t(channels));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                make(x, y, &f.samples[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(channels)], s.pixels.at(x, y));
    };
    // Integer rounding: 128 gives 513 / 514 = 0, 129 gives 515 / 514 = 1, and 65535 gives 131327 /
    // 514 = 255. The sum is computed as int, so it does not overflow 16 bits.
    const auto to8 = [](std::uint16_t v) { return std::uint8_t((2 * v + 257) / 514); }; // round(v / 257)
    if (kind == QLatin1String("rgb8") || kind == QLatin1String("interlaced")) {
        s.pixels = Pixels(width, height, 3);
        // Interlacing changes the order of the pixels in the file and not their values, so both
        // kinds share the expected pixels.
        f.interlaced = kind == QLatin1String("interlaced");
        // The inner assignment stores the sample for the file and its value goes on to the
        // expected pixel, so the two cannot drift apart.
        each(3, [&](int x, int y, std::uint16_t *file, std::uint8_t *px) {
            for (int c = 0; c < 3; ++c)
                px[c] = std::uint8_t(file[c] = mix(seed, x, y, c) & 255);
        });
    } else if (kind == QLatin1String("rgba8")) {
        f.colorType = 6;
        s.pixels = Pixels(width, height, 4);
        each(4, [&](int x, int y, std::uint16_t *file, std::uint8_t *px) {
            for (int c = 0; c < 3; ++c)
                px[c] = std::uint8_t(file[c] = mix(seed, x, y, c) & 255);
            // The hash takes 9 where the colours use 0 to 2, so alpha varies independently of
            // them.
            px[3] = std::uint8_t(file[3] = someAlpha(mix(seed, x, y, 9)));
        });
    } else if (kind == QLatin1String("grey8") || kind == QLatin1String("grey4") || kind == QLatin1String("grey16")) {
        f.colorType = 0;
        f.bitDepth = kind == QLatin1String("grey4") ? 4 : kind == QLatin1String("grey16") ? 16 : 8;
        s.pixels = Pixels(width, height, 3);
        each(1, [&](int x, int y, std::uint16_t *file, std::uint8_t *px) {
            const std::uint32_t h = mix(seed, x, y);
            std::uint8_t v = 0;
            if (f.bitDepth == 4) {
                file[0] = h & 15;
                // Multiplying by 17 repeats the four bits: 9 becomes 153 (0x99) and 15 becomes
                // 255, so full white stays full white.
                v = std::uint8_t(file[0] * 17);
            } else if (f.bitDepth == 16) {
                // Every 16-bit value once over a 256 × 256 picture; random values elsewhere.
                file[0] = width == 256 && height == 256 ? std::uint16_t(y * 256 + x) : std::uint16_t(h);
                // Rounding matters here: 255 becomes 1, where keeping just the high byte would
                // give 0. The 256 × 256 case runs through all 65536 samples and would expose a
                // decoder that does that.
                v = to8(file[0]);
            } else {
                v = std::uint8_t(file[0] = h & 255);
            }
            px[0] = px[1] = px[2] = v;
        });
    } else if (kind == QLatin1String("greyAlpha8")) {
        f.colorType = 4;
        s.pixels = Pixels(width, height, 4);
        // Two samples in the file, grey and alpha, become four in the expected pixel.
        each(2, [&](int x, int y, std::uint16_t *file, std::uint8_t *px) {
            px[0] = px[1] = px[2] = std::uint8_t(file[0] = mix(seed, x, y) & 255);
            px[3] = std::uint8_t(file[1] = someAlpha(mix(seed, x, y, 9)));
        });
    } else if (kind == QLatin1String("palette") || kind == QLatin1String("paletteAlpha")) {
        f.colorType = 3;
        // Sixteen entries of three bytes; the indexes below are taken modulo 16 and so stay inside
        // the palette.
        for (int i = 0; i < 16 * 3; ++i)
            f.palette.push_back(std::uint8_t(mix(seed, i, 77)));
        const bool alpha = kind == QLatin1String("paletteAlpha");
        if (alpha) // shorter than the palette: the entries after it are opaque
            f.transparency = {0, 255, 128, 1, 254, 77, 0, 200};
        // A transparency table gives the whole picture an alpha channel, even though half its
        // entries are opaque by default: with 8 values listed, indexes 8 to 15 get 255.
        s.pixels = Pixels(width, height, alpha ? 4 : 3);
        each(1, [&](int x, int y, std::uint16_t *file, std::uint8_t *px) {
            const std::size_t index = file[0] = mix(seed, x, y) % 16;
            // Entry 5, for example, is bytes 15 to 17 of the palette.
            std::memcpy(px, &f.palette[index * 3], 3);
            if (alpha)
                px[3] = index < f.transparency.size() ? f.transparency[index] : 255;
        });
    } else if (kind == QLatin1String("rgb16") || kind == QLatin1String("rgba16")) {
        const int channels = kind == QLatin1String("rgba16") ? 4 : 3;
        f.colorType = channels == 4 ? 6 : 2;
        f.bitDepth = 16;
        s.pixels = Pixels(width, height, channels);
        each(channels, [&](int x, int y, std::uint16_t *file, std::uint8_t *px) {
            for (int c = 0; c < channels; ++c)
                px[c] = to8(file[c] = std::uint16_t(mix(seed, x, y, c)));
            // Random 16-bit alpha would seldom be exactly clear or opaque, so about a quarter of
            // the pixels are overwritten: 65535 in odd columns, 0 in even ones. File and
            // expectation change together.
            if (channels == 4 && mix(seed, x, y) % 4 == 0) // some fully clear and fully opaque pixels
                px[3] = to8(file[3] = (x & 1) ? 65535 : 0);
        });
    } else if (kind == QLatin1String("jpeg")) {
        // A smooth wave with a little noise. The values stay between 128 − 100 = 28 and 128 + 100
        // + 15 = 243, so the conversion to a byte cannot wrap round and make hard edges.
        Pixels rgb(width, height, 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb.at(x, y)[c] = std::uint8_t(128 + 100 * std::sin((x + 3 * c) * 0.11) * std::cos(y * 0.07) + (mix(seed, x, y, c) & 15));
        s.file = writeJpeg(rgb, 90);
        // JPEG loses detail, so the expected pixels are those decoded from the finished file and
        // not the ones that went in.
        s.pixels = readJpeg(s.file);
        return s;
    } else {
        qFatal("unknown fixture kind");
    }
    s.file = writePng(width, height, f);
    return s;
}

// The photo with the logo drawn into `box` (position and the W × H size), by the rules above.
Pixels stamped(const Pixels &photo, const Pixels &logoPixels, QRect box)
{
    // With four channels in every case an opaque logo simply has alpha 255, and the loop below
    // needs one path for all kinds.
    const Pixels logo = logoPixels.toRgba();
    Pixels out = photo;
    // The box is empty when W or H came to 0. The photo then comes back as it was, and the
    // divisions by the box's size below are not reached.
    if (box.isEmpty())
        return out;
    // The loops are limited to the photo while the sampling still counts from the box's own
    // corner, so a logo that hangs over the edge is cut and not shifted. QRect's bottom() and
    // right() are the last row and column inside, hence <=.
    for (int y = std::max(box.top(), 0); y <= std::min(box.bottom(), photo.height - 1); ++y)
        for (int x = std::max(box.left(), 0); x <= std::min(box.right(), photo.width - 1); ++x) {
            // A 40 wide logo drawn 24 wide: column 5 reads 11 × 40 / 48 = 9, and the last column,
            // 23, reads 47 × 40 / 48 = 39. The odd factor stays below 2W, so the index stays below
            // the source width.
            const qint64 sx = (2 * qint64(x - box.left()) + 1) * logo.width / (2 * qint64(box.width()));
            const qint64 sy = (2 * qint64(y - box.top()) + 1) * logo.height / (2 * qint64(box.height()));
            const std::uint8_t *s = logo.at(int(sx), int(sy));
            std::uint8_t *d = out.at(x, y);
            const std::uint64_t as = s[3];
            // Besides keeping the photo's pixel exact, this avoids a division by zero: with both
            // alphas 0 the divisor `a` would be 0.
            if (as == 0)
                continue;
            // Read before the pixel is changed; all three colours need the photo's old alpha,
            // which is overwritten last.
            const std::uint64_t ad = photo.channels == 4 ? d[3] : 255;
            const std::uint64_t a = as * 255 + ad * (255 - as);
            // (2n + a) / 2a rounds n / a with halves going up. Logo 200 at alpha 51 over an opaque
            // 100: n = 2601000 + 5202000 = 7803000 and a = 65025, which gives 120, a fifth of the
            // way from 100 to 200.
            for (int c = 0; c < 3; ++c)
                d[c] = std::uint8_t((2 * (s[c] * as * 255 + d[c] * ad * (255 - as)) + a) / (2 * a));
            // `a` is alpha times 255, so this brings it back to a byte: alpha 128 over a clear
            // pixel has a = 32640 and stores 128.
            if (photo.channels == 4)
                d[3] = std::uint8_t((2 * a + 255) / 510);
        }
    return out;
}

// A file that cannot be opened comes back as an empty array, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes in files of every name and not just PNGs, so a partial or temporary file left beside the
// results is noticed by the tests that compare the folder's content.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A PNG of `width` × `height` whose header is sound but whose data stops right after it.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    QByteArray ihdr("IHDR");
    // PNG numbers are stored with the highest byte first, so the shifts run from 24 down to 0.
    for (quint32 v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.append(char(v >> shift));
    // The length is passed explicitly because the bytes include zeros, at which a plain C string
    // would end.
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    // The checksum covers the chunk's type and data but not its length field. It is computed
    // correctly so that a claimed size is refused for being too large and not because the header
    // looks damaged.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(ihdr.constData()), uInt(ihdr.size())));
    QByteArray file("\x89PNG\r\n\x1A\n\x00\x00\x00\x0D", 12);
    file += ihdr;
    for (int shift = 24; shift >= 0; shift -= 8)
        file.append(char(crc >> shift));
    return file;
}

// A real JPEG whose frame header is changed to claim `width` × `height`.
QByteArray jpegClaiming(int width, int height)
{
    QByteArray file = makeSource(QStringLiteral("jpeg"), 16, 16, 5).file;
    // Finds the baseline frame marker. Two marker bytes, two length bytes and one precision byte
    // come before the size, hence the offset of 5, and height precedes width.
    const qsizetype sof = file.indexOf("\xFF\xC0");
    // Sizes take two bytes, high byte first: 65000 is 0xFDE8 and is stored as 0xFD, 0xE8. The scan
    // data still belongs to the 16 × 16 picture.
    file[sof + 5] = char(height >> 8);
    file[sof + 6] = char(height);
    file[sof + 7] = char(width >> 8);
    file[sof + 8] = char(width);
    return file;
}

} // namespace

// The tests share one temporary folder, and a single counter numbers both the input files and the
// output folders, so no test meets another's files. Most of them write fixtures, run the engine in
// place and compare the PNG with a reference; the last few drive WatermarkRun through the event
// loop.
class TestWatermark : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;

    // The suffix is part of the name only. Some tests store PNG bytes under ".jpg", so the engine
    // has to go by the content. A fixture that cannot be written aborts the whole program, since
    // the results after it would mean nothing.
    QString write(const QByteArray &bytes, const QString &suffix = QStringLiteral(".png"))
    {
        const QString path = m_dir.filePath(QStringLiteral("in-%1%2").arg(++m_files).arg(suffix));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write a fixture");
        return path;
    }
    // Gives a name and creates nothing, so the engine has to make the folder itself.
    QString freshFolder() { return m_dir.filePath(QStringLiteral("out-%1").arg(++m_files)); }

    // The one PNG a run wrote, read back with libpng; fails the test when it is not sound.
    static Pixels readOutput(const QString &file)
    {
        // The function returns a value and so cannot use QVERIFY. It prints what is wrong and
        // returns empty Pixels, which then fail the caller's comparison of size or content.
        const PngRead read = readPng(readAll(file));
        if (!read.error.isEmpty())
            qWarning("%s: %s", qPrintable(file), qPrintable(read.error));
        for (int filter : read.rowFilters)
            if (filter != 4)
                qWarning("%s: a row with filter %d", qPrintable(file), filter);
        // all_of is true for an empty list, so the number of rows is compared with the height as
        // well.
        const bool allPaeth = std::all_of(read.rowFilters.begin(), read.rowFilters.end(), [](int f) { return f == 4; });
        return read.error.isEmpty() && allPaeth && int(read.rowFilters.size()) == read.pixels.height ? read.pixels : Pixels();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void logoAtEachCorner_data()
    {
        QTest::addColumn<int>("corner");
        QTest::addColumn<QRect>("box");
        // 1000 × 800 photo, 500 × 250 logo: the logo becomes 200 × 100.
        QTest::newRow("1 top left") << 1 << QRect(20, 20, 200, 100);
        // 1000 − 200 − 20 = 780 for the right-hand corners, and 800 − 100 − 20 = 680 for the
        // bottom ones.
        QTest::newRow("2 top right") << 2 << QRect(780, 20, 200, 100);
        QTest::newRow("3 bottom left") << 3 << QRect(20, 680, 200, 100);
        QTest::newRow("4 bottom right") << 4 << QRect(780, 680, 200, 100);
        QTest::newRow("0 counts as 1") << 0 << QRect(20, 20, 200, 100);
        QTest::newRow("7 counts as 1") << 7 << QRect(20, 20, 200, 100);
    }
    void logoAtEachCorner()
    {
        QFETCH(int, corner);
        QFETCH(QRect, box);
        // Different seeds keep photo and logo from having matching colours, which would hide a
        // misplaced logo. The logo's mixed alpha exercises the blend at every corner.
        const Source photo = makeSource(QStringLiteral("rgb8"), 1000, 800, 1);
        const Source logo = makeSource(QStringLiteral("rgba8"), 500, 250, 2);
        const QString folder = freshFolder();
        const WatermarkOutcome outcome = WatermarkEngine::run({{write(photo.file)}, write(logo.file), corner, folder});
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Done);
        // Checked first, because the next line takes element 0.
        QCOMPARE(outcome.saved.size(), 1);
        const QString diff = firstDifference(readOutput(outcome.saved[0]), stamped(photo.pixels, logo.pixels, box));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Where the logo lands, seen from outside: an opaque red logo on a grey photo, and the box of
    // pixels that changed.
    void logoSizeAndPlace_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("logo");
        QTest::addColumn<int>("corner");
        QTest::addColumn<QRect>("changed");
        // 999 × 0.2 = 199.8 gives W = 199, and 250 × 199 / 500 = 99.5 gives H = 99. Rounding
        // either one up would make the box a pixel larger.
        QTest::newRow("999 wide gives 199") << QSize(999, 400) << QSize(500, 250) << 1 << QRect(20, 20, 199, 99);
        // 999 − 199 − 20 = 780 and 400 − 99 − 20 = 281: the margins are measured with the
        // truncated size.
        QTest::newRow("999 wide, bottom right") << QSize(999, 400) << QSize(500, 250) << 4 << QRect(780, 281, 199, 99);
        // 2 × 200 / 3 = 133.3 gives 133.
        QTest::newRow("height in floating point") << QSize(1000, 300) << QSize(3, 2) << 1 << QRect(20, 20, 200, 133);
        // 7 × 199 / 3 gives H = 464, but the photo has just 300 − 20 = 280 rows left below the
        // margin.
        QTest::newRow("tall logo cut at the bottom") << QSize(999, 300) << QSize(3, 7) << 1 << QRect(20, 20, 199, 280);
        // The top edge is 300 − 464 − 20 = −184, so the first 184 logo rows are cut and 280
        // remain, from row 0.
        QTest::newRow("tall logo cut at the top") << QSize(999, 300) << QSize(3, 7) << 3 << QRect(20, 0, 199, 280);
        // W is 1, but 250 × 1 / 500 = 0.5 truncates to a height of 0, and so nothing is drawn.
        QTest::newRow("5 wide gives 1 wide, 0 high") << QSize(5, 40) << QSize(500, 250) << 1 << QRect();
        // W and H are 6, and 30 − 6 − 20 = 4: the margin is kept although it pushes the logo to
        // the far side of the photo.
        QTest::newRow("logo past a small photo") << QSize(30, 30) << QSize(10, 10) << 4 << QRect(4, 4, 6, 6);
        QTest::newRow("4 wide: nothing") << QSize(4, 30) << QSize(500, 250) << 1 << QRect();
        QTest::newRow("1 × 1: nothing") << QSize(1, 1) << QSize(500, 250) << 2 << QRect();
    }
    void logoSizeAndPlace()
    {
        QFETCH(QSize, photo);
        QFETCH(QSize, logo);
        QFETCH(int, corner);
        QFETCH(QRect, changed);
        PngFixture grey;
        // Three equal samples for each pixel, since the fixture's default kind is RGB.
        grey.samples.assign(std::size_t(photo.width()) * std::size_t(photo.height()) * 3, 128);
        PngFixture red;
        red.colorType = 6;
        for (int i = 0; i < logo.width() * logo.height(); ++i)
            red.samples.insert(red.samples.end(), {255, 0, 0, 255});
        const QString photoPath = write(writePng(photo.width(), photo.height(), grey));
        const WatermarkOutcome outcome = WatermarkEngine::run(
            {{photoPath}, write(writePng(logo.width(), logo.height(), red)), corner, freshFolder()});
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Done);
        const Pixels out = readOutput(outcome.saved.value(0));
        QCOMPARE(QSize(out.width, out.height), photo);
        // Joining pixels to an empty QRect builds the smallest box around all changes, and with no
        // change it stays equal to QRect(). The red channel is enough to look at: the logo has 255
        // there and the photo 128.
        QRect box;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                if (out.at(x, y)[0] != 128)
                    box |= QRect(x, y, 1, 1);
        QCOMPARE(box, changed);
    }

    void sourcesToReference_data()
    {
        QTest::addColumn<QString>("photoKind");
        QTest::addColumn<QString>("logoKind");
        QTest::addColumn<QSize>("photoSize");
        QTest::addColumn<int>("corner");
        QTest::addColumn<QRect>("box");
        // 120 × 90 photos and a 40 × 30 logo: W = 24, H = 18.
        const QSize size(120, 90);
        // 120 − 24 − 20 = 76 and 90 − 18 − 20 = 52.
        const QRect bottomRight(76, 52, 24, 18);
        const QRect topLeft(20, 20, 24, 18);
        QTest::newRow("RGB") << "rgb8" << "rgba8" << size << 4 << bottomRight;
        QTest::newRow("RGBA photo") << "rgba8" << "rgba8" << size << 4 << bottomRight;
        QTest::newRow("grey") << "grey8" << "rgba8" << size << 1 << topLeft;
        QTest::newRow("grey 4-bit") << "grey4" << "rgba8" << size << 1 << topLeft;
        QTest::newRow("grey with alpha") << "greyAlpha8" << "rgba8" << size << 1 << topLeft;
        QTest::newRow("palette") << "palette" << "rgba8" << size << 1 << topLeft;
        QTest::newRow("palette with transparency") << "paletteAlpha" << "rgba8" << size << 1 << topLeft;
        QTest::newRow("16-bit RGB") << "rgb16" << "rgba8" << size << 1 << topLeft;
        QTest::newRow("16-bit RGBA") << "rgba16" << "rgba8" << size << 4 << bottomRight;
        // makeSource() runs through all 16-bit values at exactly this size. W = 51 from 51.2, and
        // H = 38 from 30 × 51 / 40 = 38.25.
        QTest::newRow("16-bit grey, every value") << "grey16" << "rgba8" << QSize(256, 256) << 1 << QRect(20, 20, 51, 38);
        QTest::newRow("interlaced") << "interlaced" << "rgba8" << size << 1 << topLeft;
        QTest::newRow("JPEG photo") << "jpeg" << "rgba8" << size << 4 << bottomRight;
        QTest::newRow("paletted logo") << "rgb8" << "paletteAlpha" << size << 1 << topLeft;
        QTest::newRow("16-bit logo") << "rgba8" << "rgba16" << size << 1 << topLeft;
        QTest::newRow("grey logo with alpha") << "rgba8" << "greyAlpha8" << size << 1 << topLeft;
        QTest::newRow("JPEG logo") << "rgb8" << "jpeg" << size << 1 << topLeft;
    }
    void sourcesToReference()
    {
        QFETCH(QString, photoKind);
        QFETCH(QString, logoKind);
        QFETCH(QSize, photoSize);
        QFETCH(int, corner);
        QFETCH(QRect, box);
        const Source photo = makeSource(photoKind, photoSize.width(), photoSize.height(), 3);
        const Source logo = makeSource(logoKind, 40, 30, 4);
        const WatermarkOutcome outcome =
            WatermarkEngine::run({{write(photo.file, photoKind == QLatin1String("jpeg") ? QStringLiteral(".jpg") : QStringLiteral(".png"))},
                                  write(logo.file), corner, freshFolder()});
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Done);
        // The output is a PNG whatever the photo was, including the JPEG rows.
        QVERIFY(readAll(outcome.saved.value(0)).startsWith("\x89PNG\r\n\x1A\n"));
        const QString diff = firstDifference(readOutput(outcome.saved.value(0)), stamped(photo.pixels, logo.pixels, box));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void narrowPhotoSavedUnchanged_data()
    {
        // 4 × 0.2 = 0.8 and 1 × 0.2 = 0.2 both truncate to W = 0.
        QTest::addColumn<QSize>("size");
        QTest::newRow("4 × 50") << QSize(4, 50);
        QTest::newRow("1 × 1") << QSize(1, 1);
    }
    void narrowPhotoSavedUnchanged()
    {
        QFETCH(QSize, size);
        // The photo has an alpha channel with clear pixels in it, so the test also shows that
        // colours hidden under alpha 0 are kept.
        const Source photo = makeSource(QStringLiteral("rgba8"), size.width(), size.height(), 8);
        const WatermarkOutcome outcome = WatermarkEngine::run({{write(photo.file)}, {}, 1, freshFolder()});
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Done);
        const QString diff = firstDifference(readOutput(outcome.saved.value(0)), photo.pixels);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // A phone's photo carries an EXIF orientation: it is saved upright, as Qt's own reader turns
    // it, so the logo lands in the corner the owner sees.
    void photoSavedUpright_data()
    {
        QTest::addColumn<int>("orientation");
        for (int orientation = 1; orientation <= 8; ++orientation)
            QTest::newRow(qPrintable(QStringLiteral("orientation %1").arg(orientation))) << orientation;
        // 9 lies outside the values EXIF defines, and the photo must come out unturned, as the
        // reference reader leaves it.
        QTest::newRow("out of range") << 9;
    }
    void photoSavedUpright()
    {
        QFETCH(int, orientation);
        // Four quadrants of four colours, so that every turn and mirror tells apart.
        QImage quadrants(400, 240, QImage::Format_RGB32);
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
        // q % 2 selects the column and q / 2 the row: red and green on top, blue and yellow below.
        for (int q = 0; q < 4; ++q) {
            QPainter painter(&quadrants);
            painter.fillRect(QRect((q % 2) * 200, (q / 2) * 120, 200, 120), colours.at(q));
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(quadrants.save(&buffer, "JPEG", 95));
        // An APP1 segment with one EXIF entry, Orientation (0x0112), right after the start marker.
        QByteArray exif("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 24);
        // The block is marked "MM", big-endian, so the value's high byte comes first.
        exif += char(0);
        exif += char(orientation);
        exif += QByteArray("\0\0\0\0\0\0", 6);
        QByteArray segment("\xFF\xE1", 2);
        // A JPEG segment's length counts its own two bytes but not the marker: 32 bytes of EXIF
        // give 34.
        segment += char((exif.size() + 2) >> 8);
        segment += char((exif.size() + 2) & 0xFF);
        // Offset 2 is just behind the two-byte start marker.
        jpeg.insert(2, segment + exif);

        // A fully transparent logo changes no pixel, so any difference found below comes from the
        // turning.
        QImage transparent(8, 8, QImage::Format_ARGB32);
        transparent.fill(Qt::transparent);
        QByteArray logo;
        QBuffer logoBuffer(&logo);
        logoBuffer.open(QIODevice::WriteOnly);
        QVERIFY(transparent.save(&logoBuffer, "PNG"));
        const WatermarkOutcome outcome = WatermarkEngine::run({{write(jpeg, QStringLiteral(".jpg"))}, write(logo), 1, freshFolder()});
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Done);
        const QImage saved(outcome.saved.value(0));

        QBuffer source(&jpeg);
        source.open(QIODevice::ReadOnly);
        QImageReader reference(&source);
        reference.setAutoTransform(true);
        const QImage upright = reference.read();
        QCOMPARE(saved.size(), upright.size());
        // Orientations 5 to 8 swap the sides, making 240 × 400 out of 400 × 240; the other rows
        // must stay wide.
        QCOMPARE(saved.height() > saved.width(), orientation >= 5 && orientation <= 8);
        // The points at one and three quarters are the centres of the quadrants, for example (100,
        // 60), far from the edges where JPEG blurs the colours.
        for (const QPoint at : {QPoint(1, 1), QPoint(3, 1), QPoint(1, 3), QPoint(3, 3)}) {
            const QPoint point(at.x() * saved.width() / 4, at.y() * saved.height() / 4);
            const QColor got = saved.pixelColor(point);
            const QColor want = upright.pixelColor(point);
            // Decoded JPEG colours may differ a little, so 40 steps are allowed. Any two of the
            // four colours differ by 255 in at least one channel, so a wrong quadrant still fails.
            QVERIFY2(std::abs(got.red() - want.red()) < 40 && std::abs(got.green() - want.green()) < 40 && std::abs(got.blue() - want.blue()) < 40,
                     qPrintable(QStringLiteral("at %1,%2: %3, upright %4").arg(point.x()).arg(point.y()).arg(got.name(), want.name())));
        }
    }

    void builtInLogoWithoutAChosenOne()
    {
        const Source photo = makeSource(QStringLiteral("rgb8"), 1000, 800, 9);
        const WatermarkOutcome outcome = WatermarkEngine::run({{write(photo.file)}, QString(), 1, freshFolder()});
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Done);
        const PngRead logo = readPng(readAll(WatermarkEngine::builtInLogo()));
        QVERIFY2(logo.error.isEmpty(), qPrintable(logo.error));
        // W is 200 for the 1000 wide photo, and the height follows from the built-in picture's own
        // proportions, so replacing that picture does not call for new numbers here.
        const int h = int(double(logo.pixels.height) * 200 / logo.pixels.width);
        const QString diff = firstDifference(readOutput(outcome.saved.value(0)), stamped(photo.pixels, logo.pixels, QRect(20, 20, 200, h)));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // The logo is read once, before the first photo: a run carries on when the logo file goes away
    // after that.
    void logoReadOncePerRun()
    {
        const Source logo = makeSource(QStringLiteral("rgba8"), 40, 30, 23);
        const QString logoPath = write(logo.file);
        const Source photo = makeSource(QStringLiteral("rgb8"), 120, 90, 24);
        const QString photoPath = write(photo.file);
        WatermarkEngine::Hooks hooks;
        // Called after each saved photo. The first call deletes the logo; the later calls find
        // nothing left to delete.
        hooks.saved = [&](int, const QString &) { QFile::remove(logoPath); };
        const WatermarkOutcome outcome = WatermarkEngine::run({{photoPath, photoPath, photoPath}, logoPath, 1, freshFolder()}, hooks);
        // Proves that the hook ran and the file really went; otherwise the rest would pass without
        // testing anything.
        QVERIFY(!QFile::exists(logoPath));
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Done);
        QCOMPARE(outcome.saved.size(), 3);
        const QString diff = firstDifference(readOutput(outcome.saved[2]), stamped(photo.pixels, logo.pixels, QRect(20, 20, 24, 18)));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Two photos saved in the same millisecond once got the same name, the second replacing the
    // first. Each keeps the name's pattern with a number added, and a file already there stays.
    void sameMillisecondKeepsEveryPhoto()
    {
        const QString folder = freshFolder();
        // The folder is made here because the earlier file has to be in it before the run starts.
        QVERIFY(QDir().mkpath(folder));
        // Takes the name the first photo would have had, so numbering starts at -1 for the very
        // first photo.
        QFile earlier(folder + QStringLiteral("/brisko-1700000000123.png"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier file");
        earlier.close();
        const Source photo = makeSource(QStringLiteral("rgb8"), 30, 20, 10);
        const QString path = write(photo.file);
        WatermarkEngine::Hooks hooks;
        // The clock stands still, so all three photos ask for the same name.
        hooks.now = [] { return qint64(1700000000123); };
        const WatermarkOutcome outcome = WatermarkEngine::run({{path, path, path}, {}, 1, folder}, hooks);
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Done);
        const QStringList expected{QStringLiteral("brisko-1700000000123-1.png"), QStringLiteral("brisko-1700000000123-2.png"),
                                   QStringLiteral("brisko-1700000000123-3.png")};
        QStringList names;
        for (const QString &file : outcome.saved)
            names << QFileInfo(file).fileName();
        QCOMPARE(names, expected);
        QCOMPARE(readAll(earlier.fileName()), QByteArray("an earlier file"));
        for (const QString &file : outcome.saved)
            QCOMPARE(readOutput(file).width, 30);
    }

    void namedByTheClock()
    {
        qint64 now = 1700000000000;
        WatermarkEngine::Hooks hooks;
        // The clock moves on by 7 at each reading. The names ending in 007 and 014 therefore also
        // show that it is read once for each photo and not beforehand.
        hooks.now = [&now] { return now += 7; };
        const QString path = write(makeSource(QStringLiteral("rgb8"), 10, 10, 11).file);
        const WatermarkOutcome outcome = WatermarkEngine::run({{path, path}, {}, 1, freshFolder()}, hooks);
        QCOMPARE(outcome.saved.size(), 2);
        QCOMPARE(QFileInfo(outcome.saved[0]).fileName(), QStringLiteral("brisko-1700000000007.png"));
        QCOMPARE(QFileInfo(outcome.saved[1]).fileName(), QStringLiteral("brisko-1700000000014.png"));
        // Without the hook the real time is used, so the pattern is all that can be checked. A
        // single photo in a new folder has no clash and gets no added number.
        QVERIFY(QRegularExpression(QStringLiteral("^brisko-\\d+\\.png$"))
                    .match(QFileInfo(WatermarkEngine::run({{path}, {}, 1, freshFolder()}).saved.value(0)).fileName())
                    .hasMatch());
    }

    void badPhotoStopsTheRun_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        const QByteArray jpeg = makeSource(QStringLiteral("jpeg"), 64, 48, 12).file;
        const QByteArray png = makeSource(QStringLiteral("rgb8"), 64, 48, 12).file;
        QTest::newRow("not a picture") << QByteArray("Order list\n1. noodles\n") << "not a picture";
        QTest::newRow("empty file") << QByteArray() << "empty";
        QTest::newRow("truncated JPEG") << jpeg.left(jpeg.size() / 2) << "ends early";
        QTest::newRow("truncated PNG") << png.left(png.size() / 2) << "ends early";
        // The data stops after the header, so an engine that started decoding would report an
        // early end. The size in the message shows that the claim was refused first.
        QTest::newRow("PNG claiming 100,000 × 100,000") << pngHeaderOnly(100000, 100000) << "100000 × 100000";
        // The expected text also shows that the two sizes are handled as unsigned numbers; as
        // signed ones they would read −1.
        QTest::newRow("PNG claiming the largest size its header holds") << pngHeaderOnly(0xffffffff, 0xffffffff) << "4294967295 × 4294967295";
        // 12248 × 12248 = 150,013,504 pixels, the smallest square above 150 million; 12247 × 12247
        // is 149,989,009.
        QTest::newRow("PNG just over the limit") << pngHeaderOnly(12248, 12248) << "more than the 150 megapixels";
        QTest::newRow("JPEG claiming 65,000 × 65,000") << jpegClaiming(65000, 65000) << "65000 × 65000";
        // Eight bytes replace eight, so the file keeps its length and the fault is found as
        // damage, not as an early end.
        QTest::newRow("damaged PNG") << QByteArray(png).replace(40, 8, "garbage!") << "damaged";
    }
    void badPhotoStopsTheRun()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        // The bad file stands between two good ones, so the run must keep the first result and
        // must not go on to the third.
        const QString good = write(makeSource(QStringLiteral("rgb8"), 40, 30, 13).file);
        const QString bad = write(bytes, QStringLiteral(".jpg"));
        const QString folder = freshFolder();
        QStringList reported;
        WatermarkEngine::Hooks hooks;
        hooks.saved = [&](int, const QString &file) { reported << file; };
        const WatermarkOutcome outcome = WatermarkEngine::run({{good, bad, good}, {}, 1, folder}, hooks);
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Failed);
        QCOMPARE(outcome.failedIndex, 1);
        QCOMPARE(outcome.failedPath, bad);
        QVERIFY2(outcome.error.contains(QDir::toNativeSeparators(bad)), qPrintable(outcome.error));
        QVERIFY2(outcome.error.contains(why), qPrintable(outcome.error));
        // The hook was told of the same files, in the same order, as the outcome lists.
        QCOMPARE(reported, outcome.saved);
        QCOMPARE(outcome.saved.size(), 1);
        // The folder holds the first photo's file and nothing else: no partial output of the bad
        // photo and none of the third.
        QCOMPARE(filesIn(folder), QStringList{QFileInfo(outcome.saved[0]).fileName()});
    }

    void missingPhotoStopsTheRun()
    {
        const QString gone = m_dir.filePath(QStringLiteral("moved-away.jpg"));
        const WatermarkOutcome outcome = WatermarkEngine::run({{gone}, {}, 1, freshFolder()});
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Failed);
        QCOMPARE(outcome.failedIndex, 0);
        QVERIFY2(outcome.error.contains(QDir::toNativeSeparators(gone)) && outcome.error.contains(QStringLiteral("does not exist")),
                 qPrintable(outcome.error));
    }

    void badLogoStopsTheRun_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: the logo file is not there
        QTest::addColumn<QString>("why");
        QTest::newRow("moved away since it was chosen") << QByteArray() << "does not exist";
        QTest::newRow("not a picture") << QByteArray("logo") << "not a picture";
        QTest::newRow("truncated") << makeSource(QStringLiteral("rgba8"), 50, 50, 14).file.left(200) << "ends early";
    }
    void badLogoStopsTheRun()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        // Empty bytes select a path at which nothing was ever written.
        const QString logo = bytes.isEmpty() ? m_dir.filePath(QStringLiteral("logo-moved.png")) : write(bytes);
        const QString folder = freshFolder();
        const WatermarkOutcome outcome =
            WatermarkEngine::run({{write(makeSource(QStringLiteral("rgb8"), 40, 30, 15).file)}, logo, 1, folder});
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Failed);
        // The index names the photo the run had reached, the first, while failedPath names the
        // logo as the cause.
        QCOMPARE(outcome.failedIndex, 0);
        QCOMPARE(outcome.failedPath, logo);
        QVERIFY2(outcome.error.contains(QStringLiteral("logo")) && outcome.error.contains(QDir::toNativeSeparators(logo))
                     && outcome.error.contains(why),
                 qPrintable(outcome.error));
        QVERIFY(outcome.saved.isEmpty());
        // Holds whether the folder was created empty or not created at all, since both list no
        // files.
        QVERIFY(filesIn(folder).isEmpty());
    }

    void unwritableFolderStopsTheRun()
    {
        // A folder inside a plain file cannot be made, whoever runs the test.
        const QString blocker = write("a file, not a folder", QStringLiteral(".txt"));
        const QString folder = blocker + QStringLiteral("/Velmora");
        int reported = 0;
        WatermarkEngine::Hooks hooks;
        hooks.saved = [&](int, const QString &) { ++reported; };
        const QString photo = write(makeSource(QStringLiteral("rgb8"), 40, 30, 16).file);
        const WatermarkOutcome outcome = WatermarkEngine::run({{photo, photo}, {}, 1, folder}, hooks);
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Failed);
        QCOMPARE(outcome.failedIndex, 0);
        // The failure is put down to the folder and not to the photo, so that the message points
        // at what needs changing.
        QCOMPARE(outcome.failedPath, folder);
        QVERIFY2(outcome.error.contains(QDir::toNativeSeparators(folder)), qPrintable(outcome.error));
        QCOMPARE(reported, 0);
        QVERIFY(outcome.saved.isEmpty());
    }

    void cancelStopsBeforeTheNextPhoto()
    {
        const QString photo = write(makeSource(QStringLiteral("rgb8"), 40, 30, 17).file);
        const QString folder = freshFolder();
        WatermarkEngine::Hooks hooks;
        int saved = 0;
        hooks.saved = [&](int, const QString &) { ++saved; };
        // False until the first photo has been saved, so that one goes through and the run stops
        // before the second. What was saved stays in the outcome and on disk.
        hooks.cancelled = [&] { return saved == 1; };
        const WatermarkOutcome outcome = WatermarkEngine::run({{photo, photo, photo}, {}, 1, folder}, hooks);
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Cancelled);
        QCOMPARE(outcome.saved.size(), 1);
        QCOMPARE(filesIn(folder).size(), 1);
    }

    // Bands compressed on their own and joined must make one zlib stream that inflates to the
    // whole input, for every kind of deflate block the compressor chooses.
    void deflateBandsJoin_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("level");
        for (const char *content : {"noise", "flat", "text", "mixed"})
            for (int level : {1, 6, 8, 12})
                QTest::addRow("%s, level %d", content, level) << QString::fromLatin1(content) << level;
    }
    void deflateBandsJoin()
    {
        QFETCH(QString, content);
        QFETCH(int, level);
        std::vector<std::uint8_t> input(300000);
        // The sentence has 44 characters, and % 44 keeps the index off the terminating zero.
        // "mixed" switches every 20000 bytes between a slow ramp and noise, starting with the
        // ramp, so that the compressor meets very different data within one band.
        for (std::size_t i = 0; i < input.size(); ++i) {
            const std::uint32_t h = mix(std::uint32_t(i), 99);
            if (content == QLatin1String("noise"))
                input[i] = std::uint8_t(h);
            else if (content == QLatin1String("flat"))
                input[i] = 7;
            else if (content == QLatin1String("text"))
                input[i] = std::uint8_t("the quick brown fox jumps over the lazy dog "[(i * 7 + h % 3) % 44]);
            else
                input[i] = (i / 20000) % 2 ? std::uint8_t(h) : std::uint8_t(i / 300);
        }
        // Uneven bands, down to a single byte and an empty one.
        const std::vector<std::size_t> cuts{0, 1, 1, 70001, 150000, 299999, input.size()};
        libdeflate_compressor *compressor = libdeflate_alloc_compressor(level);
        // The zlib header is written once for the whole stream; the bands after it are raw deflate
        // data without headers of their own.
        QByteArray stream("\x78\xDA", 2);
        // The cuts make six bands of 1, 0, 70000, 79999, 149999 and 1 bytes.
        for (std::size_t b = 0; b + 1 < cuts.size(); ++b) {
            const std::size_t size = cuts[b + 1] - cuts[b];
            const std::size_t bound = libdeflate_deflate_compress_bound(compressor, size);
            // The spare bytes lie beyond the bound given to libdeflate and are room for
            // makeContinuable(). Filling with 0xAA instead of zeros shows up code that counts on
            // the bytes after the data being zero.
            std::vector<std::uint8_t> band(bound + DeflateJoin::kSpareBytes, 0xAA);
            std::size_t written = libdeflate_deflate_compress(compressor, input.data() + cuts[b], size, band.data(), bound);
            QVERIFY(written > 0);
            // Bands 0 to 4 are changed so that the stream can go on after them. The last one keeps
            // its final-block mark, without which the decoder would wait for more.
            if (b + 2 < cuts.size()) {
                written = DeflateJoin::makeContinuable(band.data(), written);
                QVERIFY(written > 0);
            }
            stream.append(reinterpret_cast<const char *>(band.data()), qsizetype(written));
        }
        libdeflate_free_compressor(compressor);
        // The zlib trailer is a checksum of the uncompressed input, highest byte first, so it is
        // computed over the whole input and not band by band.
        const uLong adler = adler32(1, input.data(), uInt(input.size()));
        for (int shift = 24; shift >= 0; shift -= 8)
            stream.append(char(adler >> shift));

        // One byte more than needed, so that output which is too long shows as a wrong size.
        std::vector<std::uint8_t> out(input.size() + 1);
        uLongf outSize = uLongf(out.size());
        uLong inSize = uLong(stream.size());
        QCOMPARE(uncompress2(out.data(), &outSize, reinterpret_cast<const Bytef *>(stream.constData()), &inSize), Z_OK);
        // uncompress2 sets this to the number of bytes it used. A stream that ended inside an
        // earlier band would leave some over.
        QCOMPARE(inSize, uLong(stream.size()));
        QCOMPARE(outSize, uLongf(input.size()));
        QVERIFY(std::equal(input.begin(), input.end(), out.begin()));
    }

    void makeContinuableRefusesWhatIsNotDeflate()
    {
        // With all bits set the block type is the one deflate reserves as invalid, so the data is
        // refused at its first byte. The check of garbage[0] shows that a refusal leaves that byte
        // unaltered.
        std::vector<std::uint8_t> garbage(4 + DeflateJoin::kSpareBytes, 0xFF);
        QCOMPARE(DeflateJoin::makeContinuable(garbage.data(), 4), std::size_t(0));
        QCOMPARE(garbage[0], std::uint8_t(0xFF));
        std::vector<std::uint8_t> empty(DeflateJoin::kSpareBytes);
        QCOMPARE(DeflateJoin::makeContinuable(empty.data(), 0), std::size_t(0));
        // A stream with data after its final block: joining would lose that data.
        std::vector<std::uint8_t> trailing{0x03, 0x00, 0x42};
        // The spare room is appended after the three bytes, but the length passed below stays 3,
        // so the added zeros do not count as data.
        trailing.resize(3 + DeflateJoin::kSpareBytes);
        QCOMPARE(DeflateJoin::makeContinuable(trailing.data(), 3), std::size_t(0));
    }

    // Whole photos split into bands on several threads still decode exactly.
    void pngInBands_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("threads");
        QTest::newRow("noise, 3 threads") << "rgb8" << QSize(700, 500) << 3;
        QTest::newRow("alpha, 2 threads") << "rgba8" << QSize(640, 480) << 2;
        QTest::newRow("smooth JPEG, 4 threads") << "jpeg" << QSize(800, 600) << 4;
        // Three rows cannot fill four bands. The logo's box starts at y = 20, below the photo, so
        // this output is the plain photo.
        QTest::newRow("fewer rows than bands") << "rgb8" << QSize(3000, 3) << 4;
        QTest::newRow("one thread") << "rgb8" << QSize(300, 200) << 1;
    }
    void pngInBands()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(int, threads);
        const Source photo = makeSource(kind, size.width(), size.height(), 18);
        WatermarkEngine::Hooks hooks;
        hooks.png.threads = threads;
        // The smallest permitted part is one byte, so even these small pictures can be split.
        hooks.png.minPartBytes = 1;
        const WatermarkOutcome outcome = WatermarkEngine::run({{write(photo.file)}, write(makeSource(QStringLiteral("rgba8"), 90, 40, 19).file), 2, freshFolder()}, hooks);
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Done);
        // Made again with the same arguments as the file above; the fixed hash guarantees the same
        // pixels.
        const Pixels logo = makeSource(QStringLiteral("rgba8"), 90, 40, 19).pixels;
        const int w = int(size.width() * 0.2);
        // For the 700 wide photo w = 140, the height is 40 × 140 / 90 = 62 and the left edge is
        // 700 − 140 − 20 = 540.
        const QRect box(size.width() - w - 20, 20, w, int(40.0 * w / 90));
        const QString diff = firstDifference(readOutput(outcome.saved.value(0)), stamped(photo.pixels, logo, box));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // The screen's side: signals on its own thread, each photo's file complete when it is reported.
    void runReportsEachPhotoAfterItIsSaved()
    {
        const QString photo = write(makeSource(QStringLiteral("rgb8"), 200, 100, 20).file);
        WatermarkRun run;
        QList<int> indexes;
        QStringList complete;
        // The file is read back inside the signal handler. One that was still being written would
        // give empty Pixels, would not be listed, and the comparison with outcome.saved would
        // fail.
        connect(&run, &WatermarkRun::photoSaved, this, [&](int index, const QString &file) {
            QCOMPARE(QThread::currentThread(), thread());
            indexes << index;
            if (readOutput(file).width == 200)
                complete << file;
        });
        // Set up before start(), so that the end of the run cannot be missed.
        QSignalSpy finished(&run, &WatermarkRun::finished);
        QVERIFY(run.start({{photo, photo, photo}, {}, 3, freshFolder()}));
        QVERIFY(run.isRunning());
        // A second start is turned down while the first run goes on, and the indexes and count
        // below show that it left that run undisturbed.
        QVERIFY(!run.start({{photo}, {}, 1, freshFolder()}));
        QVERIFY(finished.wait(60000));
        QVERIFY(!run.isRunning());
        const auto outcome = finished.at(0).at(0).value<WatermarkOutcome>();
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Done);
        QCOMPARE(indexes, (QList<int>{0, 1, 2}));
        QCOMPARE(complete, outcome.saved);
        QCOMPARE(run.savedCount(), 3);
    }

    void runIsAwaitable()
    {
        const QString photo = write(makeSource(QStringLiteral("rgb8"), 50, 40, 21).file);
        const QString bad = write("not a picture", QStringLiteral(".jpg"));
        WatermarkRun run;
        // A failed photo comes back as an ordinary outcome, with the photo saved before it still
        // listed, so a caller that awaits the run has to look at the status.
        const WatermarkOutcome outcome = QCoro::waitFor(run.run({{photo, bad}, {}, 1, freshFolder()}));
        QCOMPARE(outcome.status, WatermarkOutcome::Status::Failed);
        QCOMPARE(outcome.failedIndex, 1);
        QCOMPARE(outcome.saved.size(), 1);
        QVERIFY(outcome.error.contains(QDir::toNativeSeparators(bad)));
    }

    // The screen going away mid-run: the worker stops by itself, what it saved is whole, and a
    // task still awaited completes.
    void destroyingTheRunCancelsIt()
    {
        const QString photo = write(makeSource(QStringLiteral("rgb8"), 400, 300, 22).file);
        const QString folder = freshFolder();
        // Allocated on the heap because it deletes itself during the test; nothing may touch the
        // pointer after the wait below.
        auto *run = new WatermarkRun;
        QStringList photos;
        for (int i = 0; i < 20; ++i)
            photos << photo;
        // Deletion is requested at the first saved photo and happens once control is back in the
        // event loop. Further signals arriving before that may ask again without harm.
        connect(run, &WatermarkRun::photoSaved, run, &QObject::deleteLater);
        QCoro::Task<WatermarkOutcome> task = run->run({photos, {}, 1, folder});
        const WatermarkOutcome outcome = QCoro::waitFor(std::move(task));
        // The task can complete while the worker is still ending, so the files are not counted
        // until the pool is idle.
        QThreadPool::globalInstance()->waitForDone();
        // Being cancelled is the usual end, but a fast worker may finish all twenty photos first,
        // so Done is accepted too.
        QVERIFY(outcome.status != WatermarkOutcome::Status::Failed);
        const QStringList files = filesIn(folder);
        QVERIFY(!files.isEmpty());
        // As many files as the outcome lists, and each decodes at full width below: stopping
        // leaves no photo unreported and none half written.
        QCOMPARE(files.size(), outcome.saved.size());
        for (const QString &file : files)
            QCOMPARE(readOutput(QDir(folder).filePath(file)).width, 400);
    }
};

// Supplies main() with an application object, which the image classes, the signal waits and the
// awaited tasks above rely on.
QTEST_MAIN(TestWatermark)
#include "tst_watermark.moc"
