#pragma once

#include <cstdint>
#include <limits>

namespace q24 {

namespace rounding_detail {
inline constexpr double kTwoTo63 = 9223372036854775808.0;

constexpr bool fitsInt64(double x) {
  return x >= -kTwoTo63 && x < kTwoTo63;
}  // false for NaN
constexpr std::int64_t saturate(double x) {
  if (x != x) return 0;
  return x > 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}
}  // namespace rounding_detail

// Drops the fraction (rounds toward zero). NaN gives 0; values beyond the
// int64 range give its nearest limit.
constexpr std::int64_t truncate(double x) {
  if (!rounding_detail::fitsInt64(x)) return rounding_detail::saturate(x);
  return static_cast<std::int64_t>(x);
}

// Rounds to the nearest integer, ties to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -0.5 -> 0). Integer logic on the truncated value, so the result
// never depends on the floating-point rounding mode in force. NaN and
// out-of-range values as for truncate().
constexpr std::int64_t nearest(double x) {
  if (!rounding_detail::fitsInt64(x)) return rounding_detail::saturate(x);
  const std::int64_t whole = static_cast<std::int64_t>(x);
  // Exact: below 2^53 the truncated value is representable and the two doubles
  // are close; from 2^53 on x has no fraction.
  const double fraction = x - static_cast<double>(whole);
  const bool wholeIsOdd = (whole & 1) != 0;
  if (fraction > 0.5 || (fraction == 0.5 && wholeIsOdd)) return whole + 1;
  if (fraction < -0.5 || (fraction == -0.5 && wholeIsOdd)) return whole - 1;
  return whole;
}

}  // namespace q24
