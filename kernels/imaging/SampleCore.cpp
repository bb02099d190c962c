/*
 * Fixed-point samplers that fill a run of target pixels from a byte source plane, with positions
 * as 32-bit integers in kPositionOne units. sortPoints converts float positions and marks in bit
 * masks which points lie inside or outside the given limits. sampleSpan hands the span to the AVX2
 * code when that build accepts the layout. Otherwise it runs nearest, linear or cubic loops,
 * instantiated for the chosen rounding. Each kernel clamps positions into the plane before
 * reading, and linear has an SSE2 path for packed 3-byte pixels.
 */
#include "kernels/imaging/SampleCore.h"

#include <algorithm>
#include <cstring>

#include "kernels/imaging/SampleCoreAvx2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace q24::imaging::detail {
namespace {

// Cubic rows overshoot the byte range and keep one bit less than linear ones.
constexpr int kCubicRowBits = 8;
// Row sums lose kCubicRowBits, so the column pass leaves 2 * kWeightBits - kCubicRowBits fraction
// bits for the final rounding.
constexpr int kCubicBits = 2 * kWeightBits - kCubicRowBits;

template <Rounding R, int Bits>
constexpr std::int32_t roundOff(std::int32_t value) {
  constexpr std::int32_t half = 1 << (Bits - 1);
  if constexpr (R == Rounding::HalfUp) {
    return (value + half) >> Bits;
  } else {
    // Adds half minus one, plus one more when the kept part is odd, so exact halves go to the even
    // result; other values round to nearest.
    return (value + half - 1 + ((value >> Bits) & 1)) >> Bits;
  }
}
static_assert(roundOff<Rounding::HalfEven, 1>(5) == 2 && roundOff<Rounding::HalfEven, 1>(7) == 4);
static_assert(roundOff<Rounding::HalfUp, 1>(5) == 3 && roundOff<Rounding::HalfUp, 1>(-5) == -2);

constexpr std::int32_t clampTo(std::int32_t p, std::int32_t high) {
  return p < 0 ? 0 : p > high ? high : p;
}

constexpr std::uint8_t saturate(std::int32_t v) {
  return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

struct Span {
  const SourcePlane& plane;
  const std::int32_t* u;
  const std::int32_t* v;
  int n;
  const TargetSpan& out;

  // Positions are clamped to the last pixel's position, so rounding never indexes past the final
  // column or row.
  std::int32_t maxU() const { return lastPosition(plane.width); }
  std::int32_t maxV() const { return lastPosition(plane.height); }
  // The position of the last pixel; positions reach column and row 32767.
  static std::int32_t lastPosition(int pixels) {
    return std::min(pixels - 1, (1 << (31 - kPositionBits)) - 1) * kPositionOne;
  }
  // Target pixels are pixelStep bytes apart, and within a pixel channel c sits at c * sampleStep.
  std::uint8_t* target(int i) const { return out.first + std::ptrdiff_t(i) * out.pixelStep; }
};

// ---- nearest ----

template <Rounding R>
void nearest(const Span& s) {
  const SourcePlane& p = s.plane;
  const std::int32_t maxU = s.maxU();
  const std::int32_t maxV = s.maxV();
  for (int i = 0; i < s.n; ++i) {
    // The clamp runs before rounding, so x stays within 0..width-1 and negative positions read
    // column 0.
    const int x = roundOff<R, kPositionBits>(clampTo(s.u[i], maxU));
    const int y = roundOff<R, kPositionBits>(clampTo(s.v[i], maxV));
    const std::uint8_t* a = p.origin + y * p.stride + std::ptrdiff_t(x) * p.pixelBytes;
    std::uint8_t* d = s.target(i);
    for (int c = 0; c < p.channels; ++c) d[c * s.out.sampleStep] = a[c];
  }
}

// ---- linear ----

// The low pixel of the 2x2 and the weights of its right and upper neighbours.
struct LinearPoint {
  std::ptrdiff_t offset;
  std::int32_t fx;
  std::int32_t fy;
};

inline LinearPoint linearPoint(const SourcePlane& p, std::int32_t u, std::int32_t v,
                               std::int32_t maxU, std::int32_t maxV) {
  constexpr int drop = kPositionBits - kWeightBits;
  constexpr std::int32_t half = 1 << (drop - 1);
  // Positions drop to kWeightBits fraction bits with half-up rounding. The integer part picks the
  // low pixel, and the remaining bits weight its right or upper neighbour.
  const std::int32_t qu = (clampTo(u, maxU) + half) >> drop;
  const std::int32_t qv = (clampTo(v, maxV) + half) >> drop;
  int x = qu >> kWeightBits;
  int y = qv >> kWeightBits;
  std::int32_t fx = qu & (kWeightOne - 1);
  std::int32_t fy = qv & (kWeightOne - 1);
  // On the last column or row the whole weight moves to the pair's far
  // pixel, so that the pair read stays inside the plane.
  if (x == p.width - 1 && x > 0) {
    --x;
    fx = kWeightOne;
  }
  if (y == p.height - 1 && y > 0) {
    --y;
    fy = kWeightOne;
  }
  return {y * p.stride + std::ptrdiff_t(x) * p.pixelBytes, fx, fy};
}

constexpr std::int32_t linearRow(std::int32_t a, std::int32_t b, std::int32_t f) {
  // Blends two samples by 1 - f and f, then drops kLinearRowBits with half-up rounding before the
  // vertical blend.
  return (a * (kWeightOne - f) + b * f + (1 << (kLinearRowBits - 1))) >> kLinearRowBits;
}

template <Rounding R>
void linearAnyLayout(const Span& s) {
  const SourcePlane& p = s.plane;
  const std::int32_t maxU = s.maxU();
  const std::int32_t maxV = s.maxV();
  // On a 1-pixel-wide plane, maxU is 0, so x and fx are 0, and a dx of 0 keeps the neighbour read
  // on the same pixel; dy works the same way for one row.
  const std::ptrdiff_t dx = p.width > 1 ? p.pixelBytes : 0;
  const std::ptrdiff_t dy = p.height > 1 ? p.stride : 0;
  for (int i = 0; i < s.n; ++i) {
    const LinearPoint q = linearPoint(p, s.u[i], s.v[i], maxU, maxV);
    const std::uint8_t* a = p.origin + q.offset;
    const std::uint8_t* b = a + dy;
    std::uint8_t* d = s.target(i);
    for (int c = 0; c < p.channels; ++c) {
      const std::int32_t low = linearRow(a[c], a[c + dx], q.fx);
      const std::int32_t high = linearRow(b[c], b[c + dx], q.fx);
      d[c * s.out.sampleStep] =
          std::uint8_t(roundOff<R, kLinearBits>(low * (kWeightOne - q.fy) + high * q.fy));
    }
  }
}

#if defined(__SSE2__)

// Pixels p and p + 3 of a 3-byte row as 16-bit pairs: (b, b', g, g', r, r', -, -).
inline __m128i pairsOf(const std::uint8_t* p) {
  // Copies exactly 6 bytes, two packed pixels, through memcpy. Shifting by 24 bits lines pixel p +
  // 3 up under pixel p, so the unpack pairs each channel with its neighbour.
  std::uint32_t low;
  std::uint16_t high;
  std::memcpy(&low, p, 4);
  std::memcpy(&high, p + 4, 2);
  const __m128i bytes = _mm_cvtsi64_si128(std::int64_t(low | std::uint64_t(high) << 32));
  const __m128i pairs = _mm_unpacklo_epi8(bytes, _mm_srli_epi64(bytes, 24));
  return _mm_unpacklo_epi8(pairs, _mm_setzero_si128());
}

// Both 16-bit weights (1 - f, f) in every 32-bit lane.
inline __m128i weightPairs(std::int32_t f) {
  // The low 16 bits hold 1 - f and the high 16 bits hold f. This matches the (b, b') order, so
  // madd gives b(1 - f) + b'f per lane.
  return _mm_set1_epi32(std::int32_t(std::uint32_t(f) << 16 | std::uint32_t(kWeightOne - f)));
}

template <Rounding R, int Bits>
inline __m128i roundOff(__m128i value) {
  const __m128i half = _mm_set1_epi32(1 << (Bits - 1));
  if constexpr (R == Rounding::HalfUp) {
    return _mm_srai_epi32(_mm_add_epi32(value, half), Bits);
  } else {
    // The same half-even trick as the scalar roundOff, done in four 32-bit lanes at once.
    const __m128i odd = _mm_and_si128(_mm_srai_epi32(value, Bits), _mm_set1_epi32(1));
    const __m128i bias = _mm_add_epi32(_mm_sub_epi32(half, _mm_set1_epi32(1)), odd);
    return _mm_srai_epi32(_mm_add_epi32(value, bias), Bits);
  }
}

// Three samples per pixel, packed 3-byte pixels in and out, at least two columns.
template <Rounding R>
void linearPacked3(const Span& s) {
  const SourcePlane p = s.plane;  // a copy the stores cannot alias
  const std::int32_t maxU = s.maxU();
  const std::int32_t maxV = s.maxV();
  // A one-row plane reads its only row twice.
  const std::ptrdiff_t dy = p.height > 1 ? p.stride : 0;
  const std::int32_t* u = s.u;
  const std::int32_t* v = s.v;
  std::uint8_t* const first = s.out.first;
  const int n = s.n;
  const __m128i rowHalf = _mm_set1_epi32(1 << (kLinearRowBits - 1));
  for (int i = 0; i < n; ++i) {
    const LinearPoint q = linearPoint(p, u[i], v[i], maxU, maxV);
    const std::uint8_t* a = p.origin + q.offset;
    const __m128i wx = weightPairs(q.fx);
    const __m128i low =
        _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairsOf(a), wx), rowHalf), kLinearRowBits);
    const __m128i high =
        _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairsOf(a + dy), wx), rowHalf), kLinearRowBits);
    // The three low-row and three high-row results are packed into 16 bits. The unpack then pairs
    // each channel's low value with its high value, so one madd with (1 - fy, fy) blends them
    // vertically.
    const __m128i rows = _mm_packs_epi32(low, high);
    const __m128i pairs = _mm_unpacklo_epi16(rows, _mm_unpackhi_epi64(rows, rows));
    const __m128i value = roundOff<R, kLinearBits>(_mm_madd_epi16(pairs, weightPairs(q.fy)));
    // Narrows to bytes with saturation; the low three bytes are the b, g, r results.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(value, value), value);
    const std::uint32_t word = std::uint32_t(_mm_cvtsi128_si32(bytes));
    std::uint8_t* d = first + std::ptrdiff_t(i) * 3;
    // Only the last pixel stores exactly three bytes, so nothing beyond the span is written.
    if (i + 1 < n) {
      std::memcpy(d, &word, 4);  // the fourth byte is the next pixel's, written next
    } else {
      std::memcpy(d, &word, 3);
    }
  }
}

