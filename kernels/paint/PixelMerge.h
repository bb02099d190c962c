#pragma once

#include <cstdint>

#include "kernels/numerics/FixedPoint.h"
#include "kernels/numerics/Random.h"
#include "kernels/paint/Bgr.h"
#include "kernels/paint/ChannelWrite.h"
#include "kernels/planes/Plane.h"
#include "kernels/planes/Rect.h"

namespace q24 {

// What the merges read from the brush.
struct MergeBrush {
  std::int32_t capacity = kFullScale;  // units of kFullScale
  int chalk = 0;                       // skip one pixel in `chalk` at random; 0 = never
  bool invert = false;
  int invertLevel = 32;
  bool bump = false;
  float bumpScale = 1.0f;
  int shiftLeftRight = 1;  // east positive
  int shiftUpDown = -1;    // north positive
  int roughness = 0;
  int threshold = 0;
};

struct MergeSettings {
  ChannelWriteSettings write;
  MergeBrush brush;
};

// One pixel of a stroke or region pass: the image pixel, the backup pixel, the
// strength from the weight plane and the mask-plane level, at a stored position.
struct MergeSite {
  std::uint8_t* target = nullptr;
  const std::uint8_t* backup = nullptr;
  int weight = 0;
  std::uint8_t* mask = nullptr;
  int column = 0;
  int storedRow = 0;
};

// The planes the bump step reads: the weight plane, and the background tile
// (1 channel) when one is active.
struct BumpPlanes {
  PlaneView weight;
  PlaneView tile;
};

struct BumpResult {
  int offset = 0;    // d, added to the colour
  int strength = 0;  // q, possibly raised to full strength
};

// The relief of "Bump scale:" at one pixel, for weight w and strength q.
BumpResult bumpStep(const MergeBrush& brush, int w, int q, int column, int storedRow,
                    const BumpPlanes& planes, RandomGenerator& rng);

// Strength 1..256 of weight w, or beyond 256 for inverted weights.
constexpr int mergeStrength(const MergeBrush& brush, int w) {
  return brush.invert ? brush.invertLevel - w + 256 : w + 1;
}

// Lays `colour` (blue, green, red) over the backup pixel into the target by the
// site's weight; nothing where the mask level has reached the weight, which it
// then takes.
void pixelMerge(const MergeSettings& s, const MergeSite& site, const std::uint8_t* colour,
                const BumpPlanes& bump, RandomGenerator& rng);

// "Mixed" and "SolidMix": the colour and `second` (the background colour)
// mixed by strength; solid lays the mix down without blending with the backup.
void mixedMerge(const MergeSettings& s, const MergeSite& site, const std::uint8_t* colour,
                const std::uint8_t* second, bool solid, const BumpPlanes& bump,
                RandomGenerator& rng);

// "Palette" and "SolidPalette": the record picked by strength (records 0..255),
// passed through `combineWithBackup(colour)` when the pass combines, then laid
// down as by pixelMerge, or opaque when solid.
template <class CombineWithBackup>
void paletteMerge(const MergeSettings& s, const MergeSite& site, const Bgr* palette, bool solid,
                  CombineWithBackup&& combineWithBackup, const BumpPlanes& bump,
                  RandomGenerator& rng);

// The plain merge of one colour over every pixel of `region` (stored rows)
// whose weight is not 0: the region pass of a "Foreground" pass in "Normal".
void mergeRegionPlain(const MergeSettings& s, const PlaneView& image, const PlaneView& backup,
                      const PlaneView& weight, const PlaneView& mask, const Rect& region,
                      const std::uint8_t* colour, RandomGenerator& rng);

// ---------------------------------------------------------------------------

namespace merge_detail {
// The shared head of every merge: variation sample and chalk skip.
struct MergeStart {
  int sample = 0;
  bool paint = true;
};
inline MergeStart startMerge(const MergeSettings& s, RandomGenerator& rng) {
  MergeStart m;
  m.sample = variationSample(s.write.variation, rng);
  m.paint = !(s.brush.chalk != 0 && rng.random(s.brush.chalk) == 0);
  return m;
}
inline int clampChannel(std::int64_t x, const ChannelWriteSettings& w, int c) {
  return clampWideToLimits(x, w.limits.lo[std::size_t(c)], w.limits.hi[std::size_t(c)]);
}
}  // namespace merge_detail

template <class CombineWithBackup>
void paletteMerge(const MergeSettings& s, const MergeSite& site, const Bgr* palette, bool solid,
                  CombineWithBackup&& combineWithBackup, const BumpPlanes& bump,
                  RandomGenerator& rng) {
  const int w = site.weight;
  if (*site.mask >= w) return;
  int q = mergeStrength(s.brush, w);
  Bgr colour = palette[q <= 256 ? q - 1 : 255];
  combineWithBackup(colour.data());
  const merge_detail::MergeStart start = merge_detail::startMerge(s, rng);
  int d = 0;
  if (s.brush.bump) {
    const BumpResult b = bumpStep(s.brush, w, q, site.column, site.storedRow, bump, rng);
    d = b.offset;
    q = b.strength;
  }
  const std::int64_t a = (std::int64_t(q) * s.brush.capacity) >> 8;
  for (int c = 0; c < 3; ++c) {
    if (!s.write.channels[std::size_t(c)]) continue;
    if (!start.paint) {
      site.target[c] = site.backup[c];
      continue;
    }
    const std::int64_t f = d + mutate(colour[c], s.write.mutationBits, rng) + start.sample;
    const std::int64_t v = solid ? f
                                 : (((kFullScale - a) * site.backup[c]) >> kFullScaleShift) +
                                       ((a * f) >> kFullScaleShift);
    site.target[c] = std::uint8_t(merge_detail::clampChannel(v, s.write, c));
  }
  *site.mask = std::uint8_t(w);
}

}  // namespace q24
