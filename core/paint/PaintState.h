#pragma once

#include <array>
#include <cstdint>

#include "kernels/color/ColorRecord.h"
#include "kernels/paint/Bgr.h"
#include "kernels/paint/ColourSources.h"
#include "kernels/paint/CombineModes.h"

namespace q24 {

// The restrictions dialog (the range colours are ColorState::restrictLow/High).
struct RestrictionOptions {
  int mode = 0;     // 0..16
  int epsilon = 0;  // 0..128
};

// The channels dialog (scaling and limit colours are in ColorState).
struct ChannelOptions {
  std::array<bool, 3> channels{true, true, true};  // blue, green, red
  int transparency = 0;                            // percent
  int pixelVary = 0;                               // 0..100
  int mutation = 0;                                // percent
};

// The shadow dialog.
struct ShadowOptions {
  int kind = 0;  // 0 none, 1 drop shadow, 2 drop shadow with dark border
  int offsetX = 4;
  int offsetY = 4;
  bool blur = false;
  int blurSize = 3;
  ColorRecord colour = ColorRecord::fromWindows(0);
  int capacity = 100;        // percent
  Bgr colourBytes{0, 0, 0};  // refreshed from `colour` by the dialog's OK
};

// The Draw category's parameter block, as its panel sets it.
struct DrawOptions {
  int combineMode = 0;   // 0..20
  int colourSource = 0;  // 0..9
  bool complement = false;
  int bitShift = 0;
  bool wrapFreeHand = false;
};

// What the shared preparation computes at the start of every action and stroke.
struct ActionWorking {
  std::int64_t transparency = 0;  // units of kFullScale
  std::array<bool, 3> channels{true, true, true};
  int variation = 0;
  int mutationBits = 0;  // 0..8
  int restrictionMode = 0;
  int epsilon = 0;
};

// The Draw setup's working copies.
struct DrawWorking {
  CombineMode mode = CombineMode::Normal;
  ColourSource source = ColourSource::Foreground;
  bool complement = false;
  int bitShift = 0;
  bool wrapFreeHand = false;
  ColorRecord current = ColorRecord::fromWindows(0xFFFFFF);
  // "Mixed" with a simple brush: filled shapes draw their outline in the
  // background colour first.
  bool outlineInBackground = false;
  // The linear gradient blends "Mixed" and "SolidMix" even with a simple brush.
  bool mixAnyBrush = false;
};

// The clone source: a page slot whose backup plane is read at each use, the
// clone point and the current stroke's start (image coordinates, y from the top).
struct CloneSource {
  int slot = -1;
  const std::uint8_t* plane = nullptr;  // the backup memory when chosen
  int width = 0;
  int height = 0;
  int pointX = -1;
  int pointY = -1;
  int startX = 0;
  int startY = 0;
  bool used = false;  // a stroke has started from this clone point
  bool markerShown = false;

  bool chosen() const { return pointX >= 0 && pointY >= 0; }
};

// The painting engine's settings on the main window.
struct PaintState {
  RestrictionOptions restriction;
  ChannelOptions channels;
  ShadowOptions shadow;
  DrawOptions draw;
  ActionWorking work;
  DrawWorking drawWork;
  CloneSource clone;
};

}  // namespace q24
