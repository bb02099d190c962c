/*
 * Checks fillGradientRamp on small one-byte planes: the minimum drag distance, drags within a
 * degree of an axis, and the monotone rise of an oblique drag.
 */
#include "core/paint/strokes/Gradient.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

int at(const PlaneBuffer& p, int x, int y) {
  return p.view().row(y)[x];
}

TEST(GradientRamp, PointsCloserThanATenthDrawNothing) {
  PlaneBuffer plane(8, 8, 1);
  plane.fill(7);
  EXPECT_FALSE(fillGradientRamp(plane.view(), {3, 3}, {3, 3}));
  // The points are about 0.085 apart, under the 0.1 limit.
  EXPECT_FALSE(fillGradientRamp(plane.view(), {3, 3}, {3.06, 3.06}));
  EXPECT_EQ(at(plane, 0, 0), 7);
  EXPECT_TRUE(fillGradientRamp(plane.view(), {3, 3}, {3.1, 3}));
}

TEST(GradientRamp, NearAxisDragsRampWholeColumnsOrRows) {
  PlaneBuffer plane(12, 12, 1);
  // Less than a degree off the horizontal, right to left.
  ASSERT_TRUE(fillGradientRamp(plane.view(), {10, 2}, {0, 2.1}));
  for (int y : {0, 11}) {
    EXPECT_EQ(at(plane, 11, y), 0);
    EXPECT_EQ(at(plane, 10, y), 0);
    EXPECT_EQ(at(plane, 9, y), 26);
    EXPECT_EQ(at(plane, 5, y), 128);
    EXPECT_EQ(at(plane, 0, y), 255);
  }
  ASSERT_TRUE(fillGradientRamp(plane.view(), {4, 2}, {4, 6}));
  EXPECT_EQ(at(plane, 0, 1), 0);
  // Vertical drag of 4: row 3 has index 1, and 63.75 rounds to 64.
  EXPECT_EQ(at(plane, 11, 3), 64);
  EXPECT_EQ(at(plane, 5, 9), 255);
}

TEST(GradientRamp, ObliqueDragsRiseAlongTheDragAndLevelAcrossIt) {
  PlaneBuffer plane(40, 40, 1);
  ASSERT_TRUE(fillGradientRamp(plane.view(), {10, 10}, {30, 20}));
  EXPECT_EQ(at(plane, 5, 8), 0);
  EXPECT_EQ(at(plane, 35, 25), 255);
  int last = 0;
  for (int x = 10; x <= 30; x += 2) {
    const int v = at(plane, x, 10 + (x - 10) / 2);
    EXPECT_GE(v, last);
    last = v;
  }
  EXPECT_GT(last, 240);
  // Along the iso-lines (across the drag) the strength stays within one step.
  EXPECT_NEAR(at(plane, 20, 15), at(plane, 18, 19), 13);
}

}  // namespace
}  // namespace q24
