/*
 * Turns text into a QR picture in two steps: modules() encodes it at one pixel a module, and
 * render() enlarges that by a whole factor and centres it on a white square. A null image from the
 * first step passes through the second.
 */
#include "printing/qr_code.h"

#include <QPainter>
#include <qrencode.h>

#include <memory>

QImage QrCode::modules(const QString &text, int margin)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty() || margin < 0)
        return QImage();
    // Version 0 lets the library pick the smallest code that fits. The pointer's deleter releases
    // the code on every return path.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0, QR_ECLEVEL_L), &QRcode_free);
    if (!code)
        return QImage();
    const int width = code->width;
    QImage image(width + 2 * margin, width + 2 * margin, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < width; ++y) {
        // Skips the margin on the left and above, which keeps the white of the fill.
        uchar *row = image.scanLine(y + margin) + margin;
        const unsigned char *modules = code->data + qsizetype(y) * width;
        for (int x = 0; x < width; ++x)
            row[x] = (modules[x] & 1) ? 0 : 255; // bit 0: a dark module
    }
    return image;
}

QImage QrCode::render(const QString &text, int side, int margin)
{
    const QImage code = modules(text, margin);
    if (code.isNull() || side < code.width())
        return QImage();
    // Whole pixels a module, so no module comes out thinner than its neighbours; what is left
    // of the side widens the white border.
    const int scale = side / code.width();
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    // For side 200 and a code 29 pixels wide, the scale is 6, the drawn code 174 and the offset
    // 13.
    const int offset = (side - code.width() * scale) / 2;
    painter.drawImage(QRect(offset, offset, code.width() * scale, code.width() * scale), code);
    return image;
}
