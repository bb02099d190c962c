/*
 * Chooses clone points by Ctrl+Shift clicks on two 8 x 6 pages. It checks that no tool press or
 * painting happens and that a beep confirms the choice. Fixed strokes read the clicked pixel at
 * every stroke start, while Aligned strokes shift the point by the brush's travel. The marker is
 * sized by the pen and removed at stroke end. A missing point gives message 13, and resizing or
 * closing the source page clears the source.
 */
#include "core/paint/CloneSource.h"

#include "core/pages/PageOps.h"
#include "core/testing/AppFixture.h"
#include "core/view/Overlay.h"

namespace q24 {
namespace {

// Two 8 x 6 pages; page 0's backup has a marked pixel at (5, 2).
class CloneSourceTest : public AppFixture {
 protected:
  CloneSourceTest() {
    EXPECT_TRUE(newImage(8, 6));
    EXPECT_TRUE(newImage(8, 6));
    app->pages.record(0).backup.view().pixel(5, 2)[1] = 77;
  }
  void ctrlShiftClick(int slot, int x, int y) {
    app->pageMouseDown(slot, {x, y, 0, 0, MouseButton::Left, true, true, false});
    app->pageMouseUp(slot, {x, y, 0, 0, MouseButton::Left, true, true, false});
  }
};

TEST_F(CloneSourceTest, CtrlShiftClickChoosesThePointAndPaintsNothing) {
  int presses = 0;
  app->hooks.toolPress = [&](App&, const MouseInput&) { ++presses; };
  ctrlShiftClick(0, 5, 2);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(port.beeps, 1);
  EXPECT_EQ(app->paint.clone.slot, 0);
  const auto address = cloneAddress(*app);
  ASSERT_TRUE(address);
  // Before any stroke, the address read at its own start coordinates is the clone point itself.
  EXPECT_EQ(address->pixel(address->startX, address->startY)[1], 77);
}

TEST_F(CloneSourceTest, FixedStartsAtThePointAlignedKeepsTheOffset) {
  ctrlShiftClick(0, 5, 2);
  app->brush.current.record.penSize = 4;
  ASSERT_TRUE(cloneStrokeStart(*app, ColourSource::ImageFixed, 1, 1));
  auto a = cloneAddress(*app);
  EXPECT_EQ(a->pixel(1, 1)[1], 77) << "the stroke start copies the clicked point";
  const OverlayItem* marker = app->pages.record(0).overlay.findId(kCloneMarkerId);
  ASSERT_NE(marker, nullptr);
  // The marker's box takes the pen size, 4.
  EXPECT_EQ(marker->box.width(), 4);
  cloneStrokeEnd(*app);
  EXPECT_EQ(app->pages.record(0).overlay.findId(kCloneMarkerId), nullptr);

  ASSERT_TRUE(cloneStrokeStart(*app, ColourSource::ImageFixed, 3, 3));
  EXPECT_EQ(cloneAddress(*app)->pixel(3, 3)[1], 77) << "fixed: every stroke starts at the point";
  cloneStrokeEnd(*app);

  ASSERT_TRUE(cloneStrokeStart(*app, ColourSource::ImageAligned, 6, 4));
  // The start moved from (3, 3) to (6, 4): x 5 + 3 = 8 wraps to 0, and y 2 + 1 = 3.
  EXPECT_EQ(app->paint.clone.pointX, 0) << "moved by (3, 1), wrapped at width 8";
  EXPECT_EQ(app->paint.clone.pointY, 3);
  // With the point at (0, 3) and the start at (6, 4), brush (3, 3) reads (0 - 3, 3 - 1), which
  // wraps to (5, 2), the marked pixel.
  EXPECT_EQ(cloneAddress(*app)->pixel(3, 3)[1], 77) << "the source keeps its offset to the brush";
}

TEST_F(CloneSourceTest, WithoutAPointTheStrokeShowsMessage13) {
  EXPECT_FALSE(cloneStrokeStart(*app, ColourSource::ImageFixed, 1, 1));
  EXPECT_EQ(port.messagesShown, (std::vector<int>{13}));
}

TEST_F(CloneSourceTest, ClosingOrResizingTheSourcePageClearsIt) {
  ctrlShiftClick(0, 5, 2);
  app->pages.setCurrent(0);
  // The resize rebuilds page 0's backup plane, so the stored data pointer and size no longer
  // match.
  ASSERT_TRUE(resizePlanes(*app, 10, 10));
  EXPECT_FALSE(cloneAddress(*app)) << "the planes were rebuilt";
  EXPECT_FALSE(app->paint.clone.chosen());

  ctrlShiftClick(0, 5, 2);
  // A second choice moves the source to slot 1.
  ctrlShiftClick(1, 1, 1);
  EXPECT_EQ(app->paint.clone.slot, 1);
  // The close runs the page-closing hook, which clears a source that lies on the current slot.
  app->settingsClick(8);  // close the current page, slot 1
  EXPECT_FALSE(app->paint.clone.chosen());
}

}  // namespace
}  // namespace q24
