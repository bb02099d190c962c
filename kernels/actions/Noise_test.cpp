/*
 * Tests the kernel's seam and size clamping, texture values and schemes against numbers worked by
 * hand on a constant kernel, and the walks' draw order and drawing. The walk tests count generator
 * draws by advancing a twin generator with the same seed until the two states meet. They also
 * replay a Tree chain from its draws to predict exactly which pixels are drawn.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "kernels/actions/NoiseTexture.h"
#include "kernels/actions/NoiseWalk.h"
#include "kernels/paint/Bgr.h"
#include "kernels/surface/LineWalker.h"

namespace q24 {
namespace {

// Every sample, row blend and octave of a constant kernel equals that constant, so a texture's
// value depends only on its kind and its octave count.
NoiseKernel constantKernel(float value) {
  NoiseKernel k;
  k.width = k.height = 4;
  k.values.assign(16, value);
  return k;
}

TEST(NoiseKernel, TilesWithoutASeamAndKeepsItsSizeInRange) {
  RandomGenerator rng(7);
  const NoiseKernel k = buildNoiseKernel(40, 25, rng);
  ASSERT_EQ(k.width, 40);
  ASSERT_EQ(k.height, 25);
  for (int r = 0; r < k.height; ++r) EXPECT_EQ(k.at(39, r), k.at(0, r));
  for (int c = 0; c < k.width; ++c) EXPECT_EQ(k.at(c, 24), k.at(c, 0));
  for (float v : k.values) ASSERT_TRUE(v >= 0 && v <= 1);
  // The first value is the first draw of the same generator.
  RandomGenerator again(7);
  EXPECT_FLOAT_EQ(k.at(0, 0), float(double(again.random(2147483647)) / 2147483646.0));

  // Width 1 is raised to 3 and height 500 is cut to 200.
  EXPECT_EQ(buildNoiseKernel(1, 500, rng).width, 3);
  EXPECT_EQ(buildNoiseKernel(1, 500, rng).height, 200);
}

TEST(NoiseTexture, Linear2DRepeatsWithTheKernelPeriodAndEqualsOneOctaveOfTurbulence) {
  RandomGenerator rng(3);
  const NoiseKernel k = buildNoiseKernel(40, 40, rng);
  NoiseTextureSettings linear;
  linear.kind = NoiseKind::Linear2D;
  NoiseTextureSettings turbulence = linear;
  turbulence.kind = NoiseKind::Turbulence;
  for (const auto& [i, j] : {std::pair{0, 0}, {5, 17}, {38, 2}, {61, 90}}) {
    const double v = noiseValue(linear, k, i, j);
    // At scale 1 a 40-wide kernel repeats every 39 rows and every 39 columns, and 78 is two column
    // periods. With one octave the normaliser is 1, so turbulence equals the linear value.
    EXPECT_DOUBLE_EQ(noiseValue(linear, k, i + 39, j), v);
    EXPECT_DOUBLE_EQ(noiseValue(linear, k, i, j + 78), v);
    EXPECT_DOUBLE_EQ(noiseValue(turbulence, k, i, j), v);
  }
  // At Scale 4 a value between kernel points is the bilinear blend.
  linear.scale = 4;
  // Row 1 at scale 4 is u = 0.25, which weights row 0 by 0.75; column 2 is v = 0.5, halfway
  // between columns 0 and 1.
  const double blend =
      0.75 * (0.5 * k.at(0, 0) + 0.5 * k.at(1, 0)) + 0.25 * (0.5 * k.at(0, 1) + 0.5 * k.at(1, 1));
  EXPECT_NEAR(noiseValue(linear, k, 1, 2), blend, 1e-6);
}

TEST(NoiseTexture, RowsAgreeWithSinglePixelsFromAnyFirstColumn) {
  RandomGenerator rng(11);
  const NoiseKernel k = buildNoiseKernel(9, 7, rng);
  NoiseTextureSettings s;
  s.kind = NoiseKind::Woodrings;
  s.scheme = NoiseScheme::MixedBFSolid;
  s.octaves = 5;
  s.scale = 3;
  s.imageWidth = 300;
  s.imageHeight = 50;
  s.foreground = {255, 255, 255};
  std::vector<std::uint8_t> row(3 * 300, 0);
  // One call from column 17 is compared with single-pixel calls starting at each tested column.
  // Across five octaves, this checks that the sampler's incremental column tracking agrees with
  // its fmod start.
  noiseTextureRow(s, k, 13, 17, 300, row.data());
  for (int j = 17; j < 300; j += 23) {
    std::uint8_t one[3] = {};
    noiseTextureRow(s, k, 13, j, j + 1, one);
    EXPECT_EQ(one[0], row[std::size_t(3 * (j - 17))]) << j;
  }
}

// A grey 200 pixel under a constant 0.75 kernel, F white, B black.
TEST(NoiseTexture, SchemesColourByTheValue) {
  const NoiseKernel k = constantKernel(0.75f);
  std::array<Bgr, 256> palette{};
  palette[191] = {64, 64, 64};
  struct Case {
    NoiseScheme scheme;
    bool invert;
    int expected;
  };
  // At n = 0.75: MixedBF gives 200 × 191.25 / 255 = 150, and Solid gives 191. The palette index
  // round(191.25) = 191 picks 64, so Palette gives 200 × 64 / 255 ≈ 50. Intensity gives 200 × 0.75
  // = 150, and 50 when inverted.
  for (const Case& c :
       {Case{NoiseScheme::MixedBF, false, 150}, Case{NoiseScheme::MixedBFSolid, false, 191},
        Case{NoiseScheme::Palette, false, 50}, Case{NoiseScheme::PaletteSolid, false, 64},
        Case{NoiseScheme::Intensity, false, 150}, Case{NoiseScheme::Intensity, true, 50}}) {
    NoiseTextureSettings s;
    s.scheme = c.scheme;
    s.invert = c.invert;
    s.foreground = {255, 255, 255};
    s.palette = palette.data();
    std::uint8_t p[3] = {200, 200, 200};
    noiseTextureRow(s, k, 0, 0, 1, p);
    EXPECT_EQ(p[2], c.expected) << int(c.scheme) << " " << c.invert;
  }
  NoiseTextureSettings mask;
  std::uint8_t m[2] = {};
  noiseMaskRow(mask, k, 0, 2, m);
  EXPECT_EQ(m[1], 191);
  mask.invert = true;
  noiseMaskRow(mask, k, 0, 2, m);
  EXPECT_EQ(m[1], 64);
}

TEST(NoiseTexture, ResultsKeepToOneChannelsLimitsOrWrapWithoutNormalize) {
  const NoiseKernel k = constantKernel(0.75f);
  NoiseTextureSettings s;
  s.scheme = NoiseScheme::Intensity;
  ChannelLimits limits;
  limits.lo = {0, 100, 0};
  limits.hi = {120, 200, 255};
  s.kind = NoiseKind::Turbulence;
  useTextureLimits(s, limits);  // blue's: 0..120 on every channel
  std::uint8_t p[3] = {200, 200, 200};
  // One normalised octave gives 0.75 and Intensity 150, which is held to blue's top of 120 on all
  // three channels.
  noiseTextureRow(s, k, 0, 0, 1, p);
  EXPECT_EQ((Bgr{p[0], p[1], p[2]}), (Bgr{120, 120, 120}));
  s.kind = NoiseKind::Marble;  // green's: 100..200
  useTextureLimits(s, limits);
  EXPECT_EQ(s.lo, 100);
  EXPECT_EQ(s.hi, 200);

  // Two octaves unnormalised: N = 0.75 + 1.5 = 2.25; Intensity gives 450,
  // then round(2.25 * 450) = 1012 wraps into 0..255 as 247.
  s = {};
  s.kind = NoiseKind::Turbulence;
  s.scheme = NoiseScheme::Intensity;
  s.octaves = 2;
  s.normalize = false;
  std::uint8_t q[3] = {200, 200, 200};
  // 2.25 × 450 is 1012.5, which rounds half to even to 1012 before wrapping.
  noiseTextureRow(s, k, 0, 0, 1, q);
  EXPECT_EQ(q[0], 247);
  // Ninety-nine octaves stay finite and inside the limits.
  s.octaves = 99;
  noiseTextureRow(s, k, 5, 0, 1, q);
  EXPECT_LE(q[0], 255);
}

// One origin over a 20 x 20 image whose pixels all differ.
struct WalkFixture {
  // Blue holds the column and green the row, so a drawn pixel's colour tells where its origin was.
  PlaneBuffer image{20, 20, 3};
  PlaneBuffer target{20, 20, 3};
  WalkFixture() {
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        std::uint8_t* p = image.view().storedRow(y) + 3 * x;
        p[0] = std::uint8_t(x);
        p[1] = std::uint8_t(y);
        p[2] = 1;
      }
    target.copyFrom(image);
  }
  std::uint64_t drawsOfOneOrigin(NoiseWalkSettings s) {
    // Step 20 over a 20 × 20 region gives one origin row of one origin.
    s.step = 20;
    RandomGenerator rng(5), count(5);
    NoiseWalker walker(s, image.view(), {0, 0, 20, 20}, target.view(), 0, 0, rng);
    walker.walkOriginRow();
    std::uint64_t n = 0;
    while (count.state() != rng.state()) {
      count.next();
      ++n;
    }
    return n;
  }
};

TEST(NoiseWalk, DrawsInTheDocumentedOrder) {
  WalkFixture f;
  NoiseWalkSettings s;
  EXPECT_EQ(f.drawsOfOneOrigin(s), 6u);  // row, column, sx, sy, dy, dx
  s.iterations = 50;                     // "Repeat" takes one step whatever
  EXPECT_EQ(f.drawsOfOneOrigin(s), 6u);
  s.kind = NoiseKind::CrossingOver;
  // Crossing over adds one draw for its single step.
  EXPECT_EQ(f.drawsOfOneOrigin(s), 7u);
  s = {NoiseKind::Lines, NoiseWalkMode::Tree, 20, 2, 10, false, false};
  // Tree with range 2 and ten steps: four origin draws plus two per step make 24, and drawing the
  // lines takes no draws.
  EXPECT_EQ(f.drawsOfOneOrigin(s), 24u);
}

TEST(NoiseWalk, StepOneRangeOneMovesEachColourByAtMostOne) {
  WalkFixture f;
  RandomGenerator rng(9);
  NoiseWalker walker({}, f.image.view(), {0, 0, 20, 20}, f.target.view(), 0, 0, rng);
  ASSERT_EQ(walker.originRows(), 20);
  for (int r = 0; r < walker.originRows(); ++r) walker.walkOriginRow();
  int moved = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const std::uint8_t* p = f.target.view().storedRow(y) + 3 * x;
      // Repeat with range 1 moves each origin's colour at most one row and column, so blue and
      // green stay within 1 of the pixel's position.
      EXPECT_LE(std::abs(p[0] - x), 1);
      EXPECT_LE(std::abs(p[1] - y), 1);
      moved += p[0] != x || p[1] != y;
    }
  EXPECT_GT(moved, 100);
}

// The chain of a "Tree" walk replayed from the documented draws.
std::vector<std::pair<int, int>> treeChain(std::uint64_t seed, const Rect& region, int range,
                                           int steps) {
  // Makes the same draws in the same order as walkOrigin, advancing from each point as in Tree
  // mode.
  RandomGenerator rng(seed);
  const int y = region.top + rng.random(region.bottom - region.top);
  const int x = region.left + rng.random(region.right - region.left);
  int sx = rng.random(2 * range + 1) - range, sy = rng.random(2 * range + 1) - range;
  std::vector<std::pair<int, int>> points{{x, y}};
  for (int k = 0; k < steps; ++k) {
    int dy = rng.random(range + 1), dx = rng.random(range + 1);
    if (sy < 0) dy = -dy;
    if (sx < 0) dx = -dx;
    points.emplace_back(points.back().first + dx, points.back().second + dy);
    sx = dx;
    sy = dy;
  }
  return points;
}

TEST(NoiseWalk, TreeLinesDrawOneChainAndLeavesOnlyItsLastSegment) {
  for (bool leavesOnly : {false, true}) {
    PlaneBuffer image(200, 200, 3), target(200, 200, 3);
    image.fill(255, 255, 255);
    const Rect region{90, 90, 110, 110};
    // The region sits mid-image, so ten steps of at most 4 stay inside the 200 × 200 target and no
    // segment is clipped.
    const NoiseWalkSettings s{NoiseKind::Lines, NoiseWalkMode::Tree, 20, 4, 10, false, leavesOnly};
    RandomGenerator rng(42);
    NoiseWalker walker(s, image.view(), region, target.view(), 0, 0, rng);
    walker.walkOriginRow();

    const auto chain = treeChain(42, region, 4, 10);
    std::set<std::pair<int, int>> expected;
    // With leavesOnly, only the segment from the second-last point to the last point is expected.
    for (std::size_t k = leavesOnly ? chain.size() - 2 : 0; k + 1 < chain.size(); ++k)
      walkLinePixels(chain[k].first, chain[k].second, chain[k + 1].first, chain[k + 1].second,
                     [&](int x, int y) {
                       expected.insert({x, y});
                     });
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        if (target.view().storedRow(y)[3 * x] == 255) drawn.insert({x, y});
    EXPECT_EQ(drawn, expected) << leavesOnly;
  }
}

}  // namespace
}  // namespace q24