#endif

template <Rounding R>
void linear(const Span& s) {
#if defined(__SSE2__)
  const SourcePlane& p = s.plane;
  // The SSE path always reads the right neighbour at a + 3. linearPoint keeps that inside the row
  // only when the plane has at least two columns.
  if (p.channels == 3 && p.pixelBytes == 3 && p.width > 1 && s.out.pixelStep == 3 &&
      s.out.sampleStep == 1)
    return linearPacked3<R>(s);
#endif
  linearAnyLayout<R>(s);
}

// ---- cubic ----

// The weights of the taps at -1, 0, 1, 2 for a fraction t in 1/65536, in
// 1/16384 and summing to one: -3/4 t (1-t)^2, 5/4 t^3 - 9/4 t^2 + 1, the
// rest, -3/4 t^2 (1-t).
inline void cubicWeights(std::int32_t t, std::int32_t* w) {
  const std::int64_t a = t;
  const std::int64_t b = kPositionOne - t;
  // a and b carry kPositionBits fraction bits each, so a triple product has three times that. The
  // extra 2 divides by 4 for the quarter coefficients, leaving kWeightBits.
  constexpr int shift = 2 * kPositionBits + kPositionBits + 2 - kWeightBits;
  constexpr std::int64_t half = std::int64_t(1) << (shift - 1);
  w[0] = -std::int32_t((3 * a * b * b + half) >> shift);
  w[3] = -std::int32_t((3 * a * a * b + half) >> shift);
  w[1] = std::int32_t((5 * a * a * a - 9 * a * a * kPositionOne +
                       (std::int64_t(4) << (3 * kPositionBits)) + half) >>
                      shift);
  // w[2] takes the remainder, so the four rounded weights sum to exactly kWeightOne.
  w[2] = kWeightOne - w[0] - w[1] - w[3];
}

