#pragma once

#include "kernels/planes/Plane.h"

// Copying one plane into another at an offset or as tiles: canvas enlarge
// (the old image at a non-negative offset in a plane filled with the
// background), cutting margins (offsets -left, -top) and tiling.
namespace q24::wholeimage {

// Draws `src` with its top-left pixel at (x, y) of `dst`, in image
// coordinates counted from the top-left corner; x and y may be negative.
// Only the part lying inside both planes is copied; the rest of `dst` keeps
// its pixels. The views must not share memory and must have the same channel
// count (nothing is written otherwise).
void placeImage(const PlaneView& src, const PlaneView& dst, int x, int y);

// Fills `dst` with copies of `src` whose top-left corners lie at (W*j, H*i),
// W x H the size of `src`, starting at the top-left corner. A `dst` whose size
// is not a multiple of the source's takes the part of the last tiles that
// fits. Same conditions on the views as placeImage.
void tileImage(const PlaneView& src, const PlaneView& dst);

}  // namespace q24::wholeimage
