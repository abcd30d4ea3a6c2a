#pragma once

#include "core/platform.h"

#include <QCoroTask>
#include <QImage>
#include <QString>

// Picking a picture for the shop logo: a photo from the camera, or else a picture file (jpg,
// png, gif) scaled to 200 by 200 and encoded as a JPEG of quality 50.
namespace PicturePicking {

// The picked picture as the Base64 text that is sent; empty when cancelled or not a picture.
QCoro::Task<QString> pickLogo(PlatformServices platform);

// The chosen picture file as that Base64 text; empty when it is not a picture.
QString encodeFile(const QString &path);
QByteArray toJpeg(const QImage &image, QSize size, int quality);

} // namespace PicturePicking
