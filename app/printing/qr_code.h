#pragma once

#include <QImage>
#include <QString>

// QR codes, encoded with libqrencode.
namespace QrCode {

// The code of `text` (its UTF-8 bytes, byte mode) at error correction level L: one pixel per
// module, black on white, with a quiet zone of `margin` modules around it. Null when the text
// is empty or too long for any QR code.
QImage modules(const QString &text, int margin);

// The code drawn `side` pixels square, each module a square of the same whole number of pixels,
// centred on white; null when `modules` is, or when `side` is narrower than one pixel a module.
QImage render(const QString &text, int side, int margin);

} // namespace QrCode
