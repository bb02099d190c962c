#pragma once

#include <array>
#include <cstdint>

#include "kernels/color/ColorRecord.h"

namespace q24 {

// The three channel bytes of a pixel or colour, in plane order: blue, green, red.
using Bgr = std::array<std::uint8_t, 3>;
static_assert(sizeof(Bgr) == 3, "arrays of Bgr are packed pixel rows");

inline Bgr bgrOf(const ColorRecord& c) {
  return {std::uint8_t(c.pixel), std::uint8_t(c.pixel >> 8), std::uint8_t(c.pixel >> 16)};
}

inline Bgr bgrAt(const std::uint8_t* pixel) {
  return {pixel[0], pixel[1], pixel[2]};
}

// A colour taken from pixels: the channel bytes are set and the colour value
// rebuilt from them (red + green * 256 + blue * 65536); the spare byte and the
// third word are kept.
inline void setFromChannelBytes(ColorRecord& c, const Bgr& v) {
  c.pixel = (c.pixel & 0xFF000000u) | std::uint32_t(v[0]) | std::uint32_t(v[1]) << 8 |
            std::uint32_t(v[2]) << 16;
  c.windows = std::uint32_t(v[2]) | std::uint32_t(v[1]) << 8 | std::uint32_t(v[0]) << 16;
}

}  // namespace q24
