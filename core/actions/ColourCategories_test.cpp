/*
 * Runs the Adjust and Colors categories through the App's handlers, as the user would, on a 20 x
 * 10 page whose image and backup are both grey 150. The fixture sets Brightness +50 on all three
 * channels and the Cast Colors operation; apply() clicks the list item before running the handler,
 * so every apply also switches category. The tests cover the whole image, a contour, half
 * transparency, the restriction, a brush stroke and whether a pass may run on all cores, then
 * check the Adjust and Colors panel helpers without an App.
 */
#include <gtest/gtest.h>

#include "core/actions/ActionEngine.h"
#include "core/actions/CategorySwitch.h"
#include "core/actions/adjust/AdjustAction.h"
#include "core/actions/colors/ColorsAction.h"
#include "core/app/App.h"
#include "core/paint/ActionPrep.h"
#include "core/paint/strokes/Dabs.h"
#include "core/regions/Contour.h"
#include "core/testing/AppFixture.h"
#include "kernels/paint/Bgr.h"

namespace q24 {
namespace {

constexpr int kAdjust = 1;
constexpr int kColors = 2;

// A 20 x 10 grey page with Brightness +50 and "Cast Colors" ready.
class ColourCategoriesTest : public AppFixture {
 protected:
  ColourCategoriesTest() {
    EXPECT_TRUE(newImage(20, 10));
    fill(150);
    app->actions.blocks.adjust = {int(AdjustKind::Brightness), false, false, {50, 50, 50}};
    app->actions.blocks.colors.operation = kCastColours;
  }
  PageRecord& page() { return *app->pages.current(); }
  void fill(std::uint8_t v) {
    // Both planes get the value so the next apply starts from the grey and never reads an earlier
    // result back from the backup.
    page().image.fill(v, v, v);
    page().backup.copyFrom(page().image);
  }
  Bgr at(int x, int y) { return bgrAt(page().image.view().pixel(x, y)); }
  // For AppContureClick the tag chooses the path: 16 applies through the contour, any other tag
  // through the mask.
  void apply(int category, const char* handler, int tag = 0) {
    app->runHandler(QStringLiteral("Common_LBClick"), category);
    app->runHandler(QString::fromLatin1(handler), tag);
  }
  // A contour over the pixels (4, 6) and (11, 1), unblurred.
  void contourOverTwoPixels() {
    // The image is left black after this; the tests call fill() again before applying.
    page().image.fill(0, 0, 0);
    page().image.view().pixel(4, 6)[0] = 255;
    page().image.view().pixel(11, 1)[0] = 255;
    ASSERT_TRUE(createContour(*app));
    app->contourSettings.blur = false;
  }
};

const Bgr kGrey{150, 150, 150};
// 150 plus the Brightness amount of 50 on every channel.
const Bgr kBrighter{225, 225, 225};
// Listed in blue, green, red order, so only the red channel is 255.
const Bgr kCast{0, 0, 255};  // red: every channel lies between the thresholds

TEST_F(ColourCategoriesTest, BothCategoriesApplyOnTheImage) {
  apply(kAdjust, "AppImageClick");
  EXPECT_EQ(at(0, 0), kBrighter);
  EXPECT_EQ(at(19, 9), kBrighter);
  fill(150);
  apply(kColors, "AppImageClick");
  EXPECT_EQ(at(3, 3), kCast);

  // Half transparency blends with the image as it was.
  fill(150);
  app->paint.channels.transparency = 50;
  apply(kAdjust, "AppImageClick");
  // Worked number: half of 150 plus half of 225 is 187.5, which comes out as 188.
  EXPECT_EQ(at(5, 5), (Bgr{188, 188, 188}));
}

TEST_F(ColourCategoriesTest, OnlyAdjustHonoursTheRestrictionThroughTheContour) {
  // Through the contour Adjust leaves the pixel grey, as the restriction asks, while Colors casts
  // both contour pixels and leaves their neighbour (5, 6) alone.
  contourOverTwoPixels();
  // Every channel at most 150: "MAX(R,G,B) > 200" fails everywhere.
  app->paint.restriction = {1, 200};
  fill(150);
  apply(kAdjust, "AppContureClick", 16);
  EXPECT_EQ(at(4, 6), kGrey);
  apply(kColors, "AppContureClick", 16);
  EXPECT_EQ(at(4, 6), kCast);
  EXPECT_EQ(at(11, 1), kCast);
  EXPECT_EQ(at(5, 6), kGrey);
  // On the image both honour it.
  fill(150);
  apply(kColors, "AppImageClick");
  EXPECT_EQ(at(4, 6), kGrey);
}

TEST_F(ColourCategoriesTest, TheBrushPaintsTheAdjustment) {
  app->runHandler(QStringLiteral("Common_LBClick"), kAdjust);
  // The pixel at (7, 5) is brightened while (7, 7), two rows away, stays grey, so the brush
  // changed only the pixels it covered.
  strokeLine(5, 5, 9);
  EXPECT_EQ(at(7, 5), kBrighter);
  EXPECT_EQ(at(7, 7), kGrey);
}

TEST_F(ColourCategoriesTest, PassesRunOnAllCoresOnlyWithoutRandomDraws) {
  app->runHandler(QStringLiteral("Common_LBClick"), kColors);
  const auto parallel = [&] {
    // Settings are prepared again before each prepare so the changed variation and restriction are
    // read.
    prepareActionSettings(*app);
    return app->actions.engines[kColors]->prepare(*app, ApplyPath::Image)->parallelRows();
  };
  EXPECT_TRUE(parallel());
  // A pixel variation of 10 stops the pass from running on all cores, and so does restriction kind
  // 14 once the variation is back to 0.
  app->paint.channels.pixelVary = 10;
  EXPECT_FALSE(parallel());
  app->paint.channels.pixelVary = 0;
  app->paint.restriction = {14, 0};
  EXPECT_FALSE(parallel());
}

TEST(AdjustPanelRules, CaptionsLabelsAndTheLock) {
  EXPECT_STREQ(adjustButtonCaptions(0)[0], "R");
  EXPECT_STREQ(adjustButtonCaptions(2)[1], "Me");
  EXPECT_STREQ(adjustButtonCaptions(3)[2], "V");
  EXPECT_STREQ(adjustButtonCaptions(4)[2], "H");
  EXPECT_STREQ(adjustButtonCaptions(5)[2], "B");
  EXPECT_FALSE(adjustShowsModes(5));
  EXPECT_TRUE(adjustShowsModes(3));
  EXPECT_EQ(adjustAmountText(0, -33), "-33");
  // Kind 5 shows amounts as factors: 0 gives 2.70, -100 gives 0.20 and 100 gives 5.20.
  EXPECT_EQ(adjustAmountText(5, 0), "2.70");
  EXPECT_EQ(adjustAmountText(5, -100), "0.20");
  EXPECT_EQ(adjustAmountText(5, 100), "5.20");

  AdjustOptions o;
  setAdjustAmount(o, 1, 40);
  EXPECT_EQ(o.amounts, (std::array{0, 40, 0}));
  // With the lock on, setting one channel sets all three and resetting one clears all three; with
  // it off only the named channel changes.
  o.lock = true;
  setAdjustAmount(o, 1, -20);
  EXPECT_EQ(o.amounts, (std::array{-20, -20, -20}));
  resetAdjustAmount(o, 2);
  EXPECT_EQ(o.amounts, (std::array{0, 0, 0}));
  o.lock = false;
  o.amounts = {5, 6, 7};
  resetAdjustAmount(o, 0);
  EXPECT_EQ(o.amounts, (std::array{0, 6, 7}));
}

TEST(ColorsPanelRules, TheBookPageAndTheSwatches) {
  // Operations 13 and 14 show book page 0, 15 and 16 page 1, and every other operation page 2.
  const int pages[kColourOperations] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 1, 1};
  for (int op = 0; op < kColourOperations; ++op) EXPECT_EQ(colorsBookPage(op), pages[op]) << op;
  EXPECT_STREQ(colorsThirdCaption(15), "Casting color:");
  EXPECT_STREQ(colorsThirdCaption(16), "Lower value:");
  EXPECT_FALSE(colorsShowsUpperValue(15));
  EXPECT_TRUE(colorsShowsUpperValue(16));
}

}  // namespace
}  // namespace q24
