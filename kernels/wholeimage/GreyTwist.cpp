/*
 * Builds the fixed-point colour twist that writes one weighted sum of red, green and blue into
 * every channel. Each percentage becomes a scale-31 coefficient, and the coefficients fill the
 * first three rows in blue, green, red order.
 */
#include "kernels/wholeimage/GreyTwist.h"

#include <algorithm>
#include <limits>

#include "kernels/numerics/Rounding.h"

namespace q24::wholeimage {

std::int32_t greyCoefficient(int percent) {
  const double weight = percent * 0.99999999 * 0.01;
  // The value is clamped rather than narrowed, so 150 % gives 2147483647.
  const std::int64_t value = nearest(weight * 2147483648.0 * 0.999999999);
  return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

imaging::ColorTwist greyTwist(int redPercent, int greenPercent, int bluePercent) {
  const std::int32_t r = greyCoefficient(redPercent);
  const std::int32_t g = greyCoefficient(greenPercent);
  const std::int32_t b = greyCoefficient(bluePercent);
  return imaging::ColorTwist({b, g, r, 0, b, g, r, 0, b, g, r, 0, 0, 0, 0, 1}, 31);
}

}  // namespace q24::wholeimage
