#include "kernels/imaging/ColorTwist.h"

#include <limits>
#include <optional>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "kernels/imaging/Internal.h"
#include "kernels/numerics/Rounding.h"

namespace q24::imaging {

namespace {

// Sums of the three bytes of a pixel: 0 .. 765.
constexpr int kSums = 766;

// A twist whose every row weighs blue, green and red alike (grey and its
// tints) makes each output channel a function of b + g + r alone; the
// function is tabled, and where it can also be written as
// floor((multiplier * sum + addend) / 2^shift) saturated to a byte in 32-bit
// lanes, found by checking every sum, AVX2 works out 16 pixels at a time.
struct SumLine {
  std::int32_t multiplier = 0;
  std::int32_t addend = 0;
  int shift = 0;
};

struct SumTwist {
  std::array<std::array<std::uint8_t, kSums>, 3> table{};
  std::array<std::optional<SumLine>, 3> lines;
  bool sameRows = false;  // all three outputs alike: one table serves

  bool vectorised() const { return lines[0] && lines[1] && lines[2]; }
};

bool weighsChannelsAlike(const ColorTwist& twist) {
  for (int c = 0; c < 3; ++c)
    if (twist.element(c, 0) != twist.element(c, 1) || twist.element(c, 0) != twist.element(c, 2))
      return false;
  return true;
}

// The line through the table at `shift`, if one agrees with it on every sum:
// for each slope near the table's, the addends that keep every sum on its
// byte form an interval.
std::optional<SumLine> lineAt(const std::array<std::uint8_t, kSums>& table, std::int64_t weight,
                              int scale, int shift) {
  const std::int64_t unit = std::int64_t(1) << shift;
  // weight * 2^shift / 2^scale, rounded down; |weight| < 2^31 and shift <= 31.
  const std::int64_t slope = detail::floorDiv(weight * unit, std::int64_t(1) << scale);
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  for (const std::int64_t m : {slope, slope + 1, slope - 1, slope + 2}) {
    if (m < kLow || m > kHigh) continue;
    std::int64_t low = kLow;
    std::int64_t high = kHigh;
    for (int s = 0; s < kSums; ++s) {
      const std::int64_t w = table[std::size_t(s)];
      if (w > 0) low = std::max(low, w * unit - m * s);
      if (w < 255) high = std::min(high, (w + 1) * unit - 1 - m * s);
    }
    if (low > high) continue;
    // Every value m * s + addend must stay in 32 bits; it is extreme at the ends.
    const std::int64_t end = m * (kSums - 1) + low;
    if (end < kLow || end > kHigh) continue;
    const SumLine line{std::int32_t(m), std::int32_t(low), shift};
    bool agrees = true;
    for (int s = 0; s < kSums && agrees; ++s)
      agrees = detail::saturate8((std::int64_t(line.multiplier) * s + line.addend) >> shift) ==
               table[std::size_t(s)];
    if (agrees) return line;
  }
  return std::nullopt;
}

SumTwist sumTwist(const ColorTwist& twist, int offset) {
  SumTwist sums;
  const int scale = twist.scale();
  const std::int64_t half = scale > 0 ? std::int64_t(1) << (scale - 1) : 0;
  for (int c = 0; c < 3; ++c) {
    const std::int64_t weight = twist.element(c, 0);
    const std::int64_t bias = std::int64_t(twist.element(c, 3)) + half;
    auto& table = sums.table[std::size_t(c)];
    for (int s = 0; s < kSums; ++s)
      table[std::size_t(s)] = detail::saturate8(((weight * s + bias) >> scale) + offset);
    for (int shift = 22; shift >= 0 && !sums.lines[std::size_t(c)]; --shift)
      sums.lines[std::size_t(c)] = lineAt(table, weight, scale, shift);
  }
  sums.sameRows = sums.table[0] == sums.table[1] && sums.table[0] == sums.table[2];
  return sums;
}

void sumTwistPixels(const SumTwist& sums, const std::uint8_t* a, std::uint8_t* d, int n) {
  const std::uint8_t* t0 = sums.table[0].data();
  const std::uint8_t* t1 = sums.table[1].data();
  const std::uint8_t* t2 = sums.table[2].data();
  for (int x = 0; x < n; ++x, a += 3, d += 3) {
    const int s = a[0] + a[1] + a[2];
    d[0] = t0[s];
    d[1] = t1[s];
    d[2] = t2[s];
  }
}

#if defined(__x86_64__)

bool haveAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

// Byte shuffles between 16 packed pixels (48 bytes, three vectors) and one
// vector of a byte per pixel.
struct Shuffles {
  // gather[j][c]: channel c of the pixels whose byte lies in source vector j.
  std::uint8_t gather[3][3][16];
  // scatter[j][c]: the bytes of output vector j that channel c fills, taken
  // from a vector ordered as packOrder() leaves it.
  std::uint8_t scatter[3][3][16];
};

// Where pixel i lands after the 32-to-8-bit packs of sumGroup(): the packs
// work per 128-bit half, so pixels 4..7 and 8..11 change places.
constexpr int packedPosition(int i) {
  return i >= 4 && i < 8 ? i + 4 : i >= 8 && i < 12 ? i - 4 : i;
}

constexpr Shuffles makeShuffles() {
  Shuffles s{};
  for (int j = 0; j < 3; ++j)
    for (int c = 0; c < 3; ++c)
      for (int i = 0; i < 16; ++i) {
        const int byte = 3 * i + c;
        s.gather[j][c][i] = byte / 16 == j ? std::uint8_t(byte % 16) : 0x80;
        const int out = 16 * j + i;
        s.scatter[j][c][i] = out % 3 == c ? std::uint8_t(packedPosition(out / 3)) : 0x80;
      }
  return s;
}
alignas(16) constexpr Shuffles kShuffles = makeShuffles();

[[gnu::target("avx2")]] inline __m128i shuffle(__m128i v, const std::uint8_t* mask) {
  return _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(mask)));
}

