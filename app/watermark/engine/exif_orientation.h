#pragma once

#include "picture.h"

#include <QByteArray>

// Photos from phones are stored as the sensor saw them, with an EXIF orientation (1 to 8) that
// says how to turn them upright. The tag is read with libexif; the picture is turned here.
namespace ExifOrientation {

// The orientation of a JPEG's EXIF data: 1 (upright) when there is none or it is unreadable.
int read(const QByteArray &jpeg);
// Turns `picture` upright for `orientation`; 1 and values outside 2 to 8 leave it as it is.
// Throws std::bad_alloc when the turned copy does not fit in memory.
void apply(Picture &picture, int orientation);

} // namespace ExifOrientation