// Offsets of the four taps around position p, clamped into 0..last.
inline void cubicTaps(std::int32_t p, int last, std::ptrdiff_t step, std::ptrdiff_t* taps) {
  // base is the integer pixel, and taps fall at base - 1 to base + 2. Out-of-range taps repeat the
  // edge pixel, so base 0 gives 0, 0, 1, 2.
  const int base = p >> kPositionBits;
  for (int k = 0; k < 4; ++k) {
    const int i = base + k - 1;
    taps[k] = (i < 0 ? 0 : i > last ? last : i) * step;
  }
}

template <Rounding R>
void cubic(const Span& s) {
  const SourcePlane& p = s.plane;
  const std::int32_t maxU = s.maxU();
  const std::int32_t maxV = s.maxV();
  for (int i = 0; i < s.n; ++i) {
    // The clamp keeps the fraction and base within the plane, so positions beyond the last pixel
    // sample it with fraction 0.
    const std::int32_t u = clampTo(s.u[i], maxU);
    const std::int32_t v = clampTo(s.v[i], maxV);
    std::int32_t wx[4];
    std::int32_t wy[4];
    cubicWeights(u & (kPositionOne - 1), wx);
    cubicWeights(v & (kPositionOne - 1), wy);
    std::ptrdiff_t columns[4];
    std::ptrdiff_t rows[4];
    cubicTaps(u, p.width - 1, p.pixelBytes, columns);
    cubicTaps(v, p.height - 1, p.stride, rows);
    std::uint8_t* d = s.target(i);
    for (int c = 0; c < p.channels; ++c) {
      std::int32_t total = 0;
      for (int j = 0; j < 4; ++j) {
        const std::uint8_t* r = p.origin + rows[j] + c;
        const std::int32_t row = r[columns[0]] * wx[0] + r[columns[1]] * wx[1] +
                                 r[columns[2]] * wx[2] + r[columns[3]] * wx[3];
        // Each row is rounded half up by kCubicRowBits before the column weight applies; the last
        // roundOff removes the rest.
        total += ((row + (1 << (kCubicRowBits - 1))) >> kCubicRowBits) * wy[j];
      }
      // Negative lobes can push results below 0 or above 255, so they are saturated.
      d[c * s.out.sampleStep] = saturate(roundOff<R, kCubicBits>(total));
    }
  }
}

