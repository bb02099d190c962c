#include "kernels/numerics/FixedPoint.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

TEST(FixedPoint, PercentTruncatesTowardZero) {
  struct Case {
    std::int64_t percent;
    std::int64_t fixed;
  };
  const Case cases[] = {{0, 0},         {1, 41943},      {33, 1384120},   {50, 2097152},
                        {100, 4194304}, {-33, -1384120}, {250, 10485760}, {99, 4152360}};
  for (const Case& c : cases) EXPECT_EQ(percentToFixed(c.percent), c.fixed) << c.percent;
}

TEST(FixedPoint, MultiplyShiftsWithFloor) {
  struct Case {
    std::int64_t a, b, product;
  };
  const Case cases[] = {
      {2097152, 255, 127},                   // half of 255 floors to 127, not 128
      {kFullScale, 255, 255},                // full scale is the identity
      {kFullScale, kFullScale, kFullScale},  // needs the 64-bit product
      {-1, 1, -1},                           // arithmetic shift floors negatives
      {-2097152, 255, -128},
      {0, 123456789, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(fixedMul(c.a, c.b), c.product) << c.a << " * " << c.b;
}

}  // namespace
}  // namespace q24
