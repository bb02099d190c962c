/*
 * Drives the App's page mouse routing and checks the colour probe, the coordinate read-out, the
 * colour picked by a Ctrl click, and panning. Each test starts from the constructor's 20 x 20 page
 * in slot 0 with one pixel set. at() builds a left-button event whose screen point is the image
 * point shifted by (100, 200), so equal image points give equal screen points.
 */
#include "core/testing/AppFixture.h"
#include "core/view/ViewGeometry.h"

namespace q24 {
namespace {

// A 20 x 20 black page with one coloured pixel at (3, 4).
class MouseRoutingTest : public AppFixture {
 protected:
  MouseRoutingTest() {
    app->newImage.colorIndex = 1;
    EXPECT_TRUE(newImage(20, 20));
    std::uint8_t* p = page().image.view().pixel(3, 4);
    p[0] = 10;  // blue
    p[1] = 20;
    p[2] = 30;  // red
  }
  PageRecord& page() { return app->pages.record(0); }
  static MouseInput at(int x, int y, bool ctrl = false) {
    return {x, y, 100 + x, 200 + y, MouseButton::Left, false, ctrl, false};
  }
};

TEST_F(MouseRoutingTest, ProbeShowsTheDisplayedColourOnlyWhileIdle) {
  app->pageMouseMove(0, at(3, 4));
  // The bytes 10, 20 and 30, stored blue first, read back with red 0x1E in the low byte.
  EXPECT_EQ(app->shell.probeColor.windows, 0x0A141Eu);
  app->pageMouseMove(0, at(-2, 4));
  EXPECT_EQ(app->shell.probeColor.windows, kViewBackground) << "beside the image";

  app->pageMouseDown(0, at(5, 5, true));  // panning
  app->pageMouseMove(0, at(3, 4, true));
  EXPECT_EQ(app->shell.probeColor.windows, kViewBackground);
  // The press made the page non-idle, so the probe stays unchanged while the X/Y read-out still
  // updates.
  EXPECT_EQ(port.status[1], " X = 3 Y = 4") << "the read-out runs while panning";
  // The screen point differs from the press at (5, 5), so this release picks no colour.
  app->pageMouseUp(0, at(3, 4, true));

  app->shell.selectionPopup = true;
  app->pageMouseMove(0, at(0, 0));
  EXPECT_EQ(app->shell.probeColor.windows, kViewBackground);
}

TEST_F(MouseRoutingTest, CtrlClickPicksWhatTheViewShowsWithAnyButton) {
  MouseInput click = at(25, 3, true);
  click.button = MouseButton::Middle;
  // With Ctrl held, any button starts panning; the press at (25, 3) lies outside the 20-pixel-wide
  // image.
  app->pageMouseDown(0, click);
  // A release at the press point with a non-left button sets the background colour.
  app->pageMouseUp(0, click);
  EXPECT_EQ(app->colors.background.windows, kViewBackground) << "outside the image";

  app->pageMouseDown(0, at(3, 4, true));
  MouseInput release = at(3, 4, false);  // Ctrl let go before the release
  app->pageMouseUp(0, release);
  EXPECT_EQ(app->colors.foreground.windows, 0x0A141Eu);
  EXPECT_EQ(page().dragState, kDragIdle);
}

TEST_F(MouseRoutingTest, PanningUsesTheWindowsZoomFactorAndNeedsCtrlHeld) {
  app->shell.zoomFactor = page().view.zoom = 400;
  app->pageMouseDown(0, at(10, 10, true));
  app->pageMouseMove(0, at(12, 9, false));
  EXPECT_EQ(page().view.originX, 0) << "Ctrl released: no pan";
  app->pageMouseMove(0, at(12, 9, true));
  // f = 400 * 0.01 = 4, so originX = 0 + (10 - 12) * 4 = -8 and originY = 0 + (10 - 9) * 4 = 4.
  EXPECT_EQ(page().view.originX, -8);
  EXPECT_EQ(page().view.originY, 4);
  app->pageMouseUp(0, at(12, 9, true));
  EXPECT_EQ(app->colors.foreground.windows, 0xFFFFFFu) << "a drag picks nothing";
}

TEST_F(MouseRoutingTest, LeftPressWithTheSelectionPopupIsLeftToTheSelection) {
  int presses = 0;
  app->hooks.toolPress = [&](App&, const MouseInput&) { ++presses; };
  app->shell.selectionPopup = true;
  // The popup check comes before the Ctrl check, so a left press leaves the page idle.
  app->pageMouseDown(0, at(1, 1, true));
  EXPECT_EQ(page().dragState, kDragIdle);
  MouseInput right = at(1, 1, true);
  right.button = MouseButton::Right;
  // A right press skips that check and pans; neither press reaches toolPress.
  app->pageMouseDown(0, right);
  EXPECT_EQ(page().dragState, kDragPanning);
  EXPECT_EQ(presses, 0);
}

TEST_F(MouseRoutingTest, ReadOutFollowsThePointerOverAnotherPagesView) {
  app->newImage.colorIndex = 0;
  // The second page becomes current in slot 1, while the moves below go to slot 0.
  ASSERT_TRUE(newImage(5, 5));
  app->pageMouseMove(0, at(3, 4));
  EXPECT_EQ(port.status[1], " X = 3 Y = 4");
  EXPECT_EQ(page().lastPointer, QPoint(3, 4));
  EXPECT_EQ(app->shell.probeColor.windows, 0x0A141Eu);
  EXPECT_EQ(app->pages.currentSlot(), 1) << "a move switches nothing";
}

}  // namespace
}  // namespace q24
