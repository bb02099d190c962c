#pragma once

#include <optional>

#include "kernels/imaging/Image.h"

// Resampling of 8-bit images: resize, mirror, rotation. Coordinates are
// stored columns and rows relative to each image's area origin; a geometric
// operation sees the source area as the whole source (it never reads outside
// it), and writes only destination pixels whose source lies inside it, leaving
// the others as they were. Because y grows upwards on screen on bottom-up
// planes, a positive rotation angle turns counter-clockwise as seen on screen.
namespace q24::imaging {

enum class Interpolation : int { Nearest = 0, Linear = 1, Cubic = 2, SuperSampling = 3 };

struct Resampling {
  Interpolation interpolation = Interpolation::Nearest;
  // Rotations and warps blend a one-pixel ramp along the source's edges into
  // the destination instead of cutting them hard; resize ignores it.
  bool smoothEdges = false;

  // The callers' codes: 0 nearest, 1 linear, 2 cubic, 3 super-sampling, plus
  // 16 for smoothed edges (18 = cubic with smoothed edges). Others: nullopt.
  static std::optional<Resampling> fromCode(int code);
};

// A resize factor numerator / denominator (destination over source size).
struct Ratio {
  int numerator = 1;
  int denominator = 1;
};

// Resamples the source area onto the destination area (factors: destination
// size over source size) with OpenCV's resize: nearest takes source pixel
// floor(x * srcWidth / dstWidth); linear and cubic (a = -0.75) align pixel
// centres and replicate the source area's edge; super-sampling averages the
// covered source area (for shrinking; enlarging it behaves like linear).
// Linear and cubic weights are OpenCV's fixed-point ones (11 bits), results
// rounded to nearest and saturated.
Status resize(const Image& src, const Image& dst, Resampling resampling);
// With explicit factors: the source area scaled by them (sizes rounded to
// nearest), cut to the destination area.
Status resize(const Image& src, const Image& dst, Ratio x, Ratio y, Resampling resampling);

enum class MirrorAxis : int {
  Horizontal = 0,  // about the horizontal axis: the stored row order is reversed
  Vertical = 1,    // about the vertical axis: the column order is reversed
  Both = -1,
};
// Mirrors the source area into the destination area (common size); the
// images may be the same.
Status mirror(const Image& src, const Image& dst, MirrorAxis axis);

struct Shift {
  double x = 0;
  double y = 0;
};
// The shift that makes rotate() turn about (centreX, centreY):
// shift = centre - R(angle) * centre.
Shift rotateShift(double centreX, double centreY, double angleDegrees);
// Destination pixel p' receives the source at R(-angle) * (p' - shift), i.e.
// the source is turned by `angle` degrees about its origin and then moved by
// `shift`; R(a) = [cos a, -sin a; sin a, cos a]. Nearest, linear or cubic
// (Warp.h's sampler); super-sampling gives Status::BadArgument.
Status rotate(const Image& src, const Image& dst, double angleDegrees, Shift shift,
              Resampling resampling);

}  // namespace q24::imaging
