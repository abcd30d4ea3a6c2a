// ESC/POS jobs: exact bytes for small pictures, and whole jobs decoded back into dots.
#include "printing/esc_pos.h"
#include "printing/mono_raster.h"
#include "esc_pos_decoder.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Lets the expected bytes be written in the groups of the command they belong to: "1d763000 0100
// 0100 80" gives nine bytes, a four-byte command, two-byte width, two-byte height and one byte of
// dots.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text)); // spaces are skipped
}

// A picture with the dots it must print, packed as the printer takes them.
struct Sample
{
    QImage image;
    // One entry per picture row, each (width + 7) / 8 bytes. They are worked out from the chosen
    // pixels alone, never by the code under test, so the two can be compared.
    QList<QByteArray> rows;
};

// The leftmost dot is the highest bit of the first byte. Nine dots take two bytes, and dot 8
// becomes 0x80 of the second.
QByteArray pack(const QList<bool> &dots)
{
    // Starting from zero keeps the unused bits at the right of the last byte white, as the raster
    // must have them.
    QByteArray row((dots.size() + 7) / 8, '\0');
    for (int x = 0; x < dots.size(); ++x)
        if (dots[x])
            row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
    return row;
}

// Random content in the given format, mostly white paper like a receipt. The pixels are chosen
// so that whether each is black follows from the rule directly: greys against 128, opaque
// colours by 77 r + 150 g + 29 b against 128 * 256, transparent ones white, black at alpha a
// (white underneath gives 255 - a) black when a > 127.
Sample makeSample(QImage::Format format, int width, int height, quint32 seed)
{
    // A fixed seed gives the same picture on every run, so a failing row can be reproduced.
    QRandomGenerator random(seed);
    Sample sample;
    if (format == QImage::Format_Grayscale8) {
        sample.image = QImage(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y) {
            QList<bool> dots;
            uchar *line = sample.image.scanLine(y);
            for (int x = 0; x < width; ++x) {
                // Half the dots are plain white, the others any grey from 0 to 255, as the bound
                // itself is excluded.
                const int v = random.bounded(2) ? 255 : random.bounded(256);
                line[x] = uchar(v);
                dots << (v < 128);
            }
            sample.rows << pack(dots);
        }
        return sample;
    }
    const bool alpha = format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied;
    // Pixels are written with straight alpha whatever the format asked for, and converted once at
    // the end.
    QImage straight(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        QList<bool> dots;
        auto *line = reinterpret_cast<QRgb *>(straight.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Kinds 0 to 4 stay white. Kinds 8 and 9 need an alpha channel, so the formats without
            // one draw only from 0 to 7.
            const int kind = random.bounded(alpha ? 10 : 8);
            QRgb p = 0xffffffff;
            bool black = false;
            if (kind >= 5 && kind < 8) {
                p = random.generate() | 0xff000000;
                // The weights add up to 256, so a grey v gives 256 v and this is the same limit as
                // v < 128 in the grey branch.
                black = 77 * qRed(p) + 150 * qGreen(p) + 29 * qBlue(p) < 128 * 256;
            } else if (kind == 8) {
                // A random colour under alpha 0: it must not show, so the dot stays white.
                p = random.generate() & 0x00ffffff;
            } else if (kind == 9) {
                const int a = random.bounded(256);
                p = qRgba(0, 0, 0, a);
                // At alpha 128 the white paper leaves 127, which is black; at 127 it leaves 128,
                // which is white.
                black = a > 127;
            }
            line[x] = p;
            dots << black;
        }
        sample.rows << pack(dots);
    }
    // The conversion cannot change an expected dot: opaque pixels keep their colour, black stays
    // black at any alpha, and a fully transparent pixel stays transparent.
    sample.image = straight.convertToFormat(format);
    return sample;
}

QByteArray concatenated(const QList<QByteArray> &rows)
{
    QByteArray all;
    for (const QByteArray &row : rows)
        all += row;
    return all;
}

// Pixels are listed row by row, and the list must hold width * height of them, since the image is
// not cleared first.
QImage argb(int width, int height, const QList<QRgb> &pixels, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int i = 0; i < pixels.size(); ++i)
        image.setPixel(i % width, i / width, pixels[i]);
    return image.convertToFormat(format);
}

