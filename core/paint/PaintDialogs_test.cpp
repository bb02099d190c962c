/*
 * Checks that the dialog functions clamp and store their values. It covers restriction mode and
 * epsilon with the status text, swatch picking against scripted colour answers, channel values as
 * seen through the action preparation, and the shadow settings with their colour bytes.
 */
#include "core/paint/PaintDialogs.h"

#include "core/paint/ActionPrep.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

class PaintDialogsTest : public AppFixture {};

TEST_F(PaintDialogsTest, RestrictionsOkNamesTheModeInPanel4) {
  acceptRestrictions(*app, 7, 200);
  EXPECT_EQ(app->paint.restriction.mode, 7);
  EXPECT_EQ(app->paint.restriction.epsilon, 128);
  EXPECT_EQ(port.status[4], "Restrict: 7");
  EXPECT_EQ(restrictionCaption(0), "  0. No restrictions, apply action to all pixels.");
  EXPECT_EQ(restrictionCaption(16), "16. Color range restriction:");
}

TEST_F(PaintDialogsTest, SwatchesStoreAtOnceAndKeepTheColourOnCancel) {
  // The scripted port answers the first colour request with 0x203040 and the second with Cancel.
  port.colorAnswers = {ColorRecord::fromWindows(0x203040), std::nullopt};
  EXPECT_TRUE(pickDialogColour(*app, app->colors.multiply));
  EXPECT_EQ(app->colors.multiply.windows, 0x203040u);
  EXPECT_FALSE(pickDialogColour(*app, app->colors.multiply));
  EXPECT_EQ(app->colors.multiply.windows, 0x203040u);
}

TEST_F(PaintDialogsTest, ChannelValuesBecomeWorkingValues) {
  // Blue and red channels on, transparency 50, pixel vary 10, mutation 13.
  storeChannelDialog(*app, {{true, false, true}, 50, 10, 13});
  app->colors.upperLimit.set(0x00FF80);  // red 128, green 255, blue 0
  prepareActionSettings(*app);
  const ActionWorking& w = app->paint.work;
  EXPECT_EQ(w.transparency, 2097152);
  EXPECT_EQ(w.variation, 10);
  EXPECT_EQ(w.mutationBits, 1);
  const ChannelWriteSettings s = channelWriteOf(*app);
  EXPECT_EQ(s.channels, (std::array<bool, 3>{true, false, true}));
  // Limits are held in blue, green, red order, so 0x00FF80 reads back as 0, 255, 128.
  EXPECT_EQ(s.limits.hi, (std::array<std::uint8_t, 3>{0, 255, 128}));
}

TEST_F(PaintDialogsTest, ShadowOkStoresTheColourBytes) {
  ShadowOptions s;
  // Kind 5 is out of range, as are offsetX -300 and blur size 1, so all three are clamped.
  s.kind = 5;
  s.colour = ColorRecord::fromWindows(0x0000FF);
  s.offsetX = -300;
  s.blurSize = 1;
  acceptShadow(*app, s);
  EXPECT_EQ(app->paint.shadow.kind, 0);
  EXPECT_EQ(app->paint.shadow.colourBytes, (Bgr{0, 0, 255}));
  EXPECT_EQ(app->paint.shadow.offsetX, -100);
  EXPECT_EQ(app->paint.shadow.blurSize, 3);
}

}  // namespace
}  // namespace q24
