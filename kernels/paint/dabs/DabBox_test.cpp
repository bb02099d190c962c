/*
 * Checks dabBoxOf's growth and clamping on a 100 by 100 plane, and that the weight filters and
 * clearDabBox change nothing outside the box.
 */
#include "kernels/paint/dabs/DabBox.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

TEST(DabBox, GrowsByHalfThePenTheMarginAndTwoThenClamps) {
  struct Case {
    int x0, row0, x1, row1, pen, margin;
    Rect box;
  };
  // Pen 7 grows the span by 3 + 0 + 2 = 5. A span wholly outside the plane collapses to an empty
  // range at 0 or at the far edge.
  const Case cases[] = {
      {30, 40, 20, 45, 10, 0, {13, 33, 37, 52}},     {30, 40, 20, 45, 10, 3, {10, 30, 40, 55}},
      {2, 97, 5, 99, 7, 0, {0, 92, 10, 100}},    // clamped at the plane's edges
      {-40, 10, -30, 12, 10, 0, {0, 3, 0, 19}},  // left of the plane: no columns
      {50, 130, 60, 150, 10, 0, {43, 100, 67, 100}},
  };
  for (const Case& c : cases) {
    const Rect box = dabBoxOf(c.x0, c.row0, c.x1, c.row1, c.pen, c.margin, 100, 100);
    EXPECT_EQ(box, c.box) << c.x0 << "," << c.row0;
  }
}

TEST(DabBox, FiltersAndClearingStayInsideTheBox) {
  PlaneBuffer weight(40, 30, 1);
  PlaneBuffer mask(40, 30, 1);
  weight.fill(0);
  for (int row = 10; row < 20; ++row)
    for (int x = 10; x < 20; ++x) weight.view().storedRow(row)[x] = 200;
  // End-exclusive box: it covers columns and rows 8..21, so 22 and 23 stay as they were.
  const Rect box{8, 8, 22, 22};
  applyWeightFilters(weight.view(), box, {true, 3, true, 1, true, 3});
  EXPECT_LT(weight.view().storedRow(10)[10], 200) << "the blur softened the corner";
  EXPECT_EQ(weight.view().storedRow(15)[15], 200);
  EXPECT_EQ(weight.view().storedRow(15)[23], 0);

  clearDabBox(mask.view(), weight.view(), box, 9);
  EXPECT_EQ(weight.view().storedRow(8)[8], 9);
  EXPECT_EQ(mask.view().storedRow(21)[21], 9);
  EXPECT_EQ(mask.view().storedRow(22)[21], 0);
  EXPECT_EQ(weight.view().storedRow(15)[22], 0);
}

}  // namespace
}  // namespace q24
