#pragma once

#include <cstdint>
#include <vector>

namespace q24 {

enum class FalloffShape : int { Linear = 0, Quadratic = 1, Trigonometric = 2 };

// The soft brush's falloff: its shape, the ramp as a percentage of the outer
// radius (linear only) and the number of bands (trigonometric only).
struct Falloff {
  FalloffShape shape = FalloffShape::Linear;
  int percent = 100;
  int waves = 1;
};

// nearest(f(d) x 255) before clipping, for a ring set of outer radius `outer`
// (taken as at least 1): the strength of the ring at distance d.
std::int64_t ringStrengthUnclipped(const Falloff& falloff, int outer, int d);

constexpr std::uint8_t clipStrength(std::int64_t m) {
  return std::uint8_t(m < 0 ? 0 : m > 255 ? 255 : m);
}

inline std::uint8_t ringStrength(const Falloff& falloff, int outer, int d) {
  return clipStrength(ringStrengthUnclipped(falloff, outer, d));
}

// The rings of a soft line: strength[n] for the ring of radius n = 0..outer.
// They are drawn from `outer` inwards down to `innermost`: the first ring whose
// strength overflows 255 is the last one drawn.
struct SoftRings {
  int outer = 1;
  int innermost = 0;
  std::vector<std::uint8_t> strength;
};

// The rings of a pen of `penSize` pixels: outer radius nearest(size / 2), at
// least 1.
void softLineRings(const Falloff& falloff, int penSize, SoftRings& rings);

}  // namespace q24
