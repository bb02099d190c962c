/*
 * Maps the rows of a 3-channel BGR image onto a palette. One way picks the entry at the pixel's
 * luminance; the other picks the nearest entry by the sum of absolute channel differences, ties
 * going to the lowest index. The nearest search goes through NearestPaletteCache, and prepare must
 * run before find. prepare keeps state only while the palette is unchanged. The cache splits
 * colour space into 32768 cells, lazily builds for each cell a list of the entries that could win
 * there, sorted by their least distance, and memoises whole-colour answers in a 2^24 table when it
 * can be allocated.
 */
#include "kernels/wholeimage/PaletteMapping.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace q24::wholeimage {

namespace {

// Cells of 8 x 8 x 8 colours, 32 along each channel.
constexpr int kCellShift = 3;
constexpr int kCellLevels = 1 << kCellShift;
constexpr int kCellsPerAxis = 256 >> kCellShift;
constexpr int kCellCount = kCellsPerAxis * kCellsPerAxis * kCellsPerAxis;
// Marks a cell whose list has not been built since the last palette change.
constexpr std::uint32_t kNotBuilt = 0xFFFFFFFFu;
constexpr std::size_t kColours = std::size_t(1) << 24;

constexpr int cellOf(int r, int g, int b) {
  // Packs five bits per channel: blue lowest, then green, then red. buildCell unpacks in the same
  // order.
  return (b >> kCellShift) | ((g >> kCellShift) << 5) | ((r >> kCellShift) << 10);
}
static_assert(kCellsPerAxis == 32, "cellOf packs five bits per channel");

struct RowRange {
  int begin = 0;
  int end = 0;
};

RowRange clipRows(const PlaneView& image, int rowBegin, int rowEnd) {
  // A reversed or out-of-range request clips to an empty range and maps no rows.
  return {std::max(rowBegin, 0), std::min(rowEnd, image.height)};
}

bool usable(const PlaneView& image) {
  return image.valid() && image.channels == 3;
}

// Distance from an entry's channel value to the levels lo..lo+kCellLevels-1:
// the least and the greatest.
int nearestLevelDistance(int value, int lo) {
  const int hi = lo + kCellLevels - 1;
  // Example: lo 8 covers 8..15, so value 20 is at least 5 away and value 10 is 0 away.
  return value < lo ? lo - value : value > hi ? value - hi : 0;
}
int farthestLevelDistance(int value, int lo) {
  // Example: value 20 with lo 8 is at most 12 away, from level 8.
  return std::max(value - lo, lo + kCellLevels - 1 - value);
}

}  // namespace

void mapPseudoRows(const PlaneView& image, const Palette& palette, int rowBegin, int rowEnd) {
  if (!usable(image)) return;
  const RowRange rows = clipRows(image, rowBegin, rowEnd);
  for (int y = rows.begin; y < rows.end; ++y) {
    std::uint8_t* p = image.row(y);
    std::uint8_t* const end = p + std::size_t(image.width) * 3;
    for (; p != end; p += 3) {
      // p[2] is red. Entries are written back in stored order, entry[0] into blue.
      const PaletteEntry& entry = palette[std::size_t(luminanceIndex(p[2], p[1], p[0]))];
      p[0] = entry[0];
      p[1] = entry[1];
      p[2] = entry[2];
    }
  }
}

