/*
 * Drives the standard-shapes tools end to end by sending press, move and release events through
 * the App's page mouse entry points, the path the views use, then reading the page's image,
 * backup, overlay and undo store. Each test starts from the fixture's page and hard brush of size
 * 3. Helpers choose a tool by its menu place, build mouse input and count painted pixels. A
 * committed stroke shows as the image plane equalling the backup plane, and a preview shows as an
 * overlay item with the stroke preview id.
 */
#include "core/paint/strokes/StrokeTools.h"

#include <vector>

#include "core/app/App.h"
#include "core/paint/brush/BrushModel.h"
#include "core/testing/AppFixture.h"
#include "kernels/numerics/FixedPoint.h"
#include "kernels/numerics/Random.h"

namespace q24 {
namespace {

// Tool places in the standard-shapes menu.
constexpr int kFreeHandItem = 0;
// Menu places handed to the PMenu12Click handler, not ToolCode values: free hand is place 0 but
// code 22.
constexpr int kLineItem = 2;
constexpr int kRectFilledItem = 4;
constexpr int kGradientItem = 13;

// A 100 x 60 black page, a hard round brush of 3 at step 1, white on black.
class StrokeToolsTest : public AppFixture {
 protected:
  // The program random is seeded with 7 so that anything random in a stroke repeats from run to
  // run; the brush fields are set directly, so updateDerivedFields runs before any stroke reads
  // them.
  StrokeToolsTest() {
    app->newImage.colorIndex = 1;
    EXPECT_TRUE(newImage(100, 60));
    programRandom().seed(7);
    BrushRecord& b = brush();
    b.kind = 2;
    b.penSize = 3;
    b.step = 1;
    updateDerivedFields(b);
  }
  BrushRecord& brush() { return app->brush.current.record; }
  PageRecord& page() { return *app->pages.current(); }
  // Runs the menu's click handler by name with the item's place, as a menu click would.
  void chooseTool(int item) { app->runHandler(QStringLiteral("PMenu12Click"), item); }

  // Screen coordinates are kept 500 and 400 away from the image ones, so a handler that reads the
  // wrong pair draws in the wrong place.
  MouseInput at(int x, int y, bool shift = false, bool ctrl = false) const {
    return {x, y, 500 + x, 400 + y, MouseButton::Left, shift, ctrl, false};
  }
  void press(int x, int y, bool shift = false) { app->pageMouseDown(slot(), at(x, y, shift)); }
  void move(int x, int y) { app->pageMouseMove(slot(), at(x, y)); }
  void release(int x, int y) { app->pageMouseUp(slot(), at(x, y)); }
  // Only one move is sent: free hand must join press and move point by itself, and the drag tools
  // preview at the move and draw at the release.
  void drag(QPoint from, QPoint to, bool shift = false) {
    press(from.x(), from.y(), shift);
    move(to.x(), to.y());
    release(to.x(), to.y());
  }
  int slot() const { return app->pages.currentSlot(); }

  const std::uint8_t* pixel(int x, int y) { return page().image.view().pixel(x, y); }
  // Any non-zero byte among the first three counts, so on the black page every brush colour
  // registers.
  bool painted(int x, int y) {
    const std::uint8_t* p = pixel(x, y);
    return p[0] || p[1] || p[2];
  }
  int paintedCount() {
    int n = 0;
    for (int y = 0; y < page().height; ++y)
      for (int x = 0; x < page().width; ++x) n += painted(x, y);
    return n;
  }
  // Compares every byte of the image plane with the backup plane; the tests read equality as the
  // stroke having been committed.
  bool imageIsBackup() {
    const PlaneView& a = page().image.view();
    return std::equal(a.data, a.data + a.byteSize(), page().backup.view().data);
  }
};

// A single move from x 10 to 80 must paint all 71 pixels of row 30, so the segment is filled in
// between samples; row 20 lies beyond a brush of size 3.
TEST_F(StrokeToolsTest, QuickFreeHandMovePaintsAContinuousLineThatStaysAfterTheRelease) {
  chooseTool(kFreeHandItem);
  drag({10, 30}, {80, 30});
  for (int x = 10; x <= 80; ++x) EXPECT_TRUE(painted(x, 30)) << x;
  EXPECT_FALSE(painted(50, 20));
  EXPECT_TRUE(imageIsBackup()) << "committed at the release";
  EXPECT_EQ(page().dragState, kDragIdle);
}

// The stroke runs 5 pixels past the 100-wide page and must come back at x 0..5; the second stroke
// runs 5 rows past the 60-high bottom without wrap, and nothing may appear at the top.
TEST_F(StrokeToolsTest, WrapFreeHandContinuesAtTheOppositeEdge) {
  app->paint.draw.wrapFreeHand = true;
  chooseTool(kFreeHandItem);
  drag({90, 30}, {105, 30});
  EXPECT_TRUE(painted(99, 30));
  for (int x = 0; x <= 5; ++x) EXPECT_TRUE(painted(x, 30)) << x;
  EXPECT_FALSE(painted(20, 30));

  app->paint.draw.wrapFreeHand = false;
  drag({50, 50}, {50, 65});
  EXPECT_FALSE(painted(50, 2)) << "without wrap nothing comes back at the top";
}

// The pointer goes to (60, 40) and back to (50, 40): the preview follows the last point at the
// pixel centre, and (55, 40) staying unpainted after the release shows the earlier preview left no
// trace in the image.
TEST_F(StrokeToolsTest, ShapePreviewsStayInTheOverlayUntilTheRelease) {
  chooseTool(kLineItem);
  press(10, 10);
  move(60, 40);
  move(50, 40);
  const OverlayItem* preview = page().overlay.findId(kStrokePreviewId);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->shape, OverlayShape::Line);
  EXPECT_EQ(preview->points.back(), QPointF(50.5, 40.5));
  EXPECT_EQ(paintedCount(), 0) << "the preview never reaches the image plane";
  EXPECT_TRUE(imageIsBackup());

