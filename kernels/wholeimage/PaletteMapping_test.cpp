/*
 * Checks the palette mapping against worked numbers and against the plain nearest-colour scan.
 * Luminance rounding and the pseudo-colour mapping are checked pixel by pixel on small random
 * planes. The cached nearest search is compared with mapNearestReference, which calls nearestIndex
 * for every pixel. The comparison covers random and clustered palettes, several entry counts,
 * ranges of ten rows, and an image built from the ends of each cache cell. One cache is reused
 * across palettes and counts, so a stale answer would show as a differing pixel.
 */
#include "kernels/wholeimage/PaletteMapping.h"

#include <gtest/gtest.h>

#include "kernels/wholeimage/testing/PlaneFixtures.h"

namespace q24::wholeimage {
namespace {

using testing::Bgr;
using testing::clonePlane;
using testing::pixelAt;
using testing::randomPlane;
using testing::samePixels;

// Every byte of each of the 256 entries comes from a generator seeded with `seed`.
Palette randomPalette(std::uint64_t seed) {
  Palette palette{};
  RandomGenerator generator(seed);
  for (PaletteEntry& e : palette)
    for (std::uint8_t& v : e) v = std::uint8_t(generator.random(256));
  return palette;
}

// Entries bunched in a few shades with repeats, so that many colours lie at
// equal distances from several entries.
Palette clusteredPalette(std::uint64_t seed) {
  Palette palette{};
  RandomGenerator generator(seed);
  for (PaletteEntry& e : palette) {
    // Channels are the entry's shade plus 4 times a small draw. Channel differences between
    // entries are therefore multiples of 4, and many colours tie.
    const int shade = 64 * generator.random(4);
    for (std::uint8_t& v : e) v = std::uint8_t(shade + 4 * generator.random(3));
  }
  return palette;
}

// Channels go to nearestIndex as r = p[2], g = p[1], b = p[0] because planes store blue first.
void mapNearestReference(const PlaneView& image, const Palette& palette, int n) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t* p = image.pixel(x, y);
      const PaletteEntry& e = palette[std::size_t(nearestIndex(palette, n, p[2], p[1], p[0]))];
      p[0] = e[0];
      p[1] = e[1];
      p[2] = e[2];
    }
}

// Worked sums, each 11 B + 59 G + 30 R. (200, 100, 50) gives 12450, that is 124 rest 50, and 124
// is even, so it stays. (0, 44, 14) gives 2750, that is 27 rest 50, and 27 is odd, so it rounds up
// to 28. (0, 255, 0) gives 15045, whose rest 45 rounds down.
TEST(WholeImagePaletteMapping, LuminanceRoundsHalvesToEven) {
  struct Case {
    int r, g, b, index;
  };
  const Case cases[] = {
      {200, 100, 50, 124},                                         // 124.5
      {15, 0, 0, 4},                                               // 4.5
      {0, 44, 14, 28},                                             // 27.5
      {0, 0, 0, 0},        {255, 255, 255, 255}, {255, 0, 0, 76},  // 76.5
      {0, 255, 0, 150},                                            // 150.45
      {0, 0, 255, 28},                                             // 28.05
  };
  for (const Case& c : cases)
    EXPECT_EQ(luminanceIndex(c.r, c.g, c.b), c.index) << c.r << "," << c.g << "," << c.b;
}

// Entry i is (i, 255 - i, i / 2), so the expected colour follows from the index alone. The first
// call maps rows 1 and 2; the second maps row 3, its end 99 clipped to the 4 rows. Row 0 must keep
// its pixels.
TEST(WholeImagePaletteMapping, PseudoColoursByLuminanceOverTheGivenRowsOnly) {
  Palette palette{};
  for (int i = 0; i < 256; ++i)
    palette[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)};
  const PlaneBuffer image = randomPlane(5, 4, 7);
  const PlaneBuffer before = clonePlane(image.view());
  mapPseudoRows(image.view(), palette, 1, 3);
  mapPseudoRows(image.view(), palette, 3, 99);  // clipped to the image
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const Bgr old = pixelAt(before.view(), x, y);
      const int i = luminanceIndex(old.r, old.g, old.b);
      const Bgr mapped{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)};
      EXPECT_EQ(pixelAt(image.view(), x, y), y == 0 ? old : mapped) << x << "," << y;
    }
}

