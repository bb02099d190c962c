/*
 * Computes each colour operation one pixel at a time in plain arithmetic, for the tests to compare
 * the block kernels with. adjustPixel covers brightness, colour stretch, gamma, min/med/max,
 * low/mid/high and HSV changes; colorsPixel covers the channel exchanges and colour swaps by
 * operation number. Both work on a (blue, green, red) pixel and end by passing each channel
 * through limited.
 */
#pragma once

// The colour categories one pixel at a time, straight from their formulas,
// for the tests to hold the block kernels to.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "kernels/actions/ColourAdjust.h"
#include "kernels/actions/ColourExchange.h"
#include "kernels/numerics/FixedPoint.h"
#include "kernels/numerics/Rounding.h"

namespace q24::actions::reference {

// Clamping to ±65535 first keeps the int conversion in range for large brightness or stretch
// results, before the channel's limits apply.
inline std::uint8_t limited(std::int64_t v, const ChannelLimits& l, int c) {
  v = std::clamp<std::int64_t>(v, -65535, 65535);
  return std::uint8_t(clampToLimits(int(v), l.lo[std::size_t(c)], l.hi[std::size_t(c)]));
}

// (blue, green, red) in and out.
inline void adjustPixel(const AdjustWork& w, const std::uint8_t* in, std::uint8_t* out) {
  // In max mode every channel's reference is 255 rather than its own value. k is in red, green,
  // blue order while pixels are blue, green, red, so red pairs with k[0].
  const auto ref = [&](int c) -> std::int64_t { return w.maxMode ? 255 : in[c]; };
  const std::int64_t pr = ref(2) * w.k[0], pg = ref(1) * w.k[1], pb = ref(0) * w.k[2];
  std::int64_t v[3] = {in[0], in[1], in[2]};
  switch (w.kind) {
    case AdjustKind::Brightness:
    case AdjustKind::ColorStretch:
    case AdjustKind::Gamma:
      for (int c = 0; c < 3; ++c) {
        const std::int64_t k = w.k[std::size_t(2 - c)];
        // The channel is raised to 22-bit fixed point: with in = 100 and k = 2^21, Brightness
        // gives (100·2^22 + 100·2^21) >> 22 = 150.
        const std::int64_t f = std::int64_t(in[c]) << 22;
        if (w.kind == AdjustKind::Brightness) v[c] = (f + ref(c) * k) >> 22;
        if (w.kind == AdjustKind::ColorStretch)
          v[c] = (f + ref(c) * k - (255 * k) / 2 - ((255 * k) % 2 != 0 && k < 0)) >> 22;
        if (w.kind == AdjustKind::Gamma)
          v[c] = nearest(255.0 *
                         std::pow(in[c] / 255.0, 1.0 / gammaOf(w.amounts[std::size_t(2 - c)])));
      }
      break;
    case AdjustKind::MinMedMax: {
      // hi and lo start outside the channel range, so an all-0 or all-255 pixel leaves maxC or
      // minC at -1; ties keep the first channel found, and equal channels give maxC == minC,
      // leaving the pixel as it was.
      int maxC = -1, minC = -1, hi = 0, lo = 255;
      for (int c = 0; c < 3; ++c) {
        if (in[c] > hi) hi = in[c], maxC = c;
        if (in[c] < lo) lo = in[c], minC = c;
      }
      if (maxC == minC || maxC < 0 || minC < 0) break;
      // The indices 0, 1 and 2 sum to 3, so the remaining one is the median channel.
      const int medC = 3 - maxC - minC;
      const int cMin = in[minC], cMed = in[medC], cMax = in[maxC];
      // Each shift is an arithmetic right shift, so negative deltas round down; a channel moves
      // only when it differs from its neighbour in the ordering.
      if (cMed != cMin) v[minC] += pr >> 22;
      if (cMax != cMed && cMed != cMin) v[medC] += pg >> 22;
      if (cMax != cMed) v[maxC] += pb >> 22;
      break;
    }
    case AdjustKind::Lmh: {
      const int m = std::max({in[0], in[1], in[2]});
      // The brightest channel picks the band: up to 84 uses the red term, up to 169 the green,
      // otherwise the blue; e.g. a maximum of 100 adds pg >> 22 to all three channels.
      const std::int64_t d = (m <= 84 ? pr : m <= 169 ? pg : pb) >> 22;
      for (auto& x : v) x += d;
      break;
    }
    case AdjustKind::Hsv: {
      const float r = in[2] / 255.0f, g = in[1] / 255.0f, b = in[0] / 255.0f;
      const float max = std::max({r, g, b}), delta = max - std::min({r, g, b});
      float h = -1, s = 0, val = max;
      if (delta > 0 && max > 0) {
        s = delta / max;
        h = 60 * (r == max   ? (g - b) / delta
                  : g == max ? 2 + (b - r) / delta
                             : 4 + (r - g) / delta);
        if (h < 0) h += 360;
      }
      // Grey pixels (no spread between channels) get hue -1 and are left unchanged.
      if (h == -1 || s == 0) break;
      const int a1 = w.amounts[0], a2 = w.amounts[1], a3 = w.amounts[2];
      // Max mode adds absolute amounts, a1 in steps of 3.6 degrees; otherwise each amount is a
      // percentage of the current value.
      if (w.maxMode) {
        h += a1 * 3.6f, s += a2 * 0.01f, val += a3 * 0.01f;
      } else {
        h += h * float(a1) / 100, s += s * float(a2) / 100, val += val * float(a3) / 100;
      }
      h = std::clamp(h, 0.0f, 360.0f), s = std::clamp(s, 0.0f, 1.0f),
      val = std::clamp(val, 0.0f, 1.0f);
      // Hue 360 wraps to sector 0 so i stays within 0..5; each table row is (red, green, blue),
      // read at 2 - c for the pixel's order.
      const int i = h == 360 ? 0 : int(std::floor(h / 60));
      const float f = h == 360 ? 0 : h / 60 - float(i);
      const float p = val * (1 - s), q = val * (1 - s * f), t = val * (1 - s * (1 - f));
      const float rgb[6][3] = {{val, t, p}, {q, val, p}, {p, val, t},
                               {p, q, val}, {t, p, val}, {val, p, q}};
      for (int c = 0; c < 3; ++c) v[c] = nearest(double(rgb[i][2 - c] * 255.0f));
      break;
    }
  }
  for (int c = 0; c < 3; ++c) out[c] = limited(v[c], w.limits, c);
}

inline void colorsPixel(const ColorsWork& w, const ColorsOptions& o, const std::uint8_t* in,
                        std::uint8_t* out) {
  constexpr int B = 0, G = 1, R = 2;
  int v[3] = {in[0], in[1], in[2]};
  // Byte c of a packed colour, the lowest for blue, matching the pixel's channel order.
  const auto rgbAt = [](std::uint32_t rgb, int c) { return int(rgb >> (8 * c) & 255); };
  int maxC = 0, minC = 0;
  // Only strict comparisons move maxC and minC, so ties keep the lower index; on a grey pixel both
  // stay 0 and case 11 changes nothing.
  for (int c = 1; c < 3; ++c) {
    if (in[c] > in[maxC]) maxC = c;
    if (in[c] < in[minC]) minC = c;
  }
  const auto near = [&](const Bgr& c) {
    for (int x = 0; x < 3; ++x)
      if (std::abs(in[x] - c[std::size_t(x)]) > w.tolerance) return false;
    return true;
  };
  switch (w.operation) {
    case 0:
      std::swap(v[R], v[G]);
      break;
    case 1:
      std::swap(v[G], v[B]);
      break;
    case 2:
      std::swap(v[B], v[R]);
      break;
    case 3:
      v[R] = v[G] = std::max(in[R], in[G]);
      break;
    case 4:
      v[G] = v[B] = std::max(in[G], in[B]);
      break;
    case 5:
      v[B] = v[R] = std::max(in[B], in[R]);
      break;
    case 6:
      v[0] = v[1] = v[2] = std::max({in[0], in[1], in[2]});
      break;
    case 7:
      v[R] = v[G] = std::min(in[R], in[G]);
      break;
    case 8:
      v[G] = v[B] = std::min(in[G], in[B]);
      break;
    case 9:
      v[B] = v[R] = std::min(in[B], in[R]);
      break;
    case 10:
      v[0] = v[1] = v[2] = std::min({in[0], in[1], in[2]});
      break;
    case 11:
      std::swap(v[maxC], v[minC]);
      break;
    case 12:
      v[B] = in[R], v[G] = in[B], v[R] = in[G];
      break;
    case 13:
      for (int c = 0; c < 3; ++c) {
        const std::size_t i = std::size_t(c);
        // Per channel, a foreground match wins over a background match when the value is within
        // tolerance of both.
        if (std::abs(in[c] - w.foreground[i]) <= w.tolerance)
          v[c] = w.background[i];
        else if (std::abs(in[c] - w.background[i]) <= w.tolerance)
          v[c] = w.foreground[i];
      }
      break;
    case 14:
      // Here the whole pixel must be near a colour before all three channels are replaced.
      if (near(w.foreground)) {
        for (int c = 0; c < 3; ++c) v[c] = w.background[std::size_t(c)];
      } else if (near(w.background)) {
        for (int c = 0; c < 3; ++c) v[c] = w.foreground[std::size_t(c)];
      }
      break;
    case 15:
      for (int c = 0; c < 3; ++c)
        if (rgbAt(o.lowerThreshold, c) <= in[c] && in[c] <= rgbAt(o.upperThreshold, c))
          v[c] = rgbAt(o.castingColor, c);
      break;
    default:
      for (int c = 0; c < 3; ++c) {
        // The upper test applies after casting, so a casting value above the upper threshold is
        // itself replaced by the upper value.
        int t = in[c] <= rgbAt(o.lowerThreshold, c) ? rgbAt(o.castingColor, c) : in[c];
        if (t > rgbAt(o.upperThreshold, c)) t = rgbAt(o.upperValue, c);
        v[c] = t;
      }
      break;
  }
  for (int c = 0; c < 3; ++c) out[c] = limited(v[c], w.limits, c);
}

}  // namespace q24::actions::reference
