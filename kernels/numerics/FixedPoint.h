#pragma once

#include <cstdint>

namespace q24 {

// Capacities, transparencies and blend factors are integers in units of the
// full scale 2^22.
inline constexpr std::int32_t kFullScaleShift = 22;
inline constexpr std::int32_t kFullScale = std::int32_t(1) << kFullScaleShift;
static_assert(kFullScale == 4194304);

// A whole percentage in units of the full scale, truncated toward zero
// (33 % -> 1384120, 100 % -> kFullScale).
constexpr std::int64_t percentToFixed(std::int64_t percent) {
  return percent * kFullScale / 100;
}

// The product of two values of which one is in units of the full scale. The
// shift floors, so negative products round toward minus infinity. The product
// itself must fit in 64 bits.
constexpr std::int64_t fixedMul(std::int64_t a, std::int64_t b) {
  return (a * b) >> kFullScaleShift;
}

}  // namespace q24