QImage filled(int width, int height, QImage::Format format, QRgb colour)
{
    QImage image(width, height, format);
    // fill() takes the number as the raw pixel value. That equals a QRgb in the RGB32 and ARGB32
    // used here, but not in a format with another layout.
    image.fill(colour);
    return image;
}

} // namespace

class TestEscPos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receiptBytes_data();
    void receiptBytes();
    void decodesBack_data();
    void decodesBack();
    void tallPictureGoesInBands();
    void emptyPictureGivesEmptyJob();
    void thresholdEnds();
    void commands();
    void fitToWidth_data();
    void fitToWidth();
};

void TestEscPos::receiptBytes_data()
{
    QTest::addColumn<QImage>("picture");
    // After the four command bytes come the width in bytes and the height in rows, each low byte
    // first.
    QTest::addColumn<QByteArray>("raster"); // the GS v 0 block(s) between ESC a 1 and ESC a 0

    const QRgb black = 0xff000000, white = 0xffffffff;
    // Opaque grey 127 black, 128 white; transparent white; black at alpha 128 black, at 127
    // white; pure red (luminance 76) black, green (149) white, blue (28) black.
    const QList<QRgb> mixed{0xff7f7f7f, 0xff808080, 0x00000000, 0x80000000, 0x7f000000, 0xffff0000, 0xff00ff00, 0xff0000ff};

    QTest::newRow("1 black") << argb(1, 1, {black}) << hex("1d763000 0100 0100 80");
    QTest::newRow("1 transparent") << argb(1, 1, {0x00000000}) << hex("1d763000 0100 0100 00");

    // The first row alternates to 1010101, padded to aa. The second takes the first seven mixed
    // pixels, 1001010, padded to 94.
    QList<QRgb> seven{black, white, black, white, black, white, black};
    seven << mixed.mid(0, 7);
    QTest::newRow("7 straight alpha") << argb(7, 2, seven) << hex("1d763000 0100 0200 aa 94");
    QTest::newRow("7 premultiplied") << argb(7, 2, seven, QImage::Format_ARGB32_Premultiplied) << hex("1d763000 0100 0200 aa 94");

    // All eight mixed pixels give 10010101, which is 95, with no padding.
    QTest::newRow("8 straight alpha") << argb(8, 1, mixed) << hex("1d763000 0100 0100 95");
    QTest::newRow("8 premultiplied") << argb(8, 1, mixed, QImage::Format_ARGB32_Premultiplied) << hex("1d763000 0100 0100 95");
    QImage greys(8, 1, QImage::Format_Grayscale8);
    // Four levels below 128, three from 128 up, then 127 again: 11110001, or f1.
    const uchar levels[] = {0, 50, 100, 127, 128, 200, 255, 127};
    std::copy(levels, levels + 8, greys.scanLine(0));
    QTest::newRow("8 grey") << greys << hex("1d763000 0100 0100 f1");

    // The ninth dot spills into a second byte: a black row is ff80, and a row with only its last
    // dot black is 0080. In RGB888 such a row is 27 bytes that QImage pads to 28, so rows cannot
    // be read as one unbroken run.
    QList<QRgb> nine(18, white);
    std::fill(nine.begin(), nine.begin() + 9, black);
    nine[17] = black;
    QTest::newRow("9 RGB32") << argb(9, 2, nine, QImage::Format_RGB32) << hex("1d763000 0200 0200 ff80 0080");
    QTest::newRow("9 RGB888") << argb(9, 2, nine, QImage::Format_RGB888) << hex("1d763000 0200 0200 ff80 0080");

    // 384 dots = 48 bytes: a dot at the far left, one at the far right, then greys x % 256,
    // black for x < 128 and 256 <= x < 384.
    QImage paper58(384, 3, QImage::Format_Grayscale8);
    paper58.fill(255);
    paper58.scanLine(0)[0] = 0;
    paper58.scanLine(1)[383] = 0;
    for (int x = 0; x < 384; ++x)
        paper58.scanLine(2)[x] = uchar(x % 256);
    QByteArray raster58 = hex("1d763000 3000 0300");
    // Dot 0 is the top bit of byte 0, and dot 383 the lowest bit of byte 47.
    raster58 += hex("80") + QByteArray(47, '\0');
    raster58 += QByteArray(47, '\0') + hex("01");
    raster58 += QByteArray(16, '\xff') + QByteArray(16, '\0') + QByteArray(16, '\xff');
    QTest::newRow("384 grey") << paper58 << raster58;

    // 576 dots = 72 bytes on a transparent sheet: the first dot of every byte opaque black; then
    // alpha 127 black (white) on the first eight dots and alpha 128 black on the last eight.
    QList<QRgb> sheet(576 * 2, 0x00000000);
    for (int x = 0; x < 576; x += 8)
        sheet[x] = black;
    for (int x = 0; x < 8; ++x) {
        // The second row starts at index 576, and its last eight dots at 568 within the row, which
        // is byte 71.
        sheet[576 + x] = 0x7f000000;
        sheet[576 + 568 + x] = 0x80000000;
    }
    QByteArray raster80 = hex("1d763000 4800 0200") + QByteArray(72, '\x80') + QByteArray(71, '\0') + hex("ff");
    QTest::newRow("576 straight alpha") << argb(576, 2, sheet) << raster80;
    QTest::newRow("576 premultiplied") << argb(576, 2, sheet, QImage::Format_ARGB32_Premultiplied) << raster80;
}

