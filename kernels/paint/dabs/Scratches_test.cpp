/*
 * Tests scratchGridSpacing's rounding and its zero cases. It then runs drawScratches on fresh
 * planes to check where the grid bars fall, that machine-gun discs mark only 0 or 255 within a
 * pixel bound, and which way short lines slant.
 */
#include "kernels/paint/dabs/Scratches.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace q24 {
namespace {

TEST(Scratches, RegularGridSpacing) {
  struct Case {
    int perArea, spacing;
  };
  // 3 per area gives 200 / 3 = 66.7, which rounds to 67; 0 and 401 give no grid.
  for (const Case c : {Case{10, 20}, Case{100, 2}, Case{3, 67}, Case{0, 0}, Case{401, 0}})
    EXPECT_EQ(scratchGridSpacing(c.perArea), c.spacing) << c.perArea;

  // Counts that give spacing 0 must leave the whole mask at 0.
  for (const int perArea : {0, 401, 1000}) {
    PlaneBuffer mask(60, 60, 1);
    DrawingContext context(mask.view());
    RandomGenerator rng(1);
    drawScratches(context, {ScratchKind::RegularGrid, perArea, 1, 10}, Rect{0, 0, 60, 60},
                  Corners{10, 10, 50, 50}, rng);
    for (int row = 0; row < 60; ++row)
      for (int x = 0; x < 60; ++x) ASSERT_EQ(mask.view().storedRow(row)[x], 0) << perArea;
  }
}

TEST(Scratches, GridLinesEverySpacingAcrossTheGrownArea) {
  PlaneBuffer mask(60, 60, 1);
  DrawingContext context(mask.view());
  RandomGenerator rng(1);
  // Spacing 20 over 10..50 grown by 5: lines at 5, 25, 45.
  drawScratches(context, {ScratchKind::RegularGrid, 10, 1, 10}, Rect{0, 0, 60, 60},
                Corners{10, 10, 50, 50}, rng);
  const auto at = [&](int x, int row) { return int(mask.view().storedRow(row)[x]); };
  EXPECT_EQ(at(5, 30), 255);
  EXPECT_EQ(at(25, 12), 255);
  EXPECT_EQ(at(45, 54), 255);
  EXPECT_EQ(at(30, 45), 255);
  EXPECT_EQ(at(30, 30), 0);
  EXPECT_EQ(at(56, 30), 0);
}

TEST(Scratches, MachineGunFiresPairsOfDiscsIntoTheMask) {
  PlaneBuffer mask(100, 100, 1);
  DrawingContext context(mask.view());
  RandomGenerator rng(3);
  // 100 x 100 at 10 per area: ten pairs of discs of radius 2.
  drawScratches(context, {ScratchKind::MachineGun, 10, 2, 10}, Rect{0, 0, 100, 100},
                Corners{20, 20, 80, 80}, rng);
  int marked = 0;
  for (int row = 0; row < 100; ++row)
    for (int x = 0; x < 100; ++x) {
      const int v = mask.view().storedRow(row)[x];
      ASSERT_TRUE(v == 0 || v == 255);
      marked += v == 255;
    }
  const int disc = 21;  // pixels within sqrt(6) of the centre
  // Each disc of radius 2 covers 21 pixels, so more than that means at least two discs landed
  // apart. The 20 discs can never mark more than 20 × 21 pixels.
  EXPECT_GT(marked, disc);
  EXPECT_LE(marked, 20 * disc);
}

TEST(Scratches, ShortLinesSlantDownTheImage) {
  // One scratch per seed (100 x 100 at 1 per area); rows count from the bottom,
  // so a line to the lower right of the image ends on a lower row.
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    PlaneBuffer mask(100, 100, 1);
    mask.fill(0);
    DrawingContext context(mask.view());
    RandomGenerator rng(seed);
    // At 1 per area, 100 × 100 × 1 × 0.0001 gives exactly one scratch.
    drawScratches(context, {ScratchKind::ShortLinesMesh, 1, 1, 10}, Rect{0, 0, 100, 100},
                  Corners{40, 40, 60, 60}, rng);
    int left = 100, right = -1, bottom = 100, top = -1;
    for (int row = 0; row < 100; ++row)
      for (int x = 0; x < 100; ++x)
        if (mask.view().storedRow(row)[x]) {
          left = std::min(left, x);
          right = std::max(right, x);
          bottom = std::min(bottom, row);
          top = std::max(top, row);
        }
    ASSERT_GE(right, 0) << seed;
    // The line runs from (ax, ay) to (ax + random, ay − random). Its highest stored row therefore
    // holds its leftmost pixel, and its lowest stored row holds its rightmost pixel.
    EXPECT_EQ(mask.view().storedRow(top)[left], 255) << seed;
    EXPECT_EQ(mask.view().storedRow(bottom)[right], 255) << seed;
  }
}

}  // namespace
}  // namespace q24