// For (30, 0, 0), entry 2 is at distance 0, entry 1 at 8 + 8 + 22 = 38 and entry 0 at 12 + 12 + 18
// = 42. Shrinking n therefore moves the answer from 2 to 1 to 0.
TEST(WholeImagePaletteMapping, NearestScanTakesTheLeastCityBlockDistanceAndTheLowerIndexOnTies) {
  Palette palette{};
  palette[0] = {12, 12, 12};
  palette[1] = {8, 8, 8};
  palette[2] = {0, 0, 30};  // red 30
  palette[3] = {8, 8, 8};
  EXPECT_EQ(nearestIndex(palette, 4, 10, 10, 10), 0);  // 6 from both grey entries
  EXPECT_EQ(nearestIndex(palette, 4, 9, 9, 9), 1);     // 3 from entries 1 and 3
  EXPECT_EQ(nearestIndex(palette, 4, 30, 0, 0), 2);
  EXPECT_EQ(nearestIndex(palette, 2, 30, 0, 0), 1);  // entry 2 not among the first two
  EXPECT_EQ(nearestIndex(palette, 1, 30, 0, 0), 0);
}

TEST(WholeImagePaletteMapping, CachedNearestMatchesThePlainScan) {
  struct Case {
    const char* name;
    Palette palette;
    int n;
  };
  const Case cases[] = {
      {"random, all entries", randomPalette(1), 256},
      {"random, 16 entries", randomPalette(2), 16},
      {"random, 2 entries", randomPalette(3), 2},
      {"one entry", randomPalette(4), 1},
      {"clustered with repeats", clusteredPalette(5), 256},
      {"clustered, 40 entries", clusteredPalette(6), 40},
  };
  // One cache across all cases: a new palette or count must not reuse old answers.
  NearestPaletteCache cache;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same 67 x 41 image for every case. The last range of ten rows runs past row 40 and is
    // clipped.
    const PlaneBuffer image = randomPlane(67, 41, 11);
    // Runs of equal pixels exercise the reuse of the previous answer.
    for (int x = 10; x < 30; ++x) testing::setPixel(image.view(), x, 3, {1, 2, 3});
    const PlaneBuffer expected = clonePlane(image.view());
    mapNearestReference(expected.view(), c.palette, c.n);
    for (int y = 0; y < image.height(); y += 10)
      mapNearestRows(image.view(), c.palette, c.n, y, y + 10, cache);
    EXPECT_TRUE(samePixels(image.view(), expected.view()));
  }
}

TEST(WholeImagePaletteMapping, CachedNearestMatchesThePlainScanAtCellCorners) {
  // Channel values 8k and 8k + 7, the first and last of each cache cell,
  // where a wrongly pruned entry shows first.
  const PlaneBuffer image(512, 512, 3);
  // level(k) is 8 * (k / 2), plus 7 for odd k, so k = 4 gives 16 and k = 5 gives 23. The 64 levels
  // are the two ends of each cell of 8. Bits 0..5 of i pick blue, 6..11 green and 12..17 red, so
  // the 512 * 512 pixels hold each combination once.
  for (int i = 0; i < 512 * 512; ++i) {
    const auto level = [](int k) { return std::uint8_t(8 * (k >> 1) + 7 * (k & 1)); };
    testing::setPixel(image.view(), i % 512, i / 512,
                      {level(i & 63), level((i >> 6) & 63), level(i >> 12)});
  }
  NearestPaletteCache cache;
  for (const Palette& palette : {randomPalette(21), clusteredPalette(22)}) {
    const PlaneBuffer mapped = clonePlane(image.view());
    const PlaneBuffer expected = clonePlane(image.view());
    mapNearestReference(expected.view(), palette, 256);
    mapNearestRows(mapped.view(), palette, 256, 0, 512, cache);
    EXPECT_TRUE(samePixels(mapped.view(), expected.view()));
  }
}

// n = 0 and n = 257 lie outside 1..256, so the whole image must stay as it was. Then n = 8 over
// rows 2 and 3 must change only those rows, which the expected plane gets from the plain scan.
TEST(WholeImagePaletteMapping, NearestTouchesOnlyTheGivenRowsAndRefusesBadCounts) {
  const Palette palette = randomPalette(9);
  const PlaneBuffer image = randomPlane(6, 5, 12);
  const PlaneBuffer expected = clonePlane(image.view());
  NearestPaletteCache cache;
  mapNearestRows(image.view(), palette, 0, 0, 5, cache);
  mapNearestRows(image.view(), palette, 257, 0, 5, cache);
  EXPECT_TRUE(samePixels(image.view(), expected.view()));

  mapNearestRows(image.view(), palette, 8, 2, 4, cache);
  for (int y = 2; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      std::uint8_t* p = expected.view().pixel(x, y);
      const PaletteEntry& e = palette[std::size_t(nearestIndex(palette, 8, p[2], p[1], p[0]))];
      testing::setPixel(expected.view(), x, y, {e[0], e[1], e[2]});
    }
  EXPECT_TRUE(samePixels(image.view(), expected.view()));
}

}  // namespace
}  // namespace q24::wholeimage
