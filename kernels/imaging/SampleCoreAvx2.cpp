#include "kernels/imaging/SampleCoreAvx2.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace q24::imaging::detail::avx2 {

bool takes(const SourcePlane& plane, Kernel kernel, int pixelStep, int sampleStep) {
  if (plane.channels != 3 || plane.pixelBytes != 3 || pixelStep != 3 || sampleStep != 1 ||
      plane.width < 1 || plane.height < 1 || (kernel == Kernel::Linear && plane.width < 2) ||
      plane.stride < 0)
    return false;
  const std::int64_t bytes = std::int64_t(plane.height - 1) * plane.stride + 3 * plane.width;
  return bytes + 8 <= std::numeric_limits<std::int32_t>::max();
}

#if defined(__x86_64__)

namespace {

constexpr int kGroup = 8;

// The plane as every lane needs it.
struct Lanes {
  const std::uint8_t* origin;
  const std::uint8_t* upper;  // the row above the origin's, or the origin's on a one-row plane
  __m256i maxU;
  __m256i maxV;
  __m256i lastColumn;  // where a linear pair moves back a column; -1 for never
  __m256i lastRow;
  __m256i stride;
  __m256i lastWhole;  // the last offset with four bytes of the plane from it
};

[[gnu::target("avx2")]] inline Lanes lanesOf(const SourcePlane& p) {
  const auto lastPosition = [](int pixels) {
    return std::min(pixels - 1, (1 << (31 - kPositionBits)) - 1) * kPositionOne;
  };
  const std::int32_t bytes = std::int32_t((p.height - 1) * p.stride + 3 * p.width);
  return {p.origin,
          p.origin + (p.height > 1 ? p.stride : 0),
          _mm256_set1_epi32(lastPosition(p.width)),
          _mm256_set1_epi32(lastPosition(p.height)),
          _mm256_set1_epi32(p.width - 1),
          _mm256_set1_epi32(p.height > 1 ? p.height - 1 : -1),
          _mm256_set1_epi32(std::int32_t(p.stride)),
          _mm256_set1_epi32(bytes - 4)};
}

[[gnu::target("avx2")]] inline __m256i clampTo(__m256i p, __m256i high) {
  return _mm256_min_epi32(_mm256_max_epi32(p, _mm256_setzero_si256()), high);
}

[[gnu::target("avx2")]] inline __m256i offsetOf(const Lanes& p, __m256i x, __m256i y) {
  return _mm256_add_epi32(_mm256_mullo_epi32(y, p.stride),
                          _mm256_add_epi32(x, _mm256_add_epi32(x, x)));
}

template <Rounding R, int Bits>
[[gnu::target("avx2")]] inline __m256i roundOff(__m256i value) {
  const __m256i half = _mm256_set1_epi32(1 << (Bits - 1));
  if constexpr (R == Rounding::HalfUp) {
    return _mm256_srai_epi32(_mm256_add_epi32(value, half), Bits);
  } else {
    const __m256i odd = _mm256_and_si256(_mm256_srai_epi32(value, Bits), _mm256_set1_epi32(1));
    const __m256i bias = _mm256_add_epi32(_mm256_sub_epi32(half, _mm256_set1_epi32(1)), odd);
    return _mm256_srai_epi32(_mm256_add_epi32(value, bias), Bits);
  }
}

// Writes the first three bytes of each 32-bit lane, 24 bytes in all.
[[gnu::target("avx2")]] inline void storePixels(std::uint8_t* d, __m256i pixels) {
  const __m256i packed = _mm256_shuffle_epi8(
      pixels, _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                               0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
  const __m256i joined =
      _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(joined));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm256_extracti128_si256(joined, 1));
}

