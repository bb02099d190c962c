/*
 * Tests for the brush model, each starting from a reset brush pair and driving it through the same
 * calls the brush window makes: setBrushControl, controlState, resetBrush, clampBrushPair and
 * shiftBump. Most tests chain several setBrushControl calls, so order matters. The pen size is set
 * before any kind-page control because the kind page's limits and automatic points follow it. The
 * derived fields (filter margin, any-filter flag, simple-brush flag) are checked right after the
 * calls that must bring them up to date.
 */
#include "core/paint/brush/BrushModel.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

using C = BrushControl;

// Every test that needs a known start goes through resetBrush, so the expectations assume the
// built-in values checked below: pen size 50, kind 1, capacity 4194304.
BrushPair freshBrush() {
  BrushPair pair;
  resetBrush(pair);
  return pair;
}

TEST(ResetBrush, WritesTheBuiltInBrushAndKeepsFieldsWithoutAResetValue) {
  // Fields are dirtied before the reset so the test can tell fields resetBrush writes
  // (reserved180, falloff percent) from those it must leave alone (thickness, falloff fraction).
  BrushPair pair;
  pair.record.thickness = 7;
  pair.record.falloffFraction = 0.25f;
  pair.record.reserved180[3] = 9;
  resetBrush(pair);
  const BrushRecord& b = pair.record;
  EXPECT_EQ(b.capacity, 4194304);
  EXPECT_EQ(b.penSize, 50);
  EXPECT_EQ(b.kind, 1);
  EXPECT_EQ(b.roundShape, 1);
  EXPECT_EQ(b.invertLevel, 32);
  EXPECT_EQ(b.jitter, 3);
  EXPECT_EQ(b.repeat, 1);
  EXPECT_EQ(b.sizeFadeTarget, 1);
  EXPECT_EQ(b.connected, 1);
  EXPECT_EQ(b.step, 2);
  EXPECT_EQ(b.spraySpacing, 1);
  EXPECT_EQ(b.blurSize, 3);
  EXPECT_EQ(b.medianSize, 3);
  EXPECT_EQ(b.closeSize, 1);
  EXPECT_EQ(b.scratchesPerArea, 10);
  EXPECT_EQ(b.scratchThickness, 1);
  EXPECT_EQ(b.bumpScale, 1.0f);
  EXPECT_EQ(b.shiftLeftRight, 1);
  EXPECT_EQ(b.shiftUpDown, -1);
  EXPECT_EQ(b.simpleBrush, 0);
  EXPECT_EQ(b.falloffPercent, 0);
  EXPECT_EQ(b.reserved180[3], 0);
  EXPECT_EQ(b.thickness, 7) << "no reset value";
  EXPECT_EQ(b.falloffFraction, 0.25f) << "no reset value";

  const KindRecord& k = pair.kinds;
  EXPECT_EQ(k.k1FalloffPercent, 100);
  EXPECT_EQ(k.k1Waves, 1);
  EXPECT_EQ(k.k3Density, 80);
  // Kinds 3, 4, 5 and 7 share one reset: thickness 1, points 5, vary 0, automatic points 1, given
  // in the struct's member order.
  for (const PointKindParams* p : {&k.k3, &k.k4, &k.k5, &k.k7})
    EXPECT_EQ(*p, (PointKindParams{1, 5, 0, 1}));
  EXPECT_EQ(k.k6Thickness, 1);
  EXPECT_EQ(k.k6Spacing, 1);
  EXPECT_EQ(k.k6Mode, 1);
}

TEST(ResetBrush, TheResetButtonLetsKindOneWriteItsFalloffBack) {
  // Kind 4 is chosen first so the reset has to bring the kind back to 1. Plain resetBrush leaves
  // falloff percent 0; only the dialog path lets kind 1's page write 100 and 1.0, and that falloff
  // keeps the brush from being simple.
  BrushPair pair = freshBrush();
  setBrushControl(pair, C::Kind, 4);
  resetBrushFromDialog(pair);
  EXPECT_EQ(pair.record.kind, 1);
  EXPECT_EQ(pair.record.falloffPercent, 100);
  EXPECT_EQ(pair.record.falloffFraction, 1.0f);
  EXPECT_EQ(pair.record.simpleBrush, 0);
}

