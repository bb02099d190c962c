/*
 * Tests the Image menu's operations on the fixture's application: the dialogs' coupled fields,
 * geometric changes, colour changes, preview sessions, frame sequences and menu dispatch.
 * `makeCoordinatePage` stores each pixel's own (x, y) in its blue and green bytes. A pixel read
 * after a resize, cut, tile or rotation therefore shows which source pixel it came from. The
 * helpers copy the image into the backup plane after writing it, because passes compute from the
 * backup. `WholeImageSequenceTest` swaps in a frame hook that keeps three frames in memory, so the
 * tests can count and inspect every frame a command touches.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/pages/PageOps.h"
#include "core/testing/AppFixture.h"
#include "core/wholeimage/WholeImageCommands.h"
#include "core/wholeimage/WholeImageDialogs.h"
#include "core/wholeimage/WholeImageOps.h"
#include "core/wholeimage/WholeImagePreview.h"

namespace q24 {
namespace {

class WholeImageTest : public AppFixture {
 protected:
  PageRecord& page() { return *app->pages.current(); }
  // The count of undo steps held for the current page's slot.
  int undoCount() { return app->undoStores.pages[std::size_t(app->pages.currentSlot())].count; }

  // A page whose pixel (x, y) from the top is (x, y, 7), so every pixel says
  // where it came from.
  void makeCoordinatePage(int width, int height) {
    ASSERT_TRUE(newImage(width, height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) setPixel(x, y, {std::uint8_t(x), std::uint8_t(y), 7});
    page().backup.copyFrom(page().image);
  }
  void setPixel(int x, int y, Bgr v) {
    std::uint8_t* p = page().image.view().pixel(x, y);
    p[0] = v[0], p[1] = v[1], p[2] = v[2];
  }
  Bgr pixel(int x, int y) { return bgrAt(page().image.view().pixel(x, y)); }
  std::vector<std::uint8_t> imageBytes() {
    const PlaneView v = page().image.view();
    return {v.data, v.data + v.byteSize()};
  }
  bool backupMatchesImage() {
    const PlaneView b = page().backup.view();
    return imageBytes() == std::vector<std::uint8_t>(b.data, b.data + b.byteSize());
  }
  std::set<std::uint32_t> colours() {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < page().height; ++y)
      for (int x = 0; x < page().width; ++x) {
        const Bgr c = pixel(x, y);
        // Packs blue, green and red into one integer so the set counts distinct colours.
        seen.insert(c[0] | c[1] << 8 | c[2] << 16);
      }
    return seen;
  }
  void fillRandom(std::uint32_t seed) {
    const PlaneView v = page().image.view();
    for (std::size_t i = 0; i < v.byteSize(); ++i) {
      // A fixed linear congruential step using its top byte, so the same seed always fills the
      // same bytes.
      seed = seed * 1664525u + 1013904223u;
      v.data[i] = std::uint8_t(seed >> 24);
    }
    page().backup.copyFrom(page().image);
  }
};

TEST_F(WholeImageTest, ResizeDialogKeepsTheAspectRatioAndTheZoom) {
  ASSERT_TRUE(newImage(640, 480));
  page().view.zoom = 150;
  {
    ResizeDialog d(*app);
    d.setWidth(320);
    // 320 of 640 is half, so the height follows as 480 / 2 = 240.
    EXPECT_EQ(d.values.height, 240);
    d.setHeight(100);
    // Width follows the ratio: 100 * 640 / 480 = 133.3, kept as 133.
    EXPECT_EQ(d.values.width, 133);
    d.setZoom(200);
    EXPECT_EQ(page().view.zoom, 200);
    // A 200 % zoom gives 640 * 2 = 1280.
    EXPECT_EQ(d.values.width, 1280);
    d.zoomHalf();
    EXPECT_EQ(d.values.height, 480);
    // After halving, the values are back at 640x480.
    EXPECT_FALSE(d.accept());  // the image's own size counts as Cancel
  }
  // The dialog's zoom change is undone when it closes without a result.
  EXPECT_EQ(page().view.zoom, 150);
}

TEST_F(WholeImageTest, SuperSamplingEnlargesAsNearestNeighbour) {
  std::vector<std::uint8_t> results[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(newImage(7, 5));
    fillRandom(11);
    // Both resizes enlarge 7x5 to 17x9; one uses super-sampling (3) and one nearest (0).
    ASSERT_TRUE(resizeImage(*app, {.width = 17, .height = 9, .interpolation = i == 0 ? 3 : 0}));
    results[i] = imageBytes();
  }
  EXPECT_EQ(results[0], results[1]);
}

TEST_F(WholeImageTest, CanvasCutAndTilePlaceTheOldImage) {
  makeCoordinatePage(100, 100);
  app->colors.background = ColorRecord::fromWindows(0x0000FF);  // red
  runWholeImageCommand(*app, 0);                                // no such command: nothing
  CanvasSettings canvas{.width = 201, .height = 201, .position = 4};
  // A 201-wide canvas leaves (201 - 100) / 2 = 50 on the left, so old (0, 0) lands at (50, 50) and
  // (99, 99) at (149, 149). The fill 0xFF0000 reads as Bgr{0, 0, 255}.
  ASSERT_TRUE(enlargeCanvas(*app, canvas, 0xFF0000));
  EXPECT_EQ(page().width, 201);
  EXPECT_EQ(pixel(50, 50), (Bgr{0, 0, 7}));
  EXPECT_EQ(pixel(149, 149), (Bgr{99, 99, 7}));
  EXPECT_EQ(pixel(49, 50), (Bgr{0, 0, 255}));
  EXPECT_EQ(pixel(150, 200), (Bgr{0, 0, 255}));

  makeCoordinatePage(10, 10);
  // Width 10 - 3 - 2 = 5, height 10 - 1 = 9, and the new (0, 0) was old (3, 1).
  ASSERT_TRUE(cutMargins(*app, {.left = 3, .right = 2, .top = 1}));
  EXPECT_EQ(page().width, 5);
  EXPECT_EQ(page().height, 9);
  EXPECT_EQ(pixel(0, 0), (Bgr{3, 1, 7}));
  EXPECT_TRUE(backupMatchesImage());

  makeCoordinatePage(4, 5);
  // 4x5 tiled 2 by 3 gives 8x15; pixel (5, 11) repeats (5 mod 4, 11 mod 5) = (1, 1).
  ASSERT_TRUE(tileImage(*app, {.across = 2, .down = 3}));
  EXPECT_EQ(page().width, 8);
  EXPECT_EQ(page().height, 15);
  EXPECT_EQ(pixel(5, 11), (Bgr{1, 1, 7}));
}

TEST_F(WholeImageTest, CuttingNothingStillMakesAnUndoStepAndClearsTheMask) {
  makeCoordinatePage(6, 4);
  page().mask.fill(255);
  const std::vector<std::uint8_t> before = imageBytes();
  // An empty cut still reports success.
  ASSERT_TRUE(cutMargins(*app, {}));
  EXPECT_EQ(imageBytes(), before);
  EXPECT_EQ(undoCount(), 1);
  EXPECT_EQ(page().mask.view().pixel(2, 2)[0], 0);
}

TEST_F(WholeImageTest, CancelRulesMakeNoUndoStep) {
  makeCoordinatePage(6, 4);
  // Each call asks for no change (same size, angle 0, same canvas, a 1x1 tile), so each returns
  // false.
  EXPECT_FALSE(resizeImage(*app, {.width = 6, .height = 4}));
  EXPECT_FALSE(rotateImage(*app, {.angle = 0}, 0));
  EXPECT_FALSE(enlargeCanvas(*app, {.width = 6, .height = 4}, 0));
  EXPECT_FALSE(tileImage(*app, {.across = 1, .down = 1}));
  EXPECT_EQ(undoCount(), 0);
  CanvasDialog d(*app);
  d.values.left = 3;
  d.values.right = 3;
  // Cutting 3 + 3 from a width of 6 would leave nothing.
  EXPECT_FALSE(d.canCut());
  EXPECT_FALSE(d.cut());
}

TEST_F(WholeImageTest, OversizedResultsAreRefusedBeforeAnyChange) {
  makeCoordinatePage(400, 300);
  const std::vector<std::uint8_t> before = imageBytes();
  // 400 * 51 = 20400 wide and 300 * 2 = 600 high; the width passes the 20000 limit.
  EXPECT_FALSE(tileImage(*app, {.across = 51, .down = 2}));  // 20400 wide
  EXPECT_EQ(port.status[0],
            "Resulting image size 20400 X 600 is too large (at most 20000 a side, 250 "
            "megapixels).");
  // 20000 * 15000 is 300 megapixels, over the 250 limit, so the image stays untouched.
  EXPECT_FALSE(resizeImage(*app, {.width = 20000, .height = 15000}));
  EXPECT_EQ(page().width, 400);
  EXPECT_EQ(imageBytes(), before);
  EXPECT_EQ(undoCount(), 0);
}

TEST_F(WholeImageTest, TileDialogAsksAboutLargeResults) {
  ASSERT_TRUE(newImage(1500, 1000));
  app->wholeImage.tile = {.across = 5, .down = 5};
  {
    TileDialog d(*app);
    d.values = {.across = 2, .down = 1};
    // A 3000x1000 result asks message 14; answering no cancels and keeps the old settings.
    port.messageAnswers = {false};
    EXPECT_FALSE(d.accept());
    EXPECT_EQ(port.messagesShown, std::vector<int>{14});
    EXPECT_EQ(app->wholeImage.tile.across, 5);  // kept only on OK
  }
  ASSERT_TRUE(newImage(1000, 1000));
  TileDialog d(*app);
  d.values = {.across = 2, .down = 1};
  // A 2000x1000 result is accepted without a further message.
  EXPECT_TRUE(d.accept());
  EXPECT_EQ(port.messagesShown.size(), 1u);
  EXPECT_EQ(app->wholeImage.tile.across, 2);
}

// dest(x', y') = src(cx + y' - cy, cy - x' + cx) in top-down coordinates;
// everything else shows the background.
TEST_F(WholeImageTest, PositiveAnglesTurnClockwiseAboutTheCentre) {
  const Bgr background{0x30, 0x20, 0x10};
  // For centre (2, 1), dest (0, 0) reads src (2 + 0 - 1, 1 - 0 + 2) = (1, 3), below the 3-row
  // image, so it shows the background 0x102030.
  for (const auto& [cx, cy] : {std::pair{2, 1}, std::pair{2, 0}, std::pair{1, 2}}) {
    makeCoordinatePage(5, 3);
    ASSERT_TRUE(rotateImage(*app, {.angle = 90, .centreX = cx, .centreY = cy, .interpolation = 0},
                            0x102030));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const int sx = cx + y - cy, sy = cy - x + cx;
        const bool inside = sx >= 0 && sx < 5 && sy >= 0 && sy < 3;
        EXPECT_EQ(pixel(x, y), (inside ? Bgr{std::uint8_t(sx), std::uint8_t(sy), 7} : background))
            << "centre " << cx << "," << cy << " pixel " << x << "," << y;
      }
  }
}

TEST_F(WholeImageTest, GreyDialogCouplesTheSliders) {
  ASSERT_TRUE(newImage(4, 4));
  GreyDialog d(*app);
  d.setMode(0);
  d.moveSlider(0, 60);
  // In mode 0 one slider sets all three weights; mode 1 keeps them equal; mode 2 moves only the
  // one touched.
  EXPECT_EQ((std::array{d.values.red, d.values.green, d.values.blue}), (std::array{51, 100, 19}));
  d.setMode(1);
  d.moveSlider(2, 70);
  EXPECT_EQ((std::array{d.values.red, d.values.green, d.values.blue}), (std::array{70, 70, 70}));
  d.setMode(2);
  d.moveSlider(1, 5);
  EXPECT_EQ((std::array{d.values.red, d.values.green, d.values.blue}), (std::array{70, 5, 70}));
  d.accept();
  EXPECT_EQ(app->wholeImage.grey.green, 5);

  setPixel(0, 0, {50, 100, 200});
  setPixel(1, 0, {255, 255, 255});
  page().backup.copyFrom(page().image);
  ASSERT_TRUE(convertToGrey(*app, {.mode = 0, .red = 30, .green = 59, .blue = 11}));
  // With weights 30/59/11 on red 200, green 100 and blue 50: 60 + 59 + 5.5 = 124.5, stored as 124.
  // White stays 255 because the weights sum to 100.
  EXPECT_EQ(pixel(0, 0), (Bgr{124, 124, 124}));
  EXPECT_EQ(pixel(1, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(undoCount(), 1);
}

TEST_F(WholeImageTest, DecreasingColours) {
  ASSERT_TRUE(newImage(32, 16));
  fillRandom(5);
  app->wholeImage.colors = {.colors = 2, .usePalette = true, .mapping = 1};
  ASSERT_TRUE(decreaseColors(*app, app->wholeImage.colors));
  EXPECT_LE(colours().size(), 2u);

  // 200 colours kept by a 256-colour reduction.
  ASSERT_TRUE(newImage(20, 10));
  for (int i = 0; i < 200; ++i)
    setPixel(i % 20, i / 20, {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)});
  page().backup.copyFrom(page().image);
  const std::vector<std::uint8_t> before = imageBytes();
  // 200 distinct colours fit in 256, so the reduction leaves every byte as it was.
  ASSERT_TRUE(decreaseColors(*app, {.colors = 256}));
  EXPECT_EQ(imageBytes(), before);

  // The current palette, grey index: a grey ramp maps each pixel to its luminance.
  for (int i = 0; i < 256; ++i)
    app->palette.records[std::size_t(i)] = ColorRecord::fromWindows(std::uint32_t(i) * 0x010101u);
  setPixel(0, 0, {14, 44, 0});
  page().backup.copyFrom(page().image);
  ASSERT_TRUE(decreaseColors(*app, {.colors = 8, .usePalette = true, .mapping = 1}));
  // Mapping 1 yields grey 28 even though only eight colours were asked for.
  EXPECT_EQ(pixel(0, 0), (Bgr{28, 28, 28}));
  // Nearest among the first n only.
  ASSERT_TRUE(decreaseColors(*app, {.colors = 8, .usePalette = true, .mapping = 0}));
  EXPECT_EQ(pixel(0, 0), (Bgr{7, 7, 7}));
}

TEST_F(WholeImageTest, PreviewsApplyWithoutUndoAndAcceptByTheirRules) {
  ASSERT_TRUE(newImage(16, 8));
  fillRandom(3);
  const std::vector<std::uint8_t> before = imageBytes();
  {
    ReduceBitsDialog d(*app);
    d.values.levels = 2;
    // Each Apply computes from the unchanged backup, so repeats do not compound; two levels leave
    // every byte 0 or 255.
    for (int i = 0; i < 3; ++i) d.apply();
    const PlaneView v = page().image.view();
    for (int y = 0; y < v.height; ++y)
      for (int x = 0; x < 3 * v.width; ++x) ASSERT_TRUE(v.row(y)[x] % 255 == 0) << x << "," << y;
    d.discard();
  }
  EXPECT_EQ(imageBytes(), before);
  EXPECT_EQ(undoCount(), 0);
  {
    ConvertBwDialog d(*app);
    EXPECT_FALSE(d.accept());  // nothing previewed: nothing changes
  }
  EXPECT_EQ(imageBytes(), before);
  EXPECT_EQ(undoCount(), 0);
  {
    ConvertBwDialog d(*app);
    d.apply();
  }  // closed without Accept
  EXPECT_EQ(imageBytes(), before);
  {
    ReduceBitsDialog d(*app);
    EXPECT_TRUE(d.accept());  // applies even without a preview
  }
  EXPECT_NE(imageBytes(), before);
  // Accept leaves the backup equal to the result and adds one undo step.
  EXPECT_TRUE(backupMatchesImage());
  EXPECT_EQ(undoCount(), 1);
}

// Three frames of their own grey, kept as the sequences keep them: each in
// turn into the backup plane at its size, the pass, the image plane back.
class WholeImageSequenceTest : public WholeImageTest {
 protected:
  // The frames are greys 0, 40 and 80. The hook sizes the planes to each frame, copies the frame
  // into the backup and runs the pass. It then keeps the image plane as the new frame and shows
  // frame 0 at the end.
  void SetUp() override {
    ASSERT_TRUE(newImage(6, 4));
    page().hasSequence = true;
    for (int i = 0; i < 3; ++i) {
      frames.emplace_back(6, 4, 3);
      frames.back().fill(std::uint8_t(40 * i));
    }
    app->hooks.forEachFrame = [this](App& a, const std::function<void(App&)>& pass) {
      for (PlaneBuffer& frame : frames) {
        PageRecord& p = *a.pages.current();
        if (p.width != frame.width() || p.height != frame.height()) {
          ASSERT_TRUE(resizePlanes(a, frame.width(), frame.height()));
        }
        p.backup.copyFrom(frame);
        pass(a);
        PlaneBuffer result(p.image.width(), p.image.height(), 3);
        result.copyFrom(p.image);
        frame = std::move(result);
        ++framesDone;
      }
      ASSERT_TRUE(resizePlanes(a, frames[0].width(), frames[0].height()));
      a.pages.current()->image.copyFrom(frames[0]);
    };
  }
  std::uint8_t frameByte(int i) { return frames[std::size_t(i)].view().pixel(1, 1)[0]; }

  std::vector<PlaneBuffer> frames;
  int framesDone = 0;
};

TEST_F(WholeImageSequenceTest, EveryFrameOnYesTheShownOneOnNo) {
  port.messageAnswers = {true};
  ASSERT_TRUE(negativeImage(*app));
  EXPECT_EQ(framesDone, 3);
  // The negative turns 0, 40 and 80 into 255, 215 and 175.
  EXPECT_EQ((std::array{frameByte(0), frameByte(1), frameByte(2)}),
            (std::array<std::uint8_t, 3>{255, 215, 175}));
  EXPECT_EQ(pixel(1, 1)[0], 255);  // frame 0 shown
  EXPECT_TRUE(backupMatchesImage());
  port.messageAnswers = {false};
  // Answering no flips only the shown frame, so no frame is counted; message 40 was asked for both
  // commands.
  ASSERT_TRUE(flipImage(*app));
  EXPECT_EQ(framesDone, 3);
  EXPECT_EQ(port.messagesShown, (std::vector<int>{40, 40}));
  EXPECT_EQ(undoCount(), 2);
}

TEST_F(WholeImageSequenceTest, SizeChangesRunOnEveryFrameWithoutAsking) {
  // The 6-wide frames become 12 wide; pixel (9, 2) copies frame pixel (3, 2), whose green byte is
  // 40 * i.
  ASSERT_TRUE(tileImage(*app, {.across = 2, .down = 1}));
  EXPECT_TRUE(port.messagesShown.empty());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(frames[std::size_t(i)].width(), 12);
    EXPECT_EQ(frames[std::size_t(i)].view().pixel(9, 2)[1], 40 * i);
  }
  EXPECT_EQ(page().width, 12);
  // A refused size changes nothing: no frame, no undo step.
  EXPECT_FALSE(resizeImage(*app, {.width = 20001, .height = 4}));
  EXPECT_EQ(framesDone, 3);
  EXPECT_EQ(undoCount(), 1);
}

TEST_F(WholeImageTest, MenuCommandsRunTheirDialogsAndResetGroups) {
  makeCoordinatePage(6, 4);
  port.cancelDialog(kResizeDialog);
  // Tag 75 runs the resize dialog; cancelled, the page keeps width 6.
  app->settingsClick(75);
  EXPECT_EQ(page().width, 6);
  port.acceptDialog(kResizeDialog, [](App& a) { a.wholeImage.resize = {.width = 3, .height = 2}; });
  app->settingsClick(75);
  EXPECT_EQ(page().width, 3);
  app->settingsClick(79);
  // After the undo only the resize's undo step remains.
  app->settingsClick(11);  // undo the negative
  EXPECT_EQ(pixel(0, 0)[2], 7);
  EXPECT_EQ(undoCount(), 1);

  app->wholeImage.tile.across = 9;
  // Resetting the tile group restores `across` to 2 and leaves the resize block alone.
  app->resetGroups.reset(kTileDialog, true);
  EXPECT_EQ(app->wholeImage.tile.across, 2);
  EXPECT_EQ(app->wholeImage.resize.width, 3);
  app->resetGroups.reset(kResizeDialog, true);
  EXPECT_EQ(app->wholeImage.resize.interpolation, 1);
  EXPECT_TRUE(app->wholeImage.resize.ratio);
}

}  // namespace
}  // namespace q24
