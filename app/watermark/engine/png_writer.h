#pragma once

#include "picture.h"

#include <QByteArray>
#include <QString>

struct PngWriteOptions
{
    int threads = 0;                  // cores to compress on; 0: every core of the machine
    qsizetype minPartBytes = 1 << 20; // filtered bytes below which a picture is not split further
    // Deflate effort, 1 to 12. On 12-megapixel photos 7 compresses about as well as common image
    // tools at a fraction of the time; 8 is about 3% smaller for smooth photos and 2.5 times slower.
    int level = 7;
};

// Encodes Pictures as PNG: 8 bits per sample, RGB or RGBA as the picture is, not interlaced, every
// row with the Paeth filter, and one zlib stream over all rows. A large picture is cut into bands
// of rows that are filtered and compressed on all cores, then joined into that one stream.
namespace PngWriter {

// The PNG file's bytes; empty, with `error` set, when memory runs out.
QByteArray encode(const Picture &picture, const PngWriteOptions &options = {}, QString *error = nullptr);

} // namespace PngWriter
