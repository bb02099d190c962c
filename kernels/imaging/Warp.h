#pragma once

#include <array>

#include "kernels/imaging/Geometry.h"
#include "kernels/imaging/Image.h"

// Coordinate warps of 8-bit images, with the coordinate and coverage rules of
// Geometry.h. Their sampler is defined in double precision:
// - nearest: the pixel at (floor(u + 0.5), floor(v + 0.5)), when inside the
//   source area;
// - linear and cubic: points with 0 <= u <= width-1 and 0 <= v <= height-1
//   (within 1e-9); linear weighs the 2x2 neighbours, cubic the 4x4 with the
//   kernel a = -0.75, neighbours beyond the area repeating its edge; the result
//   is rounded to nearest, halves up, and saturated;
// - smoothed edges: points up to one pixel beyond those limits are sampled at
//   the nearest inside point and blended over the destination with coverage
//   (1 - ex) * (1 - ey), ex and ey their distances beyond the limits.
// Destination pixels whose source point is not covered keep their value.
// The values are worked in fixed point (SampleCore.h): a value whose exact
// result lies within 255/1024 of a half may come out one off the exact
// rounding; the pixels written and the edges are exactly as above.
// Source and destination may share memory; the source is read as it was.
namespace q24::imaging {

// dst(x, y) = src(xMap(x, y), yMap(x, y)): the maps are 1-channel float images
// whose areas hold, for each destination pixel of the destination area, the
// source column and row relative to the source area. The common size of the
// destination and map areas is worked. Super-sampling: Status::BadArgument.
Status remap(const Image& src, const Image& xMap, const Image& yMap, const Image& dst,
             Resampling resampling);

struct Point2 {
  double x = 0;
  double y = 0;
};
// Corners in stored coordinates, paired in this order with the rectangle's
// (left, low row), (right, low row), (right, high row), (left, high row).
using Quadrangle = std::array<Point2, 4>;

enum class WarpDirection : int {
  RectToQuad = 0,  // the source area is drawn into the quadrangle of the destination
  QuadToRect = 1,  // the quadrangle of the source is drawn into the destination area
};

// The rectangle's corners are the centres of its corner pixels, so the
// quadrangle of an unchanged rectangle reproduces it. A quadrangle must be
// strictly convex (either turning sense); a concave, self-crossing or
// degenerate one (three corners on a line, or coinciding corners) gives
// Status::BadQuadrangle and writes nothing.
// Perspective: the projective map taking the rectangle's corners to the quadrangle's.
Status warpPerspectiveQ(const Image& src, const Image& dst, const Quadrangle& quad,
                        WarpDirection direction, Resampling resampling);
// Bilinear: the map (s, t) -> (1-s)(1-t)q0 + s(1-t)q1 + s t q2 + (1-s) t q3 over
// the rectangle's unit coordinates s, t.
Status warpBilinearQ(const Image& src, const Image& dst, const Quadrangle& quad,
                     WarpDirection direction, Resampling resampling);

}  // namespace q24::imaging
