#pragma once

#include "kernels/planes/Plane.h"

// Reducing an image to a few colours with libimagequant.
namespace q24::wholeimage {

// Reduces the 3-channel image in place to at most n colours (2..256):
// libimagequant at speed 6 chooses the palette from the image, which it reads
// a row at a time; every pixel then takes the nearest palette colour
// (mapNearestRows, no dithering). Returns false, with the image untouched,
// for a bad view or n or when the quantiser fails; when memory runs out
// while mapping, rows already mapped keep their new colours.
bool reduceColors(const PlaneView& image, int n);

}  // namespace q24::wholeimage
