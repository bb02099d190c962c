/*
 * Tests the dab engine on a 60 x 40 page: the box arithmetic and how it widens the mask bounds,
 * the rule that a pixel merges only where its weight exceeds the mask, scratch holes that last
 * only across Shift strokes, a soft stroke lowered by a tile with the region hooks called once,
 * and a category merge step that replaces the default painting.
 */
#include "core/paint/strokes/Dabs.h"

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/paint/DrawCategory.h"
#include "core/paint/brush/BrushModel.h"
#include "core/testing/AppFixture.h"
#include "kernels/numerics/Random.h"

namespace q24 {
namespace {

using C = BrushControl;

// A 60 x 40 grey page, the Draw category in "Normal" with a red foreground and
// a hard brush of full capacity.
class DabsTest : public AppFixture {
 protected:
  DabsTest() {
    EXPECT_TRUE(newImage(60, 40));
    page().image.fill(100, 100, 100);
    page().backup.copyFrom(page().image);
    app->colors.foreground.set(0x0000FF);
    // Installs the Draw merge step; without it, `mergePass` would paint nothing.
    drawSetup(*app);
    resetBrushFromDialog(brush());
    brush().record.kind = 2;
    brush().record.step = 1;
    programRandom().seed(17);
  }
  PageRecord& page() { return *app->pages.current(); }
  BrushPair& brush() { return app->brush.current; }
  // These helpers take image coordinates (y from the top), while dab boxes use stored rows, so row
  // r is y = 39 - r.
  std::uint8_t& weight(int x, int y) { return page().weight.view().row(y)[x]; }
  std::uint8_t& mask(int x, int y) { return page().mask.view().row(y)[x]; }
  Bgr pixel(int x, int y) { return bgrAt(page().image.view().pixel(x, y)); }
  bool painted(int x, int y) { return pixel(x, y) != Bgr{100, 100, 100}; }

