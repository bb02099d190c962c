/*
 * Lays a colour over the backup pixel into the image by a strength taken from the weight and the
 * brush capacity. Each merge stops if the mask level has already reached the weight; otherwise it
 * paints and raises the mask to the weight, so a later merge with a weight no higher does nothing.
 * startMerge supplies the variation sample and the chalk skip, bumpStep an optional relief offset
 * and full-strength override, and clampChannel the final limits. mergeRegionPlain runs pixelMerge
 * over a region, or uses per-weight tables when nothing random or relief is involved.
 */
#include "kernels/paint/PixelMerge.h"

#include <algorithm>

#include "kernels/numerics/Rounding.h"

namespace q24 {

using merge_detail::clampChannel;
using merge_detail::startMerge;

BumpResult bumpStep(const MergeBrush& brush, int w, int q, int column, int storedRow,
                    const BumpPlanes& planes, RandomGenerator& rng) {
  // A zero scale draws no random value and never writes the tile into the weight plane.
  if (brush.bumpScale == 0) return {0, q};
  const PlaneView& weight = planes.weight;
  // Reads the neighbour shifted by the brush shifts, clamped to the plane. The default (1, -1) at
  // column 1, stored row 1 reads column 0, stored row 2.
  const int x = std::clamp(column - brush.shiftLeftRight, 0, weight.width - 1);
  const int row = std::clamp(storedRow - brush.shiftUpDown, 0, weight.height - 1);
  // A reference: a lower tile value is written back into the weight plane and stays there.
  std::uint8_t& cell = weight.storedRow(row)[x];
  if (planes.tile.valid()) {
    const std::uint8_t tile =
        planes.tile.storedRow(row % planes.tile.height)[x % planes.tile.width];
    if (tile < cell) cell = tile;
  }
  int u = cell;
  float e;
  if (brush.invert) {
    e = float(u - w);
    u = 255 - u;
  } else {
    e = float(w - u);
  }
  // With no shift the neighbour is the pixel itself, so the slope comes from w around 128 instead:
  // w 130 gives 0.5.
  if (brush.shiftLeftRight == 0 && brush.shiftUpDown == 0) e = float(w - 128) * 0.25f;
  float f = brush.bumpScale * e;
  if (brush.roughness > 0) f += float(brush.roughness - rng.random(2 * brush.roughness));
  f = std::clamp(f, -255.0f, 255.0f);
  // Rounded to nearest. A neighbour above the threshold raises the strength to 256: w 100,
  // neighbour 80 and scale 2 give offset 40 and strength 256 at threshold 0.
  return {int(nearest(double(f))), u > brush.threshold ? 256 : q};
}

void pixelMerge(const MergeSettings& s, const MergeSite& site, const std::uint8_t* colour,
                const BumpPlanes& bump, RandomGenerator& rng) {
  const int w = site.weight;
  // Checked before any random draw, so a skipped pixel uses up no randomness.
  if (*site.mask >= w) return;
  const merge_detail::MergeStart start = startMerge(s, rng);
  int q = mergeStrength(s.brush, w);
  int d = 0;
  if (s.brush.bump) {
    const BumpResult b = bumpStep(s.brush, w, q, site.column, site.storedRow, bump, rng);
    d = b.offset;
    q = b.strength;
  }
  // a = q * capacity / 256: weight 255 at full capacity gives kFullScale. Inverted strengths above
  // 256 push a beyond that and make the backup factor negative.
  const std::int64_t a = (std::int64_t(q) * s.brush.capacity) >> 8;
  for (int c = 0; c < 3; ++c) {
    if (!s.write.channels[std::size_t(c)]) continue;
    if (!start.paint) {
      // A chalk skip puts the backup back for this channel, yet the mask is still raised below.
      site.target[c] = site.backup[c];
      continue;
    }
    const std::int64_t f = d + mutate(colour[c], s.write.mutationBits, rng) + start.sample;
    const std::int64_t v =
        ((a * f) >> kFullScaleShift) + (((kFullScale - a) * site.backup[c]) >> kFullScaleShift);
    site.target[c] = std::uint8_t(clampChannel(v, s.write, c));
  }
  *site.mask = std::uint8_t(w);
}

void mixedMerge(const MergeSettings& s, const MergeSite& site, const std::uint8_t* colour,
                const std::uint8_t* second, bool solid, const BumpPlanes& bump,
                RandomGenerator& rng) {
  const int w = site.weight;
  if (*site.mask >= w) return;
  const merge_detail::MergeStart start = startMerge(s, rng);
  // q mixes the two colours; q2, which the bump may raise to 256, weights only the blend with the
  // backup.
  const int q = mergeStrength(s.brush, w);
  int q2 = q;
  int d = 0;
  if (s.brush.bump) {
    const BumpResult b = bumpStep(s.brush, w, q, site.column, site.storedRow, bump, rng);
    d = b.offset;
    q2 = b.strength;
  }
  const std::int64_t a = (std::int64_t(q) * s.brush.capacity) >> 8;
  const std::int64_t a2 = (std::int64_t(q2) * s.brush.capacity) >> 8;
  for (int c = 0; c < 3; ++c) {
    if (!s.write.channels[std::size_t(c)]) continue;
    if (!start.paint) {
      site.target[c] = site.backup[c];
      continue;
    }
    const std::int64_t first = d + mutate(colour[c], s.write.mutationBits, rng) + start.sample;
    const std::int64_t other = d + mutate(second[c], s.write.mutationBits, rng) + start.sample;
    std::int64_t h =
        ((first * a) >> kFullScaleShift) + ((other * (kFullScale - a)) >> kFullScaleShift);
    // Weight 1 gives a = kFullScale / 128, so white over black gives h = 1. Over backup 100 the
    // result is 99 + 0 = 99.
    if (!solid)
      h = (((kFullScale - a2) * site.backup[c]) >> kFullScaleShift) + ((h * a2) >> kFullScaleShift);
    site.target[c] = std::uint8_t(clampChannel(h, s.write, c));
  }
  *site.mask = std::uint8_t(w);
}

namespace {

// Without randomness or relief the merge of a constant colour depends on the
// weight and the backup byte alone.
bool plainIsDeterministic(const MergeSettings& s) {
  return s.write.variation == 0 && s.write.mutationBits == 0 && s.brush.chalk == 0 && !s.brush.bump;
}

}  // namespace

void mergeRegionPlain(const MergeSettings& s, const PlaneView& image, const PlaneView& backup,
                      const PlaneView& weight, const PlaneView& mask, const Rect& region,
                      const std::uint8_t* colour, RandomGenerator& rng) {
  const Rect r = region.intersected(image.bounds());
  const BumpPlanes bump{weight, {}};
  // Row-major order keeps the random draws in the order a direct loop over pixelMerge would make.
  if (!plainIsDeterministic(s)) {
    for (int row = r.top; row < r.bottom; ++row) {
      const std::uint8_t* wrow = weight.storedRow(row);
      for (int x = r.left; x < r.right; ++x) {
        if (wrow[x] == 0) continue;
        const MergeSite site{image.storedRow(row) + 3 * x,
                             backup.storedRow(row) + 3 * x,
                             wrow[x],
                             mask.storedRow(row) + x,
                             x,
                             row};
        pixelMerge(s, site, colour, bump, rng);
      }
    }
    return;
  }
  // Per weight: the colour's share of each channel and the backup's factor.
  std::int64_t colourPart[256][3];
  std::int64_t backupFactor[256];
  // Weight 0 is skipped below, so entry 0 stays unset. Each term is floored on its own, as in
  // pixelMerge with d, the sample and mutation all 0, so the sums match it exactly.
  for (int w = 1; w < 256; ++w) {
    const std::int64_t a = (std::int64_t(mergeStrength(s.brush, w)) * s.brush.capacity) >> 8;
    backupFactor[w] = kFullScale - a;
    for (int c = 0; c < 3; ++c) colourPart[w][c] = (a * colour[c]) >> kFullScaleShift;
  }
  const bool limited = s.write.limits.active();
  for (int row = r.top; row < r.bottom; ++row) {
    const std::uint8_t* wrow = weight.storedRow(row);
    std::uint8_t* mrow = mask.storedRow(row);
    std::uint8_t* t = image.storedRow(row);
    const std::uint8_t* b = backup.storedRow(row);
    for (int x = r.left; x < r.right; ++x) {
      const int w = wrow[x];
      if (w == 0 || mrow[x] >= w) continue;
      for (int c = 0; c < 3; ++c) {
        if (!s.write.channels[std::size_t(c)]) continue;
        const std::int64_t v =
            colourPart[w][c] + ((backupFactor[w] * b[3 * x + c]) >> kFullScaleShift);
        // With inactive limits the clamp is 0..255, which leaves in-range values as they are. The
        // call is needed only for active limits or values out of range.
        t[3 * x + c] = std::uint8_t(limited || v < 0 || v > 255 ? clampChannel(v, s.write, c) : v);
      }
      // Raised even when no channel is of interest, as pixelMerge does.
      mrow[x] = std::uint8_t(w);
    }
  }
}

}  // namespace q24
