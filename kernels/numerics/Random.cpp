#include "kernels/numerics/Random.h"

#include <chrono>

namespace q24 {

RandomGenerator& programRandom() {
  static RandomGenerator generator;
  return generator;
}

void seedProgramRandomFromClock() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  programRandom().seed(static_cast<std::uint64_t>(ticks));
}

}  // namespace q24