template <Rounding R>
void sampleWith(Kernel kernel, const Span& s) {
  switch (kernel) {
    case Kernel::Nearest:
      return nearest<R>(s);
    case Kernel::Linear:
      return linear<R>(s);
    case Kernel::Cubic:
      return cubic<R>(s);
  }
}

}  // namespace

SortedPoints sortPoints(SamplerBuild build, const FloatLimits& limits, const float* u,
                        const float* v, int n, std::int32_t* fu, std::int32_t* fv) {
  if (build == SamplerBuild::Avx2) return avx2::sortPoints(limits, u, v, n, fu, fv);
  SortedPoints sorted;
  for (int i = 0; i < n; ++i) {
    const float pu = u[i];
    const float pv = v[i];
    const bool in =
        pu >= limits.lowIn && pu <= limits.highInU && pv >= limits.lowIn && pv <= limits.highInV;
    const bool out =
        pu < limits.lowOut || pu > limits.highOutU || pv < limits.lowOut || pv > limits.highOutV;
    // Only inside points are converted: the others may lie beyond 32 bits.
    fu[i] = std::int32_t((in ? double(pu) : 0.0) * kPositionOne + 0.5);
    fv[i] = std::int32_t((in ? double(pv) : 0.0) * kPositionOne + 0.5);
    // Bit i of each mask stands for point i, so n is meant to be at most 64.
    sorted.inside |= std::uint64_t(in) << i;
    // A point inside is never marked outside. A point in neither mask lies between the inner and
    // outer limits.
    sorted.outside |= std::uint64_t(out && !in) << i;
  }
  return sorted;
}

SortedPoints sortPoints(const FloatLimits& limits, const float* u, const float* v, int n,
                        std::int32_t* fu, std::int32_t* fv) {
  // Chooses AVX2 at run time when the processor supports it; otherwise the portable loop runs.
  const SamplerBuild build = avx2::supported() ? SamplerBuild::Avx2 : SamplerBuild::Portable;
  return sortPoints(build, limits, u, v, n, fu, fv);
}

bool runsHere(SamplerBuild build) {
  return build == SamplerBuild::Portable || avx2::supported();
}

void sampleSpan(const SourcePlane& plane, Kernel kernel, Rounding rounding, const std::int32_t* u,
                const std::int32_t* v, int n, const TargetSpan& out) {
  const SamplerBuild build = avx2::supported() ? SamplerBuild::Avx2 : SamplerBuild::Portable;
  sampleSpan(build, plane, kernel, rounding, u, v, n, out);
}

void sampleSpan(SamplerBuild build, const SourcePlane& plane, Kernel kernel, Rounding rounding,
                const std::int32_t* u, const std::int32_t* v, int n, const TargetSpan& out) {
  // An Avx2 request still falls back to the portable loops when the AVX2 code does not take this
  // plane, kernel and target layout.
  if (build == SamplerBuild::Avx2 && avx2::takes(plane, kernel, out.pixelStep, out.sampleStep))
    return avx2::sampleSpan(plane, kernel, rounding, u, v, n, out.first);
  const Span span{plane, u, v, n, out};
  // Rounding becomes a template argument here, so the per-pixel loops carry no rounding branch.
  if (rounding == Rounding::HalfUp) {
    sampleWith<Rounding::HalfUp>(kernel, span);
  } else {
    sampleWith<Rounding::HalfEven>(kernel, span);
  }
}

}  // namespace q24::imaging::detail