void TestEscPos::receiptBytes()
{
    QFETCH(QImage, picture);
    QFETCH(QByteArray, raster);
    // A receipt is reset, alignment 1, the raster, alignment back to 0 and a feed of two lines. It
    // has no cut, unlike the bill in decodesBack().
    const QByteArray expected = hex("1b40 1b6101") + raster + hex("1b6100 1b6402");
    QCOMPARE(EscPos::receiptJob(picture).toHex(' '), expected.toHex(' '));
}

void TestEscPos::decodesBack_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");

    const QList<QPair<const char *, QImage::Format>> formats{
        {"straight alpha", QImage::Format_ARGB32},
        {"premultiplied", QImage::Format_ARGB32_Premultiplied},
        {"RGB32", QImage::Format_RGB32},
        {"grey", QImage::Format_Grayscale8},
        {"RGB888", QImage::Format_RGB888},
    };
    for (const auto &[name, format] : formats)
        for (int width : {1, 7, 8, 9, 31, 384, 576})
            QTest::addRow("%s %d", name, width) << int(format) << width;
}

void TestEscPos::decodesBack()
{
    QFETCH(int, format);
    QFETCH(int, width);
    // The widths stay below 1000, so each format and width has its own seed. The 37 rows fit in
    // one band, which is why the order below has a single raster.
    const Sample sample = makeSample(QImage::Format(format), width, 37, quint32(format * 1000 + width));

    const Decoded d = decode(EscPos::billJob(sample.image));
    QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
    const QStringList order{QStringLiteral("reset"), QStringLiteral("align 1"), QStringLiteral("raster"), QStringLiteral("align 0"),
                            QStringLiteral("feed 2"), QStringLiteral("cut")};
    QCOMPARE(d.commands, order);
    QCOMPARE(d.widthBytes, (width + 7) / 8);
    // A mismatch ends the test here, so the loop below cannot index past the end of either list.
    QCOMPARE(d.rows.size(), sample.rows.size());
    for (int y = 0; y < d.rows.size(); ++y)
        QVERIFY2(d.rows[y] == sample.rows[y], qPrintable(QStringLiteral("row %1: %2 instead of %3")
                                                            .arg(y)
                                                            .arg(QString::fromLatin1(d.rows[y].toHex()))
                                                            .arg(QString::fromLatin1(sample.rows[y].toHex()))));
}

void TestEscPos::tallPictureGoesInBands()
{
    const Sample sample = makeSample(QImage::Format_ARGB32_Premultiplied, 576, 2000, 2000);
    const QByteArray expected = concatenated(sample.rows);

    const Decoded d = decode(EscPos::receiptJob(sample.image));
    QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
    // 7 * 255 + 215 = 2000 rows.
    QCOMPARE(d.bandHeights, (QList<int>{255, 255, 255, 255, 255, 255, 255, 215}));
    // Joined rows show that none is lost, repeated or moved where one band meets the next.
    QCOMPARE(concatenated(d.rows), expected);

    // A band of 300 rows does not fit in one byte, so here the high byte of the height counts too.
    const Decoded narrow = decode(EscPos::raster(MonoRaster::fromImage(sample.image), 300));
    QVERIFY2(narrow.error.isEmpty(), qPrintable(narrow.error));
    QCOMPARE(narrow.bandHeights, (QList<int>{300, 300, 300, 300, 300, 300, 200}));
    QCOMPARE(concatenated(narrow.rows), expected);
}

