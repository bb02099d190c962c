/*
 * Tests the black-and-white kernels against hand-worked maps and a direct reference
 * implementation. Maps are written as strings, '#' for 1 and '.' for 0, so expectations compare
 * describe() texts and a failure prints the whole map. The tests cover the Bayer table, the strict
 * comparison of each map method, removal of isolated groups case by case, majority passes checked
 * against majorityReference on random maps, and convertToBw in place, with cleaning, and on views
 * that do not fit.
 */
#include "kernels/wholeimage/BlackWhite.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernels/wholeimage/PaletteMapping.h"
#include "kernels/wholeimage/testing/PlaneFixtures.h"

namespace q24::wholeimage {
namespace {

using testing::Bgr;
using testing::clonePlane;
using testing::pixelAt;
using testing::randomPlane;
using testing::samePixels;

// '#' white, '.' black, rows from the top.
BwMap mapFrom(const std::vector<std::string>& rows) {
  BwMap map;
  map.height = int(rows.size());
  // Width comes from the first row, so every row must have that length for the pixels to line up.
  map.width = int(rows[0].size());
  for (const std::string& row : rows)
    for (const char c : row) map.pixels.push_back(c == '#' ? 1 : 0);
  return map;
}

std::string describe(const BwMap& map) {
  std::string s;
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) s += map.at(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

PlaneBuffer greyPlane(int width, int height, std::uint8_t value) {
  PlaneBuffer plane(width, height, 3);
  // The ordered and averaged cases below count on a grey with equal channels having that same
  // value as its luminance.
  plane.fill(value, value, value);
  return plane;
}

TEST(WholeImageBlackWhite, BayerMatrixIsTheStandardOne) {
  const int expected[8][8] = {
      {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
      {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
      {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
      {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
  };
  // Covering 16 x 16 checks that both coordinates wrap every 8.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(bayer8(x, y), expected[y % 8][x % 8]) << x << "," << y;
}

TEST(WholeImageBlackWhite, OrderedDitherWhitensItsShareOfEveryBlock) {
  struct Case {
    std::uint8_t grey;
    int whitePerBlock;
  };
  // Thresholds 255 * (2M + 1) div 128 run from 1 (M = 0) to 253 (M = 63).
  const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {128, 32}, {253, 63}, {254, 64}, {255, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.grey));
    // 16 x 24 holds 2 x 3 whole 8 x 8 blocks, each aligned with the matrix.
    const PlaneBuffer plane = greyPlane(16, 24, c.grey);
    const BwMap map = makeBwMap(plane.view(), BwMethod::Ordered);
    for (int by = 0; by < 24; by += 8)
      for (int bx = 0; bx < 16; bx += 8) {
        int white = 0;
        for (int y = by; y < by + 8; ++y)
          for (int x = bx; x < bx + 8; ++x) white += map.at(x, y);
        EXPECT_EQ(white, c.whitePerBlock) << "block " << bx << "," << by;
      }
  }
  // The first white pixel of a block is where M is 0, the top-left one.
  const BwMap two = makeBwMap(greyPlane(8, 8, 2).view(), BwMethod::Ordered);
  EXPECT_EQ(two.at(0, 0), 1);
}

TEST(WholeImageBlackWhite, ThresholdAndAverageCompareStrictly) {
  const PlaneBuffer plane(4, 1, 3);
  const std::uint8_t values[4] = {100, 101, 101, 101};  // mean 100.75
  for (int x = 0; x < 4; ++x)
    testing::setPixel(plane.view(), x, 0, {values[x], values[x], values[x]});
  // Averaged mode uses the floor of 100.75, which is 100, so only the 101s turn white.
  EXPECT_EQ(describe(makeBwMap(plane.view(), BwMethod::Averaged)), ".###\n");
  EXPECT_EQ(describe(makeBwMap(plane.view(), BwMethod::Threshold, 100)), ".###\n");
  EXPECT_EQ(describe(makeBwMap(plane.view(), BwMethod::Threshold, 101)), "....\n");
  EXPECT_EQ(describe(makeBwMap(plane.view(), BwMethod::Threshold, 99)), "####\n");
  // A uniform image never exceeds its own mean, so it comes out all black.
  EXPECT_EQ(describe(makeBwMap(greyPlane(3, 1, 77).view(), BwMethod::Averaged)), "...\n");

  // Luminance, not a channel: R200 G100 B50 is 124.
  PlaneBuffer colour(1, 1, 3);
  testing::setPixel(colour.view(), 0, 0, {50, 100, 200});
  EXPECT_EQ(makeBwMap(colour.view(), BwMethod::Threshold, 123).at(0, 0), 1);
  EXPECT_EQ(makeBwMap(colour.view(), BwMethod::Threshold, 124).at(0, 0), 0);
}

TEST(WholeImageBlackWhite, RemovesSmallGroupsOfOneColour) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    int colour, grouping;
    std::vector<std::string> after;
  };
  // Each case gives the colour to remove and the largest group size removed; pixels of the other
  // colour are never touched. The winding shape has 4 + 3 + 4 = 11 pixels joined only through its
  // bends, so grouping 11 removes it and 10 keeps it.
  const Case cases[] = {
      {"lone pixel, grouping 1", {"...", ".#.", "..."}, 1, 1, {"...", "...", "..."}},
      {"lone pixel, grouping 0", {"...", ".#.", "..."}, 1, 0, {"...", ".#.", "..."}},
      {"pair, grouping 1", {"....", ".##.", "...."}, 1, 1, {"....", ".##.", "...."}},
      {"pair, grouping 2", {"....", ".##.", "...."}, 1, 2, {"....", "....", "...."}},
      {"diagonal pair is one group", {"#...", ".#..", "...#"}, 1, 1, {"#...", ".#..", "...."}},
      {"groups of the other colour stay", {"#.#", "###", "#.#"}, 1, 1, {"#.#", "###", "#.#"}},
      {"black holes filled",
       {"####", "#.##", "###.", "####"},
       0,
       1,
       {"####", "####", "####", "####"}},
      {"winding group of 11 counted whole",
       {"#.###", "#.#.#", "###.#", "....."},
       1,
       11,
       {".....", ".....", ".....", "....."}},
      {"winding group one too large",
       {"#.###", "#.#.#", "###.#", "....."},
       1,
       10,
       {"#.###", "#.#.#", "###.#", "....."}},
      // The group's first pixel in reading order is its top-right one.
      {"group reached leftwards, kept", {"..#", "##."}, 1, 2, {"..#", "##."}},
      {"group reached leftwards, removed", {"..#", "##."}, 1, 3, {"...", "..."}},
      {"groups at the corners", {"#..#", "....", "#..#"}, 1, 1, {"....", "....", "...."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BwMap map = mapFrom(c.before);
    removeIsolated(map, c.colour, c.grouping);
    EXPECT_EQ(describe(map), describe(mapFrom(c.after)));
  }
}

// One majority pass straight from its definition.
BwMap majorityReference(const BwMap& map) {
  // Only neighbours inside the map are counted. Updates are written to out while map is read, so
  // they never feed into the same pass.
  BwMap out = map;
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) {
      int white = 0, total = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= map.width || ny >= map.height) continue;
          ++total;
          white += map.at(nx, ny);
        }
      out.row(y)[x] = 2 * white > total ? 1 : 2 * white < total ? 0 : map.at(x, y);
    }
  return out;
}

TEST(WholeImageBlackWhite, NoiseRemovalTakesTheMajorityPassAfterPass) {
  // The corner pixel at the bottom right sees four pixels, two white: a tie,
  // so it stays white while its partner on the edge (two of six) turns black.
  BwMap hand = mapFrom({"#....", ".....", "..#..", ".....", "...##"});
  removeNoise(hand, 1);
  EXPECT_EQ(describe(hand), describe(mapFrom({".....", ".....", ".....", ".....", "....#"})));

  RandomGenerator draw(4);
  // Single rows, single columns and a 1 x 1 map exercise the shrunken windows. Repeated passes
  // check that each pass reads the previous pass's result.
  for (const auto& [width, height] : {std::pair{1, 1}, {1, 7}, {6, 1}, {2, 2}, {13, 9}, {32, 17}})
    for (const int iterations : {1, 2, 5}) {
      SCOPED_TRACE(::testing::Message() << width << "x" << height << " x" << iterations);
      BwMap map;
      map.width = width;
      map.height = height;
      for (int i = 0; i < width * height; ++i) map.pixels.push_back(std::uint8_t(draw.random(2)));
      BwMap expected = map;
      for (int i = 0; i < iterations; ++i) expected = majorityReference(expected);
      removeNoise(map, iterations);
      EXPECT_EQ(describe(map), describe(expected));
    }
}

TEST(WholeImageBlackWhite, ConvertsInPlaceIntoBlackAndWhitePixels) {
  // The same view serves as source and destination, and the expectation is computed from a copy
  // taken beforehand.
  const PlaneBuffer image = randomPlane(9, 5, 8);
  const PlaneBuffer before = clonePlane(image.view());
  BwOptions options;
  options.method = BwMethod::Threshold;
  options.threshold = 120;
  ASSERT_TRUE(convertToBw(image.view(), image.view(), options));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) {
      const Bgr old = pixelAt(before.view(), x, y);
      const std::uint8_t v = luminanceIndex(old.r, old.g, old.b) > 120 ? 255 : 0;
      ASSERT_EQ(pixelAt(image.view(), x, y), (Bgr{v, v, v})) << x << "," << y;
    }
}

TEST(WholeImageBlackWhite, ConversionCleansBeforeWritingAndRefusesMismatchedViews) {
  // A white speck on black, gone with isolated-pixel removal and with noise
  // removal alike.
  PlaneBuffer speck = greyPlane(5, 5, 0);
  testing::setPixel(speck.view(), 2, 2, {255, 255, 255});
  const PlaneBuffer black = greyPlane(5, 5, 0);
  BwOptions isolated;
  isolated.isolatedColour = 1;
  isolated.isolatedGrouping = 1;
  BwOptions noise;
  noise.noiseIterations = 1;
  for (const BwOptions& options : {isolated, noise}) {
    // out starts at grey 99, so matching black proves every pixel was written.
    const PlaneBuffer out = greyPlane(5, 5, 99);
    // With grouping 1 the speck is a group of one; under one noise pass it is 1 white among 9
    // pixels. Either way it turns black.
    ASSERT_TRUE(convertToBw(speck.view(), out.view(), options));
    EXPECT_TRUE(samePixels(out.view(), black.view()));
  }

  const PlaneBuffer small = greyPlane(4, 5, 99);
  const PlaneBuffer grey = randomPlane(5, 5, 1, 1);
  // The destination is 4 wide against a source 5 wide, so the call is refused.
  EXPECT_FALSE(convertToBw(speck.view(), small.view(), BwOptions{}));
  // speck fits as a destination, so this refusal can come only from the source check.
  EXPECT_FALSE(convertToBw(grey.view(), speck.view(), BwOptions{}));
  EXPECT_TRUE(samePixels(small.view(), greyPlane(4, 5, 99).view()));
}

}  // namespace
}  // namespace q24::wholeimage
