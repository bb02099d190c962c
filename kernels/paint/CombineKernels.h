/*
 * Per-mode templates behind the combine step, so a pass picks its mode once and loops without a
 * per-pixel switch. combineAs<M> reads the pixel (complemented and shifted first unless the mode
 * is Normal) and the colour, then gets a result from channelResult for per-channel modes or from
 * pixelResult for modes that look at all three channels. Without the write flag the result goes
 * into the colour only; with it, it goes through writeChannel into the channels of interest.
 * withCombineMode turns a run-time mode into the template argument.
 */
#pragma once

// The combine modes as templates, for passes that pick the mode once and
// loop without a per-pixel dispatch. combine() is the switch over these.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kernels/numerics/Rounding.h"
#include "kernels/paint/CombineModes.h"
#include "kernels/paint/Limits.h"

namespace q24::combine_detail {

// Modes whose result for a channel depends on that channel alone.
constexpr bool isPerChannel(CombineMode m) {
  // Random is listed here but combineAs handles it on its own branch before this test is reached.
  switch (m) {
    case CombineMode::MinMax:
    case CombineMode::Random:
    case CombineMode::Equalize:
    case CombineMode::Burn:
    case CombineMode::CrossProduct:
    case CombineMode::Intensity:
    case CombineMode::Bump:
    case CombineMode::BumpColor:
      return false;
    default:
      return true;
  }
}

// nearest((p + c) / 2), ties to even.
constexpr int meanOf(int p, int c) {
  // Ties go to even: the carry is added only when the sum is odd and its half is odd, so 3 / 2
  // gives 2, 5 / 2 gives 2 and 7 / 2 gives 4.
  const int s = p + c;
  const int half = s >> 1;
  return half + (s & 1 & half);
}
static_assert(meanOf(1, 2) == 2 && meanOf(2, 3) == 2);

// combineAs instantiates this only for modes where isPerChannel is true, and each of those returns
// above the final 0. Xor, And, Or, Higher, Lower and Mean apply no limits.
template <CombineMode M>
inline int channelResult(int p, int c, int lo, int hi, int divisor) {
  using enum CombineMode;
  if constexpr (M == Normal) return c;
  if constexpr (M == Xor) return p ^ c;
  if constexpr (M == And) return p & c;
  if constexpr (M == Or) return p | c;
  if constexpr (M == Add) return clampToLimits(p + c, lo, hi);
  if constexpr (M == Sub) return clampToLimits(p - c, lo, hi);
  if constexpr (M == CAdd) return wrapToLimits(p + c, lo, hi);
  if constexpr (M == CSub) return wrapToLimits(p - c, lo, hi);
  if constexpr (M == Higher) return std::max(p, c);
  if constexpr (M == Lower) return std::min(p, c);
  if constexpr (M == Mean) return meanOf(p, c);
  if constexpr (M == SAdd) return swapToLimits(p + c, lo, hi);
  if constexpr (M == SSub) return swapToLimits(p - c, lo, hi);
  // For example, 200 * 128 / 255 truncates to 100. A divisor of 0 is read as 1, so 200 * 2 becomes
  // 400 and is then clamped.
  if constexpr (M == Multiply) return clampToLimits(p * c / (divisor == 0 ? 1 : divisor), lo, hi);
  // A colour channel of 0 leaves the pixel channel as it is, with no limits applied; 200 % 7 gives
  // 4.
  if constexpr (M == Modulo) return c > 0 ? clampToLimits(p % c, lo, hi) : p;
  return 0;
}

// The rounded value is bounded to ±65536 before it is narrowed to int, so a huge float product
// cannot overflow the conversion. It is then clamped to the limits of channel ch.
inline int clampChannel(double x, const ChannelLimits& l, int ch) {
  return clampToLimits(int(std::clamp<std::int64_t>(nearest(x), -65536, 65536)),
                       l.lo[std::size_t(ch)], l.hi[std::size_t(ch)]);
}

// Results of the modes that look at all three channels.
template <CombineMode M>
inline void pixelResult(const int* p, const int* c, int* r, const CombineSettings& s) {
  using enum CombineMode;
  const ChannelLimits& l = s.write.limits;
  // The colour's largest and smallest channels (the first one wins on ties) replace the pixel's
  // value in that channel only when they lie beyond the pixel's own max or min. For pixel 50, 100,
  // 150 and colour 200, 10, 120, blue becomes 200, green becomes 10 and red stays 150.
  if constexpr (M == MinMax) {
    const int maxP = std::max({p[0], p[1], p[2]});
    const int minP = std::min({p[0], p[1], p[2]});
    int maxC = 0;
    int minC = 0;
    for (int i = 1; i < 3; ++i) {
      if (c[i] > c[maxC]) maxC = i;
      if (c[i] < c[minC]) minC = i;
    }
    for (int i = 0; i < 3; ++i) r[i] = p[i];
    if (c[maxC] > maxP) r[maxC] = c[maxC];
    if (c[minC] < minP) r[minC] = c[minC];
  } else if constexpr (M == Equalize || M == Burn) {
    // k is the ratio of vector lengths, |c| / |p| for Equalize and |p| / |c| for Burn, and it
    // scales the pixel. Grey 100 against 50 gives k = 0.5 and 50. A zero denominator gives k = 0,
    // so the result is black.
    float sumP = 0;
    float sumC = 0;
    for (int i = 0; i < 3; ++i) {
      sumP += float(p[i]) * float(p[i]);
      sumC += float(c[i]) * float(c[i]);
    }
    const float num = M == Equalize ? sumC : sumP;
    const float den = M == Equalize ? sumP : sumC;
    const float k = den == 0 ? 0.0f : std::sqrt(num / den);
    for (int i = 0; i < 3; ++i) r[i] = clampChannel(double(float(p[i]) * k), l, i);
  } else if constexpr (M == CrossProduct) {
    // The cross product c × p in blue, green, red order. Negative components are clamped up to the
    // lower limit; pixel 0, 0, 2 with colour 0, 9, 0 gives blue 18.
    const int v[3] = {c[1] * p[2] - c[2] * p[1], c[2] * p[0] - c[0] * p[2],
                      c[0] * p[1] - c[1] * p[0]};
    for (int i = 0; i < 3; ++i)
      r[i] = clampToLimits(v[i], l.lo[std::size_t(i)], l.hi[std::size_t(i)]);
  } else if constexpr (M == Intensity) {
    // The colour is scaled by the pixel's brightest channel over 255, so a pixel of 255 keeps the
    // colour and 0 gives black.
    const float factor = float(std::max({p[0], p[1], p[2]})) / 255.0f;
    for (int i = 0; i < 3; ++i) r[i] = clampChannel(double(float(c[i]) * factor), l, i);
  } else if constexpr (M == Bump || M == BumpColor) {
    // relief = scale * (max p - max c), so pixel max 60 against colour max 40 at scale 1 gives 20.
    // Bump adds this to the background channel (100 gives 120); BumpColor adds it to the pixel
    // channel (60 gives 80).
    const float relief = s.bumpScale * float(std::max({p[0], p[1], p[2]})) -
                         s.bumpScale * float(std::max({c[0], c[1], c[2]}));
    for (int i = 0; i < 3; ++i) {
      const float base = M == Bump ? float(s.background[std::size_t(i)]) : float(p[i]);
      r[i] = clampChannel(double(base + relief), l, i);
    }
  }
}

template <CombineMode M>
inline void combineAs(std::uint8_t* pixel, std::uint8_t* colour, bool write,
                      const CombineSettings& s, RandomGenerator& rng) {
  using enum CombineMode;
  const ChannelWriteSettings& w = s.write;
  int p[3];
  int c[3];
  int r[3];
  for (int i = 0; i < 3; ++i) {
    // Normal never reads p, so it skips the preparation.
    p[i] = M == Normal ? pixel[i] : preparePixelChannel(pixel[i], s.complement, s.bitShift);
    c[i] = colour[i];
  }
  if constexpr (M == Random) {
    // Odd draws paint the colour as it is; even draws leave everything.
    if ((rng.next() & 1) == 0) return;
    for (int i = 0; i < 3; ++i) {
      if (write && w.channels[std::size_t(i)])
        pixel[i] = std::uint8_t(c[i]);
      else
        colour[i] = std::uint8_t(p[i]);
    }
    return;
  } else {
    if constexpr (M == Bump || M == BumpColor) {
      // At scale 0 both the pixel and the colour stay untouched, even with the write flag set.
      if (s.bumpScale == 0) return;
    }
    if constexpr (isPerChannel(M)) {
      for (int i = 0; i < 3; ++i)
        r[i] = channelResult<M>(p[i], c[i], w.limits.lo[std::size_t(i)],
                                w.limits.hi[std::size_t(i)], s.divisor[std::size_t(i)]);
    } else {
      pixelResult<M>(p, c, r, s);
    }
    // Without write no variation sample is drawn, so the random sequence advances less than in a
    // write call.
    if (!write) {
      for (int i = 0; i < 3; ++i) colour[i] = std::uint8_t(r[i]);
      return;
    }
    // A single sample is shared by all three channels, so a grey result stays grey after
    // variation.
    const int sample = variationSample(w.variation, rng);
    for (int i = 0; i < 3; ++i) {
      if (w.channels[std::size_t(i)])
        pixel[i] = writeChannel(r[i], sample, i, w, rng);
      else
        colour[i] = std::uint8_t(r[i]);
    }
  }
}

// Calls f.template operator()<M>() for the mode, so a pass instantiates its
// loop once per mode and switches once.
template <class F>
decltype(auto) withCombineMode(CombineMode mode, F&& f) {
  using enum CombineMode;
  // Each macro case returns the functor's result for that mode. A value outside the enum falls
  // through to the Normal instantiation below.
  switch (mode) {
#define Q24_MODE_CASE(m) \
  case m:                \
    return f.template operator()<m>();
    Q24_MODE_CASE(Normal)
    Q24_MODE_CASE(Xor)
    Q24_MODE_CASE(And)
    Q24_MODE_CASE(Or)
    Q24_MODE_CASE(Add)
    Q24_MODE_CASE(Sub)
    Q24_MODE_CASE(CAdd)
    Q24_MODE_CASE(CSub)
    Q24_MODE_CASE(Higher)
    Q24_MODE_CASE(Lower)
    Q24_MODE_CASE(Mean)
    Q24_MODE_CASE(MinMax)
    Q24_MODE_CASE(Random)
    Q24_MODE_CASE(Equalize)
    Q24_MODE_CASE(Burn)
    Q24_MODE_CASE(SAdd)
    Q24_MODE_CASE(SSub)
    Q24_MODE_CASE(Multiply)
    Q24_MODE_CASE(Modulo)
    Q24_MODE_CASE(CrossProduct)
    Q24_MODE_CASE(Intensity)
    Q24_MODE_CASE(Bump)
    Q24_MODE_CASE(BumpColor)
#undef Q24_MODE_CASE
  }
  return f.template operator()<Normal>();
}

}  // namespace q24::combine_detail
