/*
 * Implements alpha compositing, with constant alphas and with per-pixel alpha images. Both entry
 * points first run layOut, which checks each source against the destination and clips the working
 * size to the smallest area; they then walk rows in the bands that detail::forRowBands passes in.
 * Types other than Plus turn the two alphas into Weights in units of 1/65025 and divide with
 * divide65025. Plus divides by 255, using 16-bit row kernels where samples are contiguous and the
 * sum is known to fit.
 */
#include "kernels/imaging/Composite.h"

#include <algorithm>
#include <vector>

#include "kernels/imaging/Internal.h"

namespace q24::imaging {

namespace {

using detail::sampleRow;
using detail::sampleStep;

// The weights of A and B in units of 1/65025.
struct Weights {
  std::uint32_t a;
  std::uint32_t b;
};

// Each weight is 255 * 255 times the fractional factor of the header formulas. For example, Over
// with alphaA 128 and alphaB 127 gives a = 32640 and b = 127 * 127 = 16129. The final return gives
// zero weights for values outside the enum.
constexpr Weights weightsOf(CompositeType type, std::uint32_t alphaA, std::uint32_t alphaB) {
  switch (type) {
    case CompositeType::Over:
      return {255 * alphaA, (255 - alphaA) * alphaB};
    case CompositeType::In:
      return {alphaA * alphaB, 0};
    case CompositeType::Out:
      return {alphaA * (255 - alphaB), 0};
    case CompositeType::Atop:
      return {alphaA * alphaB, (255 - alphaA) * alphaB};
    case CompositeType::Xor:
      return {alphaA * (255 - alphaB), (255 - alphaA) * alphaB};
    case CompositeType::Plus:
      return {255 * alphaA, 255 * alphaB};
  }
  return {0, 0};
}

// (n + 32512) / 65025 rounded down, i.e. n / 65025 to nearest with halves up;
// exact for n <= 255 * 65025 + 65025 (the reciprocal 2^40 / 65025 rounded up).
constexpr std::uint8_t divide65025(std::uint64_t n) {
  const std::uint64_t q = ((n + 32512) * 16909061u) >> 40;
  return std::uint8_t(q > 255 ? 255 : q);
}
// Checks the top value and the rounding boundary: 32512 / 65025 is just under a half and 32513 /
// 65025 just over.
static_assert(divide65025(65025u * 255) == 255 && divide65025(32512) == 0 &&
              divide65025(32513) == 1);

// Plus: (alphaA*A + alphaB*B) / 255 to nearest, saturated.
constexpr std::uint8_t plus(std::uint32_t alphaA, std::uint8_t a, std::uint32_t alphaB,
                            std::uint8_t b) {
  // Capping the sum at 255 * 255 keeps the quotient within 255. For example, alphas 255 and 255
  // with samples 200 and 200 sum to 102000, which is capped to 65025.
  return std::uint8_t(detail::divide255(std::min<std::uint32_t>(alphaA * a + alphaB * b, 65025)));
}

constexpr std::uint8_t blend(const Weights& w, std::uint8_t a, std::uint8_t b) {
  // The sum is widened to 64 bits because divide65025 multiplies it by 16909061.
  return divide65025(std::uint64_t(w.a) * a + std::uint64_t(w.b) * b);
}

// Holds the areas of both sources, the destination and the two alpha images, the size common to
// all of them, and the channel count of the A/destination pair.
struct Layout {
  Area a, b, d, alphaA, alphaB;
  int width = 0;
  int height = 0;
  int channels = 0;
};

Status layOut(const Image& a, const Image& b, const Image& dst, const Image* alphaA,
              const Image* alphaB, Layout& layout) {
  detail::PairShape ad;
  detail::PairShape bd;
  // Each source is checked against the destination separately. The working width and height are
  // the smaller of the two pairs' sizes, and each alpha image can shrink them further.
  if (const Status s = detail::checkPair(a, dst, ad); s != Status::Ok) return s;
  if (const Status s = detail::checkPair(b, dst, bd); s != Status::Ok) return s;
  layout.a = ad.src;
  layout.b = bd.src;
  layout.d = ad.dst;
  layout.width = std::min(ad.width, bd.width);
  layout.height = std::min(ad.height, bd.height);
  layout.channels = ad.channels;
  for (const Image* alpha : {alphaA, alphaB}) {
    if (!alpha) continue;
    if (const Status s = checkImage(*alpha); s != Status::Ok) return s;
    // An alpha image must work on exactly one channel.
    if (workChannels(*alpha) != 1) return Status::ChannelMismatch;
    const Area area = areaOf(*alpha);
    (alpha == alphaA ? layout.alphaA : layout.alphaB) = area;
    layout.width = std::min(layout.width, area.width);
    layout.height = std::min(layout.height, area.height);
  }
  return Status::Ok;
}

// Plus over n contiguous samples with constant alphas. When the alphas sum to
// at most 255 the sum of products fits 16 bits and needs no cap.
inline void plusRow(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* d, int n,
                    std::uint8_t alphaA, std::uint8_t alphaB) {
  // When alphaA + alphaB <= 255, the sum is at most 255 * 255, so with the 128 rounding term t
  // stays below 65536. For example, alphas 128 and 127 with samples 200 and 100 give t = 38428; t
  // + (t >> 8) = 38578, and >> 8 gives 150.
  if (alphaA + alphaB <= 255) {
    auto blend16 = [alphaA, alphaB](std::uint8_t x, std::uint8_t y) {
      const std::uint16_t t = std::uint16_t(alphaA * x + alphaB * y + 128);
      return std::uint8_t(std::uint16_t(t + (t >> 8)) >> 8);
    };
    // Both loops compute the same values. The first reads B through the destination pointer when
    // they are one buffer.
    if (b == d) {
      for (int i = 0; i < n; ++i) d[i] = blend16(a[i], d[i]);
    } else {
      for (int i = 0; i < n; ++i) d[i] = blend16(a[i], b[i]);
    }
    return;
  }
  // Alpha sums above 255 can overflow 16 bits, so they take the capped 32-bit plus().
  for (int i = 0; i < n; ++i) d[i] = plus(alphaA, a[i], alphaB, b[i]);
}

// Plus over n contiguous samples with one alpha per sample for A and its
// complement for B: the sum stays within 255 * 255. The division by 255 is the
// high half of t * 257, equal to (t + (t >> 8)) >> 8 for every 16-bit t.
// Built also for AVX2, chosen when the processor has it.
[[gnu::target_clones("avx2", "default")]] void plusRowMasked(const std::uint8_t* a,
                                                             const std::uint8_t* b, std::uint8_t* d,
                                                             const std::uint8_t* m, int n) {
  auto blend16 = [](std::uint8_t x, std::uint8_t y, std::uint8_t alpha) {
    const std::uint16_t t = std::uint16_t(alpha * x + (255 - alpha) * y + 128);
    // For example, alpha 128 with x 200 and y 100 gives t = 38428; 38428 * 257 = 9875996, and >>
    // 16 gives 150.
    return std::uint8_t((std::uint32_t(t) * 257) >> 16);
  };
  if (b == d) {
    for (int i = 0; i < n; ++i) d[i] = blend16(a[i], d[i], m[i]);
  } else {
    for (int i = 0; i < n; ++i) d[i] = blend16(a[i], b[i], m[i]);
  }
}

// Each of `width` alphas (`step` apart) written `channels` times in a row.
[[gnu::target_clones("avx2", "default")]] void expandAlpha(const std::uint8_t* alpha, int step,
                                                           int width, int channels,
                                                           std::uint8_t* out) {
  // Special case for 3-channel pixels with packed alphas. The general loop handles any channel
  // count and alpha step.
  if (channels == 3 && step == 1) {
    for (int x = 0; x < width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = alpha[x];
    return;
  }
  for (int x = 0; x < width; ++x)
    for (int c = 0; c < channels; ++c) out[x * channels + c] = alpha[x * step];
}

}  // namespace

Status alphaCompositeC(const Image& a, const Image& b, const Image& dst, CompositeType type,
                       std::uint8_t alphaA, std::uint8_t alphaB) {
  Layout l;
  if (const Status s = layOut(a, b, dst, nullptr, nullptr, l); s != Status::Ok) return s;
  // With constant alphas every channel is treated alike, so a row is one run of width * channels
  // samples.
  const int n = l.width * l.channels;
  const int sa = sampleStep(a);
  const int sb = sampleStep(b);
  const int sd = sampleStep(dst);
  // Only rows contiguous in all three images go to plusRow, whose loops index without steps.
  const bool contiguous = sa == 1 && sb == 1 && sd == 1;
  // The weights are computed once because the alphas are fixed. Plus does not use them.
  const Weights w = weightsOf(type, alphaA, alphaB);
  const std::uint32_t ka = alphaA;
  const std::uint32_t kb = alphaB;
  detail::forRowBands(l.height, n, [&](int r0, int r1) {
    for (int r = r0; r < r1; ++r) {
      const std::uint8_t* pa = sampleRow(a, l.a, r);
      const std::uint8_t* pb = sampleRow(b, l.b, r);
      std::uint8_t* pd = sampleRow(dst, l.d, r);
      if (type == CompositeType::Plus && contiguous) {
        plusRow(pa, pb, pd, n, alphaA, alphaB);
      } else if (type == CompositeType::Plus) {
        // Strided Plus: i * step reaches each sample when a step is not 1.
        for (int i = 0; i < n; ++i) pd[i * sd] = plus(ka, pa[i * sa], kb, pb[i * sb]);
      } else {
        for (int i = 0; i < n; ++i) pd[i * sd] = blend(w, pa[i * sa], pb[i * sb]);
      }
    }
  });
  return Status::Ok;
}

Status alphaComposite(const Image& a, const Image& b, const Image& dst, CompositeType type,
                      const Image* alphaA, const Image* alphaB) {
  if (!alphaA && !alphaB) return Status::BadArgument;
  Layout l;
  if (const Status s = layOut(a, b, dst, alphaA, alphaB, l); s != Status::Ok) return s;
  const int k = l.channels;
  const int sa = sampleStep(a);
  const int sb = sampleStep(b);
  const int sd = sampleStep(dst);
  // Between pixels: the pixel size, or the image's size with a channel of interest.
  const int pa = sa == 1 ? k : sa;
  const int pb = sb == 1 ? k : sb;
  const int pd = sd == 1 ? k : sd;
  // An alpha step is read only when its image exists; otherwise it stays 0 and is never used.
  const int stepAlphaA = alphaA ? sampleStep(*alphaA) : 0;
  const int stepAlphaB = alphaB ? sampleStep(*alphaB) : 0;
  detail::forRowBands(l.height, std::int64_t(l.width) * k, [&](int r0, int r1) {
    // One scratch row per band, with room for width * channels alphas, reused for every row of the
    // band.
    std::vector<std::uint8_t> perSample(std::size_t(l.width) * std::size_t(k));
    for (int r = r0; r < r1; ++r) {
      const std::uint8_t* ra = sampleRow(a, l.a, r);
      const std::uint8_t* rb = sampleRow(b, l.b, r);
      std::uint8_t* rd = sampleRow(dst, l.d, r);
      const std::uint8_t* ma = alphaA ? sampleRow(*alphaA, l.alphaA, r) : nullptr;
      const std::uint8_t* mb = alphaB ? sampleRow(*alphaB, l.alphaB, r) : nullptr;
      // Plus with only alphaA: B's alpha is 255 - m, so the two alphas total 255 and the 16-bit
      // masked kernel applies.
      if (type == CompositeType::Plus && ma && !mb) {
        // The contiguous pass needs packed pixels in A, B and the destination alike.
        if (pa == k && pb == k && pd == k) {
          // The alpha repeated for each channel, then one contiguous pass.
          expandAlpha(ma, stepAlphaA, l.width, k, perSample.data());
          plusRowMasked(ra, rb, rd, perSample.data(), l.width * k);
        } else {
          for (int x = 0; x < l.width; ++x) {
            const std::uint32_t m = ma[x * stepAlphaA];
            for (int c = 0; c < k; ++c)
              rd[x * pd + c] = plus(m, ra[x * pa + c], 255 - m, rb[x * pb + c]);
          }
        }
        continue;
      }
      for (int x = 0; x < l.width; ++x) {
        // A missing alpha image is the complement of the other one. With only alphaB = 100, alpha1
        // = 155 and alpha2 = 100; with only alphaA = 40, alpha2 = 215.
        const std::uint32_t alpha1 = ma ? ma[x * stepAlphaA] : 255 - mb[x * stepAlphaB];
        const std::uint32_t alpha2 = mb ? mb[x * stepAlphaB] : 255 - alpha1;
        if (type == CompositeType::Plus) {
          for (int c = 0; c < k; ++c)
            rd[x * pd + c] = plus(alpha1, ra[x * pa + c], alpha2, rb[x * pb + c]);
        } else {
          // The weights change from pixel to pixel here, so they are recomputed for each x.
          const Weights w = weightsOf(type, alpha1, alpha2);
          for (int c = 0; c < k; ++c) rd[x * pd + c] = blend(w, ra[x * pa + c], rb[x * pb + c]);
        }
      }
    }
  });
  return Status::Ok;
}

}  // namespace q24::imaging
