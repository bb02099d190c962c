#pragma once

#include <algorithm>
#include <cstdint>

#include "kernels/paint/Limits.h"

// Pixel operations that need more than a table run over blocks of pixels
// split into one array per channel, with branch-free bodies the compiler
// vectorises. Floating-point steps stay IEEE single or double precision
// operations, so the results are those of the plain per-pixel formulas.
namespace q24 {

inline constexpr int kPixelBlock = 64;

// Channels 0, 1, 2 = blue, green, red.
struct ChannelBlock {
  alignas(32) std::int32_t c[3][kPixelBlock];
};

inline void loadBlock(const std::uint8_t* in, int n, ChannelBlock& b) {
  for (int i = 0; i < n; ++i) {
    b.c[0][i] = in[3 * i];
    b.c[1][i] = in[3 * i + 1];
    b.c[2][i] = in[3 * i + 2];
  }
}

// The limits as plain bounds: a degenerate channel (bottom not below top)
// has both at 0, so clamping gives its 0.
struct LimitBounds {
  int lo[3];
  int hi[3];
};

inline LimitBounds boundsOf(const ChannelLimits& l) {
  LimitBounds b{};
  for (int c = 0; c < 3; ++c) {
    const bool usable = l.lo[std::size_t(c)] < l.hi[std::size_t(c)];
    b.lo[c] = usable ? l.lo[std::size_t(c)] : 0;
    b.hi[c] = usable ? l.hi[std::size_t(c)] : 0;
  }
  return b;
}

inline void storeBlock(ChannelBlock& b, int n, const LimitBounds& l, std::uint8_t* out) {
  for (int c = 0; c < 3; ++c) {
    std::int32_t* v = b.c[c];
    const int lo = l.lo[c], hi = l.hi[c];
    for (int i = 0; i < n; ++i) v[i] = std::min(std::max(v[i], lo), hi);
  }
  for (int i = 0; i < n; ++i) {
    out[3 * i] = std::uint8_t(b.c[0][i]);
    out[3 * i + 1] = std::uint8_t(b.c[1][i]);
    out[3 * i + 2] = std::uint8_t(b.c[2][i]);
  }
}

// Runs body(block, n) over `count` pixels from `in`, storing into `out`.
template <class Body>
void byBlocks(const std::uint8_t* in, std::uint8_t* out, int count, const LimitBounds& limits,
              Body&& body) {
  ChannelBlock b;
  for (int x = 0; x < count; x += kPixelBlock) {
    const int n = std::min(kPixelBlock, count - x);
    loadBlock(in + 3 * x, n, b);
    body(b, n);
    storeBlock(b, n, limits, out + 3 * x);
  }
}

// Rounds 0 <= y < 2^23 to the nearest whole number, ties to even, exactly as
// nearest() does for its double.
inline std::int32_t nearestSmall(float y) {
  const std::int32_t whole = std::int32_t(y);
  const float fraction = y - float(whole);
  return whole + std::int32_t((fraction > 0.5f) | ((fraction == 0.5f) & ((whole & 1) != 0)));
}

}  // namespace q24
