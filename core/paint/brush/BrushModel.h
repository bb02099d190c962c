#pragma once

#include <cstdint>

#include "core/paint/brush/BrushRecord.h"

namespace q24 {

inline constexpr int kMinPenSize = 1;
inline constexpr int kMaxPenSize = 200;
inline constexpr int kBrushKinds = 7;

// The kind-page tracks that depend on the pen size (thickness, spacing,
// scratch thickness) reach at most ceil(pen size / 2).
constexpr int halfSizeCap(int penSize) {
  return penSize / 2 + penSize % 2;
}

// Kind 3's spray spacing: (100 - density) x pen size div 100, at least 1.
// Integers, so that no value lands a step off through a rounded 0.01.
std::int32_t spraySpacingFor(int density, int penSize);

// The dab box grows by this so the weight filters see the whole dab; the
// close filter does not count.
std::int32_t filterMarginOf(const BrushRecord& brush);
// A brush that spreads colour at full strength with no effect at all.
bool brushIsSimple(const BrushRecord& brush);
// Any filter flag, filter margin and simple-brush flag from the other fields.
void updateDerivedFields(BrushRecord& brush);

// The built-in brush of program start, panic and the "Reset" button's first
// step. Fields without a reset value (falloff fraction, the word at 20,
// thickness, points, spacing, the merge's working values) keep theirs.
void resetBrush(BrushPair& pair);
// The "Reset" button: resetBrush, then the kind page writes its values back
// (kind 1 with falloff 100 and fraction 1.0), then the derived fields.
void resetBrushFromDialog(BrushPair& pair);

// Values from a file or the settings brought into the brush window's ranges;
// the derived fields are made to agree with the rest (a stored simple-brush
// flag stands only where the fields allow it).
void clampBrushPair(BrushPair& pair);

// The controls of the brush window, each bound to what it changes.
enum class BrushControl {
  // Spin edit and track pairs; each stores the track's value.
  PenSize,
  Capacity,  // percent
  ColorVary,
  SizeVary,      // percent
  CapacityVary,  // percent
  Step,
  Jitter,
  Repeat,
  BumpScale,  // quarter steps: track position = 4 x scale
  Threshold,
  Roughness,
  // Lone spin edits and tracks.
  InvertLevel,
  MedianSize,
  CloseSize,
  BlurSize,
  ScratchThickness,
  ScratchesPerArea,
  SizeFadeTarget,
  CapacityFadeTarget,  // percent
  // Combo boxes (item index).
  SizeFading,
  CapacityFading,
  Scratches,
  // Check boxes and radio pairs (0 / 1).
  Chalk,
  Invert,
  Median,
  Close,
  Blur,
  Bump,
  Connected,
  RoundShape,
  // Kind buttons.
  Kind,
  // Kind pages.
  K1Falloff,
  K1Shape,
  K1Waves,
  K3Thickness,
  K3Points,
  K3Vary,
  K3AutoPoints,
  K3Density,
  K4Thickness,
  K4Points,
  K4Vary,
  K4AutoPoints,
  K5Thickness,
  K5Points,
  K5Vary,
  K5AutoPoints,
  K6Thickness,
  K6Spacing,
  K6Vary,
  K6Falloff,
  K6Mode,  // 1 "Vary intensity", 2 "Perform falloff"
  K7Thickness,
  K7Points,
  K7Vary,
  K7AutoPoints,
  Count
};

// What a control shows: its value in the control's own unit, its track range
// and whether it can be used.
struct ControlState {
  int value = 0;
  int minimum = 0;
  int maximum = 0;
  bool enabled = true;
  friend bool operator==(const ControlState&, const ControlState&) = default;
};

ControlState controlState(const BrushPair& pair, BrushControl control);

// A change of one control: the value is brought into the control's range,
// stored, the dependent rules run (fade limits and the kind page on a pen size
// change, the kind page on a kind-page control), and the derived fields follow.
void setBrushControl(BrushPair& pair, BrushControl control, int value);

// The kind buttons: the new kind's page writes its remembered values into the
// brush record after falloff, vary intensity and the word at 20 are cleared.
void selectBrushKind(BrushPair& pair, int kind);
// The current kind's page handler: writes the page's values (clamped to the
// limits the pen size sets) into the kind record and the brush record.
void applyKindPage(BrushPair& pair);
// Size fade within 1..pen size (1 when the pen size is 1), capacity fade
// within 0..capacity.
void applyFadeLimits(BrushRecord& brush);

// The nine shift buttons in a 3 x 3 block, tag 0 (north-west) .. 8 (south-east);
// the centre sets both shifts to 0. No bound applies.
void shiftBump(BrushRecord& brush, int tag);

// Capacity percentages as the controls show them (nearest whole percent).
int capacityPercentOf(std::int32_t fixedCapacity);
// A whole percentage as the records keep it: percent x 0.01 in single precision.
float percentFraction(int percent);

}  // namespace q24