// One output channel of 16 pixels from their sums (low and high eight), in
// packedPosition() order.
[[gnu::target("avx2")]] inline __m128i lineBytes(__m256i low, __m256i high, const SumLine& line) {
  const __m256i m = _mm256_set1_epi32(line.multiplier);
  const __m256i k = _mm256_set1_epi32(line.addend);
  const __m128i shift = _mm_cvtsi32_si128(line.shift);
  const __m256i a = _mm256_sra_epi32(_mm256_add_epi32(_mm256_mullo_epi32(low, m), k), shift);
  const __m256i b = _mm256_sra_epi32(_mm256_add_epi32(_mm256_mullo_epi32(high, m), k), shift);
  const __m256i words = _mm256_packs_epi32(a, b);
  return _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

[[gnu::target("avx2")]] void sumTwistRowAvx2(const SumTwist& sums, const std::uint8_t* a,
                                             std::uint8_t* d, int n) {
  const auto& g = kShuffles.gather;
  const auto& sc = kShuffles.scatter;
  int x = 0;
  for (; x + 16 <= n; x += 16, a += 48, d += 48) {
    const __m128i p[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 32))};
    __m256i total = _mm256_setzero_si256();
    for (int c = 0; c < 3; ++c) {
      const __m128i channel = _mm_or_si128(
          _mm_or_si128(shuffle(p[0], g[0][c]), shuffle(p[1], g[1][c])), shuffle(p[2], g[2][c]));
      total = _mm256_add_epi16(total, _mm256_cvtepu8_epi16(channel));
    }
    const __m256i low = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(total));
    const __m256i high = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(total, 1));
    __m128i out[3];
    if (sums.sameRows) {
      const __m128i w = lineBytes(low, high, *sums.lines[0]);
      for (int j = 0; j < 3; ++j)
        out[j] = _mm_or_si128(_mm_or_si128(shuffle(w, sc[j][0]), shuffle(w, sc[j][1])),
                              shuffle(w, sc[j][2]));
    } else {
      const __m128i w[3] = {lineBytes(low, high, *sums.lines[0]),
                            lineBytes(low, high, *sums.lines[1]),
                            lineBytes(low, high, *sums.lines[2])};
      for (int j = 0; j < 3; ++j)
        out[j] = _mm_or_si128(_mm_or_si128(shuffle(w[0], sc[j][0]), shuffle(w[1], sc[j][1])),
                              shuffle(w[2], sc[j][2]));
    }
    for (int j = 0; j < 3; ++j) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * j), out[j]);
  }
  sumTwistPixels(sums, a, d, n - x);
}

