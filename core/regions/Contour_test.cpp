/*
 * Tests the contour module through an app fixture. The tests cover creation from the image's blue
 * channel, inversion, blurred weights with zero padding, the hit latch and its bounds, the status
 * text across page switches, "Clear Image" and resizing, the aspect-preserving preview, and the
 * reset group. A derived fixture draws red lines across a contour at x = 50 and checks where
 * strokes stop.
 */
#include "core/regions/Contour.h"

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/pages/FileCommands.h"
#include "core/pages/PageOps.h"
#include "core/paint/DrawCategory.h"
#include "core/paint/brush/BrushModel.h"
#include "core/paint/strokes/Dabs.h"
#include "core/testing/AppFixture.h"
#include "kernels/numerics/Random.h"
#include "kernels/paint/Bgr.h"

namespace q24 {
namespace {

class ContourTest : public AppFixture {
 protected:
  PageRecord& page() { return *app->pages.current(); }
  // A contour of the page's size, all `value`, made through the image plane's
  // blue channel as the contour dialog makes it.
  void makeContour(std::uint8_t value) {
    // The backup copy afterwards puts the image plane back, so only the contour keeps the filled
    // value.
    page().image.fill(value, 7, 9);
    ASSERT_TRUE(createContour(*app));
    page().image.copyFrom(page().backup);
  }
  // `row(y)` takes y from the top; the hit test shows image row 0 is stored row height − 1.
  std::uint8_t& contourAt(int x, int y) { return page().contour.view().row(y)[x]; }
  std::uint8_t storedWeight(int x, int storedRow) {
    return page().weight.view().storedRow(storedRow)[x];
  }
};

TEST_F(ContourTest, CreateCopiesTheBlueChannelAndInvertFlipsEveryByte) {
  ASSERT_TRUE(newImage(5, 4));
  page().image.fill(0, 0, 0);
  page().image.view().pixel(3, 1)[0] = 200;  // blue
  page().image.view().pixel(2, 2)[2] = 90;   // red: not copied
  ASSERT_TRUE(createContour(*app));
  EXPECT_EQ(contourAt(3, 1), 200);
  EXPECT_EQ(contourAt(2, 2), 0);
  invertContour(*app);
  EXPECT_EQ(contourAt(3, 1), 55);
  EXPECT_EQ(contourAt(0, 0), 255);
  invertContour(*app);
  EXPECT_EQ(contourAt(3, 1), 200);
  EXPECT_EQ(contourAt(0, 0), 0);

  deleteContour(*app);
  EXPECT_FALSE(hasContour(*app));
  // Without a contour, the click must leave no contour behind.
  app->settingsClick(19);  // "Invert Contour" without a contour does nothing
  EXPECT_FALSE(hasContour(*app));
}

TEST_F(ContourTest, WeightsAreTheContourBlurredWithZerosBeyondTheImage) {
  ASSERT_TRUE(newImage(10, 10));
  EXPECT_FALSE(prepareContourWeights(*app));
  makeContour(255);

  app->contourSettings.blurKernel = 3;
  ASSERT_TRUE(prepareContourWeights(*app));
  // At a corner, 4 of the 9 box cells lie inside the image: 255·4/9 ≈ 113. On an edge, 6 of 9 give
  // 170; inside, all 9 give 255.
  EXPECT_EQ(storedWeight(0, 0), 113);
  EXPECT_EQ(storedWeight(5, 0), 170);
  EXPECT_EQ(storedWeight(5, 5), 255);

  // An even kernel is used as it is: 4 x 4, anchor (1, 1).
  app->contourSettings.blurKernel = 4;
  ASSERT_TRUE(prepareContourWeights(*app));
  // A 4 × 4 box with anchor 1 covers x−1..x+2. At (0,0), 3·3 of 16 cells are inside: 255·9/16 ≈
  // 143. At (9,9), 2·2 give 64, and at an edge corner 2·3 give 96.
  EXPECT_EQ(storedWeight(0, 0), 143);
  EXPECT_EQ(storedWeight(9, 9), 64);
  EXPECT_EQ(storedWeight(9, 0), 96);
  EXPECT_EQ(storedWeight(0, 9), 96);

  app->contourSettings.blur = false;
  ASSERT_TRUE(prepareContourWeights(*app));
  // With the blur off, the weights are the contour as it stands.
  EXPECT_EQ(storedWeight(0, 0), 255);
}

TEST_F(ContourTest, AOnePixelLineSpreadsOverItsNeighbours) {
  ASSERT_TRUE(newImage(10, 10));
  makeContour(0);
  for (int y = 0; y < 10; ++y) contourAt(4, y) = 255;
  app->contourSettings.blurKernel = 3;
  ASSERT_TRUE(prepareContourWeights(*app));
  for (int x : {3, 4, 5}) {
    // In the middle, 3 of the 9 cells lie on the line, giving 85. At the top or bottom row, 2 of 9
    // give 57. Two columns away, the box misses the line.
    EXPECT_EQ(storedWeight(x, 5), 85) << x;
    EXPECT_EQ(storedWeight(x, 0), 57) << x;
    EXPECT_EQ(storedWeight(x, 9), 57) << x;
  }
  EXPECT_EQ(storedWeight(2, 5), 0);
}

TEST_F(ContourTest, HitsFollowClipLatchAndBounds) {
  ASSERT_TRUE(newImage(8, 6));
  makeContour(0);
  contourAt(3, 0) = 255;  // image row 0 is stored row height - 1
  EXPECT_EQ(page().contour.view().storedRow(5)[3], 255);

  app->contourSettings.clip = false;
  // With clipping off, even a contour pixel is not a hit.
  EXPECT_FALSE(contourHit(*app, 3, 0));
  app->contourSettings.clip = true;
  EXPECT_FALSE(contourHit(*app, 4, 0));
  EXPECT_FALSE(contourHit(*app, -1, 0));
  EXPECT_TRUE(contourHit(*app, 3, 0));
  EXPECT_TRUE(page().contourHitLatch);
  EXPECT_TRUE(contourHit(*app, -5, -5));  // latched
  clearContourLatch(*app);
  // After clearing, a point outside the image is false and leaves the latch unset.
  EXPECT_FALSE(contourHit(*app, 100, 2));
  EXPECT_FALSE(page().contourHitLatch);
}

TEST_F(ContourTest, StatusShowsTheCurrentPagesContour) {
  ASSERT_TRUE(newImage(8, 6));
  EXPECT_EQ(port.status[3], "Contour: OFF");
  makeContour(255);
  updateContourStatus(*app);
  EXPECT_EQ(port.status[3], "Contour: CLIP");
  app->contourSettings.clip = false;
  updateContourStatus(*app);
  EXPECT_EQ(port.status[3], "Contour: ON");
  app->contourSettings.clip = true;

  const int first = app->pages.currentSlot();
  ASSERT_TRUE(newImage(8, 6));
  // Each page has its own contour, so a fresh page shows OFF and switching back restores CLIP.
  EXPECT_EQ(port.status[3], "Contour: OFF");
  switchToPage(*app, first);
  EXPECT_EQ(port.status[3], "Contour: CLIP");

  // "Clear Image" keeps the contour and says so.
  page().contourHitLatch = true;
  clearImage(*app);
  EXPECT_TRUE(hasContour(*app));
  EXPECT_FALSE(page().contourHitLatch);
  EXPECT_EQ(port.status[3], "Contour: CLIP");

  // Resizing the planes discards the contour, and the status follows.
  ASSERT_TRUE(resizePlanes(*app, 12, 6));
  EXPECT_FALSE(hasContour(*app));
  EXPECT_EQ(port.status[3], "Contour: OFF");
}

TEST_F(ContourTest, PreviewKeepsTheAspectInsideTheSquare) {
  ASSERT_TRUE(newImage(400, 100));
  EXPECT_TRUE(contourPreviewRect(*app).isEmpty());
  EXPECT_EQ(contourPreviewCaption(*app), "Contour empty");
  makeContour(0);
  EXPECT_EQ(contourPreviewRect(*app), QRect(0, 0, 150, 37));
  EXPECT_EQ(contourPreviewCaption(*app), "Current contour");
  // A one-pixel line stays visible, upright, in the smaller preview.
  for (int x = 0; x < 400; ++x) contourAt(x, 1) = 255;
  const QImage preview = contourPreviewPicture(*app);
  ASSERT_EQ(preview.size(), QSize(150, 37));
  // The image's row 1 falls into preview row 0, which covers page rows 0–1. Preview row 1 covers
  // rows 2–4, so the line appears once, at the top.
  EXPECT_EQ(preview.pixelColor(75, 0).value(), 255);
  EXPECT_EQ(preview.pixelColor(75, 1).value(), 0);
  EXPECT_EQ(preview.pixelColor(75, 36).value(), 0);
}

TEST_F(ContourTest, ResetGroupRestoresTheThreeSettings) {
  app->contourSettings = {false, false, 11};
  // Resetting group 20, the contour group, restores all three defaults.
  app->resetGroups.reset(20, true);
  EXPECT_TRUE(app->contourSettings.clip);
  EXPECT_TRUE(app->contourSettings.blur);
  EXPECT_EQ(app->contourSettings.blurKernel, 3);
}

// A 100 x 100 grey page, Draw "Normal" with a red foreground, a 1-pixel hard
// pen, and a contour line at x = 50.
class ContourStrokeTest : public ContourTest {
 protected:
  ContourStrokeTest() {
    EXPECT_TRUE(newImage(100, 100));
    page().image.fill(100, 100, 100);
    page().backup.copyFrom(page().image);
    app->colors.foreground.set(0x0000FF);
    drawSetup(*app);
    resetBrushFromDialog(app->brush.current);
    // The explicit kind, size and step give a 1-pixel pen that stamps at every pixel, so painted
    // pixels can be counted exactly.
    app->brush.current.record.kind = 2;
    app->brush.current.record.penSize = 1;
    app->brush.current.record.step = 1;
    programRandom().seed(5);
    makeContour(0);
    for (int y = 0; y < 100; ++y) contourAt(50, y) = 255;
  }
  void stroke(int x0, int x1) {
    page().weight.fill(0);
    page().mask.fill(0);
    strokeStartPens(*app, x0, 50);
    segment(x0, x1);
  }
  void segment(int x0, int x1) {
    ShapeGeometry g;
    g.code = ShapeCode::Line;
    g.x0 = g.boxX0 = x0;
    g.x1 = g.boxX1 = x1;
    g.y0 = g.y1 = g.boxY0 = g.boxY1 = 50;
    plotShape(*app, g);
  }
  bool painted(int x) { return bgrAt(page().image.view().pixel(x, 50)) != Bgr{100, 100, 100}; }
  int paintedCount(int from, int to) {
    int n = 0;
    for (int x = from; x < to; ++x) n += painted(x);
    return n;
  }
};

TEST_F(ContourStrokeTest, ASegmentStopsAtTheContourAndTheNextStartsAfresh) {
  stroke(10, 90);
  EXPECT_TRUE(painted(10));
  EXPECT_TRUE(painted(49));
  // The stroke's last painted pixel is 49; x = 50 is the contour, and nothing at or beyond it is
  // painted.
  EXPECT_EQ(paintedCount(50, 100), 0);
  // Continuing the shape from 60 without a new stroke start still paints; the next segment starts
  // with the latch clear.
  segment(60, 90);
  EXPECT_TRUE(painted(60));
  EXPECT_TRUE(painted(90));
}

TEST_F(ContourStrokeTest, ClipOffIgnoresTheContour) {
  app->contourSettings.clip = false;
  stroke(10, 90);
  // From 10 to 90 inclusive is 81 pixels.
  EXPECT_EQ(paintedCount(10, 91), 81);
}

TEST_F(ContourStrokeTest, AnInvertedContourStopsAStrokeAtItsFirstPosition) {
  invertContour(*app);
  stroke(10, 40);
  // After inversion, every pixel except column 50 is 255, so the stroke hits the contour at x = 10
  // and paints nothing.
  EXPECT_EQ(paintedCount(0, 100), 0);
  invertContour(*app);
  stroke(10, 40);
  // The second inversion restores the single line, so 10..40 paints all 31 pixels.
  EXPECT_EQ(paintedCount(10, 41), 31);
}

// Every ring of a soft segment stops where the segment meets the contour, so
// the segment is painted up to there at full strength.
TEST_F(ContourStrokeTest, ASoftSegmentPaintsEveryRingUpToTheContour) {
  resetBrushFromDialog(app->brush.current);
  setBrushControl(app->brush.current, BrushControl::PenSize, 20);
  setBrushControl(app->brush.current, BrushControl::Step, 1);
  stroke(10, 90);
  const auto red = [&](int x) { return page().image.view().pixel(x, 50)[2]; };
  EXPECT_EQ(red(45), 255);
  EXPECT_EQ(red(30), 255);
  // Pixels past the contour keep the grey 100 in their red channel.
  EXPECT_EQ(red(62), 100) << "stamps end before the contour, their rings a radius later";
  EXPECT_EQ(red(80), 100);
}

TEST_F(ContourStrokeTest, AShapeAfterABlockedStrokeStillDraws) {
  stroke(10, 90);
  ASSERT_TRUE(page().contourHitLatch);
  ShapeGeometry box;
  box.code = ShapeCode::FilledRect;
  box.x0 = box.boxX0 = 20;
  box.y0 = box.boxY0 = 20;
  box.x1 = box.boxX1 = 30;
  box.y1 = box.boxY1 = 30;
  page().weight.fill(0);
  page().mask.fill(0);
  strokeStartPens(*app, 20, 20);
  EXPECT_TRUE(plotShape(*app, box));
  // The latch left set by the blocked stroke must not stop a filled rectangle drawn after a new
  // stroke start.
  EXPECT_NE(bgrAt(page().image.view().pixel(20, 25)), (Bgr{100, 100, 100}));
}

}  // namespace
}  // namespace q24
