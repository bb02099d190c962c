/*
 * Computes the six "Adjust colors" kinds for packed blue-green-red pixels. prepareAdjust turns the
 * options into an AdjustWork once, holding clamped amounts, fixed-point factors k, per-channel
 * lookup tables for Brightness, Color stretch and Gamma, and per-value step tables for MinMedMax
 * and LMH. withOp then picks one operator type for the kind and hands it to the single-pixel,
 * image-row or merge-row driver, so each operator gets its own instantiation of those drivers.
 * MinMedMax, LMH and HSV first let the SIMD kernel take a leading run of pixels, then finish the
 * rest in blocks of 32-bit channels through byBlocks with the limit bounds.
 */
#include "kernels/actions/ColourAdjust.h"

#include <algorithm>
#include <cmath>

#include "kernels/actions/ColourSimd.h"
#include "kernels/numerics/FixedPoint.h"
#include "kernels/numerics/Rounding.h"

namespace q24 {
namespace {

constexpr const char* kKindNames[kAdjustKinds] = {"Brightness", "Color stretch", "MinMedMax",
                                                  "HSV",        "LMH",           "Gamma"};

// Channel c of a pixel (blue 0, green 1, red 2) belongs to slider 2 - c.
constexpr int sliderOf(int channel) {
  return 2 - channel;
}

inline std::uint8_t limited(std::int64_t v, const ChannelLimits& l, int c) {
  return std::uint8_t(clampWideToLimits(v, l.lo[std::size_t(c)], l.hi[std::size_t(c)]));
}

// One table entry, worked in fixed point with v scaled up by kFullScaleShift bits. The final right
// shift floors, also for negative sums. Example: Brightness +50 in current mode on 100 has k at
// half of full scale, so the sum is 150 full-scale units and the entry is 150.
std::uint8_t tableValue(const AdjustWork& w, int channel, int v) {
  const std::int64_t k = w.k[std::size_t(sliderOf(channel))];
  // In "Max %" mode the step is a share of 255 for every input; otherwise it is a share of the
  // input itself.
  const std::int64_t ref = w.maxMode ? 255 : v;
  const std::int64_t c = std::int64_t(v) << kFullScaleShift;
  switch (w.kind) {
    case AdjustKind::Brightness:
      return limited((c + ref * k) >> kFullScaleShift, w.limits, channel);
    case AdjustKind::ColorStretch:
      // Subtracting half of 255·k pivots the stretch near mid-grey. At +50 in current mode, 200
      // gives 200 + 100 − 63.75, floored to 236; 50 gives 11; 128 gives 128.25, floored to 128.
      return limited((c + ref * k - ((255 * k) >> 1)) >> kFullScaleShift, w.limits, channel);
    case AdjustKind::Gamma: {
      // gammaOf(-68) is 1, the curve that leaves every value as it was.
      const double gamma = gammaOf(w.amounts[std::size_t(sliderOf(channel))]);
      return limited(nearest(255.0 * std::pow(v / 255.0, 1.0 / gamma)), w.limits, channel);
    }
    // The other three kinds are not dispatched to TableOp, so their entries are the unclamped
    // input.
    default:
      return std::uint8_t(v);
  }
}

struct TableOp {
  const AdjustWork& w;
  void operator()(const std::uint8_t* in, std::uint8_t* out, int n) const {
    const std::uint8_t* blue = w.table[0].data();
    const std::uint8_t* green = w.table[1].data();
    const std::uint8_t* red = w.table[2].data();
    for (int i = 0; i < 3 * n; i += 3) {
      out[i] = blue[in[i]];
      out[i + 1] = green[in[i + 1]];
      out[i + 2] = red[in[i + 2]];
    }
  }
};

// Per pixel of a block, the whole steps of the red, green and blue
// references times the first, second and third amounts.
struct StepBlock {
  alignas(32) std::int32_t red[kPixelBlock];
  alignas(32) std::int32_t green[kPixelBlock];
  alignas(32) std::int32_t blue[kPixelBlock];
};

// b.c holds blue, green and red at 0, 1 and 2, so steps[0] is looked up by the red value, steps[1]
// by green and steps[2] by blue.
inline void stepsOf(const AdjustWork& w, const ChannelBlock& b, int n, StepBlock& s) {
  for (int i = 0; i < n; ++i) {
    s.red[i] = w.steps[0][std::size_t(b.c[2][i])];
    s.green[i] = w.steps[1][std::size_t(b.c[1][i])];
    s.blue[i] = w.steps[2][std::size_t(b.c[0][i])];
  }
}

// Scanned blue, green, red, the maximum channel is the first one strictly
// greater than all before it and the minimum the first strictly smaller; the
// medium is the third. Three equal channels get no step.
struct MinMedMaxOp {
  const AdjustWork& w;
  void operator()(const std::uint8_t* in, std::uint8_t* out, int n) const {
    // The kernel returns how many leading pixels it finished. Only the remaining n − done pixels
    // go through the block loop, offset by three bytes per finished pixel.
    const int done = colour_simd::kernels().minMedMax(colour_simd::simdArgsOf(w), in, out, n);
    byBlocks(in + 3 * done, out + 3 * done, n - done, w.bounds,
             [&](ChannelBlock& block, int count) {
               StepBlock s;
               stepsOf(w, block, count, s);
               std::int32_t* B = block.c[0];
               std::int32_t* G = block.c[1];
               std::int32_t* R = block.c[2];
               for (int i = 0; i < count; ++i) {
                 const int b = B[i], g = G[i], r = R[i];
                 const int hi = std::max(b, std::max(g, r)), lo = std::min(b, std::min(g, r));
                 // With the maximum and minimum subtracted, the sum leaves the middle value, also
                 // when two channels are equal.
                 const int med = b + g + r - hi - lo;
                 // A step is dropped where its channel ties with a neighbour. In max mode, R,G,B
                 // 100,100,50 gets no toMax or toMed, and blue gains only toMin, 255 × 10% floored
                 // to 25, giving 75.
                 const int toMin = med != lo ? s.red[i] : 0;
                 const int toMed = hi != med && med != lo ? s.green[i] : 0;
                 const int toMax = hi != med ? s.blue[i] : 0;
                 const bool maxB = b >= g && b >= r, maxG = !maxB && g >= r;
                 const bool minB = b <= g && b <= r, minG = !minB && g <= r;
                 // Exactly one channel is marked maximum and one minimum, and the unmarked one
                 // takes toMed. Current mode, amounts 10/20/30, R,G,B 200,100,50: blue (min) gains
                 // red's 200 × 10%, which comes to 19 because k is truncated. Green gains 19, and
                 // red (max) gains blue's 50 × 30% → 14, giving 214,119,69.
                 B[i] = b + (maxB ? toMax : minB ? toMin : toMed);
                 G[i] = g + (maxG ? toMax : minG ? toMin : toMed);
                 R[i] = r + (!maxB && !maxG ? toMax : !minB && !minG ? toMin : toMed);
               }
             });
  }
};

// One step for all three channels, by the band of the largest channel.
struct LmhOp {
  const AdjustWork& w;
  void operator()(const std::uint8_t* in, std::uint8_t* out, int n) const {
    const int done = colour_simd::kernels().lmh(colour_simd::simdArgsOf(w), in, out, n);
    byBlocks(in + 3 * done, out + 3 * done, n - done, w.bounds,
             [&](ChannelBlock& block, int count) {
               StepBlock s;
               stepsOf(w, block, count, s);
               std::int32_t* B = block.c[0];
               std::int32_t* G = block.c[1];
               std::int32_t* R = block.c[2];
               for (int i = 0; i < count; ++i) {
                 const int m = std::max(B[i], std::max(G[i], R[i]));
                 // The bands split the largest channel at 85 and 170. Below 85 the red-referenced
                 // step (first amount) is used, below 170 the green one, otherwise the blue one.
                 // Example, current mode 10/20/30 on R,G,B 120,40,20: the middle band gives 40 ×
                 // 20% → 7, so the result is 127,47,27.
                 const int d = m < 85 ? s.red[i] : m < 170 ? s.green[i] : s.blue[i];
                 B[i] += d;
                 G[i] += d;
                 R[i] += d;
               }
             });
  }
};

// The hexcone model in single precision. Grey pixels (no hue) keep their
// values; a hue of 360 is the hue 0, not the end of the sixth sector.
struct HsvOp {
  const AdjustWork& w;
  void operator()(const std::uint8_t* in, std::uint8_t* out, int n) const {
    const float a1 = float(w.amounts[0]), a2 = float(w.amounts[1]), a3 = float(w.amounts[2]);
    const bool maxMode = w.maxMode;
    const int done = colour_simd::kernels().hsv(colour_simd::simdArgsOf(w), in, out, n);
    byBlocks(
        in + 3 * done, out + 3 * done, n - done, w.bounds, [&](ChannelBlock& block, int count) {
          std::int32_t* B = block.c[0];
          std::int32_t* G = block.c[1];
          std::int32_t* R = block.c[2];
          for (int i = 0; i < count; ++i) {
            const float r = float(R[i]) / 255.0f, g = float(G[i]) / 255.0f,
                        b = float(B[i]) / 255.0f;
            const float hi = std::max(r, std::max(g, b));
            const float delta = hi - std::min(r, std::min(g, b));
            const bool coloured = delta > 0.0f;
            // delta is 0 for grey and black pixels. d and the saturation divisor then become 1, so
            // no division is by zero.
            const float d = coloured ? delta : 1.0f;
            float s = delta / (coloured ? hi : 1.0f);
            float h = 60.0f * (r == hi   ? (g - b) / d
                               : g == hi ? 2.0f + (b - r) / d
                                         : 4.0f + (r - g) / d);
            // The red-maximum branch goes negative when blue exceeds green, so it is wrapped into
            // 0..360.
            h = h < 0.0f ? h + 360.0f : h;
            float v = hi;
            // In max mode, hue moves 3.6 degrees per unit (100 is a full turn), and saturation and
            // value move a hundredth per unit. In current mode each is scaled by 1 + amount/100.
            h = maxMode ? h + a1 * 3.6f : h + h * a1 / 100.0f;
            s = maxMode ? s + a2 * 0.01f : s + s * a2 / 100.0f;
            v = maxMode ? v + a3 * 0.01f : v + v * a3 / 100.0f;
            // Hue is clamped, not wrapped. R,G,B 60,120,240 has hue 220; +50 in max mode gives
            // 400, which is clamped to 360 and then turned into 0, so the pixel comes out
            // 240,60,60.
            h = std::min(std::max(h, 0.0f), 360.0f);
            s = std::min(std::max(s, 0.0f), 1.0f);
            v = std::min(std::max(v, 0.0f), 1.0f);
            h = h >= 360.0f ? 0.0f : h;
            const float h6 = h / 60.0f;
            // h is below 360 here, so the sector is 0..5 and f is its fraction.
            const std::int32_t sector = std::int32_t(h6);
            const float f = h6 - float(sector);
            const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
            const float red = sector == 0 || sector == 5 ? v
                              : sector == 1              ? q
                              : sector == 4              ? t
                                                         : p;
            const float green = sector == 1 || sector == 2 ? v
                                : sector == 0              ? t
                                : sector == 3              ? q
                                                           : p;
            const float blue = sector == 3 || sector == 4 ? v
                               : sector == 2              ? t
                               : sector == 5              ? q
                                                          : p;
            R[i] = coloured ? nearestSmall(red * 255.0f) : R[i];
            G[i] = coloured ? nearestSmall(green * 255.0f) : G[i];
            B[i] = coloured ? nearestSmall(blue * 255.0f) : B[i];
          }
        });
  }
};

template <class Body>
void withOp(const AdjustWork& w, Body&& body) {
  // prepareAdjust clamps kind into the enum's range, so every kind it produces has a case.
  switch (w.kind) {
    case AdjustKind::MinMedMax:
      body(MinMedMaxOp{w});
      return;
    case AdjustKind::Hsv:
      body(HsvOp{w});
      return;
    case AdjustKind::Lmh:
      body(LmhOp{w});
      return;
    case AdjustKind::Brightness:
    case AdjustKind::ColorStretch:
    case AdjustKind::Gamma:
      body(TableOp{w});
      return;
  }
}

}  // namespace

const char* adjustKindName(int kind) {
  return kind >= 0 && kind < kAdjustKinds ? kKindNames[kind] : "";
}

AdjustWork prepareAdjust(const AdjustOptions& o, const ChannelLimits& limits) {
  AdjustWork w;
  // Out-of-range kinds go to the nearest end, Brightness or Gamma. Amounts are held to ±100.
  w.kind = AdjustKind(std::clamp(o.kind, 0, kAdjustKinds - 1));
  w.maxMode = o.maxMode;
  w.limits = limits;
  // amounts and k must be filled before the table loop below, since tableValue reads them, maxMode
  // and limits from w.
  for (std::size_t i = 0; i < 3; ++i) {
    w.amounts[i] = std::clamp(o.amounts[i], -100, 100);
    w.k[i] = truncate(w.amounts[i] * 0.01 * kFullScale);
  }
  w.bounds = boundsOf(limits);
  for (std::size_t c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) {
      // Table entries are clamped to the channel limits; the steps stored beside them are left
      // unclamped.
      w.table[c][std::size_t(v)] = tableValue(w, int(c), v);
      const std::int64_t ref = w.maxMode ? 255 : v;
      // steps[c] pairs the c-th amount with v, or with 255 in max mode.
      w.steps[c][std::size_t(v)] = std::int32_t((ref * w.k[c]) >> kFullScaleShift);
    }
  return w;
}

void adjustPixel(const AdjustWork& w, const std::uint8_t* before, std::uint8_t* after) {
  withOp(w, [&](const auto& op) { op(before, after, 1); });
}

void adjustImageRow(const AdjustWork& w, const PlaneView& image, const PlaneView& backup, int row,
                    const InPlaceSettings& s, RandomGenerator& rng) {
  // The operator reads the backup plane; the result is written to image's row.
  withOp(w, [&](const auto& op) { inPlaceImageRow(pixelsOf(op, backup), image, row, s, rng); });
}

void adjustMergeRow(const AdjustWork& w, const InPlaceMergeRow& row, const MergeSettings& merge,
                    const RestrictionSettings& restriction, RandomGenerator& rng) {
  withOp(w, [&](const auto& op) {
    // Unlike colorsMergeRow, this passes the restriction settings and true.
    inPlaceMergeRow(pixelsOf(op, row.backup), row, merge, restriction, true, rng);
  });
}

}  // namespace q24
