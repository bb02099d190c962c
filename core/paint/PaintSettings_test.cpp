/*
 * Checks that the paint colours and channel globals survive a save and a fresh start-up. It also
 * checks that malformed or out-of-range stored values are ignored or clamped on load, and which
 * reset groups the panic command clears.
 */
#include "core/paint/PaintSettings.h"

#include <QFile>

#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

class PaintSettingsTest : public AppFixture {};

TEST_F(PaintSettingsTest, ColoursAndGlobalsRoundTripThroughTheSettingsFile) {
  app->colors.multiply.set(0x102030);
  app->colors.lowerLimit.set(0x050505);
  app->colors.upperLimit.set(0xF0F0F0);
  app->paint.channels = {{false, true, false}, 40, 7, 55};
  ASSERT_TRUE(app->saveSettings());

  // A second App starts up and reads the file the first one saved.
  ScriptedPort port2;
  App second(port2);
  second.startup({});
  EXPECT_EQ(second.colors.multiply.windows, 0x102030u);
  EXPECT_EQ(second.colors.lowerLimit.windows, 0x050505u);
  EXPECT_EQ(second.colors.upperLimit.windows, 0xF0F0F0u);
  EXPECT_EQ(second.paint.channels.channels, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(second.paint.channels.transparency, 40);
  EXPECT_EQ(second.paint.channels.pixelVary, 7);
  EXPECT_EQ(second.paint.channels.mutation, 0) << "mutation is not stored";
}

TEST_F(PaintSettingsTest, StoredValuesAreClampedOrIgnored) {
  QFile f(settingsPath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // DPick is not a number and is ignored, and HPick is negative. Transparency and Pixelvary are
  // out of range, and CBlue is absent so its default of true stays.
  f.write("[Colors]\nDPick=abc\nHPick=-1\n[Globals]\nTransparency=250\nPixelvary=-3\nCRed=0\n");
  f.close();
  ScriptedPort port2;
  App second(port2);
  second.startup({});
  EXPECT_EQ(second.colors.multiply.windows, 0xFFFFFFu);
  EXPECT_EQ(second.colors.upperLimit.windows, 0xFFFFFFu) << "kept to 24 bits";
  EXPECT_EQ(second.paint.channels.transparency, 100);
  EXPECT_EQ(second.paint.channels.pixelVary, 0);
  EXPECT_FALSE(second.paint.channels.channels[2]);
  EXPECT_TRUE(second.paint.channels.channels[0]);
}

TEST_F(PaintSettingsTest, ResetGroupsAndPanic) {
  app->paint.restriction = {4, 20};
  app->colors.restrictHigh.set(0x123456);
  app->paint.channels = {{false, false, true}, 50, 9, 13};
  app->colors.lowerLimit.set(0x111111);
  app->paint.shadow.kind = 2;
  app->paint.shadow.offsetX = -7;
  app->setStatus(4, QStringLiteral("Restrict: 4"));

  // Command 28 resets groups 0 and 6 only, so the shadow edit above must survive it.
  app->settingsClick(28);  // panic: groups 0 and 6
  EXPECT_EQ(app->paint.restriction.mode, 0);
  EXPECT_EQ(app->paint.restriction.epsilon, 0);
  EXPECT_EQ(app->colors.restrictHigh.windows, 0xFFFFFFu);
  EXPECT_EQ(port.status[4], "Restrict: 0");
  EXPECT_EQ(app->paint.channels.transparency, 0);
  EXPECT_EQ(app->paint.channels.mutation, 0);
  EXPECT_EQ(app->paint.channels.channels, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(app->colors.lowerLimit.windows, 0u);
  EXPECT_EQ(app->paint.shadow.kind, 2) << "panic leaves the shadow";

  // Group 12 on its own restores the shadow defaults: kind 0, offset 4, capacity 100.
  app->resetGroups.reset(12, true);
  EXPECT_EQ(app->paint.shadow.kind, 0);
  EXPECT_EQ(app->paint.shadow.offsetX, 4);
  EXPECT_EQ(app->paint.shadow.capacity, 100);
}

}  // namespace
}  // namespace q24
