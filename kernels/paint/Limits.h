#pragma once

#include <array>
#include <cstdint>

namespace q24 {

// Per-channel bounds from the bottom and upper limit colours (blue, green,
// red). A channel whose bottom is not below its top is degenerate: every
// limit function gives 0 there.
struct ChannelLimits {
  std::array<std::uint8_t, 3> lo{0, 0, 0};
  std::array<std::uint8_t, 3> hi{255, 255, 255};

  // False for black and white, the colours that make the limits a no-op.
  bool active() const { return (lo[0] | lo[1] | lo[2]) != 0 || (hi[0] & hi[1] & hi[2]) != 255; }
};

constexpr int clampToLimits(int x, int lo, int hi) {
  if (lo >= hi) return 0;
  return x > hi ? hi : x < lo ? lo : x;
}

// clampToLimits for wide intermediates, first kept to +-65535 so they fit.
constexpr int clampWideToLimits(std::int64_t x, int lo, int hi) {
  return clampToLimits(int(x < -65535 ? -65535 : x > 65535 ? 65535 : x), lo, hi);
}

// The wrap period is hi - lo, not hi - lo + 1: with 0..255, 256 wraps to 1
// and -1 to 254.
constexpr int wrapToLimits(int x, int lo, int hi) {
  if (lo >= hi) return 0;
  const int d = hi - lo;
  if (x > hi) x = lo + (x - hi) % d;
  if (x < lo) x = hi - (lo - x) % d;
  return x;
}

// An overflow lands on the opposite limit.
constexpr int swapToLimits(int x, int lo, int hi) {
  if (lo >= hi) return 0;
  return x > hi ? lo : x < lo ? hi : x;
}

static_assert(wrapToLimits(300, 0, 255) == 45 && wrapToLimits(256, 0, 255) == 1 &&
              wrapToLimits(-1, 0, 255) == 254);

}  // namespace q24
