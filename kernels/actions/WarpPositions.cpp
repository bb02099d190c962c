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
                                                        const TablePair& turnTable, double turnCos,
                                                        double turnSin, double highX, double highY,
                                                        int r, int x0, int n, SpanPositions& p) {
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
  if (!turnTable.usable()) {
    for (int i = 0; i < n; ++i) {
      double u = 0, v = 0;
      if (p.moved[i]) t(x0 + i, r, u, v);
      p.u[i] = toFixed(u, highX);
      p.v[i] = toFixed(v, highY);
    }
    return;
  }
  turnTable.lookUp(d, n, cosine, sine);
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

#if defined(__x86_64__)
// toFixed() of four positions; max and min give their second operand for
// NaN, as toFixed()'s comparisons do.
[[gnu::target("avx2")]] inline __m128i toFixed4(__m256d p, double high) {
  p = _mm256_min_pd(_mm256_max_pd(p, _mm256_set1_pd(-1.0)), _mm256_set1_pd(high));
  const __m128i whole = _mm256_cvttpd_epi32(
      _mm256_add_pd(_mm256_mul_pd(p, _mm256_set1_pd(kUnit)), _mm256_set1_pd(kUnit + 0.5)));
  return _mm_sub_epi32(whole, _mm_set1_epi32(std::int32_t(kUnit)));
}

// twirlRow() with a usable table, four pixels at a time in one pass, each
// value worked by the same operations in the same order (no fused
// multiply-adds); groups wholly inside the Outside twirl's R skip the table.
[[gnu::target("avx2")]] void twirlRowAvx2(const TwirlSource& t, const TablePair& turnTable,
                                          double turnCos, double turnSin, double highX,
                                          double highY, int r, int x0, int n, SpanPositions& p) {
  const double b = r - t.rs, bb = b * b;
  const bool outside = t.kind == kOutsideTwirl;
  const double c = t.kind == kInsideTwirl ? t.ceilR : t.ceilD;
  const int innerMoves = t.divisor > 0 ? 0xF : 0;
  const TablePair::Entry* table = turnTable.entries();
  const double perUnit = turnTable.perUnit();
  const __m256d lanes = _mm256_setr_pd(0, 1, 2, 3);
  const __m256d vb = _mm256_set1_pd(b);
  int moved = 0;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256d a =
        _mm256_sub_pd(_mm256_add_pd(_mm256_set1_pd(double(x0 + i)), lanes), _mm256_set1_pd(t.xs));
    const __m256d d = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(a, a), _mm256_set1_pd(bb)));
    const __m256d inner =
        outside ? _mm256_cmp_pd(d, _mm256_set1_pd(t.ceilR), _CMP_LE_OQ) : _mm256_setzero_pd();
    const int innerBits = _mm256_movemask_pd(inner);
    const int nearBits = _mm256_movemask_pd(_mm256_cmp_pd(d, _mm256_set1_pd(c), _CMP_LT_OQ));
    const int movedBits = (innerBits & innerMoves) | (nearBits & ~innerBits);
    // Bit k of movedBits to byte k.
    const std::uint32_t bytes = std::uint32_t((movedBits & 1) | (movedBits & 2) << 7 |
                                              (movedBits & 4) << 14 | (movedBits & 8) << 21);
    std::memcpy(p.moved + i, &bytes, 4);
    moved += __builtin_popcount(unsigned(movedBits));
    __m256d cosine = _mm256_set1_pd(turnCos);
    __m256d sine = _mm256_set1_pd(turnSin);
    if (innerBits != 0xF) {
      const __m256d at = _mm256_mul_pd(d, _mm256_set1_pd(perUnit));
      const __m128i k = _mm256_cvttpd_epi32(at);
      const __m256d w = _mm256_sub_pd(at, _mm256_cvtepi32_pd(k));
      const __m256d e0 = _mm256_load_pd(&table[_mm_extract_epi32(k, 0)].first);
      const __m256d e1 = _mm256_load_pd(&table[_mm_extract_epi32(k, 1)].first);
      const __m256d e2 = _mm256_load_pd(&table[_mm_extract_epi32(k, 2)].first);
      const __m256d e3 = _mm256_load_pd(&table[_mm_extract_epi32(k, 3)].first);
      // Transposed: firsts, rises of the firsts, seconds, rises of the seconds.
      const __m256d low01 = _mm256_unpacklo_pd(e0, e1);  // f0 f1 s0 s1
      const __m256d high01 = _mm256_unpackhi_pd(e0, e1);
      const __m256d low23 = _mm256_unpacklo_pd(e2, e3);
      const __m256d high23 = _mm256_unpackhi_pd(e2, e3);
      const __m256d looked[2] = {
          _mm256_add_pd(_mm256_permute2f128_pd(low01, low23, 0x20),
                        _mm256_mul_pd(w, _mm256_permute2f128_pd(high01, high23, 0x20))),
          _mm256_add_pd(_mm256_permute2f128_pd(low01, low23, 0x31),
                        _mm256_mul_pd(w, _mm256_permute2f128_pd(high01, high23, 0x31)))};
      cosine = _mm256_blendv_pd(looked[0], cosine, inner);
      sine = _mm256_blendv_pd(looked[1], sine, inner);
    }
    const __m256d u = _mm256_add_pd(_mm256_add_pd(_mm256_set1_pd(t.xs), _mm256_mul_pd(a, cosine)),
                                    _mm256_mul_pd(vb, sine));
    const __m256d v = _mm256_add_pd(_mm256_sub_pd(_mm256_set1_pd(t.rs), _mm256_mul_pd(a, sine)),
                                    _mm256_mul_pd(vb, cosine));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p.u + i), toFixed4(u, highX));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p.v + i), toFixed4(v, highY));
  }
  for (; i < n; ++i) {
    const double a = x0 + i - t.xs;
    const double d = std::sqrt(a * a + bb);
    const bool inner = outside && d <= t.ceilR;
    const std::uint8_t m = inner ? std::uint8_t(innerMoves & 1) : std::uint8_t(d < c);
    p.moved[i] = m;
    moved += m;
    double cosine = turnCos;
    double sine = turnSin;
    if (!inner) turnTable.lookUp(&d, 1, &cosine, &sine);
    p.u[i] = toFixed(t.xs + a * cosine + b * sine, highX);
    p.v[i] = toFixed(t.rs - a * sine + b * cosine, highY);
  }
  p.allMoved = moved == n;
}
#endif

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

