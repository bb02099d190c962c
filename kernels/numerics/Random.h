#pragma once

#include <cstdint>

namespace q24 {

// The program's random numbers: a 64-bit linear congruential generator,
//   state = state * (346 * 2^32 + 20021) + 1  (mod 2^64),
// whose result is the upper 32 bits of the new state with the top bit cleared.
// Replaying a macro or a seeded test depends on every draw going through the
// one program-wide instance, in the same order.
class RandomGenerator {
 public:
  static constexpr std::uint64_t kMultiplier = (std::uint64_t(346) << 32) + 20021;

  explicit RandomGenerator(std::uint64_t seed = 0) : state_(seed) {}

  void seed(std::uint64_t seed) { state_ = seed; }
  std::uint64_t state() const { return state_; }

  // Advances the state; 0..2147483647.
  std::int32_t next() {
    state_ = state_ * kMultiplier + 1;
    return std::int32_t((state_ >> 32) & 0x7FFFFFFFu);
  }
  // 0..n-1. Always consumes one draw; n <= 0 gives 0.
  std::int32_t random(std::int32_t n) {
    const std::int32_t r = next();
    return n > 0 ? r % n : 0;
  }
  // The state after n more draws, reached in O(log n) steps, so that rows
  // drawn on several threads take the draws a single thread would give them.
  void discard(std::uint64_t n);

 private:
  std::uint64_t state_;
};

// The one generator of the program.
RandomGenerator& programRandom();

// Seeds programRandom() from the wall clock, as at start-up.
void seedProgramRandomFromClock();

}  // namespace q24
