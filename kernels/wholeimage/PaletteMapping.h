#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "kernels/planes/Plane.h"

// Mapping a 3-channel image onto a palette, a range of rows at a time so that
// a caller showing progress can stop between rows. Rows are image rows counted
// from the top (PlaneView::row); a range is clipped to the image.
namespace q24::wholeimage {

// One palette entry: bytes blue, green, red, as the planes store a pixel.
using PaletteEntry = std::array<std::uint8_t, 3>;
// A palette always has 256 entries; the nearest-colour search may be told to
// use only the first n of them.
using Palette = std::array<PaletteEntry, 256>;

// (11 B + 59 G + 30 R) / 100 rounded to nearest, ties to even: 0..255.
constexpr int luminanceIndex(int r, int g, int b) {
  const int sum = 11 * b + 59 * g + 30 * r;
  const int whole = sum / 100;
  const int rest = sum - 100 * whole;
  return whole + ((rest > 50 || (rest == 50 && (whole & 1))) ? 1 : 0);
}

// Each pixel becomes palette[luminanceIndex(pixel)].
void mapPseudoRows(const PlaneView& image, const Palette& palette, int rowBegin, int rowEnd);

// The index among the first n entries (1..256) with the least sum of absolute
// channel differences to the colour, the lowest index on a tie. A plain scan:
// the reference for the cached search below.
int nearestIndex(const Palette& palette, int n, int r, int g, int b);

// What the nearest-colour search keeps between calls: the answer for every
// colour met so far, and candidate lists per cell of the colour cube. For
// each cell met, the entries that can be nearest to some colour in it are
// listed once, ordered by their least possible distance, so a new colour
// looks at a few entries and stops at the first that cannot beat the best
// found. Built for one palette and n, rebuilt when either changes; keep one
// across the rows of an image. Holds about 18 MB once prepared (without the
// per-colour answers, should that memory not be had).
class NearestPaletteCache {
 public:
  NearestPaletteCache();

  // Makes the cache answer for the first n entries (1..256) of the palette,
  // keeping what it has when they are those it was built for.
  void prepare(const Palette& palette, int n);
  // The same answer as nearestIndex, for the palette and n last prepared.
  int find(int r, int g, int b);

 private:
  struct Candidate {
    std::uint8_t b, g, r, index;
    std::uint16_t lowerBound;  // least distance from any colour of the cell
  };
  int search(int r, int g, int b);
  void buildCell(int cell);

  Palette palette_{};
  int count_ = 0;
  std::vector<std::uint32_t> cellStart_;  // into candidates_; kNotBuilt until met
  std::vector<std::uint16_t> cellSize_;
  std::vector<Candidate> candidates_;
  std::unique_ptr<std::uint8_t[]> answers_;  // by colour b | g << 8 | r << 16
  std::unique_ptr<std::uint64_t[]> known_;   // one bit per colour: answers_ holds it
};

// Each pixel becomes the nearest of the first n entries (1..256; nothing is
// done otherwise) as nearestIndex chooses it.
void mapNearestRows(const PlaneView& image, const Palette& palette, int n, int rowBegin, int rowEnd,
                    NearestPaletteCache& cache);

}  // namespace q24::wholeimage