template <Rounding R>
[[gnu::target("avx2"), gnu::always_inline]] inline void nearestGroup(const Lanes& p,
                                                                     const std::int32_t* u,
                                                                     const std::int32_t* v,
                                                                     std::uint8_t* d) {
  const __m256i x = roundOff<R, kPositionBits>(
      clampTo(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(u)), p.maxU));
  const __m256i y = roundOff<R, kPositionBits>(
      clampTo(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(v)), p.maxV));
  const __m256i offset = offsetOf(p, x, y);
  if (!_mm256_movemask_epi8(_mm256_cmpgt_epi32(offset, p.lastWhole))) {
    storePixels(d, _mm256_i32gather_epi32(reinterpret_cast<const int*>(p.origin), offset, 1));
    return;
  }
  // The plane's last pixel is the last three bytes it may read.
  alignas(32) std::int32_t at[kGroup];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at), offset);
  for (int k = 0; k < kGroup; ++k) std::memcpy(d + 3 * k, p.origin + at[k], 3);
}

// Bytes 0-3 and 2-5 of each lane's pixel pair in a row, as 32-bit lanes.
struct PairBytes {
  __m256i low;
  __m256i high;
};

[[gnu::target("avx2")]] inline PairBytes pairsAt(const std::uint8_t* row, __m256i offset) {
  return {_mm256_i32gather_epi32(reinterpret_cast<const int*>(row), offset, 1),
          _mm256_i32gather_epi32(reinterpret_cast<const int*>(row + 2), offset, 1)};
}

// Index of byte b (none if negative) of the 32-bit lane starting at byte at.
constexpr char byteOf(int b, int at) {
  return b < 0 ? char(-1) : char(at + b);
}

// Bytes i and j (none if negative) of each 32-bit lane as its 16-bit halves.
template <int i, int j>
[[gnu::target("avx2")]] inline __m256i bytePair(__m256i x) {
  constexpr char z = -1;
  const __m128i pick =
      _mm_setr_epi8(byteOf(i, 0), z, byteOf(j, 0), z, byteOf(i, 4), z, byteOf(j, 4), z,
                    byteOf(i, 8), z, byteOf(j, 8), z, byteOf(i, 12), z, byteOf(j, 12), z);
  return _mm256_shuffle_epi8(x, _mm256_broadcastsi128_si256(pick));
}

// A channel's pair as 16-bit halves: bytes (0, 3), (1, 4) or (2, 5) of the pair.
[[gnu::target("avx2")]] inline __m256i blues(const PairBytes& b) {
  return bytePair<0, 3>(b.low);
}
[[gnu::target("avx2")]] inline __m256i greens(const PairBytes& b) {
  return _mm256_or_si256(bytePair<1, -1>(b.low), bytePair<-1, 2>(b.high));
}
[[gnu::target("avx2")]] inline __m256i reds(const PairBytes& b) {
  return bytePair<0, 3>(b.high);
}

// Both 16-bit weights (1 - f, f) of each lane.
[[gnu::target("avx2")]] inline __m256i weightPairs(__m256i f) {
  return _mm256_or_si256(_mm256_slli_epi32(f, 16),
                         _mm256_sub_epi32(_mm256_set1_epi32(kWeightOne), f));
}

template <Rounding R>
[[gnu::target("avx2")]] inline __m256i weigh(__m256i low, __m256i high, __m256i wx, __m256i wy) {
  const __m256i rowHalf = _mm256_set1_epi32(1 << (kLinearRowBits - 1));
  const __m256i l =
      _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(low, wx), rowHalf), kLinearRowBits);
  const __m256i h =
      _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(high, wx), rowHalf), kLinearRowBits);
  return roundOff<R, kLinearBits>(
      _mm256_madd_epi16(_mm256_or_si256(l, _mm256_slli_epi32(h, 16)), wy));
}

