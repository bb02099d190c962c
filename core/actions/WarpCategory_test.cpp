/*
 * Tests the Warp category through mouse events on a 60 x 40 page whose pixels encode their own
 * position, so a warped pixel shows where it came from. The tests follow a drag from press through
 * preview to release, its single undo step, the circle radius of the preview, the kinds that
 * change nothing, the dropping of the preview when the category or page changes or a pan cuts the
 * drag short, strength presets, book pages, the Waves popup and batch arguments.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/actions/warp/WarpAction.h"
#include "core/app/App.h"
#include "core/app/MouseInput.h"
#include "core/pages/undo/Undo.h"
#include "core/paint/strokes/ToolMenus.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

class WarpCategoryTest : public AppFixture {
 protected:
  WarpCategoryTest() {
    EXPECT_TRUE(newImage(60, 40));
    // Blue = column, green = row from the top.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) {
        std::uint8_t* p = page().image.view().pixel(x, y);
        p[0] = std::uint8_t(x);
        p[1] = std::uint8_t(y);
        // Red is a constant 9 so imageIsOriginal can also see a change that leaves blue and green
        // alone.
        p[2] = 9;
      }
    // The backup must match the image before any warp reads from it.
    page().backup.copyFrom(page().image);
    app->runHandler(QStringLiteral("Common_LBClick"), kWarpCategory);
  }
  PageRecord& page() { return *app->pages.current(); }
  WarpOptions& options() { return app->actions.blocks.warp; }
  MouseInput at(int x, int y) {
    MouseInput in;
    in.x = x;
    in.y = y;
    return in;
  }
  // Compares every pixel with the pattern the fixture wrote.
  bool imageIsOriginal() {
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) {
        const std::uint8_t* p = page().image.view().pixel(x, y);
        if (p[0] != x || p[1] != y || p[2] != 9) return false;
      }
    return true;
  }
  // Counts only overlay entries that carry the stroke preview id.
  int previewItems() {
    int n = 0;
    for (const auto& e : page().overlay.entries()) n += e.item.id == kStrokePreviewId;
    return n;
  }
};

TEST_F(WarpCategoryTest, ADragPreviewsThenWarpsOnReleaseAsOneUndoStep) {
  options().kind = warp::kMove;
  app->pageMouseDown(0, at(10, 10));
  EXPECT_EQ(page().dragState, kDragWarp);
  app->pageMouseMove(0, at(20, 15));
  EXPECT_EQ(previewItems(), 2);  // the line and its handles
  // Moving only draws the preview; the image stays unchanged until release.
  EXPECT_TRUE(imageIsOriginal());

  app->pageMouseUp(0, at(20, 15));
  EXPECT_EQ(previewItems(), 0);
  EXPECT_EQ(page().dragState, kDragIdle);
  const std::uint8_t* e = page().image.view().pixel(20, 15);
  // Blue 10 and green 10 at (20, 15) show the pixel came from the press point (10, 10).
  EXPECT_EQ(e[0], 10);  // E shows what lay under S
  EXPECT_EQ(e[1], 10);
  // After release the backup holds the warped image too.
  EXPECT_EQ(std::memcmp(page().image.data(), page().backup.data(), page().image.view().byteSize()),
            0);
  EXPECT_EQ(port.cursor, CursorKind::Default);

  ASSERT_TRUE(undoPossible(*app));
  undoLast(*app);
  EXPECT_TRUE(imageIsOriginal());
}

TEST_F(WarpCategoryTest, CircleKindsAddTheRadiusOfTheWarp) {
  options().kind = warp::kBlob;
  app->pageMouseDown(0, at(30, 20));
  app->pageMouseMove(0, at(33, 24));
  ASSERT_EQ(previewItems(), 3);
  const OverlayItem* circle = page().overlay.findId(kStrokePreviewId);
  ASSERT_EQ(circle->shape, OverlayShape::Ellipse);
  // The drag is 3 across and 4 down, so the radius is √(3² + 4²) = 5 and the box is 10 wide.
  EXPECT_DOUBLE_EQ(circle->box.width(), 10);  // radius 5, not max(|dx|, |dy|) = 4
  app->pageMouseUp(0, at(33, 24));
}

TEST_F(WarpCategoryTest, EmptyDragsAndControlPointKindsChangeNothing) {
  options().kind = warp::kInsideTwirl;  // dragged right: no turn
  app->pageMouseDown(0, at(10, 10));
  app->pageMouseUp(0, at(30, 10));
  EXPECT_TRUE(imageIsOriginal());
  // A drag that warps nothing still leaves an undo step.
  EXPECT_TRUE(undoPossible(*app)) << "the step is recorded all the same";

  for (const int kind : {warp::kFieldWarping, warp::kQuadrangle, warp::kMesh}) {
    options().kind = kind;
    app->pageMouseDown(0, at(10, 10));
    // These kinds start no drag at all on a press.
    EXPECT_EQ(page().dragState, kDragIdle) << kind;
    app->pageMouseUp(0, at(30, 20));
    EXPECT_TRUE(imageIsOriginal()) << kind;
  }
}

TEST_F(WarpCategoryTest, ACategorySwitchMidDragDropsThePreviewAndWarpsNothing) {
  options().kind = warp::kSmear;
  app->pageMouseDown(0, at(10, 10));
  app->pageMouseMove(0, at(25, 12));
  // Choosing category 1 in the middle of a drag clears the preview and the drag state, so the
  // release warps nothing.
  app->runHandler(QStringLiteral("Common_LBClick"), 1);
  EXPECT_EQ(previewItems(), 0);
  EXPECT_EQ(page().dragState, kDragIdle);
  app->pageMouseUp(0, at(25, 12));
  EXPECT_TRUE(imageIsOriginal());
}

TEST_F(WarpCategoryTest, APageSwitchMidDragDropsThePreviewToo) {
  options().kind = warp::kSmear;
  PageRecord* first = &page();
  app->pageMouseDown(0, at(10, 10));
  app->pageMouseMove(0, at(25, 12));
  // Making a new page ends the first page's drag and empties its overlay.
  ASSERT_TRUE(newImage(20, 20));
  EXPECT_EQ(first->dragState, kDragIdle);
  EXPECT_TRUE(first->overlay.empty());
}

TEST_F(WarpCategoryTest, ADragCutShortByPanningLeavesNoPreviewAtTheNextPress) {
  options().kind = warp::kSmear;
  app->pageMouseDown(0, at(10, 10));
  MouseInput pan = at(12, 12);
  // A ctrl right-button press and release pans, which cuts the open warp drag short.
  pan.ctrl = true;
  pan.button = MouseButton::Right;
  app->pageMouseDown(0, pan);
  app->pageMouseUp(0, pan);
  app->pageMouseDown(0, at(30, 20));
  // The new press shows only its own two preview items, none left from the cut drag.
  EXPECT_EQ(previewItems(), 2);
  app->pageMouseUp(0, at(30, 20));
  EXPECT_EQ(previewItems(), 0);
}

TEST_F(WarpCategoryTest, PresetsSetTheStrengthAndCustomKeepsTheKindsOwn) {
  options().kind = warp::kRipples;
  EXPECT_EQ(warpStrength(options(), warp::kRipples), 100);  // "Medium"
  warpPresetClick(*app, 3);
  warpStrengthEdited(*app, 420);
  // Presets 0, 1 and 2 give 200, 100 and 50; preset 3 keeps the custom 420.
  for (const auto& [preset, strength] : {std::pair{0, 200}, {1, 100}, {2, 50}, {3, 420}}) {
    warpPresetClick(*app, preset);
    EXPECT_EQ(warpStrength(options(), warp::kRipples), strength) << preset;
  }
  warpPresetClick(*app, 2);
  warpStrengthEdited(*app, 7);  // the edit is disabled under a preset
  warpPresetClick(*app, 3);
  EXPECT_EQ(warpStrength(options(), warp::kRipples), 420);
  // Each kind keeps its own strength; Blob still has the Medium 100.
  EXPECT_EQ(warpStrength(options(), warp::kBlob), 100) << "kinds keep their own";
}

TEST_F(WarpCategoryTest, BookPagesAndTheWavesPopupFollowTheKind) {
  const std::pair<int, int> pages[] = {
      {warp::kMove, 2},  {warp::kSmear, 0},      {warp::kImplode, 0},      {warp::kFullTwirl, 2},
      {warp::kWaves, 2}, {warp::kQuadrangle, 1}, {warp::kFieldWarping, 3}, {warp::kMesh, 4}};
  for (const auto& [kind, bookPage] : pages) EXPECT_EQ(warpBookPage(kind), bookPage) << kind;

  options().kind = warp::kBlob;
  // Only Waves opens a tool menu from the line button.
  warpLineClick(*app);
  EXPECT_EQ(currentToolMenu(*app), QString());
  options().kind = warp::kWaves;
  warpLineClick(*app);
  EXPECT_EQ(currentToolMenu(*app), QLatin1String(kWavesMenu));
  EXPECT_EQ(toolCaption(*app), QLatin1String("Waves vertical"));
  // Choosing popup item 1 sets waves to 1 and changes the caption.
  app->runHandler(QStringLiteral("WarpWavesClick"), 1);
  EXPECT_EQ(options().waves, 1);
  EXPECT_EQ(toolCaption(*app), QLatin1String("Waves horizontal"));
}

TEST_F(WarpCategoryTest, BatchArgumentsRefuseControlPointKindsAndMakeAStrengthCustom) {
  QStringList arguments{"strength=300", "kind=Blob", "start=1,2", "end=3,4"};
  QString error;
  // The strength given in the batch becomes the custom strength of the chosen kind only.
  ASSERT_TRUE(warpBatchArguments(*app, arguments, error));
  ASSERT_TRUE(applyParamArguments(warpBlock(*app), warpParams(), arguments, error));
  EXPECT_EQ(warpStrength(options(), warp::kBlob), 300);
  EXPECT_EQ(warpStrength(options(), warp::kSplash), 100) << "only the chosen kind's";
  EXPECT_EQ(options().start[1], 2);
  QStringList field{"kind=Quadrangle", "start=1,2", "end=3,4"};
  // Quadrangle is refused and the error starts with the refused argument.
  EXPECT_FALSE(warpBatchArguments(*app, field, error));
  EXPECT_TRUE(error.startsWith(QLatin1String("kind=Quadrangle"))) << error.toStdString();
  QStringList missing{"kind=Move", "start=1,2"};
  EXPECT_FALSE(warpBatchArguments(*app, missing, error));
  // Move needs an end point as well as a start.
  EXPECT_TRUE(error.startsWith(QLatin1String("end is required"))) << error.toStdString();
}

}  // namespace
}  // namespace q24
