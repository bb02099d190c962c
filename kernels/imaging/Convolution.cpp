/*
 * Runs integer convolutions over 8-bit images. convolve2D and fixedFilter first turn their kernels
 * into a Plan: the nonzero taps placed in one shared window, and the narrowest sum width that
 * cannot overflow. run then hands row bands to convolveBand at that width. Each output row is
 * worked in chunks of at most kChunk samples: sumTaps points each tap at its window row and
 * column, sumAll adds the products (with AVX2 when the CPU has it), and the sums become bytes
 * through a shift or a rounded division. With several kernels, the results are first combined in
 * 64 bits and only then saturated.
 */
#include "kernels/imaging/Convolution.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/FilterSupport.h"
#include "kernels/imaging/Internal.h"

namespace q24::imaging {

namespace {

using detail::Reach;
using detail::RowWindow;

// A kernel ready to run: its taps, and how its sum becomes a result.
struct Tap {
  // Window row of the tap, j - anchorY + reach.below, so window row reach.below is the output
  // pixel's own source row for every kernel in the plan.
  int row;     // kernel row, offset into the shared window
  // Window column in pixels, i - anchorX + reach.left; sumTaps multiplies it by the channel count
  // to get a sample offset.
  int column;  // kernel column, offset into the shared window
  std::int32_t value;
};

// Only fixedFilter sets divisor; convolve2D leaves it 0, so its kernels take the shift path in
// finish and finishBytes.
struct PreparedKernel {
  std::vector<Tap> taps;
  int shift = 0;             // results: sum >> shift ...
  std::int32_t divisor = 0;  // ... or, when not 0, sum / divisor to nearest, halves up
};

// The narrowest sums that hold every partial sum of every kernel.
enum class SumWidth { Bits16, Bits32, Bits64 };

// Built once per call and only read by the bands, through a const reference.
struct Plan {
  std::vector<PreparedKernel> kernels;
  KernelCombine combine = KernelCombine::Sum;
  Reach reach;
  SumWidth width = SumWidth::Bits16;
};

// Zero-sized kernels are turned away before this check in convolve2D, so width and height must be
// positive here. The size of values is compared in size_t, so width * height cannot overflow int.
bool validKernel(const ConvKernel& k) {
  return k.width > 0 && k.height > 0 && k.anchorX >= 0 && k.anchorX < k.width && k.anchorY >= 0 &&
         k.anchorY < k.height && k.shift >= 0 && k.shift <= 31 &&
         k.values.size() == std::size_t(k.width) * std::size_t(k.height);
}

// Taps of every kernel, placed in a window wide enough for all of them.
void placeTaps(Plan& plan, std::span<const ConvKernel> kernels) {
  // First pass: the reach over all kernels. The second pass needs the final left and below reach
  // before it can place any tap.
  for (const ConvKernel& k : kernels) {
    plan.reach.left = std::max(plan.reach.left, k.anchorX);
    plan.reach.right = std::max(plan.reach.right, k.width - 1 - k.anchorX);
    plan.reach.below = std::max(plan.reach.below, k.anchorY);
    plan.reach.above = std::max(plan.reach.above, k.height - 1 - k.anchorY);
  }
  for (std::size_t n = 0; n < kernels.size(); ++n) {
    const ConvKernel& k = kernels[n];
    // Sum of |value| over the kernel, in 64 bits so that huge values cannot overflow.
    std::int64_t magnitude = 0;
    for (int j = 0; j < k.height; ++j) {
      for (int i = 0; i < k.width; ++i) {
        const std::int32_t v = k.values[std::size_t(j * k.width + i)];
        magnitude += std::abs(std::int64_t(v));
        // Zero values are not placed, so a kernel of all zeros has no taps and every sum is 0.
        if (v != 0)
          plan.kernels[n].taps.push_back(
              {j - k.anchorY + plan.reach.below, i - k.anchorX + plan.reach.left, v});
      }
    }
    // Every partial sum lies within +-magnitude * 255.
    if (magnitude * 255 > std::numeric_limits<std::int32_t>::max())
      plan.width = SumWidth::Bits64;
    else if (magnitude * 255 > std::numeric_limits<std::int16_t>::max())
      plan.width = std::max(plan.width, SumWidth::Bits32);
  }
}

// Samples of a row worked per pass over the taps; their sums stay in the
// first-level cache.
constexpr int kChunk = 1024;

// Where each tap of a kernel reads the current chunk, and its value.
template <class Acc>
struct TapRows {
  // Kept by convolveBand across chunks and rows; sumTaps resizes both vectors to the tap count and
  // refills them for each chunk.
  std::vector<const std::uint8_t*> samples;
  std::vector<Acc> values;
};

// acc[t] = sum over taps i of v[i] * s[i][t] for t < n: the inner loop of
// every convolution.
template <class Acc>
void sumAllPlain(const std::uint8_t* const* s, const Acc* v, int taps, int from, int n, Acc* acc) {
  // Starts at `from`, so the vector paths can hand over their tail. The sum is taken in 64 bits
  // and narrowed to Acc at the end; the plan's sum width keeps that narrowing exact.
  for (int t = from; t < n; ++t) {
    std::int64_t sum = 0;
    for (int i = 0; i < taps; ++i) sum += std::int64_t(v[i]) * s[i][t];
    acc[t] = Acc(sum);
  }
}

#if defined(__x86_64__)
// The same with AVX2: each group of lanes sums all taps in registers and is
// stored once.
[[gnu::target("avx2")]] void sumAllAvx2(const std::uint8_t* const* s, const std::int16_t* v,
                                        int taps, int n, std::int16_t* acc) {
  int t = 0;
  for (; t + 32 <= n; t += 32) {
    __m256i low = _mm256_setzero_si256();
    __m256i high = _mm256_setzero_si256();
    // Each tap widens 32 bytes into two registers of 16 int16 lanes. mullo keeps the low 16 bits,
    // which is exact because Bits16 guarantees that every partial sum fits int16.
    for (int i = 0; i < taps; ++i) {
      const __m256i value = _mm256_set1_epi16(v[i]);
      const std::uint8_t* p = s[i] + t;
      const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
      const __m256i b =
          _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
      low = _mm256_add_epi16(low, _mm256_mullo_epi16(a, value));
      high = _mm256_add_epi16(high, _mm256_mullo_epi16(b, value));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + t), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + t + 16), high);
  }
  // The tail of n mod 32 samples goes through the plain loop; a 185-sample chunk leaves 25.
  sumAllPlain(s, v, taps, t, n, acc);
}