template <Rounding R>
[[gnu::target("avx2"), gnu::always_inline]] inline void linearGroup(const Lanes& p,
                                                                    const std::int32_t* u,
                                                                    const std::int32_t* v,
                                                                    std::uint8_t* d) {
  constexpr int drop = kPositionBits - kWeightBits;
  const __m256i half = _mm256_set1_epi32(1 << (drop - 1));
  const __m256i fraction = _mm256_set1_epi32(kWeightOne - 1);
  const __m256i one = _mm256_set1_epi32(kWeightOne);
  const __m256i qu = _mm256_srai_epi32(
      _mm256_add_epi32(clampTo(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(u)), p.maxU),
                       half),
      drop);
  const __m256i qv = _mm256_srai_epi32(
      _mm256_add_epi32(clampTo(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(v)), p.maxV),
                       half),
      drop);
  // On the last column or row the whole weight moves to the pair's far
  // pixel, so that the pair read stays inside the plane.
  __m256i x = _mm256_srai_epi32(qu, kWeightBits);
  __m256i y = _mm256_srai_epi32(qv, kWeightBits);
  const __m256i lastX = _mm256_cmpeq_epi32(x, p.lastColumn);
  const __m256i lastY = _mm256_cmpeq_epi32(y, p.lastRow);
  x = _mm256_add_epi32(x, lastX);
  y = _mm256_add_epi32(y, lastY);
  const __m256i wx = weightPairs(_mm256_blendv_epi8(_mm256_and_si256(qu, fraction), one, lastX));
  const __m256i wy = weightPairs(_mm256_blendv_epi8(_mm256_and_si256(qv, fraction), one, lastY));
  const __m256i offset = offsetOf(p, x, y);
  const PairBytes low = pairsAt(p.origin, offset);
  const PairBytes high = pairsAt(p.upper, offset);
  const __m256i b = weigh<R>(blues(low), blues(high), wx, wy);
  const __m256i g = weigh<R>(greens(low), greens(high), wx, wy);
  const __m256i r = weigh<R>(reds(low), reds(high), wx, wy);
  storePixels(
      d, _mm256_or_si256(b, _mm256_or_si256(_mm256_slli_epi32(g, 8), _mm256_slli_epi32(r, 16))));
}

using Group = void (*)(const Lanes&, const std::int32_t*, const std::int32_t*, std::uint8_t*);

// Whole groups in place; the rest as a group repeating its last point, into a scratch span.
template <Group group>
[[gnu::target("avx2")]] void sampleGroups(const SourcePlane& plane, const std::int32_t* u,
                                          const std::int32_t* v, int n, std::uint8_t* out) {
  const Lanes p = lanesOf(plane);
  int i = 0;
  for (; i + kGroup <= n; i += kGroup) group(p, u + i, v + i, out + std::ptrdiff_t(3) * i);
  const int rest = n - i;
  if (rest == 0) return;
  std::int32_t ru[kGroup];
  std::int32_t rv[kGroup];
  std::uint8_t samples[3 * kGroup];
  for (int k = 0; k < kGroup; ++k) {
    ru[k] = u[i + std::min(k, rest - 1)];
    rv[k] = v[i + std::min(k, rest - 1)];
  }
  group(p, ru, rv, samples);
  std::memcpy(out + std::ptrdiff_t(3) * i, samples, std::size_t(3) * rest);
}

// ---- cubic ----

// (x * y + add) >> shift per 32-bit lane, the product and sum in 64 bits;
// x and y unsigned, the result taken to fit 32 bits.
[[gnu::target("avx2")]] inline __m256i mulShift(__m256i x, __m256i y, std::int64_t add) {
  constexpr int shift = 3 * kPositionBits + 2 - kWeightBits;
  const __m256i a = _mm256_set1_epi64x(add);
  const __m256i even = _mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epu32(x, y), a), shift);
  const __m256i odd = _mm256_srli_epi64(
      _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), _mm256_srli_epi64(y, 32)), a),
      shift);
  return _mm256_blend_epi32(even, _mm256_slli_epi64(odd, 32), 0xAA);
}

// Two 16-bit weights per lane: first in the low half, second in the high.
[[gnu::target("avx2")]] inline __m256i halves(__m256i first, __m256i second) {
  return _mm256_or_si256(_mm256_and_si256(first, _mm256_set1_epi32(0xFFFF)),
                         _mm256_slli_epi32(second, 16));
}

struct CubicWeights {
  __m256i low;   // taps -1 and 0
  __m256i high;  // taps 1 and 2
};