  // A press: planes cleared unless Shift is held, pens primed.
  void press(bool shift = false) {
    // A Shift press keeps the previous mask, so whatever the mask holds still blocks painting.
    if (!shift) {
      page().weight.fill(0);
      page().mask.fill(0);
    }
    strokeStartPens(*app, 10, 20);
  }
  static ShapeGeometry line(int x0, int y0, int x1, int y1) {
    ShapeGeometry g;
    g.code = ShapeCode::Line;
    g.x0 = g.boxX0 = x0;
    g.y0 = g.boxY0 = y0;
    g.x1 = g.boxX1 = x1;
    g.y1 = g.boxY1 = y1;
    return g;
  }
};

TEST_F(DabsTest, BoxGrowsByTheFilterMarginAndWidensTheMaskBounds) {
  setBrushControl(brush(), C::PenSize, 3);
  // Starting from empty bounds, the two boxes widen them to their union, which is the filtered
  // box: 11 - 3 = 8, 22 + 3 = 25, 17 - 3 = 14, 33 + 3 = 36.
  page().maskBounds = MaskBounds::emptyFor(60, 40);
  DabBox plain;
  ASSERT_TRUE(dabBox(*app, line(20, 20, 30, 25), plain));
  // Rows from the bottom: 39 - 25 = 14 and 39 - 20 = 19, grown by 1 + 0 + 2.
  EXPECT_EQ(plain.firstRow, 11);
  EXPECT_EQ(plain.endRow, 22);
  EXPECT_EQ(plain.firstColumn, 17);
  EXPECT_EQ(plain.endColumn, 33);

  setBrushControl(brush(), C::Median, 1);
  ASSERT_EQ(brush().record.filterMargin, 3);
  DabBox filtered;
  ASSERT_TRUE(dabBox(*app, line(20, 20, 30, 25), filtered));
  EXPECT_EQ(filtered.firstRow, plain.firstRow - 3);
  EXPECT_EQ(filtered.endRow, plain.endRow + 3);
  EXPECT_EQ(filtered.firstColumn, plain.firstColumn - 3);
  EXPECT_EQ(filtered.endColumn, plain.endColumn + 3);
  EXPECT_EQ(page().maskBounds, (MaskBounds{8, 25, 14, 36}));

  DabBox outside;
  // A line lying wholly left of the page clamps to an empty box.
  EXPECT_FALSE(dabBox(*app, line(-50, 5, -40, 5), outside));
  EXPECT_FALSE(plotShape(*app, line(-50, 5, -40, 5)));
  EXPECT_EQ(page().maskBounds, (MaskBounds{8, 25, 14, 36})) << "an empty box grows nothing";
}

TEST_F(DabsTest, MergesOnlyWhereTheWeightExceedsTheMask) {
  // The comparison is strict. Weight 0 never merges, 100 under a mask of 150 does not, 200 over
  // 150 does, 200 against 200 does not, and 255 over 0 does. A merged pixel's mask takes its
  // weight.
  const int weights[] = {0, 100, 200, 200, 255};
  const int masks[] = {0, 150, 150, 200, 0};
  for (int i = 0; i < 5; ++i) {
    weight(10 + i, 5) = std::uint8_t(weights[i]);
    mask(10 + i, 5) = std::uint8_t(masks[i]);
  }
  mergePass(*app, DabBox{0, 40, 0, 60});
  const bool expected[] = {false, false, true, false, true};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(painted(10 + i, 5), expected[i]) << i;
    EXPECT_EQ(mask(10 + i, 5), expected[i] ? weights[i] : masks[i]) << i;
  }
  EXPECT_EQ(pixel(14, 5), (Bgr{0, 0, 255}));
}

TEST_F(DabsTest, MachineGunHolesSurviveShiftStrokesOnly) {
  // Scratch kind 3 writes mask values that stop the merge, which leaves unpainted holes inside the
  // stroke.
  setBrushControl(brush(), C::PenSize, 20);
  setBrushControl(brush(), C::Scratches, 3);
  setBrushControl(brush(), C::ScratchesPerArea, 30);
  setBrushControl(brush(), C::ScratchThickness, 2);
  press();
  ASSERT_TRUE(plotShape(*app, line(15, 20, 45, 20)));
  std::vector<std::pair<int, int>> holes;
  for (int y = 16; y <= 24; ++y)
    for (int x = 18; x <= 42; ++x)
      if (!painted(x, y)) holes.emplace_back(x, y);
  ASSERT_FALSE(holes.empty());

  setBrushControl(brush(), C::Scratches, 0);
  // The Shift press keeps the scratch mask, so the plain stroke still cannot paint the holes; the
  // next normal press clears it and fills them.
  press(true);
  plotShape(*app, line(15, 20, 45, 20));
  for (const auto& [x, y] : holes) EXPECT_FALSE(painted(x, y)) << x << "," << y;

  press();
  plotShape(*app, line(15, 20, 45, 20));
  for (const auto& [x, y] : holes) EXPECT_TRUE(painted(x, y)) << x << "," << y;
}

TEST_F(DabsTest, SoftStrokeThroughTheTileAndTheHooks) {
  // Kind 1 is soft: the weight is full at the centre, still paints 3 pixels off the line and
  // nothing 7 pixels off.
  brush().record.kind = 1;
  setBrushControl(brush(), C::PenSize, 10);
  press();
  ASSERT_TRUE(plotShape(*app, line(20, 20, 40, 20)));
  EXPECT_EQ(weight(30, 20), 255);
  EXPECT_EQ(pixel(30, 20), (Bgr{0, 0, 255}));
  EXPECT_TRUE(painted(30, 23));
  EXPECT_FALSE(painted(30, 27));

  PlaneBuffer grey(2, 2, 1);
  grey.fill(50);
  // A 2 x 2 tile of grey 50 caps every weight at 50, and the merge copies that weight into the
  // mask.
  app->palette.tile.set(std::move(grey));
  std::vector<Rect> filtered;
  int released = 0;
  app->dabs.merge.runRegionFilter = [&](App&, const Rect& r) { filtered.push_back(r); };
  app->dabs.merge.releaseRegionFilter = [&](App&) { ++released; };
  press();
  ASSERT_TRUE(plotShape(*app, line(20, 20, 40, 20)));
  EXPECT_EQ(weight(30, 20), 50) << "lowered to the tile";
  EXPECT_EQ(mask(30, 20), 50);
  const DabBox& box = app->dabs.lastBox;
  ASSERT_EQ(filtered.size(), 1u);
  EXPECT_EQ(filtered[0], (Rect{box.firstColumn, box.firstRow, box.endColumn, box.endRow}));
  EXPECT_EQ(released, 1);

  // Fills the last box in both planes; the column at `endColumn` lies outside the box and stays 0.
  clearBox(*app, 7);
  EXPECT_EQ(weight(30, 20), 7);
  EXPECT_EQ(mask(box.firstColumn, 39 - box.firstRow), 7);
  EXPECT_EQ(weight(box.endColumn, 20), 0);
}

TEST_F(DabsTest, ACategoryMergeStepTakesOverThePass) {
  std::vector<Rect> merged;
  // The merge step receives only the region. The default painting does not run, so the pixel stays
  // grey and the weight stays untouched at 255.
  app->dabs.merge.mergeStep = [&](App&, const Rect& r) { merged.push_back(r); };
  press();
  ASSERT_TRUE(plotShape(*app, line(20, 20, 40, 20)));
  EXPECT_EQ(merged.size(), 1u);
  EXPECT_FALSE(painted(30, 20));
  EXPECT_EQ(weight(30, 20), 255);
}

}  // namespace
}  // namespace q24