// Worked cases: (100 - 80) x 20 / 100 = 4; 67 x 7 = 469, / 100 = 4; 1 x 150 / 100 = 1; density 100
// gives 0, raised to the minimum 1; 29 x 100 / 100 = 29 exactly, where a float path could give 28.
TEST(DerivedValues, SpraySpacingInIntegers) {
  const struct {
    int density, size, spacing;
  } cases[] = {
      {80, 20, 4},
      {0, 1, 1},
      {100, 50, 1},
      {99, 150, 1},
      {33, 7, 4},
      {0, 200, 200},
      // (100 - 71) x 0.01 x 100 is 28.999... in floating point.
      {71, 100, 29},
  };
  for (const auto& c : cases)
    EXPECT_EQ(spraySpacingFor(c.density, c.size), c.spacing) << c.density << " " << c.size;
}

TEST(DerivedValues, HalfSizeCapRoundsUp) {
  // Odd sizes round up: 5 gives 2 + 1 = 3, 199 gives 99 + 1 = 100; even sizes halve exactly.
  const int expected[][2] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {199, 100}, {200, 100}};
  for (const auto& e : expected) EXPECT_EQ(halfSizeCap(e[0]), e[1]) << e[0];
}

TEST(DerivedValues, FilterMarginAndSimpleBrush) {
  struct Case {
    const char* what;
    void (*edit)(BrushRecord&);
    int margin;
    bool simple;
  };
  // Each case edits a reset brush and names the margin and simple flag filterMarginOf and
  // brushIsSimple must yield; the margins are the expected results, not a formula to read off.
  const Case cases[] = {
      {"plain reset brush", [](BrushRecord&) {}, 0, true},
      {"median 5, blur 3, size 20",
       [](BrushRecord& b) {
         b.median = 1;
         b.medianSize = 5;
         b.penSize = 20;
       },
       10, false},
      {"blur 9 wins over median 3, size 3",
       [](BrushRecord& b) {
         b.blur = 1;
         b.blurSize = 9;
         b.penSize = 3;
       },
       9, false},
      {"close size is not part of the margin",
       [](BrushRecord& b) {
         b.close = 1;
         b.closeSize = 9;
         b.penSize = 8;
       },
       5, false},
      {"capacity 99 %", [](BrushRecord& b) { b.capacity = kFullScale - 1; }, 0, false},
      {"falloff 1", [](BrushRecord& b) { b.falloffPercent = 1; }, 0, false},
      {"vary intensity 1", [](BrushRecord& b) { b.varyIntensity = 1; }, 0, false},
      {"capacity vary", [](BrushRecord& b) { b.capacityVary = 0.01f; }, 0, false},
      {"bump", [](BrushRecord& b) { b.bump = 1; }, 0, false},
      {"chalk and invert do not matter",
       [](BrushRecord& b) {
         b.chalk = 2;
         b.invert = 1;
         b.colorVary = 50;
         b.sizeVary = 0.5f;
       },
       0, true},
  };
  // Each case starts fresh and edits only the brush record, so updateDerivedFields alone must
  // recompute margin, any-filter and simple flag.
  for (const Case& c : cases) {
    BrushPair pair = freshBrush();
    c.edit(pair.record);
    updateDerivedFields(pair.record);
    EXPECT_EQ(pair.record.filterMargin, c.margin) << c.what;
    EXPECT_EQ(pair.record.simpleBrush, c.simple ? 1 : 0) << c.what;
    // Across every case here the any-filter flag is set exactly when the margin is positive.
    EXPECT_EQ(pair.record.anyFilter, c.margin > 0 ? 1 : 0) << c.what;
  }
}

TEST(BrushControls, MedianCheckBoxSetsAndClearsTheMargin) {
  // Pen size 20 and median size 5 go in first, so the margin of 10 appears as soon as the check
  // box turns the median on and drops to 0 when it is turned off.
  BrushPair pair = freshBrush();
  setBrushControl(pair, C::PenSize, 20);
  setBrushControl(pair, C::MedianSize, 5);
  setBrushControl(pair, C::Median, 1);
  EXPECT_EQ(pair.record.filterMargin, 10);
  setBrushControl(pair, C::Median, 0);
  EXPECT_EQ(pair.record.filterMargin, 0);
}

