/*
 * Evaluates procedural textures over a tileable random kernel and colours runs of pixels with
 * them. A RowEvaluator, built once per stored row, owns a RowSampler that blends the kernel's two
 * rows around that row for each octave, then walks the columns left to right; value() shapes the
 * sampled or summed octaves by kind. noiseTextureRow gathers values 256 at a time and hands them
 * to colour(), which picks a loop specialised for the scheme that either clamps to one channel's
 * limits or, for unnormalised turbulence, wraps. noiseMaskRow turns the same values directly into
 * mask bytes.
 */
#include "kernels/actions/NoiseTexture.h"

#include <algorithm>
#include <cmath>

#include "kernels/numerics/Rounding.h"

namespace q24 {
namespace {

int clampKernelSize(int n) {
  return std::clamp(n, kNoiseKernelMin, kNoiseKernelMax);
}

bool turbulent(NoiseKind kind) {
  return kind != NoiseKind::Linear2D;
}

// One row's kernel lookups: per octave the kernel's two rows around u are
// blended once, and the column index advances with the column instead of
// being divided out per pixel.
class RowSampler {
 public:
  // Octave o uses step 1 / (scale × 2^o) and weight 2^o, so higher octaves sample a coarser grid
  // with a larger weight. Row i maps to u = i × step, and kernel rows floor(u) mod (height − 1)
  // and the next one are blended by u's fraction: at scale 4, i = 1 gives u = 0.25, so the result
  // is 0.75 × row 0 + 0.25 × row 1. Reading row r + 1 is in range because the kernel's last row
  // repeats its first.
  RowSampler(const NoiseTextureSettings& s, const NoiseKernel& kernel, int i, int first)
      : kernel_(kernel), octaves_(turbulent(s.kind) ? std::max(1, s.octaves) : 1) {
    const int w = kernel.width;
    const int periodRows = kernel.height - 1;
    blended_.resize(std::size_t(octaves_) * std::size_t(w));
    octave_.resize(std::size_t(octaves_));
    double weight = 1;
    for (int o = 0; o < octaves_; ++o, weight *= 2) {
      Octave& oc = octave_[std::size_t(o)];
      oc.step = 1.0 / (double(s.scale) * weight);
      oc.weight = weight;
      const double u = double(i) * oc.step;
      const double fl = std::floor(u);
      const double fu = u - fl;
      const int r = int(std::fmod(fl, double(periodRows)));
      double* b = blended_.data() + std::size_t(o) * std::size_t(w);
      for (int c = 0; c < w; ++c)
        b[c] = (1 - fu) * double(kernel.at(c, r)) + fu * double(kernel.at(c, r + 1));
      oc.floor = std::floor(double(first) * oc.step);
      oc.column = int(std::fmod(oc.floor, double(w - 1)));
    }
  }

  // Octave o's K at column j; columns must come in increasing order.
  double at(int o, int j) {
    Octave& oc = octave_[std::size_t(o)];
    const double v = double(j) * oc.step;
    const double fl = std::floor(v);
    const int period = kernel_.width - 1;
    // The column moves only when the whole part of the coordinate changes: by the difference when
    // that is under one period, otherwise it is recomputed with fmod. One subtraction then brings
    // it back below the period, which keeps column + 1 inside the blended row while columns
    // increase.
    if (fl != oc.floor) {
      const double ahead = fl - oc.floor;
      oc.column = ahead < period ? oc.column + int(ahead) : int(std::fmod(fl, double(period)));
      if (oc.column >= period) oc.column -= period;
      oc.floor = fl;
    }
    const double fv = v - fl;
    const double* b = blended_.data() + std::size_t(o) * std::size_t(kernel_.width);
    // Linear interpolation between neighbouring blended columns: at scale 4, j = 2 gives v = 0.5,
    // halfway between columns 0 and 1.
    return b[oc.column] + fv * (b[oc.column + 1] - b[oc.column]);
  }

  int octaves() const { return octaves_; }
  double weight(int o) const { return octave_[std::size_t(o)].weight; }