// Taps whose values fit 16 bits go in pairs through one multiply-add of
// interleaved samples; others multiply in 32 bits.
[[gnu::target("avx2")]] void sumAllAvx2(const std::uint8_t* const* s, const std::int32_t* v,
                                        int taps, int n, std::int32_t* acc) {
  constexpr int kPairs = 32;
  // Pairing needs at most 64 taps, the room of the 32-entry arrays below, and every value within
  // int16 for madd_epi16.
  bool paired = taps <= 2 * kPairs;
  for (int i = 0; i < taps; ++i) paired = paired && v[i] >= -32768 && v[i] <= 32767;
  int t = 0;
  if (paired) {
    const std::uint8_t* first[kPairs];
    const std::uint8_t* second[kPairs];
    std::int32_t values[kPairs];
    // 5 taps give 3 pairs; the last pair holds tap 4 twice, with 0 as its second weight.
    const int pairs = (taps + 1) / 2;
    for (int p = 0; p < pairs; ++p) {
      const bool odd = 2 * p + 1 == taps;  // the last tap alone, paired with itself at weight 0
      first[p] = s[2 * p];
      second[p] = s[odd ? 2 * p : 2 * p + 1];
      // The low half holds v[2p] and the high half v[2p+1], as 16-bit patterns. madd_epi16 reads
      // them as signed lanes in that order.
      values[p] = std::int32_t(std::uint32_t(std::uint16_t(v[2 * p])) |
                               (std::uint32_t(std::uint16_t(odd ? 0 : v[2 * p + 1])) << 16));
    }
    for (; t + 16 <= n; t += 16) {
      __m256i low = _mm256_setzero_si256();
      __m256i high = _mm256_setzero_si256();
      for (int p = 0; p < pairs; ++p) {
        const __m256i value = _mm256_set1_epi32(values[p]);
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first[p] + t));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second[p] + t));
        // unpacklo interleaves bytes a0 b0 a1 b1 of samples t..t+7. Widening makes 16-bit pairs,
        // and madd gives a*v[2p] + b*v[2p+1] in each 32-bit lane. unpackhi does the same for
        // t+8..t+15.
        low = _mm256_add_epi32(
            low, _mm256_madd_epi16(_mm256_cvtepu8_epi16(_mm_unpacklo_epi8(a, b)), value));
        high = _mm256_add_epi32(
            high, _mm256_madd_epi16(_mm256_cvtepu8_epi16(_mm_unpackhi_epi8(a, b)), value));
      }
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + t), low);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + t + 8), high);
    }
  }
  // Runs only for unpaired taps: the paired loop leaves t within 16 of n, so only the plain tail
  // remains after it.
  for (; t + 16 <= n; t += 16) {
    __m256i low = _mm256_setzero_si256();
    __m256i high = _mm256_setzero_si256();
    for (int i = 0; i < taps; ++i) {
      const __m256i value = _mm256_set1_epi32(v[i]);
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s[i] + t));
      const __m256i a = _mm256_cvtepu8_epi32(bytes);
      // cvtepu8_epi32 widens only the low 8 bytes, so unpackhi_epi64 first moves bytes 8..15 down.
      const __m256i b = _mm256_cvtepu8_epi32(_mm_unpackhi_epi64(bytes, bytes));
      low = _mm256_add_epi32(low, _mm256_mullo_epi32(a, value));
      high = _mm256_add_epi32(high, _mm256_mullo_epi32(b, value));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + t), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + t + 8), high);
  }
  sumAllPlain(s, v, taps, t, n, acc);
}