  release(50, 40);
  EXPECT_EQ(page().overlay.findId(kStrokePreviewId), nullptr);
  EXPECT_TRUE(painted(30, 25));
  EXPECT_FALSE(painted(55, 40));
  EXPECT_TRUE(imageIsBackup());
}

// Esc during a line, shape or gradient drag: the preview goes, the release
// draws nothing and no undo step is taken.
TEST_F(StrokeToolsTest, EscCancelsADragWithoutAnUndoStep) {
  // Undo steps are read from the store of the current page slot; the drag tools count a stroke
  // only at the release, so a cancelled drag must leave 0.
  const auto undoCount = [&] { return app->undoStores.pages[std::size_t(slot())].count; };
  for (int item : {kLineItem, kRectFilledItem, kGradientItem}) {
    chooseTool(item);
    press(10, 10);
    move(60, 40);
    EXPECT_TRUE(cancelStrokeDrag(*app)) << item;
    EXPECT_EQ(page().overlay.findId(kStrokePreviewId), nullptr) << item;
    release(60, 40);
    EXPECT_EQ(paintedCount(), 0) << item;
    EXPECT_EQ(undoCount(), 0) << item;
  }
  chooseTool(kLineItem);
  drag({10, 10}, {60, 40});
  EXPECT_GT(paintedCount(), 0);
  EXPECT_EQ(undoCount(), 1) << "a drawn drag still counts";
  EXPECT_FALSE(cancelStrokeDrag(*app)) << "nothing to cancel between strokes";
}

// A rectangle 2 rows high (10 to 11) halves to 0 in its smaller side, so it draws nothing, like a
// zero-width one; place 10 is the filled circle of radius 0, and a gradient whose press and
// release coincide also draws nothing.
TEST_F(StrokeToolsTest, ZeroSizedShapesAndGradientsDrawNothing) {
  struct Case {
    int item;
    QPoint from, to;
  };
  const Case cases[] = {
      {kRectFilledItem, {10, 10}, {40, 11}},  // half the smaller side is 0
      {kRectFilledItem, {10, 10}, {10, 40}},
      {10, {30, 30}, {30, 30}},  // filled circle of radius 0
      {kGradientItem, {30, 30}, {30, 30}},
  };
  for (const Case& c : cases) {
    chooseTool(c.item);
    drag(c.from, c.to);
    EXPECT_EQ(paintedCount(), 0) << c.item;
  }
  chooseTool(kRectFilledItem);
  drag({10, 10}, {40, 12});
  EXPECT_GT(paintedCount(), 0) << "two rows high is a shape";
}

// The ramp runs from x 20 to 80 and must never fall along row 10; (90, 55) lies past the release
// and is full. At x 50, halfway, byte 1 must sit between 100 and 160 on the bottom row too, so the
// ramp does not depend on the row.
TEST_F(StrokeToolsTest, GradientRampsFromThePressToTheReleasePoint) {
  chooseTool(kGradientItem);
  drag({20, 30}, {80, 30});
  EXPECT_FALSE(painted(10, 30));
  EXPECT_FALSE(painted(20, 0)) << "the press side stays as it was";
  EXPECT_EQ(pixel(90, 55)[1], 255);
  int last = 0;
  for (int x = 20; x <= 80; ++x) {
    EXPECT_GE(pixel(x, 10)[1], last) << x;
    last = pixel(x, 10)[1];
  }
  EXPECT_GT(pixel(50, 59)[1], 100);
  EXPECT_LT(pixel(50, 59)[1], 160);

  // "Mixed" blends foreground and background even with this simple brush.
  app->paint.draw.colourSource = 2;
  // Both planes are cleared so the second gradient starts from a black, committed page; unequal
  // bytes 0 and 1 at the middle show the background colour mixed in.
  app->colors.background.set(0xFF0000);  // blue
  page().image.fill(0, 0, 0);
  page().backup.fill(0, 0, 0);
  drag({20, 30}, {80, 30});
  const std::uint8_t* middle = pixel(50, 30);
  EXPECT_NE(middle[0], middle[1]) << int(middle[0]) << " " << int(middle[1]);
  EXPECT_FALSE(app->paint.drawWork.mixAnyBrush);
}

// The red Shift stroke over the white one must leave (25, 20) with bytes 0 and 2 both at 255,
// while the vertical Shift stroke colours only pixels not yet painted, such as (25, 28).
TEST_F(StrokeToolsTest, ShiftStrokesDoNotRepaintWhatTheAccumulationAlreadyHas) {
  chooseTool(kFreeHandItem);
  drag({10, 20}, {40, 20});
  app->colors.foreground.set(0x0000FF);  // red
  drag({10, 20}, {40, 20}, true);
  EXPECT_EQ(pixel(25, 20)[2], 255);
  EXPECT_EQ(pixel(25, 20)[0], 255) << "still white";
  drag({25, 10}, {25, 30}, true);
  EXPECT_EQ(pixel(25, 28)[0], 0) << "new pixels take the new colour";

  drag({10, 20}, {40, 20});
  EXPECT_EQ(pixel(15, 20)[0], 0) << "a press without Shift starts afresh";
  EXPECT_EQ(pixel(15, 20)[2], 255);
}

// Items 1, 2 and 3 are Out, In and Out-and-back. The size moves by 1 per segment and holds at the
// end of its range: Out from 10 goes down to 4, In from 10 starts at 5 and climbs back to 10, and
// Out-and-back turns at 4. With a target above the size it grows; 2 to 1 reaches 1 at once. Every
// case must restore the pen size at the release.
TEST_F(StrokeToolsTest, SizeFadingStopsAtTheTargetFromEitherSide) {
  struct Case {
    int fading;  // combo item
    int size, target;
    std::vector<int> sizes;  // after each mouse sample
  };
  const Case cases[] = {
      {1, 10, 4, {9, 8, 7, 6, 5, 4, 4, 4}},
      {2, 10, 4, {5, 6, 7, 8, 9, 10, 10, 10}},
      {3, 10, 4, {9, 8, 7, 6, 5, 4, 4, 5}},
      {1, 4, 10, {5, 6, 7, 8, 9, 10, 10, 10}},
      {1, 2, 1, {1, 1, 1}},
  };
  chooseTool(kFreeHandItem);
  for (const Case& c : cases) {
    brush().penSize = c.size;
    brush().sizeFadeTarget = c.target;
    brush().sizeFading = c.fading;
    press(10, 10);
    std::vector<int> sizes;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      move(12 + 2 * int(i), 10);
      sizes.push_back(brush().penSize);
    }
    release(30, 10);
    EXPECT_EQ(sizes, c.sizes) << c.fading << " " << c.size << " -> " << c.target;
    EXPECT_EQ(brush().penSize, c.size) << "restored at the release";
  }

