#pragma once

#include <QImage>
#include <QStringList>

// The QR codes a barcode reader (zbar) finds in a picture, their bytes read as UTF-8.
QStringList readQrCodes(const QImage &picture);
