#include "kernels/actions/WarpPositions.h"

#include <opencv2/core/utility.hpp>

#include <climits>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "kernels/imaging/SpanSampler.h"

namespace q24::warp {
namespace {

constexpr double kUnit = 1 << imaging::span::kPositionBits;
constexpr double kTolerance = 1.0 / 16384;  // pixels
constexpr double kMaxEntries = 1 << 21;

// Pages are at most 20000 pixels a side, so positions fit 32 bits.
static_assert((std::int64_t(20001) << imaging::span::kPositionBits) < INT32_MAX);

// A position in the sampler's fixed point, to nearest. The sampler clamps to
// the image, so anything beyond a pixel outside it (NaN included) may be cut
// short here. Plain comparisons and a truncation keep the loops vectorised.
inline std::int32_t toFixed(double p, double high) {
  p = p > -1.0 ? p : -1.0;
  p = p < high ? p : high;
  return std::int32_t(p * kUnit + (kUnit + 0.5)) - std::int32_t(kUnit);
}

// The radial and twirl rows go in stages (distances, the factors from the
// table, the positions), so that each vectorises; built for AVX2 as well and
// chosen when the processor runs it.
[[gnu::target_clones("avx2", "default")]] void radialRow(const RadialSource& k,
                                                         const DistanceTable& table, double highX,
                                                         double highY, int r, int x0, int n,
                                                         SpanPositions& p) {
  double a[kSpan], d[kSpan], f[kSpan];
  const double b = r - k.rs, bb = b * b;
  for (int i = 0; i < n; ++i) {
    a[i] = x0 + i - k.xs;
    d[i] = std::sqrt(a[i] * a[i] + bb);
  }
  if (!table.usable()) {
    for (int i = 0; i < n; ++i) f[i] = k.factor(d[i]);
  } else {
    table.lookUp(d, n, f);
    if (k.kind != kSplash) {
      const double sign = k.kind == kBlub ? -1 : 1;
      for (int i = 0; i < n; ++i) f[i] = d[i] > k.radius ? 0 : sign * f[i];
    }
  }
  for (int i = 0; i < n; ++i) {
    p.u[i] = toFixed(x0 + i - f[i] * a[i] * k.s, highX);
    p.v[i] = toFixed(r - f[i] * b * k.s, highY);
  }
}

[[gnu::target_clones("avx2", "default")]] void twirlRow(const TwirlSource& t,
                                                        const DistanceTable& cosTable,
                                                        const DistanceTable& sinTable,
                                                        double turnCos, double turnSin,
                                                        double highX, double highY, int r, int x0,
                                                        int n, SpanPositions& p) {
  double a[kSpan], d[kSpan], cosine[kSpan], sine[kSpan];
  const double b = r - t.rs, bb = b * b;
  for (int i = 0; i < n; ++i) {
    a[i] = x0 + i - t.xs;
    d[i] = std::sqrt(a[i] * a[i] + bb);
  }
  // The gain c - d is above 0 short of c; the Outside twirl's is constant
  // within ceil(R).
  const bool outside = t.kind == kOutsideTwirl;
  const double c = t.kind == kInsideTwirl ? t.ceilR : t.ceilD;
  const std::uint8_t innerMoves = t.divisor > 0;
  int moved = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint8_t m = outside && d[i] <= t.ceilR ? innerMoves : std::uint8_t(d[i] < c);
    p.moved[i] = m;
    moved += m;
  }
  p.allMoved = moved == n;
  if (!cosTable.usable() || !sinTable.usable()) {
    for (int i = 0; i < n; ++i) {
      double u = 0, v = 0;
      if (p.moved[i]) t(x0 + i, r, u, v);
      p.u[i] = toFixed(u, highX);
      p.v[i] = toFixed(v, highY);
    }
    return;
  }
  cosTable.lookUp(d, n, cosine);
  sinTable.lookUp(d, n, sine);
  if (outside) {
    for (int i = 0; i < n; ++i) {
      const bool inner = d[i] <= t.ceilR;
      cosine[i] = inner ? turnCos : cosine[i];
      sine[i] = inner ? turnSin : sine[i];
    }
  }
  for (int i = 0; i < n; ++i) {
    p.u[i] = toFixed(t.xs + a[i] * cosine[i] + b * sine[i], highX);
    p.v[i] = toFixed(t.rs - a[i] * sine[i] + b * cosine[i], highY);
  }
}

// The farthest a pixel of the region lies from (xs, rs).
double farthestFrom(double xs, double rs, const Rect& region) {
  const double across = std::max(std::abs(region.left - xs), std::abs(region.right - 1 - xs));
  const double up = std::max(std::abs(region.top - rs), std::abs(region.bottom - 1 - rs));
  return std::hypot(across, up);
}

}  // namespace

