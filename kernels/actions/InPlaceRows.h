#pragma once

#include <cstdint>

#include "kernels/actions/PixelBlocks.h"
#include "kernels/numerics/Random.h"
#include "kernels/paint/ChannelWrite.h"
#include "kernels/paint/PixelMerge.h"
#include "kernels/paint/Restriction.h"
#include "kernels/planes/Plane.h"

// The two ways an in-place category lays its per-pixel colour down. A row
// operation is any callable op(row, x0, n, out) that writes the new blue,
// green and red bytes of the n pixels from column x0 of stored row `row`,
// computed from the backup plane and already clamped to the colour limits;
// it is a template argument, so the pass calls it inline. Operations that
// need the pixel alone wrap a pixel operation with pixelsOf().
namespace q24 {

struct InPlaceSettings {
  ChannelWriteSettings write;
  RestrictionSettings restriction;

  // Nothing between the operation and the pixel: every channel, no random
  // draws, no restriction.
  bool plain() const {
    return write.allChannels() && write.variation == 0 && write.mutationBits == 0 &&
           !restriction.active();
  }
  // Rows may run in any order and on any thread.
  bool drawsNoRandom() const {
    return write.variation == 0 && write.mutationBits == 0 && restriction.mode != 14;
  }
};

// The whole-image pass over one row: the new colour of each pixel from its
// backup pixel, written into the image pixel through the in-place channel
// write. A pixel failing the restriction (tested on the image pixel) stays.
// A row operation over a pixel operation op(before, out, n) on `backup`.
template <class PixelOp>
auto pixelsOf(const PixelOp& op, const PlaneView& backup) {
  return [&op, backup](int row, int x0, int n, std::uint8_t* out) {
    op(backup.storedRow(row) + 3 * x0, out, n);
  };
}

template <class RowOp>
void inPlaceImageRow(const RowOp& op, const PlaneView& image, int row, const InPlaceSettings& s,
                     RandomGenerator& rng) {
  std::uint8_t* pixels = image.storedRow(row);
  const int width = image.width;
  if (s.plain()) {
    op(row, 0, width, pixels);
    return;
  }
  const ChannelWriteSettings& w = s.write;
  std::uint8_t colours[3 * kPixelBlock];
  for (int x0 = 0; x0 < width; x0 += kPixelBlock) {
    const int n = std::min(kPixelBlock, width - x0);
    op(row, x0, n, colours);
    for (int i = 0; i < n; ++i) {
      std::uint8_t* p = pixels + 3 * (x0 + i);
      if (s.restriction.active() && !passesRestriction(s.restriction, p, rng)) continue;
      const int sample = variationSample(w.variation, rng);
      for (int c = 0; c < 3; ++c)
        if (w.channels[std::size_t(c)]) p[c] = writeChannel(colours[3 * i + c], sample, c, w, rng);
    }
  }
}

// The planes a region merge reads and writes, and the one stored row with its
// columns [first, end).
struct InPlaceMergeRow {
  PlaneView image;
  PlaneView backup;
  PlaneView weight;
  PlaneView mask;
  PlaneView tile;  // for the bump step; invalid when no tile is active
  int row = 0;
  int first = 0;
  int end = 0;
};

// The merge step of region passes and brush strokes: each pixel whose weight
// is above its mask level gets the operation's colour of its backup pixel
// through the pixel merge; with `testRestriction` a pixel whose backup fails
// the restriction is skipped.
template <class RowOp>
void inPlaceMergeRow(const RowOp& op, const InPlaceMergeRow& r, const MergeSettings& merge,
                     const RestrictionSettings& restriction, bool testRestriction,
                     RandomGenerator& rng) {
  const BumpPlanes bump{r.weight, r.tile};
  const std::uint8_t* weights = r.weight.storedRow(r.row);
  std::uint8_t* masks = r.mask.storedRow(r.row);
  std::uint8_t* image = r.image.storedRow(r.row);
  const std::uint8_t* backup = r.backup.storedRow(r.row);
  const bool restricted = testRestriction && restriction.active();
  std::uint8_t colours[3 * kPixelBlock];
  for (int x0 = r.first; x0 < r.end; x0 += kPixelBlock) {
    const int n = std::min(kPixelBlock, r.end - x0);
    op(r.row, x0, n, colours);
    for (int x = x0; x < x0 + n; ++x) {
      const int w = weights[x];
      if (masks[x] >= w) continue;
      const std::uint8_t* b = backup + 3 * x;
      if (restricted && !passesRestriction(restriction, b, rng)) continue;
      const MergeSite site{image + 3 * x, b, w, masks + x, x, r.row};
      pixelMerge(merge, site, colours + 3 * (x - x0), bump, rng);
    }
  }
}

}  // namespace q24