#endif

// A row of the sum twist. Groups read their pixels before writing any, so
// they need the destination row to be the source row or apart from it.
void sumTwistRow(const SumTwist& sums, const std::uint8_t* a, std::uint8_t* d, int n) {
#if defined(__x86_64__)
  const std::size_t bytes = std::size_t(3) * std::size_t(n);
  const bool apart = a == d || a + bytes <= d || d + bytes <= a;
  if (apart && sums.vectorised() && haveAvx2()) return sumTwistRowAvx2(sums, a, d, n);
#endif
  sumTwistPixels(sums, a, d, n);
}

}  // namespace

ColorTwist ColorTwist::fromReal(const std::array<double, 16>& elements, double factor, int scale) {
  std::array<std::int32_t, 16> integers{};
  for (std::size_t i = 0; i < integers.size(); ++i) {
    const std::int64_t v = nearest(elements[i] * factor);
    integers[i] = std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
  }
  return ColorTwist(integers, scale);
}

Status applyColorTwist(const Image& src, const Image& dst, const ColorTwist& twist, int offset) {
  detail::PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  if (workChannels(src) != 3 || workChannels(dst) != 3) return Status::ChannelMismatch;
  if (twist.scale() < 0 || twist.scale() > 31) return Status::BadArgument;
  if (weighsChannelsAlike(twist)) {
    const SumTwist sums = sumTwist(twist, offset);
    detail::forRowBands(shape.height, std::int64_t(shape.width) * 3, [&](int r0, int r1) {
      for (int r = r0; r < r1; ++r)
        sumTwistRow(sums, detail::sampleRow(src, shape.src, r),
                    detail::sampleRow(dst, shape.dst, r), shape.width);
    });
    return Status::Ok;
  }
  // Every product m * v is looked up: three tables per output channel, one
  // per input channel, with the offset and the rounding half in the bias.
  const int scale = twist.scale();
  const std::int64_t half = scale > 0 ? std::int64_t(1) << (scale - 1) : 0;
  std::vector<std::int64_t> table(9 * 256);
  std::array<std::int64_t, 3> bias{};
  for (int c = 0; c < 3; ++c) {
    for (int j = 0; j < 3; ++j) {
      std::int64_t* t = table.data() + (c * 3 + j) * 256;
      for (int v = 0; v < 256; ++v) t[v] = std::int64_t(twist.element(c, j)) * v;
    }
    bias[std::size_t(c)] = std::int64_t(twist.element(c, 3)) + half;
  }
  const std::int64_t* t = table.data();
  detail::forRowBands(shape.height, std::int64_t(shape.width) * 12, [&](int r0, int r1) {
    for (int r = r0; r < r1; ++r) {
      const std::uint8_t* a = detail::sampleRow(src, shape.src, r);
      std::uint8_t* d = detail::sampleRow(dst, shape.dst, r);
      for (int x = 0; x < shape.width; ++x, a += 3, d += 3) {
        const int b = a[0], g = a[1], red = a[2];
        const std::int64_t o0 = (t[b] + t[256 + g] + t[512 + red] + bias[0]) >> scale;
        const std::int64_t o1 = (t[768 + b] + t[1024 + g] + t[1280 + red] + bias[1]) >> scale;
        const std::int64_t o2 = (t[1536 + b] + t[1792 + g] + t[2048 + red] + bias[2]) >> scale;
        d[0] = detail::saturate8(o0 + offset);
        d[1] = detail::saturate8(o1 + offset);
        d[2] = detail::saturate8(o2 + offset);
      }
    }
  });
  return Status::Ok;
}

}  // namespace q24::imaging
