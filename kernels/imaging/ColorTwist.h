#pragma once

#include <array>
#include <cstdint>

#include "kernels/imaging/Image.h"

// A colour twist: a 4x4 integer matrix with a power-of-two scale applied to
// 3-channel 8-bit pixels. Rows and columns follow the stored channel order
// (0 blue, 1 green, 2 red); column 3 is a constant offset and row 3 is not
// used by 3-channel pixels. Each output channel is
//
//   out_c = clamp(((m[c][0]*in_0 + m[c][1]*in_1 + m[c][2]*in_2 + m[c][3]
//                   + 2^(scale-1)) >> scale) + offset, 0, 255)
//
// in 64-bit integers: the scaled sum is rounded to nearest (halves up, the
// 2^(scale-1) term is left out for scale 0) and saturated. Pixel by pixel, so
// storage order does not matter.
namespace q24::imaging {

class ColorTwist {
 public:
  ColorTwist() = default;
  // Elements row by row; scale 0..31 (Status::BadArgument from apply otherwise).
  ColorTwist(const std::array<std::int32_t, 16>& elements, int scale)
      : elements_(elements), scale_(scale) {}
  // From real elements, each multiplied by `factor`, rounded to nearest (ties
  // to even) and saturated to the 32-bit range, so an element too large for
  // the fixed-point scale becomes the largest representable one instead of
  // wrapping round.
  static ColorTwist fromReal(const std::array<double, 16>& elements, double factor, int scale);

  const std::array<std::int32_t, 16>& elements() const { return elements_; }
  std::int32_t element(int row, int column) const {
    return elements_[std::size_t(4 * row + column)];
  }
  int scale() const { return scale_; }

 private:
  std::array<std::int32_t, 16> elements_{};
  int scale_ = 0;
};

// The twist of every pixel of the source area into the destination area (may
// be the same image, in place). Both need 3 channels and no channel of interest.
Status applyColorTwist(const Image& src, const Image& dst, const ColorTwist& twist, int offset = 0);

}  // namespace q24::imaging
