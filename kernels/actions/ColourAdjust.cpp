#include "kernels/actions/ColourAdjust.h"

#include <algorithm>
#include <cmath>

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
  if (v > 65535) v = 65535;
  if (v < -65535) v = -65535;
  return std::uint8_t(clampToLimits(int(v), l.lo[std::size_t(c)], l.hi[std::size_t(c)]));
}

std::uint8_t tableValue(const AdjustWork& w, int channel, int v) {
  const std::int64_t k = w.k[std::size_t(sliderOf(channel))];
  const std::int64_t ref = w.maxMode ? 255 : v;
  const std::int64_t c = std::int64_t(v) << kFullScaleShift;
  switch (w.kind) {
    case AdjustKind::Brightness:
      return limited((c + ref * k) >> kFullScaleShift, w.limits, channel);
    case AdjustKind::ColorStretch:
      return limited((c + ref * k - ((255 * k) >> 1)) >> kFullScaleShift, w.limits, channel);
    case AdjustKind::Gamma: {
      const double gamma = gammaOf(w.amounts[std::size_t(sliderOf(channel))]);
      return limited(nearest(255.0 * std::pow(v / 255.0, 1.0 / gamma)), w.limits, channel);
    }
    default:
      return std::uint8_t(v);
  }
}

struct TableOp {
  const AdjustWork& w;
  void operator()(const std::uint8_t* in, std::uint8_t* out) const {
    out[0] = w.table[0][in[0]];
    out[1] = w.table[1][in[1]];
    out[2] = w.table[2][in[2]];
  }
};

// The products of the red, green and blue references with the three amounts,
// as whole steps (floored).
struct Steps {
  int red, green, blue;
};
inline Steps stepsOf(const AdjustWork& w, const std::uint8_t* in) {
  const auto ref = [&](int c) -> std::int64_t { return w.maxMode ? 255 : in[c]; };
  return {int((ref(2) * w.k[0]) >> kFullScaleShift), int((ref(1) * w.k[1]) >> kFullScaleShift),
          int((ref(0) * w.k[2]) >> kFullScaleShift)};
}

inline void writeLimited(const AdjustWork& w, const int* v, std::uint8_t* out) {
  for (int c = 0; c < 3; ++c) out[c] = limited(v[c], w.limits, c);
}

struct MinMedMaxOp {
  const AdjustWork& w;
  void operator()(const std::uint8_t* in, std::uint8_t* out) const {
    int v[3] = {in[0], in[1], in[2]};
    if (in[0] != in[1] || in[1] != in[2]) {
      // Scanned blue, green, red: the first strictly greater or smaller.
      int maxC = 0, minC = 0;
      for (int c = 1; c < 3; ++c) {
        if (in[c] > in[maxC]) maxC = c;
        if (in[c] < in[minC]) minC = c;
      }
      const int medC = 3 - maxC - minC;
      const int lo = in[minC], med = in[medC], hi = in[maxC];
      const Steps p = stepsOf(w, in);
      if (med != lo) v[minC] += p.red;
      if (hi != med && med != lo) v[medC] += p.green;
      if (hi != med) v[maxC] += p.blue;
    }
    writeLimited(w, v, out);
  }
};

struct LmhOp {
  const AdjustWork& w;
  void operator()(const std::uint8_t* in, std::uint8_t* out) const {
    const int m = std::max({in[0], in[1], in[2]});
    const Steps p = stepsOf(w, in);
    const int d = m < 85 ? p.red : m < 170 ? p.green : p.blue;
    const int v[3] = {in[0] + d, in[1] + d, in[2] + d};
    writeLimited(w, v, out);
  }
};

// The hexcone model in single precision; H = -1 marks an undefined hue.
struct HsvOp {
  const AdjustWork& w;
  void operator()(const std::uint8_t* in, std::uint8_t* out) const {
    const float r = in[2] / 255.0f, g = in[1] / 255.0f, b = in[0] / 255.0f;
    const float hi = std::max({r, g, b});
    const float delta = hi - std::min({r, g, b});
    if (!(delta > 0 && hi > 0)) {
      const int v[3] = {in[0], in[1], in[2]};
      writeLimited(w, v, out);
      return;
    }
    float v = hi;
    float s = delta / hi;
    float h = 60.0f * (r == hi   ? (g - b) / delta
                       : g == hi ? 2 + (b - r) / delta
                                 : 4 + (r - g) / delta);
    if (h < 0) h += 360.0f;
    const int a1 = w.amounts[0], a2 = w.amounts[1], a3 = w.amounts[2];
    if (w.maxMode) {
      h += a1 * 3.6f;
      s += a2 * 0.01f;
      v += a3 * 0.01f;
    } else {
      h += h * float(a1) / 100.0f;
      s += s * float(a2) / 100.0f;
      v += v * float(a3) / 100.0f;
    }
    h = std::clamp(h, 0.0f, 360.0f);
    s = std::clamp(s, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    // A hue of 360 is the hue 0, not the sixth sector's end.
    if (h >= 360.0f) h = 0.0f;
    const float sector = std::floor(h / 60.0f);
    const float f = h / 60.0f - sector;
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    float rgb[3];
    switch (int(sector)) {
      case 0:
        rgb[0] = v, rgb[1] = t, rgb[2] = p;
        break;
      case 1:
        rgb[0] = q, rgb[1] = v, rgb[2] = p;
        break;
      case 2:
        rgb[0] = p, rgb[1] = v, rgb[2] = t;
        break;
      case 3:
        rgb[0] = p, rgb[1] = q, rgb[2] = v;
        break;
      case 4:
        rgb[0] = t, rgb[1] = p, rgb[2] = v;
        break;
      default:
        rgb[0] = v, rgb[1] = p, rgb[2] = q;
        break;
    }
    const int bgr[3] = {int(nearest(rgb[2] * 255.0f)), int(nearest(rgb[1] * 255.0f)),
                        int(nearest(rgb[0] * 255.0f))};
    writeLimited(w, bgr, out);
  }
};

template <class Body>
void withOp(const AdjustWork& w, Body&& body) {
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
  w.kind = AdjustKind(std::clamp(o.kind, 0, kAdjustKinds - 1));
  w.maxMode = o.maxMode;
  w.limits = limits;
  for (std::size_t i = 0; i < 3; ++i) {
    w.amounts[i] = std::clamp(o.amounts[i], -100, 100);
    w.k[i] = truncate(w.amounts[i] * 0.01 * kFullScale);
  }
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) w.table[std::size_t(c)][std::size_t(v)] = tableValue(w, c, v);
  return w;
}

void adjustPixel(const AdjustWork& w, const std::uint8_t* before, std::uint8_t* after) {
  withOp(w, [&](const auto& op) { op(before, after); });
}

void adjustImageRow(const AdjustWork& w, std::uint8_t* image, const std::uint8_t* backup, int width,
                    const InPlaceSettings& s, RandomGenerator& rng) {
  withOp(w, [&](const auto& op) { inPlaceImageRow(op, image, backup, width, s, rng); });
}

void adjustMergeRow(const AdjustWork& w, const InPlaceMergeRow& row, const MergeSettings& merge,
                    const RestrictionSettings& restriction, RandomGenerator& rng) {
  withOp(w, [&](const auto& op) { inPlaceMergeRow(op, row, merge, restriction, true, rng); });
}

}  // namespace q24
