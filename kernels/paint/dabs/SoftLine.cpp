/*
 * Draws a soft line as nested hard pens stamped at every stamp point, in one of two ways that end
 * with the same pixels. The ring route recolours the drawing context once per ring and stamps
 * every point, so inner rings overwrite outer ones. The swept route finds, for each pixel, the
 * least distance key over the stamps and turns it into a strength through a table. Its scratch
 * buffers are resized on each call and reused between calls.
 */
#include "kernels/paint/dabs/SoftLine.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace q24 {

void hardStamp(DrawingContext& plane, int x, int row, int radius, bool round) {
  // Rect ends are exclusive, so the right and bottom ends are one past the pen's edge and the
  // square spans 2 * radius + 1 pixels.
  if (round)
    plane.fillEllipse(x, row, radius, radius);
  else
    plane.fillRect(Rect{x - radius, row - radius, x + radius + 1, row + radius + 1});
}

void softLineByRings(DrawingContext& plane, const SoftRings& rings, bool round,
                     std::span<const StampPoint> stamps) {
  const std::uint32_t colour = plane.color();
  // Outer rings are drawn first, so a smaller ring drawn later replaces the larger ones and each
  // pixel keeps the strength of the smallest ring covering it.
  for (int n = rings.outer; n >= rings.innermost; --n) {
    plane.setColorIndex(rings.strength[std::size_t(n)]);
    for (const StampPoint& s : stamps) hardStamp(plane, s.x, s.row, n, round);
  }
  plane.setColorIndex(std::uint8_t(colour));
}

namespace {

// Strength per key: the key of a pixel is the least over the stamps of the
// squared distance (round) or the larger axis distance (square).
void buildLut(const SoftRings& rings, bool round, int maxKey, std::vector<std::uint8_t>& lut) {
  lut.resize(std::size_t(maxKey) + 1);
  int n = 0;
  for (int key = 0; key <= maxKey; ++key) {
    // For round pens, n is the smallest ring with n (n + 1) >= key. Keys only grow, so n is
    // carried over from one key to the next. Example: key 5 gives n = 2, since 1 * 2 < 5 <= 2 * 3.
    if (round)
      while (n * (n + 1) < key) ++n;
    else
      n = key;
    // Rings inside innermost are never drawn, so their keys take the innermost ring's strength.
    lut[std::size_t(key)] = rings.strength[std::size_t(std::max(n, rings.innermost))];
  }
}

template <bool Round>
void sweep(const PlaneView& plane, const SoftRings& rings, std::span<const StampPoint> stamps,
           SweptScratch& s) {
  const int g = rings.outer;
  int minX = INT_MAX, maxX = INT_MIN, minRow = INT_MAX, maxRow = INT_MIN;
  for (const StampPoint& p : stamps) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minRow = std::min(minRow, p.row);
    maxRow = std::max(maxRow, p.row);
  }
  // The box is the stamps' extent grown by the outer radius and clamped to the plane. The long
  // long arithmetic keeps extreme coordinates minus g from overflowing.
  const int colFirst = int(std::max<long long>(0, (long long)minX - g));
  const int colEnd = int(std::min<long long>(plane.width, (long long)maxX + g + 1));
  const int rowFirst = int(std::max<long long>(0, (long long)minRow - g));
  const int rowEnd = int(std::min<long long>(plane.height, (long long)maxRow + g + 1));
  if (colFirst >= colEnd || rowFirst >= rowEnd) return;

  // maxKey is the key at the outermost ring's edge, so any larger key lies outside every ring.
  const int maxKey = Round ? g * (g + 1) : g;
  buildLut(rings, Round, maxKey, s.lut);
  s.offsetKey.resize(std::size_t(2 * g + 1));
  for (int dx = -g; dx <= g; ++dx)
    s.offsetKey[std::size_t(dx + g)] = Round ? dx * dx : std::abs(dx);
  s.halfWidth.resize(std::size_t(g) + 1);
  // halfWidth[dy] is the widest |dx| with dx^2 + dy^2 <= maxKey. It only shrinks as dy grows, so w
  // carries over from one dy to the next. Example: g = 2, maxKey 6 gives 2, 2, 1. Square pens keep
  // g for every dy.
  for (int dy = 0, w = g; dy <= g; ++dy) {
    if (Round)
      while (w > 0 && w * w + dy * dy > maxKey) --w;
    s.halfWidth[std::size_t(dy)] = w;
  }
  s.keys.resize(std::size_t(colEnd - colFirst));
  std::int32_t* keys = s.keys.data();
  const std::int32_t* offsetKey = s.offsetKey.data();
  const std::uint8_t* lut = s.lut.data();
  const std::int32_t none = maxKey + 1;

  for (int row = rowFirst; row < rowEnd; ++row) {
    int lo = INT_MAX, hi = INT_MIN;
    for (const StampPoint& p : stamps) {
      const long long dyWide = (long long)row - p.row;
      if (dyWide < -g || dyWide > g) continue;
      const int dy = int(dyWide);
      const int w = s.halfWidth[std::size_t(std::abs(dy))];
      const int a = int(std::max<long long>(colFirst, (long long)p.x - w));
      const int b = int(std::min<long long>(colEnd - 1, (long long)p.x + w));
      if (a > b) continue;
      // Keys are reset only once a stamp reaches the row, so rows that no stamp reaches cost no
      // fill.
      if (lo > hi) {
        std::fill(keys, keys + (colEnd - colFirst), none);
      }
      lo = std::min(lo, a);
      hi = std::max(hi, b);
      const std::int32_t dyKey = Round ? dy * dy : std::abs(dy);
      const std::int32_t* ok = offsetKey + (a - p.x + g);
      std::int32_t* k = keys + (a - colFirst);
      const int count = b - a + 1;
      for (int i = 0; i < count; ++i) {
        const std::int32_t v = Round ? dyKey + ok[i] : std::max(dyKey, ok[i]);
        k[i] = std::min(k[i], v);
      }
    }
    if (lo > hi) continue;
    std::uint8_t* out = plane.storedRow(row);
    for (int x = lo; x <= hi; ++x) {
      const std::int32_t key = keys[x - colFirst];
      // Columns between separate spans can still hold none; they are skipped, just as the ring
      // pass leaves them.
      if (key <= maxKey) out[x] = lut[key];
    }
  }
}

}  // namespace

void softLineSwept(const PlaneView& plane, const SoftRings& rings, bool round,
                   std::span<const StampPoint> stamps, SweptScratch& scratch) {
  if (stamps.empty() || !plane.valid()) return;
  if (round)
    sweep<true>(plane, rings, stamps, scratch);
  else
    sweep<false>(plane, rings, stamps, scratch);
}

}  // namespace q24
