/*
 * Checks one table of inputs against nearest() and truncate(): ties, values just off a half, 2^52
 * + 1, huge values and NaN. A second pass repeats nearest() under the three non-default
 * floating-point rounding modes. A static_assert confirms both functions work in constant
 * expressions.
 */
#include "kernels/numerics/Rounding.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace q24 {
namespace {

struct RoundingCase {
  double x;
  std::int64_t nearest;
  std::int64_t truncated;
};

// 0.49999999999999994 is the largest double below 0.5; floor(x + 0.5) would round it up to 1, but
// nearest() must give 0.
const RoundingCase kCases[] = {
    {0.5, 0, 0},
    {1.5, 2, 1},
    {2.5, 2, 2},
    {3.5, 4, 3},
    {-0.5, 0, 0},
    {-1.5, -2, -1},
    {-2.5, -2, -2},
    {0.49999999999999994, 0, 0},
    {0.5000000001, 1, 0},
    {-2.7, -3, -2},
    {2.7, 3, 2},
    {-0.0, 0, 0},
    {7.0, 7, 7},
    {4503599627370497.0, 4503599627370497, 4503599627370497},  // 2^52 + 1: no fraction left
    {1e300, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
    {-1e300, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()},
    {std::nan(""), 0, 0},
};

TEST(Rounding, NearestTiesToEvenAndTruncateDropsFraction) {
  for (const RoundingCase& c : kCases) {
    EXPECT_EQ(nearest(c.x), c.nearest) << c.x;
    EXPECT_EQ(truncate(c.x), c.truncated) << c.x;
  }
}

TEST(Rounding, IgnoresTheFloatingPointRoundingMode) {
  // The mode is process-wide state, so it is saved here and put back after the loop.
  const int saved = std::fegetround();
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    for (const RoundingCase& c : kCases) {
      // volatile keeps the compiler from folding the call at compile time.
      volatile double x = c.x;
      EXPECT_EQ(nearest(x), c.nearest) << c.x << " mode " << mode;
    }
  }
  std::fesetround(saved);
}

static_assert(nearest(2.5) == 2 && nearest(-1.5) == -2 && truncate(-1.9) == -1);

}  // namespace
}  // namespace q24