template <class Fn>
DistanceTable::DistanceTable(double maxDistance, double curvature, double lever, double limit,
                             Fn&& fn) {
  // Linear interpolation errs by at most curvature * step^2 / 8.
  const double step = curvature * lever > 0 ? std::sqrt(8 * kTolerance / (curvature * lever)) : 1;
  const double entries = maxDistance / std::min(step, 1.0) + 3;
  if (!(entries < std::min(limit, kMaxEntries))) return;
  perUnit_ = 1 / std::min(step, 1.0);
  const auto count = std::size_t(entries);
  values_.resize(count);
  cv::parallel_for_(cv::Range(0, int(count)), [&](const cv::Range& range) {
    for (int i = range.start; i < range.end; ++i) values_[std::size_t(i)] = fn(i / perUnit_);
  });
}

namespace {

void lookUpPlain(const double* table, double perUnit, const double* d, int n, double* out) {
  for (int i = 0; i < n; ++i) {
    const double t = d[i] * perUnit;
    const int k = int(t);
    const double w = t - k;
    out[i] = table[k] + w * (table[k + 1] - table[k]);
  }
}

#if defined(__x86_64__)
// Four distances at a time, both neighbours gathered. Intrinsics only, so
// that nothing this build compiles can be linked in place of a plain copy.
[[gnu::target("avx2")]] void lookUpAvx2(const double* table, double perUnit, const double* d, int n,
                                        double* out) {
  const __m256d scale = _mm256_set1_pd(perUnit);
  const __m256d zero = _mm256_setzero_pd();
  const __m256d every = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256d t = _mm256_mul_pd(_mm256_loadu_pd(d + i), scale);
    const __m128i k = _mm256_cvttpd_epi32(t);
    const __m256d w = _mm256_sub_pd(t, _mm256_cvtepi32_pd(k));
    const __m256d low = _mm256_mask_i32gather_pd(zero, table, k, every, 8);
    const __m256d high = _mm256_mask_i32gather_pd(zero, table + 1, k, every, 8);
    _mm256_storeu_pd(out + i, _mm256_add_pd(low, _mm256_mul_pd(w, _mm256_sub_pd(high, low))));
  }
  for (; i < n; ++i) {
    const double t = d[i] * perUnit;
    const int k = int(t);
    const double w = t - k;
    out[i] = table[k] + w * (table[k + 1] - table[k]);
  }
}
#endif

using LookUp = void (*)(const double*, double, const double*, int, double*);

LookUp chosenLookUp() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) return lookUpAvx2;
#endif
  return lookUpPlain;
}

}  // namespace

void DistanceTable::lookUp(const double* d, int n, double* out) const {
  static const LookUp run = chosenLookUp();
  run(values_.data(), perUnit_, d, n, out);
}

PositionRows::PositionRows(int kind, const Frame& f, double s, const Rect& region)
    : kind_(kind), frame_(f), region_(region) {
  withSource(kind, f, s, [&](const auto& source) { setUp(source); });
}

// A table pays when it is much smaller than the region.
double PositionRows::tableLimit() const {
  return double(region_.width()) * region_.height() / 4;
}

