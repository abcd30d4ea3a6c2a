#pragma once

#include "picture.h"

#include <QPoint>
#include <QSize>

// Puts the logo over a photo: the size it gets, where it lands and how it is drawn.
namespace LogoStamp {

// Logo width W = photo width × 0.2, truncated; height H = logo height × W / logo width in floating
// point, truncated, so the logo keeps its aspect ratio. Either may be 0 for a very narrow photo or a
// very flat logo; then nothing is drawn.
QSize logoSize(int photoWidth, int logoWidth, int logoHeight);

// Top-left corner of the logo, 20 pixels in from the chosen corner: 1 top left, 2 top right,
// 3 bottom left, 4 bottom right; any other value counts as 1.
QPoint logoPosition(int corner, QSize photo, QSize logo);

// Draws `logo` (RGBA) resized to logoSize() over `photo` at logoPosition(), clipped to the photo.
// Resizing takes, for each logo pixel, the source pixel under its centre (nearest neighbour):
// source x = floor((2x + 1) × source width / (2W)), the same for y.
// Blending is straight-alpha "source over", rounded to nearest:
//   A = a_s × 255 + a_d × (255 − a_s);  alpha = round(A / 255)
//   colour = round((c_s × a_s × 255 + c_d × a_d × (255 − a_s)) / A)
// and where a_s = 0 the photo's pixel stays exactly as it was.
// For an opaque photo that is round((c_s × a_s + c_d × (255 − a_s)) / 255).
void stamp(Picture &photo, const Picture &logo, int corner);

} // namespace LogoStamp