 private:
  struct Octave {
    double step = 1;
    double weight = 1;
    double floor = 0;
    int column = 0;
  };
  const NoiseKernel& kernel_;
  int octaves_;
  std::vector<double> blended_;
  std::vector<Octave> octave_;
};

// The sum 1 + 1/2 + 1/4 … over the octaves, times the octave count. Two octaves give 2 × 1.5 = 3,
// so a constant 0.75 kernel's 0.75 + 1.5 = 2.25 normalises back to 0.75.
double normaliser(int octaves) {
  double sum = 0, w = 1;
  for (int o = 0; o < octaves; ++o, w /= 2) sum += w;
  return double(octaves) * sum;
}

double turbulence(RowSampler& sampler, int j, bool normalize, double norm) {
  double t = 0;
  for (int o = 0; o < sampler.octaves(); ++o) t += sampler.at(o, j) * sampler.weight(o);
  return normalize ? t / norm : t;
}

// The value brought into lo..hi by the wrap rule, for values of any size.
double wrapWide(double x, int lo, int hi) {
  // Empty or reversed limits give 0. Values above hi restart from lo: 1012 in 0..255 gives 0 +
  // fmod(757, 255) = 247. Values below lo count back from hi.
  if (lo >= hi) return 0;
  const double d = hi - lo;
  if (x > hi) return lo + std::fmod(x - hi, d);
  if (x < lo) return hi - std::fmod(lo - x, d);
  return x;
}

// Rounds half to even; beyond 2^52 every double is whole already.
double roundWide(double x) {
  return std::abs(x) < 4503599627370496.0 ? double(nearest(x)) : x;
}

class RowEvaluator {
 public:
  // u_ is the row's coordinate at the scale. halfWidth_ and b_ place Woodrings' centre at the
  // image centre, with b_ being this row's vertical offset from it.
  RowEvaluator(const NoiseTextureSettings& s, const NoiseKernel& kernel, int i, int first)
      : s_(s),
        sampler_(s, kernel, i, first),
        norm_(normaliser(sampler_.octaves())),
        u_(double(i) / double(s.scale)),
        halfWidth_(double(s.imageWidth) / (2.0 * s.scale)),
        b_(u_ - double(s.imageHeight) / (2.0 * s.scale)) {}

  double value(int j) {
    const double v = double(j) / double(s_.scale);
    // Marble, Skin and Woodrings take the absolute value of a sine or cosine, so their results lie
    // in 0..1; walk and library kinds give 0.
    switch (s_.kind) {
      case NoiseKind::Linear2D:
        return sampler_.at(0, j);
      case NoiseKind::Turbulence:
        return turbulence(sampler_, j, s_.normalize, norm_);
      case NoiseKind::Marble:
        return std::abs(std::sin(v + turbulence(sampler_, j, s_.normalize, norm_)));
      case NoiseKind::Skin: {
        const double t = turbulence(sampler_, j, s_.normalize, norm_);
        return std::abs(std::sin(v + t) * std::cos(u_ + t));
      }
      case NoiseKind::Woodrings: {
        const double a = v - halfWidth_;
        const double t = turbulence(sampler_, j, s_.normalize, norm_);
        return std::abs(std::cos(std::sqrt(a * a + b_ * b_) + t));
      }
      default:
        return 0;
    }
  }

