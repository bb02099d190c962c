/*
 * Tests the stored brush through a registry bound to a reset brush: the sections, keys and default
 * texts it writes, the rules for reading odd texts, the rounding of the size variation, and a save
 * and load of a brush edited control by control. Each test works through the StoredBrush fixture,
 * and saving goes through an IniFile.
 */
#include "core/paint/brush/BrushSettings.h"

#include <gtest/gtest.h>

#include "core/paint/brush/BrushModel.h"
#include "core/settings/IniFile.h"
#include "core/settings/SettingsRegistry.h"

namespace q24 {
namespace {

using C = BrushControl;

// The registry's lambdas point into this object's own brush, so a copy of a StoredBrush would
// still read and write the brush of the object it came from.
struct StoredBrush {
  BrushPair brush;
  SettingsRegistry registry;
  StoredBrush() {
    // The brush is reset before registering, so a save with no load writes the reset brush's
    // values.
    resetBrush(brush);
    registerBrushSettings(registry, brush);
  }
  IniFile saved() const {
    IniFile ini;
    registry.save(ini);
    return ini;
  }
};

TEST(BrushSettings, SectionsAndDefaultsAsWritten) {
  const StoredBrush stored;
  const IniFile ini = stored.saved();
  EXPECT_EQ(ini.sectionNames(), (QStringList{QStringLiteral("Brushes"), QStringLiteral("Bumping"),
                                             QStringLiteral("BrushTypes")}));
  const struct {
    const char* section;
    const char* key;
    const char* text;
  } values[] = {
      {"Brushes", "Style", "1"},
      {"Brushes", "Capacity", "4194304"},
      {"Brushes", "Size", "50"},
      {"Brushes", "InvertBias", "32"},
      {"Brushes", "Connect", "1"},
      {"Brushes", "Sizevary", "0"},
      {"Brushes", "Step", "2"},
      {"Brushes", "ScrNumber", "10"},
      {"Brushes", "Bkernel", "3"},
      {"Brushes", "CloseIterate", "1"},
      {"Bumping", "Scale", "100"},
      {"Bumping", "X_offset", "1"},
      {"Bumping", "Y_offset", "-1"},
      {"BrushTypes", "Br1_FallFact", "100"},
      {"BrushTypes", "Br1_Multiply", "1"},
      {"BrushTypes", "Br3_PointNumber", "5"},
      {"BrushTypes", "Br5_AutoPoints", "1"},
      {"BrushTypes", "Br6_VaryType", "1"},
  };
  for (const auto& v : values)
    EXPECT_EQ(ini.value(QLatin1String(v.section), QLatin1String(v.key)),
              QString::fromLatin1(v.text))
        << v.key;
  // One key per registration: 32 in "Brushes", 5 in "Bumping", and 3 + 4 x 4 + 5 = 24 in
  // "BrushTypes".
  EXPECT_EQ(ini.keys(QStringLiteral("Brushes")).size(), 32);
  EXPECT_EQ(ini.keys(QStringLiteral("Bumping")).size(), 5);
  EXPECT_EQ(ini.keys(QStringLiteral("BrushTypes")).size(), 24);
}

TEST(BrushSettings, OddRulesOfReading) {
  StoredBrush stored;
  IniFile ini;
  ini.setValue("Brushes", "Style", "12");
  // Text that is not an integer is rejected, and the field keeps the default it held.
  ini.setValue("Brushes", "Size", "abc");
  ini.setValue("Brushes", "Sizevary", "34");
  ini.setValue("Brushes", "FallFact", "25");
  ini.setValue("Brushes", "Random", "1");
  ini.setValue("Brushes", "Median", "1");
  ini.setValue("Brushes", "Mkernel", "7");
  ini.setValue("Bumping", "Scale", "137");
  ini.setValue("Bumping", "X_offset", "0");
  ini.setValue("Bumping", "Y_offset", "0");
  ini.setValue("BrushTypes", "Br6_VaryType", "5");
  stored.registry.load(ini);
  const BrushRecord& b = stored.brush.record;
  // 12 lies above the range of kinds and reads as the highest kind, 7.
  EXPECT_EQ(b.kind, 7);
  EXPECT_EQ(b.penSize, 50) << "not an integer: the default stays";
  EXPECT_FLOAT_EQ(b.sizeVary, 0.34f);
  EXPECT_FLOAT_EQ(b.falloffFraction, 0.25f);
  EXPECT_EQ(b.chalk, 2);
  EXPECT_EQ(b.anyFilter, 1);
  // Median is on with a kernel of 7 and the pen size is 50, so the margin is 7 + 50 / 4 = 7 + 12 =
  // 19 by integer division.
  EXPECT_EQ(b.filterMargin, 7 + 50 / 4);
  EXPECT_FLOAT_EQ(b.bumpScale, 1.37f);
  // Both shifts read as 0, which gives a shiftMarker of 2.
  EXPECT_EQ(b.shiftMarker, 2);
  EXPECT_EQ(stored.brush.kinds.k6Mode, 2);
}

TEST(BrushSettings, SizeVaryIsWrittenRoundedUpAndDoesNotCreep) {
  EXPECT_EQ(sizeVaryToSetting(0.333f), 34);
  EXPECT_EQ(sizeVaryToSetting(0.3401f), 35);
  // Every whole percentage maps back to itself through percentFraction, so a read followed by a
  // write never moves the value.
  for (int p = 0; p <= 100; ++p) ASSERT_EQ(sizeVaryToSetting(percentFraction(p)), p) << p;

  StoredBrush stored;
  stored.brush.record.sizeVary = 0.333f;
  // 2.5f is exact in single precision and is written as 250.
  stored.brush.record.bumpScale = 2.5f;
  const IniFile ini = stored.saved();
  EXPECT_EQ(ini.value("Brushes", "Sizevary"), "34");
  EXPECT_EQ(ini.value("Bumping", "Scale"), "250");
  StoredBrush again;
  again.registry.load(ini);
  EXPECT_FLOAT_EQ(again.brush.record.sizeVary, 0.34f);
  EXPECT_EQ(again.brush.record.bumpScale, 2.5f);
  // 34 reads as 0.34f, which writes again as 34 and not 35.
  EXPECT_EQ(again.saved().value("Brushes", "Sizevary"), "34");
}

TEST(BrushSettings, AnEditedBrushRoundTrips) {
  StoredBrush stored;
  BrushPair& e = stored.brush;
  const struct {
    C control;
    int value;
  } edits[] = {
      {C::PenSize, 37},
      {C::Capacity, 70},
      {C::Jitter, 9},
      {C::Repeat, 4},
      {C::SizeFadeTarget, 12},
      {C::SizeFading, 3},
      {C::CapacityFadeTarget, 20},
      {C::CapacityFading, 2},
      {C::Connected, 0},
      {C::SizeVary, 17},
      {C::ColorVary, 90},
      {C::Step, 11},
      {C::Scratches, 4},
      {C::ScratchThickness, 6},
      {C::ScratchesPerArea, 55},
      {C::BlurSize, 5},
      {C::Blur, 1},
      {C::MedianSize, 7},
      {C::CloseSize, 4},
      {C::Close, 1},
      {C::Bump, 1},
      {C::BumpScale, 13},
      {C::Threshold, 80},
      {C::Roughness, 14},
      {C::Chalk, 1},
      {C::Invert, 1},
      {C::InvertLevel, 99},
      {C::K1Falloff, 45},
      {C::K1Shape, 2},
      {C::K1Waves, 6},
      {C::K3AutoPoints, 0},
      {C::K3Points, 11},
      {C::K4Vary, 33},
      {C::K5Thickness, 8},
      {C::K7AutoPoints, 0},
      {C::K6Thickness, 3},
      {C::K6Spacing, 2},
      {C::K6Falloff, 30},
      {C::K6Vary, 12},
      {C::K6Mode, 2},
      {C::Kind, 6},
  };
  // The edits go through setBrushControl as the window's controls would. Kind comes last, so the
  // record picks up kind 6's page, and K6Falloff's 30 becomes falloffPercent.
  for (const auto& edit : edits) setBrushControl(e, edit.control, edit.value);
  // From the reset shifts of 1 and -1, three shifts in direction 6 give -2 and -4, so each call
  // moves one step west and one step south.
  for (int i = 0; i < 3; ++i) shiftBump(e.record, 6);

  StoredBrush loaded;
  loaded.registry.load(stored.saved());
  BrushPair l = loaded.brush;
  // Not among the stored values.
  l.record.capacityVary = e.record.capacityVary;
  l.record.roundShape = e.record.roundShape;
  l.record.spraySpacing = e.record.spraySpacing;
  l.kinds.k3Density = e.kinds.k3Density;
  EXPECT_EQ(l.record.kind, 6);
  EXPECT_EQ(l.record.shiftLeftRight, -2);
  EXPECT_EQ(l.record.shiftUpDown, -4);
  EXPECT_EQ(l.record.falloffPercent, 30);
  EXPECT_TRUE(l == e);
}

}  // namespace
}  // namespace q24