void PositionRows::setUp(const MoveSource& m) {
  move_ = m;
  // Column weights Q, computed once for the region's columns.
  for (int x = region_.left; x < region_.right; ++x) {
    const double ec = x >= m.xe ? m.right : m.left;
    columnTable_.push_back(ec > 0 ? std::max((ec - std::abs(x - m.xe)) / ec, 0.0) : 0.0);
  }
}

void PositionRows::setUp(const WaveSource& w) {
  wave_ = w;
  for (int x = region_.left; x < region_.right; ++x) columnTable_.push_back(w.columnWave(x));
}

void PositionRows::setUp(const RadialSource& r) {
  radial_ = r;
  const double far = farthestFrom(r.xs, r.rs, region_);
  const double radius = r.radius;
  double curvature;
  if (r.kind == kSplash) {
    const double slope = std::numbers::pi * (2 * far / (radius * radius) + 1 / radius);
    curvature = slope * slope + 2 * std::numbers::pi / (radius * radius) + 2 * slope / radius +
                2 / (radius * radius);
  } else {
    curvature = std::pow(std::numbers::pi / (2 * radius), 2);
  }
  // Blob and Blub tabulate cos(pi d / 2R) beyond R too, so that the step
  // across R interpolates a smooth curve; the pixels beyond R get 0.
  RadialSource smooth = r;
  smooth.kind = r.kind == kSplash ? kSplash : kBlob;
  table_ = DistanceTable(far, curvature, far * r.s, tableLimit(), [smooth, radius](double d) {
    return smooth.kind == kSplash ? smooth.factor(d)
                                  : std::cos(std::numbers::pi * d / (2 * radius));
  });
}

void PositionRows::setUp(const TwirlSource& t) {
  twirl_ = t;
  const double perDistance = t.thetaDegrees / t.divisor * (std::numbers::pi / 180);
  turnCos_ = std::cos(t.thetaDegrees * (std::numbers::pi / 180));
  turnSin_ = std::sin(t.thetaDegrees * (std::numbers::pi / 180));
  // The sloped stretch of the gain: c - d with c = ceil(R) inside, else ceil(D).
  const double c = t.kind == kInsideTwirl ? t.ceilR : t.ceilD;
  const double far = farthestFrom(t.xs, t.rs, region_);
  const auto turnTable = [&](double (*fn)(double)) {
    return DistanceTable(far, perDistance * perDistance, 2 * far, tableLimit(),
                         [c, perDistance, fn](double d) { return fn((c - d) * perDistance); });
  };
  table_ = turnTable([](double x) { return std::cos(x); });
  sinTable_ = turnTable([](double x) { return std::sin(x); });
}

void PositionRows::fill(int r, int x0, int n, SpanPositions& p) const {
  const double highX = frame_.width, highY = frame_.height;
  p.allMoved = true;
  switch (kind_) {
    case kMove:
    case kSmear:
    case kRipples:
    case kLongRipple:
    case kBalloon:
    case kDoubleBalloon: {
      // Both are a row factor times a column factor.
      double du, dv;
      if (kind_ <= kSmear) {
        const double er = r >= move_.re ? move_.up : move_.down;
        const double w = er > 0 ? std::max((er - std::abs(r - move_.re)) / er, 0.0) : 0.0;
        du = move_.dx * w;
        dv = move_.dr * w;
      } else {
        const double w = wave_.rowWave(r);
        du = wave_.dxs * w;
        dv = wave_.drs * w;
      }
      const double* c = columnTable_.data() + (x0 - region_.left);
      for (int i = 0; i < n; ++i) {
        p.u[i] = toFixed(x0 + i - du * c[i], highX);
        p.v[i] = toFixed(r - dv * c[i], highY);
      }
      break;
    }
    case kSplash:
    case kBlob:
    case kBlub:
      radialRow(radial_, table_, highX, highY, r, x0, n, p);
      break;
    default:
      twirlRow(twirl_, table_, sinTable_, turnCos_, turnSin_, highX, highY, r, x0, n, p);
      return;
  }
  std::memset(p.moved, 1, std::size_t(n));
}

}  // namespace q24::warp
