/*
 * Holds the per-sample arithmetic of bit reduction: a quantiser that tables the nearest level for
 * every clamped value and computes the Bayer level, a seeded noise source, and the 4x4 Bayer
 * index.
 */
#pragma once

// The arithmetic of bit reduction shared by the fast and the reference pass.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "kernels/numerics/Random.h"

namespace q24::imaging::detail {

inline constexpr std::int32_t kTopValue = 255 * 256;  // sample 255 in 1/256 units

class BitQuantiser {
 public:
  // nearest_ has one entry per value 0..kTopValue; with 3 levels the levels are 0, 128, 255, and v
  // = 16320 (sample 63.75) lies exactly halfway, so it maps to 128.
  explicit BitQuantiser(int levels) : levels_(levels), nearest_(std::size_t(kTopValue) + 1) {
    for (int k = 0; k < levels; ++k)
      values_[std::size_t(k)] = std::uint8_t((2 * 255 * k + (levels - 1)) / (2 * (levels - 1)));
    for (std::int32_t v = 0; v <= kTopValue; ++v) {
      const std::int64_t k =
          (std::int64_t(v) * (levels - 1) + kTopValue / 2) / kTopValue;  // nearest, halves up
      nearest_[std::size_t(v)] = values_[std::size_t(k)];
    }
  }
  static std::int32_t clampValue(std::int32_t v) { return std::clamp(v, 0, kTopValue); }
  // v must already be clamped to 0..kTopValue, as it indexes the table directly.
  std::uint8_t level(std::int32_t v) const { return nearest_[std::size_t(v)]; }
  std::uint8_t bayerLevel(std::int32_t v, int bayer) const {
    // The header's floor, with both fractions over the common denominator 32 * kTopValue, in 64
    // bits so the products cannot overflow.
    const std::int64_t k = (32 * std::int64_t(v) * (levels_ - 1) + (2 * bayer + 1) * kTopValue) /
                           (32 * std::int64_t(kTopValue));
    return values_[std::size_t(std::min<std::int64_t>(k, levels_ - 1))];
  }

 private:
  int levels_;
  std::array<std::uint8_t, 256> values_{};
  std::vector<std::uint8_t> nearest_;
};

// The noise added to each sample, in 1/256 units.
class BitNoise {
 public:
  static constexpr std::uint64_t kSeed = 1;
  // At 100 % noise with 2 levels the amplitude is 100 * 65280 / 200 = 32640, half a level step.
  BitNoise(int noise, int levels) : amplitude_(noise * (kTopValue / (levels - 1)) / 200) {}
  std::int32_t draw() {
    // With amplitude 0 the generator is not called, so noise-free calls consume no draws.
    return amplitude_ > 0 ? generator_.random(2 * amplitude_ + 1) - amplitude_ : 0;
  }

 private:
  std::int32_t amplitude_;
  RandomGenerator generator_{kSeed};
};

inline int bayerIndex(int x, int y) {
  static constexpr int kBayer[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return kBayer[y & 3][x & 3];
}

}  // namespace q24::imaging::detail
