#pragma once

#include "platform/platform.h"

#include <QCoroTask>
#include <QImage>
#include <QString>

// Replacing the shop logo: a photo from the camera, or else a picture file (jpg, png, gif)
// scaled to 200 by 200 and sent as a JPEG of quality 50. Used by the side menu and the shop
// profile.
namespace LogoUpload {

QCoro::Task<int> run(PlatformServices platform, QString userId);

// The chosen picture file as the Base64 text that is sent; empty when it is not a picture.
QString encodeFile(const QString &path);
QByteArray toJpeg(const QImage &image, QSize size, int quality);

} // namespace LogoUpload