  // Capacity fading on its own: one segment lowers the capacity to the exact value checked, and
  // the release puts back full scale.
  brush().sizeFading = 0;
  brush().capacityFading = 1;
  brush().capacityFadeTarget = 0;
  press(10, 10);
  move(12, 10);
  EXPECT_EQ(brush().capacity, kFullScale - 41943);
  release(12, 10);
  EXPECT_EQ(brush().capacity, kFullScale);
}

// Ctrl with the zoom at 200: a drag moves the view origin and neither paints nor changes the
// foreground.
TEST_F(StrokeToolsTest, CtrlDragPansWithoutPaintingOrPicking) {
  chooseTool(kFreeHandItem);
  app->shell.zoomFactor = 200;
  app->pageMouseDown(slot(), at(30, 30, false, true));
  app->pageMouseMove(slot(), at(40, 30, false, true));
  app->pageMouseUp(slot(), at(40, 30, false, true));
  EXPECT_EQ(paintedCount(), 0);
  EXPECT_EQ(page().view.originX, -20);
  EXPECT_EQ(app->colors.foreground.windows, 0xFFFFFFu);

  // A Ctrl click without motion picks the pixel: byte 1 set to 99 reads back as 0x006300, and the
  // single painted pixel is the one the test wrote.
  page().image.view().pixel(5, 5)[1] = 99;
  app->pageMouseDown(slot(), at(5, 5, false, true));
  app->pageMouseUp(slot(), at(5, 5, false, true));
  EXPECT_EQ(app->colors.foreground.windows, 0x006300u) << "a click picks";
  EXPECT_EQ(paintedCount(), 1);
}

// A right press and release pops up the standard-shapes menu and paints nothing.
TEST_F(StrokeToolsTest, RightReleasePopsUpTheToolMenu) {
  MouseInput right = at(5, 5);
  right.button = MouseButton::Right;
  app->pageMouseDown(slot(), right);
  app->pageMouseUp(slot(), right);
  EXPECT_EQ(port.popups, std::vector<QString>{QStringLiteral("PMenu12")});
  EXPECT_EQ(paintedCount(), 0);
}

}  // namespace
}  // namespace q24