// The portable build's cubic weights for fractions t in 1/65536 (SampleCore.cpp):
// -(3 t b^2 + h) >> s, (2^50 + h - t^2 (9 * 2^16 - 5 t)) >> s, the rest,
// -(3 t^2 b + h) >> s, with b = 1 - t, h = 2^35 and s = 36; every product
// non-negative and below 2^50.
[[gnu::target("avx2")]] inline CubicWeights cubicWeights(__m256i t) {
  constexpr std::int64_t half = std::int64_t(1) << (3 * kPositionBits + 1 - kWeightBits);
  const __m256i b = _mm256_sub_epi32(_mm256_set1_epi32(kPositionOne), t);
  const __m256i tb = _mm256_mullo_epi32(t, b);  // at most 2^30
  const __m256i tt = _mm256_mullo_epi32(t, t);  // below 2^32, unsigned
  const __m256i three = _mm256_set1_epi32(3);
  const __m256i w0 =
      _mm256_sub_epi32(_mm256_setzero_si256(), mulShift(tb, _mm256_mullo_epi32(b, three), half));
  const __m256i w3 =
      _mm256_sub_epi32(_mm256_setzero_si256(), mulShift(tb, _mm256_mullo_epi32(t, three), half));
  const __m256i slope = _mm256_sub_epi32(_mm256_set1_epi32(9 * kPositionOne),
                                         _mm256_mullo_epi32(t, _mm256_set1_epi32(5)));
  // 2^50 + h - t^2 (9 * 2^16 - 5 t) is w1 >= 0 before the shift, so the
  // unsigned shift floors it.
  constexpr int shift = 3 * kPositionBits + 2 - kWeightBits;
  const __m256i start = _mm256_set1_epi64x((std::int64_t(1) << 50) + half);
  const __m256i even = _mm256_sub_epi64(start, _mm256_mul_epu32(tt, slope));
  const __m256i odd = _mm256_sub_epi64(
      start, _mm256_mul_epu32(_mm256_srli_epi64(tt, 32), _mm256_srli_epi64(slope, 32)));
  const __m256i w1 = _mm256_blend_epi32(_mm256_srli_epi64(even, shift),
                                        _mm256_slli_epi64(_mm256_srli_epi64(odd, shift), 32), 0xAA);
  const __m256i w2 = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_set1_epi32(kWeightOne), w0),
                                      _mm256_add_epi32(w1, w3));
  return {halves(w0, w1), halves(w2, w3)};
}

// One row's weighed sum of a channel, kept to 1/64 as the portable build keeps it.
[[gnu::target("avx2")]] inline __m256i cubicRow(__m256i near, __m256i far, const CubicWeights& w) {
  constexpr int rowBits = 8;
  const __m256i sum =
      _mm256_add_epi32(_mm256_madd_epi16(near, w.low), _mm256_madd_epi16(far, w.high));
  return _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(1 << (rowBits - 1))), rowBits);
}

