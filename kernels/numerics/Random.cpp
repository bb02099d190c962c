#include "kernels/numerics/Random.h"

#include <chrono>

namespace q24 {

RandomGenerator& programRandom() {
  static RandomGenerator generator;
  return generator;
}

void RandomGenerator::discard(std::uint64_t n) {
  // Squares the step x -> a x + c while n is halved: after it, (a, c) is the
  // step taken 2^k times.
  std::uint64_t a = kMultiplier, c = 1;
  std::uint64_t multiplier = 1, increment = 0;
  for (; n != 0; n >>= 1) {
    if (n & 1) {
      multiplier *= a;
      increment = increment * a + c;
    }
    c *= a + 1;
    a *= a;
  }
  state_ = state_ * multiplier + increment;
}

void seedProgramRandomFromClock() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  programRandom().seed(static_cast<std::uint64_t>(ticks));
}

}  // namespace q24
