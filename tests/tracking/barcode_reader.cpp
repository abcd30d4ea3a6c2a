/*
 * Turns a picture into packed grey bytes, has zbar scan them for QR codes alone, and returns each
 * code's content as text.
 */
#include "barcode_reader.h"

#include <zbar.h>

QStringList readQrCodes(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray luminance;
    luminance.reserve(qsizetype(grey.width()) * grey.height());
    // Row by row, because QImage pads each line to a multiple of 4 bytes: a width of 510 takes
    // 512, and zbar expects 510.
    for (int y = 0; y < grey.height(); ++y)
        luminance.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    zbar::ImageScanner scanner;
    // Switches every symbology off first; the other order would switch QR off again.
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // The bytes as encoded, not as zbar guesses their character set.
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
    // Refers to the bytes without copying them, so `luminance` must outlive the scan.
    zbar::Image image(unsigned(grey.width()), unsigned(grey.height()), "Y800", luminance.constData(), unsigned(luminance.size()));
    scanner.scan(image);
    QStringList texts;
    for (zbar::Image::SymbolIterator symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol) {
        const std::string data = symbol->get_data();
        texts << QString::fromUtf8(data.data(), qsizetype(data.size()));
    }
    image.set_data(nullptr, 0);
    return texts;
}