TEST(BrushControls, CapacityIsStoredInFullScaleUnits) {
  // 33 % is stored as 33 x 4194304 / 100 = 138412032 / 100 = 1384120 after integer division, and
  // reads back as 33 through the nearest-percent conversion.
  BrushPair pair = freshBrush();
  setBrushControl(pair, C::Capacity, 33);
  EXPECT_EQ(pair.record.capacity, 33 * 4194304 / 100);
  EXPECT_EQ(controlState(pair, C::Capacity).value, 33);
  EXPECT_EQ(pair.record.simpleBrush, 0);
  // At 100 % the capacity reaches kFullScale, and with nothing else set the reset brush counts as
  // simple again.
  setBrushControl(pair, C::Capacity, 100);
  EXPECT_EQ(pair.record.capacity, kFullScale);
  EXPECT_EQ(pair.record.simpleBrush, 1) << "kind 1 with falloff 0, nothing else set";
}

TEST(BrushControls, ValuesAreStoredWithinTheTrackRange) {
  const struct {
    C control;
    int typed;
    int stored;
  } cases[] = {
      {C::Jitter, 50, 20},    {C::Repeat, 15, 11},  {C::PenSize, 0, 1},
      {C::PenSize, 999, 200}, {C::Step, 0, 1},      {C::ColorVary, 200, 128},
      {C::BlurSize, 1, 3},    {C::CloseSize, 0, 1}, {C::BumpScale, 40, 32},
  };
  for (const auto& c : cases) {
    BrushPair pair = freshBrush();
    setBrushControl(pair, c.control, c.typed);
    EXPECT_EQ(controlState(pair, c.control).value, c.stored) << int(c.control);
  }
  BrushPair pair = freshBrush();
  // Track position 9 stores scale 9 / 4 = 2.25, exact in single precision.
  setBrushControl(pair, C::BumpScale, 9);
  EXPECT_EQ(pair.record.bumpScale, 2.25f);
  // Size vary 33 is stored as 33 x 0.01 in single precision, the same float percentFraction gives.
  setBrushControl(pair, C::SizeVary, 33);
  EXPECT_EQ(pair.record.sizeVary, 0.33f);
}

TEST(BrushKinds, SwitchingKindAndBackRestoresThePage) {
  // Page values are kept per kind in pair.kinds, so leaving kind 3 for kind 1 and coming back must
  // bring back thickness 4, points 9 and vary 60. Pen size 20 allows up to ceil(20 / 2) = 10 for
  // thickness and points.
  BrushPair pair = freshBrush();
  setBrushControl(pair, C::PenSize, 20);
  setBrushControl(pair, C::Kind, 3);
  // Automatic points are turned off first, otherwise the points track is disabled and the 9 below
  // would be ignored.
  setBrushControl(pair, C::K3AutoPoints, 0);
  setBrushControl(pair, C::K3Thickness, 4);
  setBrushControl(pair, C::K3Points, 9);
  setBrushControl(pair, C::K3Vary, 60);
  setBrushControl(pair, C::K3Density, 50);
  setBrushControl(pair, C::Kind, 1);
  EXPECT_EQ(pair.record.varyIntensity, 0) << "cleared by the kind change";
  EXPECT_EQ(pair.record.falloffPercent, 100) << "kind 1's page wrote its falloff";
  setBrushControl(pair, C::Kind, 3);
  EXPECT_EQ(pair.record.thickness, 4);
  EXPECT_EQ(pair.record.pointsNumber, 9);
  EXPECT_EQ(pair.record.varyIntensity, 60);
  EXPECT_EQ(pair.record.falloffPercent, 0);
  // Spray spacing is recomputed from the remembered density: (100 - 50) x 20 / 100 = 10.
  EXPECT_EQ(pair.record.spraySpacing, 10);
  EXPECT_EQ(pair.kinds.k3Density, 50);
}

TEST(BrushKinds, KindChangeClearsFalloffVaryAndTheWordAt20) {
  BrushPair pair = freshBrush();
  // No control writes these two fields, so they are set by hand to see the kind change clear them.
  pair.record.reserved20 = 5;
  pair.record.falloffFraction = 0.7f;
  setBrushControl(pair, C::Kind, 2);
  EXPECT_EQ(pair.record.reserved20, 0);
  EXPECT_EQ(pair.record.falloffFraction, 0.0f);
  EXPECT_EQ(pair.record.simpleBrush, 1) << "derived fields follow the kind change";
}

