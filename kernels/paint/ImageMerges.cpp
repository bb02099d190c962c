/*
 * Blends a filtered or backup copy back into the image. wholeImageMergeRow mixes each restricted
 * pixel with its filtered value by a transparency in kFullScale units. The composites turn the
 * transparency into an 8-bit alpha and blend the backup in, over the whole image through the
 * imaging library or per stored row through blendRow. Both do nothing when that alpha is 0.
 */
#include "kernels/paint/ImageMerges.h"

#include "kernels/imaging/Composite.h"
#include "kernels/numerics/FixedPoint.h"

namespace q24 {

void wholeImageMergeRow(const PlaneView& image, const PlaneView& filtered, int storedRow,
                        std::int64_t t, const ChannelWriteSettings& w,
                        const RestrictionSettings& restriction, RandomGenerator& rng) {
  std::uint8_t* p = image.storedRow(storedRow);
  const std::uint8_t* f = filtered.storedRow(storedRow);
  for (int x = 0; x < image.width; ++x, p += 3, f += 3) {
    if (restriction.active() && !passesRestriction(restriction, p, rng)) continue;
    // Per pixel the random draws come in this order: the restriction test when active, one
    // variation sample shared by the three channels, then one mutation per channel of interest.
    const int sample = variationSample(w.variation, rng);
    for (int c = 0; c < 3; ++c) {
      if (!w.channels[std::size_t(c)]) continue;
      // With t = kFullScale / 2, filtered 40 and current 200 this gives 120; t = 0 takes the
      // filtered value alone.
      const std::int64_t v =
          ((kFullScale - t) * (sample + mutate(f[c], w.mutationBits, rng)) + t * p[c]) >>
          kFullScaleShift;
      p[c] = std::uint8_t(
          clampToLimits(int(v), w.limits.lo[std::size_t(c)], w.limits.hi[std::size_t(c)]));
    }
  }
}

void transparencyComposite(const PlaneView& image, const PlaneView& backup,
                           std::int64_t transparency) {
  const int a = transparencyAlpha(transparency);
  if (a <= 0) return;
  const imaging::Image target = imaging::imageOf(image);
  imaging::alphaCompositeC(target, imaging::imageOf(backup), target, imaging::CompositeType::Plus,
                           std::uint8_t(255 - a), std::uint8_t(a));
}

namespace {

// (image * (255 - a) + backup * a) / 255 to nearest: the sum stays within 16
// bits, and (t + (t >> 8)) >> 8 divides t - 128 by 255 rounding halves up.
// Built also for AVX2, chosen when the processor has it.
[[gnu::target_clones("avx2", "default")]] void blendRow(std::uint8_t* __restrict d,
                                                        const std::uint8_t* __restrict b, int n,
                                                        std::uint16_t keep, std::uint16_t mix) {
  for (int i = 0; i < n; ++i) {
    // keep + mix is 255, so t is at most 255 * 255 + 128 = 65153, within 16 bits. For keep 128,
    // mix 127, d 200 and b 0: t = 25728, and 25728 + 100 = 25828 shifted by 8 gives 100.
    const auto t = std::uint16_t(keep * d[i] + mix * b[i] + 128);
    d[i] = std::uint8_t(std::uint16_t(t + (t >> 8)) >> 8);
  }
}

}  // namespace

void transparencyCompositeRow(const PlaneView& image, const PlaneView& backup, int storedRow,
                              std::int64_t transparency) {
  const int a = transparencyAlpha(transparency);
  if (a <= 0) return;
  // Blends width * channels bytes, so any stride padding past the last pixel is left alone.
  blendRow(image.storedRow(storedRow), backup.storedRow(storedRow), image.width * image.channels,
           std::uint16_t(255 - a), std::uint16_t(a));
}

}  // namespace q24
