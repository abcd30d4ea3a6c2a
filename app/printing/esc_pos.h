#pragma once

#include "printing/mono_raster.h"

#include <QByteArray>
#include <QImage>

// ESC/POS jobs for thermal printers. Lao cannot go through the printers' code pages, so
// receipts and bills travel as one picture. No paper-size command is sent: the picture's width
// decides the printed width, and a picture wider than the paper is the caller's to scale down
// (fitToWidth).
namespace EscPos {

// Printable dots across the paper.
constexpr int paper58Dots = 384;
constexpr int paper80Dots = 576;

// Rows per GS v 0 block. Cheap and Bluetooth printers garble one very tall raster, so a
// picture goes out as consecutive bands; 255 keeps yH at zero, which every clone parses.
constexpr int bandRows = 255;

enum class Alignment { Left = 0, Centre = 1, Right = 2 };

// ESC @: clears the buffer and restores the default modes.
QByteArray reset();
// ESC a n.
QByteArray align(Alignment alignment);
// ESC d n: prints what is buffered and feeds n lines (clamped to 0..255).
QByteArray feed(int lines);
// GS V 0.
QByteArray fullCut();

// The dots as GS v 0 blocks of at most `rows` rows each; empty for an empty raster.
QByteArray raster(const MonoRaster &dots, int rows = bandRows);

// The picture centred on the paper: ESC a 1, the raster bands, ESC a 0. Centring is left to the
// printer because the generator does not know the paper width. Empty for a null picture.
QByteArray picture(const QImage &image, int threshold = MonoRaster::defaultThreshold);

// Reset, picture, feed 2 lines; no cut (receipts). Empty for a null picture.
QByteArray receiptJob(const QImage &image);
// Reset, picture, feed 2 lines, full cut (parcel bills). Empty for a null picture.
QByteArray billJob(const QImage &image);

// The picture scaled down to at most `dots` wide, keeping its aspect ratio (and at least one row);
// a narrower picture is returned as it is.
QImage fitToWidth(const QImage &image, int dots);

} // namespace EscPos
