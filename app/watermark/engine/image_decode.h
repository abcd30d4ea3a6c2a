#pragma once

#include "picture.h"

#include <QByteArray>
#include <QString>

// Decodes photos and logos into Pictures. The format is found from the first bytes, never from the
// file name: JPEG (libjpeg) and PNG (libpng) directly, any other format Qt reads through QImageReader.
// A picture larger than the pixel limit is refused from its header, before anything is allocated.
namespace ImageDecode {

// Well above a 50-megapixel camera photo; a 150-megapixel RGBA picture takes 600 MB.
inline constexpr qint64 kMaxPixels = 150'000'000;

enum class Channels {
    Source, // RGB for an opaque source, RGBA when the source has alpha (an alpha channel or tRNS)
    Rgba,   // always RGBA, opaque sources get alpha 255
};

struct Result
{
    Picture picture;
    QString error; // why there is no picture, in words for the user; empty on success
};

// Grey sources become RGB, palettes are expanded, 16-bit samples become round(v / 257).
Result decode(const QByteArray &bytes, Channels channels, qint64 maxPixels = kMaxPixels);
// Reads the whole file first; a missing or unreadable file gives an error naming the cause.
Result decodeFile(const QString &path, Channels channels, qint64 maxPixels = kMaxPixels);

} // namespace ImageDecode