// Eight pixels whose four columns all lie inside the plane; false, with
// nothing written, when a lane's columns would be clamped.
template <Rounding R>
[[gnu::target("avx2"), gnu::always_inline]] inline bool cubicGroup(const Lanes& p,
                                                                   const std::int32_t* u,
                                                                   const std::int32_t* v,
                                                                   std::uint8_t* d) {
  constexpr int cubicBits = 2 * kWeightBits - 8;
  const __m256i cu = clampTo(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(u)), p.maxU);
  const __m256i cv = clampTo(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(v)), p.maxV);
  const __m256i x = _mm256_srai_epi32(cu, kPositionBits);
  const __m256i y = _mm256_srai_epi32(cv, kPositionBits);
  // Columns x - 1 .. x + 2 inside: 1 <= x <= width - 3.
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i inside =
      _mm256_and_si256(_mm256_cmpgt_epi32(x, _mm256_setzero_si256()),
                       _mm256_cmpgt_epi32(_mm256_sub_epi32(p.lastColumn, one), x));
  if (_mm256_movemask_epi8(inside) != -1) return false;
  const __m256i fraction = _mm256_set1_epi32(kPositionOne - 1);
  const CubicWeights wx = cubicWeights(_mm256_and_si256(cu, fraction));
  const CubicWeights wy = cubicWeights(_mm256_and_si256(cv, fraction));
  const __m256i column =
      _mm256_sub_epi32(_mm256_add_epi32(x, _mm256_add_epi32(x, x)), _mm256_set1_epi32(3));
  const __m256i lastRow = _mm256_max_epi32(p.lastRow, _mm256_setzero_si256());
  __m256i rows[3][4];  // per channel, per tap row
  for (int j = 0; j < 4; ++j) {
    const __m256i row = _mm256_min_epi32(
        _mm256_max_epi32(_mm256_add_epi32(y, _mm256_set1_epi32(j - 1)), _mm256_setzero_si256()),
        lastRow);
    const __m256i offset = _mm256_add_epi32(_mm256_mullo_epi32(row, p.stride), column);
    // The row's four pixels, 12 bytes: b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3.
    const int* base = reinterpret_cast<const int*>(p.origin);
    const __m256i q0 = _mm256_i32gather_epi32(base, offset, 1);
    const __m256i q1 = _mm256_i32gather_epi32(base + 1, offset, 1);
    const __m256i q2 = _mm256_i32gather_epi32(base + 2, offset, 1);
    rows[0][j] =
        cubicRow(bytePair<0, 3>(q0), _mm256_or_si256(bytePair<2, -1>(q1), bytePair<-1, 1>(q2)), wx);
    rows[1][j] = cubicRow(_mm256_or_si256(bytePair<1, -1>(q0), bytePair<-1, 0>(q1)),
                          _mm256_or_si256(bytePair<3, -1>(q1), bytePair<-1, 2>(q2)), wx);
    rows[2][j] =
        cubicRow(_mm256_or_si256(bytePair<2, -1>(q0), bytePair<-1, 1>(q1)), bytePair<0, 3>(q2), wx);
  }
  __m256i value[3];
  for (int c = 0; c < 3; ++c) {
    const __m256i total =
        _mm256_add_epi32(_mm256_madd_epi16(halves(rows[c][0], rows[c][1]), wy.low),
                         _mm256_madd_epi16(halves(rows[c][2], rows[c][3]), wy.high));
    value[c] =
        _mm256_min_epi32(_mm256_max_epi32(roundOff<R, cubicBits>(total), _mm256_setzero_si256()),
                         _mm256_set1_epi32(255));
  }
  storePixels(d, _mm256_or_si256(value[0], _mm256_or_si256(_mm256_slli_epi32(value[1], 8),
                                                           _mm256_slli_epi32(value[2], 16))));
  return true;
}

// Whole groups where every column is inside; the groups near the left and
// right edges and the rest by the portable build.
template <Rounding R>
[[gnu::target("avx2")]] void cubicSpan(const SourcePlane& plane, const std::int32_t* u,
                                       const std::int32_t* v, int n, std::uint8_t* out) {
  const Lanes p = lanesOf(plane);
  int i = 0;
  for (; i + kGroup <= n; i += kGroup) {
    if (!cubicGroup<R>(p, u + i, v + i, out + std::ptrdiff_t(3) * i))
      detail::sampleSpan(SamplerBuild::Portable, plane, Kernel::Cubic, R, u + i, v + i, kGroup,
                         {out + std::ptrdiff_t(3) * i, 3, 1});
  }
  if (i < n)
    detail::sampleSpan(SamplerBuild::Portable, plane, Kernel::Cubic, R, u + i, v + i, n - i,
                       {out + std::ptrdiff_t(3) * i, 3, 1});
}

// int32(p * 65536 + 0.5) of eight floats, worked in double precision as
// the portable build works it; lanes beyond 32 bits give no defined value.
[[gnu::target("avx2")]] inline __m256i fixedOf(__m256 p) {
  const __m256d one = _mm256_set1_pd(kPositionOne);
  const __m256d half = _mm256_set1_pd(0.5);
  const __m128i low = _mm256_cvttpd_epi32(
      _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(p)), one), half));
  const __m128i high = _mm256_cvttpd_epi32(
      _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(p, 1)), one), half));
  return _mm256_set_m128i(high, low);
}

}  // namespace