void TestEscPos::emptyPictureGivesEmptyJob()
{
    const QImage notAPicture = QImage::fromData(QByteArray("not a picture"));
    // All three are null images: the default one, one without width, and one whose data could not
    // be decoded. Each must give no bytes at all, not even a reset or a feed.
    for (const QImage &image : {QImage(), QImage(0, 5, QImage::Format_ARGB32), notAPicture}) {
        QVERIFY(EscPos::receiptJob(image).isEmpty());
        QVERIFY(EscPos::billJob(image).isEmpty());
        QVERIFY(EscPos::picture(image).isEmpty());
        QVERIFY(MonoRaster::fromImage(image).isNull());
    }
    QVERIFY(EscPos::raster(MonoRaster()).isEmpty());
}

void TestEscPos::thresholdEnds()
{
    // Everything black still leaves the padding at the right of each row white.
    const QImage white = filled(9, 2, QImage::Format_RGB32, 0xffffffff);
    // White has luminance 255, which is below 256, so all nine dots print.
    QCOMPARE(MonoRaster::fromImage(white, 256).bits(), hex("ff80 ff80"));
    const QImage black = filled(9, 2, QImage::Format_RGB32, 0xff000000);
    // No luminance is below 0, so even black stays unprinted.
    QCOMPARE(MonoRaster::fromImage(black, 0).bits(), hex("0000 0000"));
    const MonoRaster dots = MonoRaster::fromImage(black);
    QVERIFY(dots.isBlack(8, 1));
    // Column 9 lies past the picture but inside the row's second byte, and must read as white.
    QVERIFY(!dots.isBlack(9, 1));
}

void TestEscPos::commands()
{
    QCOMPARE(EscPos::reset(), hex("1b40"));
    QCOMPARE(EscPos::align(EscPos::Alignment::Right), hex("1b6102"));
    QCOMPARE(EscPos::feed(2), hex("1b6402"));
    // The count is one byte and is clamped to it: 300 becomes 255 instead of wrapping to 44, and
    // -1 becomes 0 instead of 255.
    QCOMPARE(EscPos::feed(300), hex("1b64ff"));
    QCOMPARE(EscPos::feed(-1), hex("1b6400"));
    QCOMPARE(EscPos::fullCut(), hex("1d5600"));
}

void TestEscPos::fitToWidth_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("dots");
    QTest::addColumn<QSize>("fitted"); // the picture's own size: returned as it is
    const QImage wide = filled(1000, 500, QImage::Format_RGB32, 0xff000000);
    // 500 * 576 / 1000 = 288 rows, and 192 for 384 dots.
    QTest::newRow("wide to 80 mm") << wide << EscPos::paper80Dots << QSize(576, 288);
    QTest::newRow("wide to 58 mm") << wide << EscPos::paper58Dots << QSize(384, 192);
    // 300 dots already fit in 384, and a picture is never enlarged.
    QTest::newRow("narrow as it is") << filled(300, 40, QImage::Format_RGB32, 0xff000000) << EscPos::paper58Dots << QSize(300, 40);
    QTest::newRow("none") << QImage() << EscPos::paper58Dots << QSize(0, 0);
    // Scaled by its aspect ratio it would have no row left, and print nothing.
    QTest::newRow("a line wider than the paper keeps a row") << filled(83, 4, QImage::Format_ARGB32, 0xff000000) << 8 << QSize(8, 1);
}

void TestEscPos::fitToWidth()
{
    QFETCH(QImage, picture);
    QFETCH(int, dots);
    QFETCH(QSize, fitted);
    const QImage result = EscPos::fitToWidth(picture, dots);
    QCOMPARE(result.size(), fitted);
    // A picture that fits must come back with the same pixels, not only the same size.
    if (fitted == picture.size())
        QCOMPARE(result, picture);
    // Guards against a scaled picture that has lost its last row, as that would give an empty job.
    if (!picture.isNull())
        QVERIFY(!EscPos::billJob(result).isEmpty());
}

// QImage works without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestEscPos)
#include "tst_esc_pos.moc"
