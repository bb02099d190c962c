/*
 * Computes soft-brush ring strengths: ringStrengthUnclipped maps a ring's distance to nearest(f ×
 * 255) for the falloff's shape, and softLineRings fills rings from the rim inwards until one
 * overflows 255.
 */
#include "kernels/paint/dabs/Falloff.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernels/numerics/Rounding.h"

namespace q24 {

std::int64_t ringStrengthUnclipped(const Falloff& falloff, int outer, int d) {
  const double g = std::max(outer, 1);
  double f = 0;
  switch (falloff.shape) {
    case FalloffShape::Linear: {
      double h = g * falloff.percent / 100.0;
      // A percent of 0 or below gives h = 1, so every ring more than one pixel inside the rim
      // overflows.
      if (!(h > 0)) h = 1;
      f = (g - d) / h;  // above 1 inside the ramp
      break;
    }
    case FalloffShape::Quadratic:
      f = 1.0 - double(d) * d / (g * g);
      break;
    case FalloffShape::Trigonometric:
      f = 0.5 - 0.5 * std::cos(d * double(falloff.waves) * std::numbers::pi / g);
      break;
  }
  return nearest(f * 255.0);
}

void softLineRings(const Falloff& falloff, int penSize, SoftRings& rings) {
  const int g = std::max<int>(int(nearest(penSize / 2.0)), 1);
  rings.outer = g;
  rings.innermost = 0;
  rings.strength.assign(std::size_t(g) + 1, 0);
  for (int n = g; n >= 0; --n) {
    const std::int64_t m = ringStrengthUnclipped(falloff, g, n);
    rings.strength[std::size_t(n)] = clipStrength(m);
    // Example: linear 50% at size 10 gives g = 5 and h = 2.5; ring 2 gives 3 / 2.5 × 255 = 306, so
    // innermost is 2.
    if (m > 255) {
      rings.innermost = n;
      // The rings inside are never drawn; they read as the last one.
      for (int k = n - 1; k >= 0; --k) rings.strength[std::size_t(k)] = 255;
      break;
    }
  }
}

}  // namespace q24