bool supported() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

[[gnu::target("avx2")]] SortedPoints sortPoints(const FloatLimits& limits, const float* u,
                                                const float* v, int n, std::int32_t* fu,
                                                std::int32_t* fv) {
  const __m256 lowIn = _mm256_set1_ps(limits.lowIn);
  const __m256 highInU = _mm256_set1_ps(limits.highInU);
  const __m256 highInV = _mm256_set1_ps(limits.highInV);
  const __m256 lowOut = _mm256_set1_ps(limits.lowOut);
  const __m256 highOutU = _mm256_set1_ps(limits.highOutU);
  const __m256 highOutV = _mm256_set1_ps(limits.highOutV);
  SortedPoints sorted;
  int i = 0;
  for (; i + kGroup <= n; i += kGroup) {
    const __m256 pu = _mm256_loadu_ps(u + i);
    const __m256 pv = _mm256_loadu_ps(v + i);
    // Ordered comparisons: NaN is neither inside nor beyond.
    const __m256 in = _mm256_and_ps(
        _mm256_and_ps(_mm256_cmp_ps(pu, lowIn, _CMP_GE_OQ), _mm256_cmp_ps(pu, highInU, _CMP_LE_OQ)),
        _mm256_and_ps(_mm256_cmp_ps(pv, lowIn, _CMP_GE_OQ),
                      _mm256_cmp_ps(pv, highInV, _CMP_LE_OQ)));
    const __m256 out = _mm256_or_ps(_mm256_or_ps(_mm256_cmp_ps(pu, lowOut, _CMP_LT_OQ),
                                                 _mm256_cmp_ps(pu, highOutU, _CMP_GT_OQ)),
                                    _mm256_or_ps(_mm256_cmp_ps(pv, lowOut, _CMP_LT_OQ),
                                                 _mm256_cmp_ps(pv, highOutV, _CMP_GT_OQ)));
    sorted.inside |= std::uint64_t(unsigned(_mm256_movemask_ps(in))) << i;
    sorted.outside |= std::uint64_t(unsigned(_mm256_movemask_ps(_mm256_andnot_ps(in, out)))) << i;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(fu + i), fixedOf(pu));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(fv + i), fixedOf(pv));
  }
  if (i < n) {
    const SortedPoints rest =
        detail::sortPoints(SamplerBuild::Portable, limits, u + i, v + i, n - i, fu + i, fv + i);
    sorted.inside |= rest.inside << i;
    sorted.outside |= rest.outside << i;
  }
  return sorted;
}

void sampleSpan(const SourcePlane& plane, Kernel kernel, Rounding rounding, const std::int32_t* u,
                const std::int32_t* v, int n, std::uint8_t* out) {
  const bool halfUp = rounding == Rounding::HalfUp;
  if (kernel == Kernel::Cubic) {
    return halfUp ? cubicSpan<Rounding::HalfUp>(plane, u, v, n, out)
                  : cubicSpan<Rounding::HalfEven>(plane, u, v, n, out);
  }
  if (kernel == Kernel::Linear) {
    return halfUp ? sampleGroups<linearGroup<Rounding::HalfUp>>(plane, u, v, n, out)
                  : sampleGroups<linearGroup<Rounding::HalfEven>>(plane, u, v, n, out);
  }
  return halfUp ? sampleGroups<nearestGroup<Rounding::HalfUp>>(plane, u, v, n, out)
                : sampleGroups<nearestGroup<Rounding::HalfEven>>(plane, u, v, n, out);
}

#else

bool supported() {
  return false;
}

void sampleSpan(const SourcePlane&, Kernel, Rounding, const std::int32_t*, const std::int32_t*, int,
                std::uint8_t*) {}

SortedPoints sortPoints(const FloatLimits&, const float*, const float*, int, std::int32_t*,
                        std::int32_t*) {
  return {};
}

#endif

}  // namespace q24::imaging::detail::avx2