TEST(BrushKinds, SmallPensDisableTheSizeLimitedTracks) {
  const C limited[] = {C::K3Thickness, C::K3Points,  C::K4Thickness,     C::K4Points,
                       C::K5Thickness, C::K5Points,  C::K7Thickness,     C::K7Points,
                       C::K6Thickness, C::K6Spacing, C::ScratchThickness};
  BrushPair pair = freshBrush();
  // Automatic points are off, so at pen size 3 the points tracks are disabled by the pen size
  // alone.
  setBrushControl(pair, C::K3AutoPoints, 0);
  setBrushControl(pair, C::PenSize, 3);
  for (C c : limited) {
    const ControlState s = controlState(pair, c);
    EXPECT_FALSE(s.enabled) << int(c);
    EXPECT_EQ(s.value, 1) << int(c);
  }
  for (C c : {C::K1Falloff, C::K1Shape, C::K1Waves}) EXPECT_TRUE(controlState(pair, c).enabled);
  // With the tracks held at 1, every size-limited kind writes thickness 1 into the brush record.
  for (int kind : {3, 4, 5, 6, 7}) {
    setBrushControl(pair, C::Kind, kind);
    EXPECT_EQ(pair.record.thickness, 1) << kind;
  }
  // Setting a disabled control is ignored, so kind 6's stored thickness stays 1.
  setBrushControl(pair, C::K6Thickness, 5);
  EXPECT_EQ(pair.kinds.k6Thickness, 1) << "a disabled control changes nothing";

  // At pen size 4 the tracks come back; the expected ranges are 1..2 for kind 6 thickness and 1..4
  // for kind 3 points.
  setBrushControl(pair, C::PenSize, 4);
  EXPECT_EQ(controlState(pair, C::K6Thickness), (ControlState{1, 1, 2, true}));
  EXPECT_EQ(controlState(pair, C::K3Points), (ControlState{1, 1, 4, true}));
}

TEST(BrushKinds, AutomaticPointsFollowThePenSize) {
  // Automatic points are on after the reset, so the points follow the pen size: ceil(9 / 2) = 5
  // and ceil(30 / 2) = 15. They are written into both kind 4's page and the brush record.
  BrushPair pair = freshBrush();
  setBrushControl(pair, C::Kind, 4);
  setBrushControl(pair, C::PenSize, 9);
  EXPECT_EQ(pair.record.pointsNumber, 5);
  EXPECT_FALSE(controlState(pair, C::K4Points).enabled);
  setBrushControl(pair, C::PenSize, 30);
  EXPECT_EQ(pair.record.pointsNumber, 15);
  EXPECT_EQ(pair.kinds.k4.pointsNumber, 15);
  // Thickness 99 is cut to ceil(30 / 2) = 15.
  setBrushControl(pair, C::K4Thickness, 99);
  EXPECT_EQ(pair.record.thickness, 15) << "at most ceil(size / 2)";
}

TEST(BrushKinds, KindSixVaryOrFalloff) {
  // Mode 1 writes only the vary intensity and leaves the falloff at 0. Switching to mode 2 writes
  // the stored 40 as falloff percent and as fraction 0.4, compared with float tolerance. Spacing 3
  // is within the limit of 10 that pen size 20 sets.
  BrushPair pair = freshBrush();
  setBrushControl(pair, C::PenSize, 20);
  setBrushControl(pair, C::Kind, 6);
  setBrushControl(pair, C::K6Vary, 70);
  setBrushControl(pair, C::K6Falloff, 40);
  setBrushControl(pair, C::K6Spacing, 3);
  EXPECT_EQ(pair.record.varyIntensity, 70);
  EXPECT_EQ(pair.record.falloffPercent, 0) << "mode 1 leaves the falloff";
  EXPECT_EQ(pair.record.spacing, 3);
  setBrushControl(pair, C::K6Mode, 2);
  EXPECT_EQ(pair.record.falloffPercent, 40);
  EXPECT_FLOAT_EQ(pair.record.falloffFraction, 0.4f);
}