TablePair::TablePair(const DistanceTable& first, const DistanceTable& second) {
  const std::vector<double>& f = first.values();
  const std::vector<double>& s = second.values();
  if (f.empty() || f.size() != s.size() || first.perUnit() != second.perUnit()) return;
  perUnit_ = first.perUnit();
  entries_.resize(f.size());
  for (std::size_t k = 0; k < f.size(); ++k) {
    // The last entry is never read past: distances stay two steps short of it.
    const bool last = k + 1 == f.size();
    entries_[k] = {f[k], last ? 0 : f[k + 1] - f[k], s[k], last ? 0 : s[k + 1] - s[k]};
  }
}

void TablePair::lookUp(const double* d, int n, double* first, double* second) const {
  const Entry* table = entries_.data();
  for (int i = 0; i < n; ++i) {
    const double t = d[i] * perUnit_;
    const int k = int(t);
    const double w = t - k;
    first[i] = table[k].first + w * table[k].firstRise;
    second[i] = table[k].second + w * table[k].secondRise;
  }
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
  turnTable_ = TablePair(turnTable([](double x) { return std::cos(x); }),
                         turnTable([](double x) { return std::sin(x); }));
}

bool runsHere(PositionBuild build) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return build == PositionBuild::Plain || avx2;
#else
  return build == PositionBuild::Plain;
#endif
}

void PositionRows::fill(int r, int x0, int n, SpanPositions& p) const {
  static const PositionBuild build =
      runsHere(PositionBuild::Avx2) ? PositionBuild::Avx2 : PositionBuild::Plain;
  fill(build, r, x0, n, p);
}

void PositionRows::fill(PositionBuild build, int r, int x0, int n, SpanPositions& p) const {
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
#if defined(__x86_64__)
      if (turnTable_.usable() && build == PositionBuild::Avx2) {
        twirlRowAvx2(twirl_, turnTable_, turnCos_, turnSin_, highX, highY, r, x0, n, p);
        return;
      }
#endif
      twirlRow(twirl_, turnTable_, turnCos_, turnSin_, highX, highY, r, x0, n, p);
      return;
  }
  std::memset(p.moved, 1, std::size_t(n));
}

}  // namespace q24::warp