 private:
  const NoiseTextureSettings& s_;
  RowSampler sampler_;
  double norm_;
  double u_;
  double halfWidth_;
  double b_;
};

// The scheme's value of channel c before it is held to the limits.
template <NoiseScheme Scheme>
double schemeValue(const NoiseTextureSettings& s, double n, int k, int p, int c) {
  // p is the pixel's current byte of channel c, and the non-solid schemes scale it. With n = 0.75,
  // a white foreground, a black background and p = 200, MixedBF gives 200 × 191.25 / 255 = 150.
  const auto fc = double(s.foreground[std::size_t(c)]);
  const auto bc = double(s.background[std::size_t(c)]);
  switch (Scheme) {
    case NoiseScheme::MixedBF:
      return double(p) * (n * fc + (1 - n) * bc) / 255.0;
    case NoiseScheme::MixedBFSolid:
      return n * fc + (1 - n) * bc;
    case NoiseScheme::Palette:
      return double(p) * double(s.palette[k][std::size_t(c)]) / 255.0;
    case NoiseScheme::PaletteSolid:
      return double(s.palette[k][std::size_t(c)]);
    case NoiseScheme::Intensity:
      return double(p) * (s.invert ? 1 - n : n);
    case NoiseScheme::SaveAsMask:
      break;
  }
  return double(p);
}

// Rounds half to even a value inside 0..255, without branches.
inline int roundByte(double v) {
  // Truncation acts as floor here because v is non-negative. An exact half rounds up only from an
  // odd whole number: 2.5 gives 2 and 3.5 gives 4.
  const int whole = int(v);
  const double fraction = v - whole;
  return whole + int(fraction > 0.5) + int((fraction == 0.5) & ((whole & 1) != 0));
}

constexpr bool usesPalette(NoiseScheme scheme) {
  return scheme == NoiseScheme::Palette || scheme == NoiseScheme::PaletteSolid;
}

// The texture values of a run of pixels coloured and held to the limits.
// Clamping to whole limits before rounding gives what rounding first would.
template <NoiseScheme Scheme>
void colourClamped(const NoiseTextureSettings& s, const double* values, int count,
                   std::uint8_t* p) {
  if (s.lo >= s.hi) {
    std::fill_n(p, 3 * count, std::uint8_t(0));
    return;
  }
  const double lo = s.lo, hi = s.hi;
  for (int i = 0; i < count; ++i, p += 3) {
    const double n = values[i];
    // The palette index is round(255 n) capped at 255, so n = 0.75 picks entry 191.
    const int k = usesPalette(Scheme) ? roundByte(std::min(255.0, 255 * n)) : 0;
    for (int c = 0; c < 3; ++c)
      p[c] = std::uint8_t(roundByte(std::clamp(schemeValue<Scheme>(s, n, k, p[c], c), lo, hi)));
  }
}

// Without "Normalize" the turbulence may pass 1 by far: its palette index
// and its result wrap instead of being clamped.
template <NoiseScheme Scheme>
void colourWrapped(const NoiseTextureSettings& s, const double* values, int count,
                   std::uint8_t* p) {
  for (int i = 0; i < count; ++i, p += 3) {
    const double n = values[i];
    // The index wraps modulo 255 instead of being capped, since an unnormalised n can be far above
    // 1.
    const int k = int(std::fmod(roundWide(255 * n), 255.0));
    for (int c = 0; c < 3; ++c) {
      const double v = roundWide(schemeValue<Scheme>(s, n, k, p[c], c));
      // The value is multiplied by n again and rounded before wrapping. Under Intensity, n = 2.25
      // on p = 200 gives 450, then round(1012.5) = 1012, which wraps to 247.
      p[c] = std::uint8_t(wrapWide(roundWide(n * v), s.lo, s.hi));
    }
  }
}

template <NoiseScheme Scheme>
void colourRun(const NoiseTextureSettings& s, bool wraps, const double* values, int count,
               std::uint8_t* p) {
  if (wraps)
    colourWrapped<Scheme>(s, values, count, p);
  else
    colourClamped<Scheme>(s, values, count, p);
}

void colour(const NoiseTextureSettings& s, bool wraps, const double* values, int count,
            std::uint8_t* p) {
  // Switching once per run selects a loop with the scheme fixed at compile time, which keeps the
  // scheme test out of the per-pixel loop.
  switch (s.scheme) {
    case NoiseScheme::MixedBF:
      return colourRun<NoiseScheme::MixedBF>(s, wraps, values, count, p);
    case NoiseScheme::MixedBFSolid:
      return colourRun<NoiseScheme::MixedBFSolid>(s, wraps, values, count, p);
    case NoiseScheme::Palette:
      return colourRun<NoiseScheme::Palette>(s, wraps, values, count, p);
    case NoiseScheme::PaletteSolid:
      return colourRun<NoiseScheme::PaletteSolid>(s, wraps, values, count, p);
    case NoiseScheme::Intensity:
      return colourRun<NoiseScheme::Intensity>(s, wraps, values, count, p);
    case NoiseScheme::SaveAsMask:
      return;
  }
}

}  // namespace

NoiseKernel buildNoiseKernel(int width, int height, RandomGenerator& rng) {
  NoiseKernel k;
  k.width = clampKernelSize(width);
  k.height = clampKernelSize(height);
  k.values.assign(std::size_t(k.width) * std::size_t(k.height), 0.0f);
  const auto w = std::size_t(k.width);
  // Row 0 is finished, including its copied last column, before it is copied into the last row, so
  // all four corners match.
  for (int r = 0; r < k.height - 1; ++r) {
    float* row = k.values.data() + std::size_t(r) * w;
    for (int c = 0; c < k.width - 1; ++c)
      row[c] = float(double(rng.random(2147483647)) / 2147483646.0);
    row[k.width - 1] = row[0];
  }
  std::copy_n(k.values.data(), w, k.values.data() + std::size_t(k.height - 1) * w);
  return k;
}

void useTextureLimits(NoiseTextureSettings& s, const ChannelLimits& limits) {
  const std::size_t c = s.kind == NoiseKind::Marble ? 1 : 0;
  s.lo = limits.lo[c];
  s.hi = limits.hi[c];
}

// Because the evaluator starts at column j, a single pixel pays the whole per-row setup, which
// noiseTextureRow spreads over a run.
double noiseValue(const NoiseTextureSettings& s, const NoiseKernel& kernel, int i, int j) {
  RowEvaluator row(s, kernel, i, j);
  return row.value(j);
}

void noiseTextureRow(const NoiseTextureSettings& s, const NoiseKernel& kernel, int i, int first,
                     int end, std::uint8_t* pixels) {
  if (s.scheme == NoiseScheme::SaveAsMask || first >= end || kernel.empty()) return;
  RowEvaluator row(s, kernel, i, first);
  const bool wraps = s.kind == NoiseKind::Turbulence && !s.normalize;
  constexpr int kRun = 256;
  double values[kRun];
  // Pixels are addressed relative to first, so pixel 0 is column first; each run of up to 256
  // values is computed before any of it is coloured.
  for (int j0 = first; j0 < end; j0 += kRun) {
    const int count = std::min(kRun, end - j0);
    for (int k = 0; k < count; ++k) values[k] = row.value(j0 + k);
    colour(s, wraps, values, count, pixels + 3 * std::ptrdiff_t(j0 - first));
  }
}

void noiseMaskRow(const NoiseTextureSettings& s, const NoiseKernel& kernel, int i, int width,
                  std::uint8_t* mask) {
  if (width <= 0 || kernel.empty()) return;
  RowEvaluator row(s, kernel, i, 0);
  for (int j = 0; j < width; ++j) {
    const double n = row.value(j);
    // Clamped as a 64-bit integer before the byte cast. A value of 0.75 gives round(191.25) = 191,
    // and inverted it gives round(63.75) = 64.
    mask[j] = std::uint8_t(std::clamp<std::int64_t>(nearest(255 * (s.invert ? 1 - n : n)), 0, 255));
  }
}

}  // namespace q24