int nearestIndex(const Palette& palette, int n, int r, int g, int b) {
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < n; ++i) {
    const PaletteEntry& e = palette[std::size_t(i)];
    // The strict < keeps the lowest index among ties, and n < 1 returns 0.
    const int distance = std::abs(e[0] - b) + std::abs(e[1] - g) + std::abs(e[2] - r);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

NearestPaletteCache::NearestPaletteCache()
    : cellStart_(std::size_t(kCellCount), kNotBuilt), cellSize_(std::size_t(kCellCount), 0) {}

void NearestPaletteCache::prepare(const Palette& palette, int n) {
  n = std::clamp(n, 1, 256);
  const std::size_t bytes = std::size_t(n) * sizeof(PaletteEntry);
  // An identical palette keeps every built cell list and every known answer.
  if (n == count_ && std::memcmp(palette.data(), palette_.data(), bytes) == 0) return;
  std::memcpy(palette_.data(), palette.data(), bytes);
  count_ = n;
  candidates_.clear();
  std::fill(cellStart_.begin(), cellStart_.end(), kNotBuilt);
  if (!known_) {
    // Left unset: an answer is read only where known_ says it was written.
    answers_.reset(new (std::nothrow) std::uint8_t[kColours]);
    // If either allocation fails, known_ stays null and find searches on every call.
    if (answers_) known_.reset(new (std::nothrow) std::uint64_t[kColours / 64]);
  }
  // Clearing the kColours bits invalidates every answer without touching answers_.
  if (known_) std::memset(known_.get(), 0, kColours / 8);
}

int NearestPaletteCache::find(int r, int g, int b) {
  if (!known_) return search(r, g, b);
  const std::uint32_t colour =
      std::uint32_t(b) | (std::uint32_t(g) << 8) | (std::uint32_t(r) << 16);
  // The flag for colour c is bit c mod 64 of word c / 64.
  std::uint64_t& word = known_[colour >> 6];
  const std::uint64_t bit = std::uint64_t(1) << (colour & 63);
  if (!(word & bit)) {
    answers_[colour] = std::uint8_t(search(r, g, b));
    word |= bit;
  }
  return answers_[colour];
}

void NearestPaletteCache::buildCell(int cell) {
  const int loB = (cell & 31) << kCellShift;
  const int loG = ((cell >> 5) & 31) << kCellShift;
  const int loR = (cell >> 10) << kCellShift;
  // Every colour of the cell lies within `reach` of some entry, so an entry
  // whose least distance to the cell exceeds it is never the nearest; one at
  // exactly `reach` may tie and is kept.
  int reach = 1 << 30;
  for (int i = 0; i < count_; ++i) {
    const PaletteEntry& e = palette_[std::size_t(i)];
    reach = std::min(reach, farthestLevelDistance(e[0], loB) + farthestLevelDistance(e[1], loG) +
                                farthestLevelDistance(e[2], loR));
  }
  const std::size_t start = candidates_.size();
  for (int i = 0; i < count_; ++i) {
    const PaletteEntry& e = palette_[std::size_t(i)];
    const int lower = nearestLevelDistance(e[0], loB) + nearestLevelDistance(e[1], loG) +
                      nearestLevelDistance(e[2], loR);
    // The entry that sets reach has lower <= reach, so every cell keeps at least one candidate.
    if (lower <= reach)
      candidates_.push_back({e[0], e[1], e[2], std::uint8_t(i), std::uint16_t(lower)});
  }
  // By least distance, lower indices first among equals (the order they came in).
  std::stable_sort(
      candidates_.begin() + std::ptrdiff_t(start), candidates_.end(),
      [](const Candidate& a, const Candidate& b) { return a.lowerBound < b.lowerBound; });
  cellStart_[std::size_t(cell)] = std::uint32_t(start);
  cellSize_[std::size_t(cell)] = std::uint16_t(candidates_.size() - start);
}

int NearestPaletteCache::search(int r, int g, int b) {
  const int cell = cellOf(r, g, b);
  if (cellStart_[std::size_t(cell)] == kNotBuilt) buildCell(cell);
  const Candidate* c = candidates_.data() + cellStart_[std::size_t(cell)];
  const Candidate* const end = c + cellSize_[std::size_t(cell)];
  // The first candidate is used without a check, which relies on no list being empty.
  int best = c->index;
  int bestDistance = std::abs(c->b - b) + std::abs(c->g - g) + std::abs(c->r - r);
  // Bounds are ascending, so the scan stops once no later candidate can be closer. Bounds equal to
  // bestDistance are still tried, since such a candidate may tie with a lower index, matching
  // nearestIndex.
  for (++c; c != end && c->lowerBound <= bestDistance; ++c) {
    const int distance = std::abs(c->b - b) + std::abs(c->g - g) + std::abs(c->r - r);
    if (distance < bestDistance || (distance == bestDistance && c->index < best)) {
      bestDistance = distance;
      best = c->index;
    }
  }
  return best;
}

void mapNearestRows(const PlaneView& image, const Palette& palette, int n, int rowBegin, int rowEnd,
                    NearestPaletteCache& cache) {
  // Counts outside 1..256 are refused here, before prepare would clamp them.
  if (!usable(image) || n < 1 || n > 256) return;
  cache.prepare(palette, n);
  const RowRange rows = clipRows(image, rowBegin, rowEnd);
  for (int y = rows.begin; y < rows.end; ++y) {
    std::uint8_t* p = image.row(y);
    std::uint8_t* const end = p + std::size_t(image.width) * 3;
    // Neighbouring pixels are often alike: the last answer is kept.
    std::uint32_t lastColour = 0xFFFFFFFFu;
    PaletteEntry lastEntry{};
    for (; p != end; p += 3) {
      const std::uint32_t colour = p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
      if (colour != lastColour) {
        lastColour = colour;
        // Reads the caller's palette, which prepare has just made identical to the cache's copy.
        lastEntry = palette[std::size_t(cache.find(p[2], p[1], p[0]))];
      }
      p[0] = lastEntry[0];
      p[1] = lastEntry[1];
      p[2] = lastEntry[2];
    }
  }
}

}  // namespace q24::wholeimage
