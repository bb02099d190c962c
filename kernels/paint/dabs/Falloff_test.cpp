#include "kernels/paint/dabs/Falloff.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

TEST(SoftRings, StrengthsPerRingRadius) {
  struct Case {
    Falloff falloff;
    int size;
    std::vector<std::uint8_t> strength;  // ring 0 (centre) outwards
    int innermost;
  };
  const Case cases[] = {
      {{FalloffShape::Linear, 100, 1}, 10, {255, 204, 153, 102, 51, 0}, 0},
      // A ramp of 2.5 overflows at ring 2; the rings inside are never drawn.
      {{FalloffShape::Linear, 50, 1}, 10, {255, 255, 255, 204, 102, 0}, 2},
      // No ramp: h = 1.
      {{FalloffShape::Linear, 0, 1}, 6, {255, 255, 255, 0}, 1},
      {{FalloffShape::Quadratic, 30, 1}, 10, {255, 245, 214, 163, 92, 0}, 0},
      // One wave: 0 in the middle, 255 at the rim.
      {{FalloffShape::Trigonometric, 100, 1}, 10, {0, 24, 88, 167, 231, 255}, 0},
      {{FalloffShape::Trigonometric, 100, 2}, 10, {0, 88, 231, 231, 88, 0}, 0},
      // A pen of one pixel still has a ring of radius 1.
      {{FalloffShape::Linear, 100, 1}, 1, {255, 0}, 0},
  };
  for (const Case& c : cases) {
    SoftRings rings;
    softLineRings(c.falloff, c.size, rings);
    EXPECT_EQ(rings.outer, int(c.strength.size()) - 1);
    EXPECT_EQ(rings.strength, c.strength) << "size " << c.size;
    EXPECT_EQ(rings.innermost, c.innermost) << "size " << c.size;
  }
}

}  // namespace
}  // namespace q24