TEST(BrushControls, FadeLimitsFollowPenSizeAndCapacity) {
  // Capacity fade 60 % is stored in full-scale units. A pen size of 30 pulls the size fade target
  // of 40 down to 30. Pen size 1 pins it at 1 and disables it. Capacity 0 pulls the capacity fade
  // target to 0.
  BrushPair pair = freshBrush();
  setBrushControl(pair, C::SizeFadeTarget, 40);
  setBrushControl(pair, C::CapacityFadeTarget, 60);
  EXPECT_EQ(pair.record.capacityFadeTarget, 60 * 4194304 / 100);
  setBrushControl(pair, C::PenSize, 30);
  EXPECT_EQ(pair.record.sizeFadeTarget, 30);
  setBrushControl(pair, C::PenSize, 1);
  EXPECT_EQ(controlState(pair, C::SizeFadeTarget), (ControlState{1, 1, 1, false}));
  setBrushControl(pair, C::Capacity, 0);
  EXPECT_EQ(controlState(pair, C::CapacityFadeTarget), (ControlState{0, 0, 1, true}));
  EXPECT_EQ(pair.record.capacityFadeTarget, 0);
}

TEST(BrushControls, ShiftButtonsMoveWithoutBound) {
  // Each tag is applied to a default record whose shifts read 0. Tag 4, the centre, is left out of
  // the table because it resets both shifts instead of stepping them.
  const struct {
    int tag, lr, ud;
  } steps[] = {{0, -1, 1}, {1, 0, 1},   {2, 1, 1},  {3, -1, 0},
               {5, 1, 0},  {6, -1, -1}, {7, 0, -1}, {8, 1, -1}};
  for (const auto& s : steps) {
    BrushRecord b;
    shiftBump(b, s.tag);
    EXPECT_EQ(b.shiftLeftRight, s.lr) << s.tag;
    EXPECT_EQ(b.shiftUpDown, s.ud) << s.tag;
    EXPECT_EQ(b.shiftMarker, 0) << s.tag;
  }
  BrushRecord b;
  // A thousand steps east give 1000 with no clamp. The centre button then zeroes both shifts and
  // sets the marker to 2, which no other tag touches.
  for (int i = 0; i < 1000; ++i) shiftBump(b, 2);
  EXPECT_EQ(b.shiftLeftRight, 1000);
  shiftBump(b, 4);
  EXPECT_EQ(b.shiftLeftRight, 0);
  EXPECT_EQ(b.shiftUpDown, 0);
  EXPECT_EQ(b.shiftMarker, 2);
}

TEST(ClampBrushPair, OutsideValuesComeIntoRangeAndDerivedFieldsAgree) {
  BrushPair pair = freshBrush();
  BrushRecord& b = pair.record;
  // Each field is pushed outside its range: kind 12 comes back as 7, pen size 0 as 1 and median
  // flag 7 as 1. Falloff 30 gives fraction 0.3 and rules out the claimed simple flag. Zero shifts
  // set the marker to 2, as the centre button does.
  b.kind = 12;
  b.penSize = 0;
  b.spraySpacing = 0;
  b.blurSize = 1;
  b.medianSize = 20;
  b.median = 7;
  b.chalk = 1;
  b.falloffPercent = 30;
  b.simpleBrush = 1;  // claimed, but the falloff rules it out
  b.shiftLeftRight = 0;
  b.shiftUpDown = 0;
  b.sizeVary = -3.0f;
  pair.kinds.k6Mode = 9;
  clampBrushPair(pair);
  EXPECT_EQ(b.kind, 7);
  EXPECT_EQ(b.penSize, 1);
  EXPECT_EQ(b.spraySpacing, 1);
  EXPECT_EQ(b.blurSize, 3);
  EXPECT_EQ(b.medianSize, 9);
  EXPECT_EQ(b.median, 1);
  EXPECT_EQ(b.chalk, 2);
  EXPECT_FLOAT_EQ(b.falloffFraction, 0.3f);
  EXPECT_EQ(b.simpleBrush, 0);
  EXPECT_EQ(b.anyFilter, 1);
  EXPECT_EQ(b.filterMargin, 9);
  EXPECT_EQ(b.shiftMarker, 2);
  EXPECT_EQ(b.sizeVary, 0.0f);
  EXPECT_EQ(pair.kinds.k6Mode, 2);

  BrushPair reset = freshBrush();
  // The reset brush's fields would allow the simple flag, but clampBrushPair only keeps a stored
  // flag and never raises an unset one.
  clampBrushPair(reset);
  EXPECT_EQ(reset.record.simpleBrush, 0) << "an unclaimed simple flag stays clear";
}

}  // namespace
}  // namespace q24