bool hasAvx2() {
  // Probed on the first call only; later calls reuse the stored answer.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}
#endif

template <class Acc>
void sumAll(const std::uint8_t* const* s, const Acc* v, int taps, int n, Acc* acc) {
#if defined(__x86_64__)
  // 64-bit sums have no vector path and always take the plain loop.
  if constexpr (sizeof(Acc) <= 4) {
    if (hasAvx2()) return sumAllAvx2(s, v, taps, n, acc);
  }
#endif
  sumAllPlain(s, v, taps, 0, n, acc);
}

// The sums of samples `from` .. `from + n - 1` of the output row.
template <class Acc>
void sumTaps(const RowWindow& window, const PreparedKernel& kernel, int k, int from, int n,
             TapRows<Acc>& rows, Acc* acc) {
  const std::vector<Tap>& taps = kernel.taps;
  rows.samples.resize(taps.size());
  rows.values.resize(taps.size());
  for (std::size_t i = 0; i < taps.size(); ++i) {
    // For output sample `from`, the tap reads its window row at column * k + from. Consecutive t
    // then read consecutive samples, so each sample meets the same channel of its neighbours.
    rows.samples[i] = window.row(taps[i].row) + taps[i].column * k + from;
    rows.values[i] = Acc(taps[i].value);
  }
  sumAll(rows.samples.data(), rows.values.data(), int(taps.size()), n, acc);
}

// Exactly floor(n / d) for |n| < 2^24 in float: division rounds correctly,
// and a quotient that is not whole lies at least 1/d below the next whole
// number, further than float's rounding can reach.
constexpr std::int64_t kFloatExact = std::int64_t(1) << 24;

// Result t of a kernel from its sum, before saturation.
template <class Acc>
void finish(const PreparedKernel& kernel, int n, const Acc* acc, std::int64_t* out) {
  // A divisor of 0 or 1 takes the shift path; fixed kernels with divisor 1 have shift 0, so their
  // sum is used as it is.
  if (kernel.divisor > 1) {
    const std::int32_t d = kernel.divisor;
    if ((d & (d - 1)) == 0) {
      const int bits = std::countr_zero(std::uint32_t(d)) + 1;
      // For d = 2^m, (2 * sum + d) >> (m + 1) is floor(sum / d + 1/2), nearest with halves up.
      // With d = 16 and sum 24: (48 + 16) >> 5 = 2.
      for (int t = 0; t < n; ++t) out[t] = (2 * std::int64_t(acc[t]) + d) >> bits;
    } else {
      for (int t = 0; t < n; ++t) out[t] = detail::roundDiv(acc[t], d);
    }
  } else {
    // The right shift is arithmetic, so negative sums round down: -3 >> 1 is -2.
    for (int t = 0; t < n; ++t) out[t] = std::int64_t(acc[t]) >> kernel.shift;
  }
}

// The same, saturated into bytes: the one-kernel path, vectorised.
template <class Acc>
void finishBytes(const PreparedKernel& kernel, std::int64_t magnitude, int n, const Acc* acc,
                 std::uint8_t* out) {
  auto store = [&](auto value) {
    for (int t = 0; t < n; ++t) {
      const auto v = value(acc[t]);
      out[t] = std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  };
  // 16-bit sums stay 16 bits wide wherever the step cannot leave them.
  using Wide = std::conditional_t<sizeof(Acc) == 8, std::int64_t, std::int32_t>;
  const std::int32_t d = kernel.divisor;
  // Same power-of-two rounding as in finish, in the narrower Wide type.
  if (d > 1 && (d & (d - 1)) == 0) {
    const int bits = std::countr_zero(std::uint32_t(d)) + 1;
    store([&](Acc a) { return (2 * Wide(a) + d) >> bits; });
  } else if (d > 1 && 2 * magnitude * 255 + d < kFloatExact) {
    const float twice = float(2 * d);
    store([&](Acc a) {
      const float q = float(2 * Wide(a) + d) / twice;
      const Wide whole = Wide(q);
      // The conversion truncates toward zero. Subtracting 1 when that lands above q gives floor
      // for negative quotients: -1.5 truncates to -1, which is above, so the result is -2.
      return whole - Wide(float(whole) > q);  // floor
    });
  } else if (d > 1) {
    store([&](Acc a) { return Wide(detail::roundDiv(a, d)); });
  } else {
    // The convolve2D kernels come here, with divisor 0.
    const int shift = kernel.shift;
    store([&](Acc a) { return Acc(a >> shift); });
  }
}

// Computes output rows r0..r1-1 with every kernel summed in Acc. Each call owns its window and
// buffers, and shares only the plan and the images.
template <class Acc>
void convolveBand(const Plan& plan, const Image& src, const Area& sa, const Image& dst,
                  const Area& da, int r0, int r1, int width, const Border& border) {
  const int k = workChannels(src);
  const int samples = width * k;
  // Chunks count samples, not pixels: 403 pixels of 3 channels give 1209 samples, worked as 1024
  // and then 185.
  const int chunk = std::min(samples, kChunk);
  RowWindow window(src, sa.x, width, plan.reach, border);
  std::vector<Acc> acc(static_cast<std::size_t>(chunk));
  TapRows<Acc> rows;
  std::vector<std::int64_t> result(static_cast<std::size_t>(chunk));
  std::vector<std::int64_t> combined(plan.kernels.size() > 1 ? std::size_t(chunk) : 0);
  // Results go straight into the destination row unless it has a channel of interest.
  const bool direct = channelOf(dst) == 0;
  std::vector<std::uint8_t> staging(direct ? 0 : std::size_t(samples));
  // Only finishBytes on the one-kernel path uses this, to decide whether float division stays
  // exact.
  std::int64_t magnitude = 0;
  for (const Tap& tap : plan.kernels[0].taps) magnitude += std::abs(std::int64_t(tap.value));
  for (int r = r0; r < r1; ++r) {
    // Band row r reads around source row sa.y + r; the window must be moved before any chunk of
    // that row is summed.
    window.moveTo(sa.y + r);
    std::uint8_t* out =
        direct ? dst.row(da.y + r) + std::ptrdiff_t(da.x) * dst.channels : staging.data();
    for (int from = 0; from < samples; from += chunk) {
      const int n = std::min(chunk, samples - from);
      // One kernel skips the int64 buffers and goes straight to saturated bytes.
      if (plan.kernels.size() == 1) {
        sumTaps(window, plan.kernels[0], k, from, n, rows, acc.data());
        finishBytes(plan.kernels[0], magnitude, n, acc.data(), out + from);
        continue;
      }
      // All kernels share acc and rows, so each kernel's results are folded into combined before
      // the next kernel overwrites acc.
      for (std::size_t m = 0; m < plan.kernels.size(); ++m) {
        sumTaps(window, plan.kernels[m], k, from, n, rows, acc.data());
        finish(plan.kernels[m], n, acc.data(), result.data());
        for (int t = 0; t < n; ++t) {
          const std::int64_t v = result[t];
          std::int64_t& c = combined[t];
          switch (plan.combine) {
            case KernelCombine::Sum:
              // At m == 0 the value is assigned rather than added, so nothing left from the
              // previous chunk is read.
              c = m == 0 ? v : c + v;
              break;
            case KernelCombine::SumSquares:
            case KernelCombine::SqrtSumSquares:
              // Both square combines add v * v; only SqrtSumSquares takes the root below.
              c = m == 0 ? v * v : c + v * v;
              break;
            case KernelCombine::Max:
              c = m == 0 ? v : std::max(c, v);
              break;
            case KernelCombine::Min:
              c = m == 0 ? v : std::min(c, v);
              break;
          }
        }
      }
      for (int t = 0; t < n; ++t) {
        std::int64_t v = combined[t];
        if (plan.combine == KernelCombine::SqrtSumSquares) {
          // The integer square root, then up by one when v lies past the midpoint.
          std::int64_t root = std::int64_t(std::sqrt(double(v)));
          while (root * root > v) --root;
          while ((root + 1) * (root + 1) <= v) ++root;
          // (root + 1/2)^2 is root^2 + root + 1/4, so any whole v past root^2 + root rounds up.
          // For v = 31: root 5, and 31 - 25 = 6 > 5 gives 6; v = 30 keeps 5.
          if (v - root * root > root) ++root;
          v = root;
        }
        out[from + t] = detail::saturate8(v);
      }
    }
    // Without a direct write, the staged row goes into the destination through storeRow.
    if (!direct) detail::storeRow(dst, da.y + r, da.x, width, out);
  }
}

// Returns the status of checkPair unchanged. An empty area is not an error and writes nothing.
Status run(const Plan& plan, const Image& src, const Image& dst, const Border& border) {
  detail::PairShape shape;
  if (const Status s = detail::checkPair(src, dst, shape); s != Status::Ok) return s;
  if (shape.width == 0 || shape.height == 0) return Status::Ok;
  detail::StagedSource staged;
  const Image* in = &src;
  // When the images overlap, the bands read a staged copy sized by the plan's reach, so rows
  // already written into dst are not read back as input.
  if (detail::overlaps(src, dst)) {
    staged = detail::stageSource(src, plan.reach, border, false);
    in = &staged.image;
  }
  const Area sa = areaOf(*in);
  std::int64_t taps = 0;
  for (const PreparedKernel& kernel : plan.kernels) taps += std::int64_t(kernel.taps.size());
  // Each row is weighted by its width times the taps of all kernels, plus 4.
  detail::forRowBands(shape.height, std::int64_t(shape.width) * (taps + 4), [&](int r0, int r1) {
    // Acc is chosen once per call from plan.width, so every band sums in the same type.
    switch (plan.width) {
      case SumWidth::Bits16:
        convolveBand<std::int16_t>(plan, *in, sa, dst, shape.dst, r0, r1, shape.width, border);
        break;
      case SumWidth::Bits32:
        convolveBand<std::int32_t>(plan, *in, sa, dst, shape.dst, r0, r1, shape.width, border);
        break;
      case SumWidth::Bits64:
        convolveBand<std::int64_t>(plan, *in, sa, dst, shape.dst, r0, r1, shape.width, border);
        break;
    }
  });
  return Status::Ok;
}

}  // namespace

// Stores the arguments unchecked; convolve2D validates the kernel.
ConvKernel createConvKernel(int width, int height, int anchorX, int anchorY,
                            std::span<const std::int32_t> values, int shift) {
  ConvKernel kernel{width, height, anchorX, anchorY, shift, {values.begin(), values.end()}};
  return kernel;
}

Status convolve2D(const Image& src, const Image& dst, std::span<const ConvKernel> kernels,
                  KernelCombine combine, const Border& border) {
  if (kernels.empty()) return Status::BadArgument;
  for (const ConvKernel& k : kernels) {
    // A zero width or height reached before any invalid kernel turns the whole call into a plain
    // copy; negative sizes fail validKernel instead.
    if (k.width == 0 || k.height == 0) return copy(src, dst);
    if (!validKernel(k)) return Status::BadArgument;
  }
  Plan plan;
  plan.combine = combine;
  plan.kernels.resize(kernels.size());
  for (std::size_t n = 0; n < kernels.size(); ++n) plan.kernels[n].shift = kernels[n].shift;
  placeTaps(plan, kernels);
  // Several kernels combined by squares get 64-bit sums, whatever their magnitude.
  if (kernels.size() > 1 &&
      (combine == KernelCombine::SumSquares || combine == KernelCombine::SqrtSumSquares))
    plan.width = SumWidth::Bits64;
  return run(plan, src, dst, border);
}

Status convolve2D(const Image& src, const Image& dst, const ConvKernel& kernel,
                  const Border& border) {
  return convolve2D(src, dst, std::span<const ConvKernel>(&kernel, 1), KernelCombine::Sum, border);
}

// Laplace3x3 and HighPass3x3 share one kernel. A value outside the enum falls through to a default
// FixedKernel.
FixedKernel fixedKernel(FixedFilter filter) {
  switch (filter) {
    case FixedFilter::PrewittVertical:
      return {3, {-1, 0, 1, -1, 0, 1, -1, 0, 1}, 1};
    case FixedFilter::PrewittHorizontal:
      return {3, {1, 1, 1, 0, 0, 0, -1, -1, -1}, 1};
    case FixedFilter::SobelVertical:
      return {3, {-1, 0, 1, -2, 0, 2, -1, 0, 1}, 1};
    case FixedFilter::SobelHorizontal:
      return {3, {1, 2, 1, 0, 0, 0, -1, -2, -1}, 1};
    case FixedFilter::Laplace3x3:
    case FixedFilter::HighPass3x3:
      return {3, {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1};
    case FixedFilter::Laplace5x5:
      return {5,
              {-1, -3, -4, -3, -1, -3, 0,  6,  0,  -3, -4, 6, 20,
               6,  -4, -3, 0,  6,  0,  -3, -1, -3, -4, -3, -1},
              1};
    case FixedFilter::Gauss3x3:
      return {3, {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16};
    case FixedFilter::Gauss5x5:
      return {
          5,
          {2, 7, 12, 7, 2, 7, 31, 52, 31, 7, 12, 52, 127, 52, 12, 7, 31, 52, 31, 7, 2, 7, 12, 7, 2},
          571};
    case FixedFilter::HighPass5x5:
      return {5,
              {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 24,
               -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
              1};
    case FixedFilter::Sharpen3x3:
      return {3, {-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8};
  }
  return {};
}

Status fixedFilter(const Image& src, const Image& dst, FixedFilter filter, const Border& border) {
  const int code = int(filter);
  // The range is checked here because fixedKernel has no error result for codes outside
  // FixedFilter.
  if (code < 0 || code > int(FixedFilter::Sharpen3x3)) return Status::BadArgument;
  const FixedKernel fixed = fixedKernel(filter);
  const int n = fixed.size * fixed.size;
  // The anchor is centred at size / 2 and the shift is 0, so the divisor alone scales the sum.
  const ConvKernel kernel =
      createConvKernel(fixed.size, fixed.size, fixed.size / 2, fixed.size / 2,
                       std::span<const std::int32_t>(fixed.values.data(), std::size_t(n)), 0);
  Plan plan;
  plan.kernels.resize(1);
  // convolve2D never sets the divisor; placeTaps still picks the sum width from the kernel's
  // magnitude.
  plan.kernels[0].divisor = fixed.divisor;
  placeTaps(plan, std::span<const ConvKernel>(&kernel, 1));
  return run(plan, src, dst, border);
}

}  // namespace q24::imaging
