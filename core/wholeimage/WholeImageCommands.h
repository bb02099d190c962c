#pragma once

#include "core/wholeimage/WholeImageSettings.h"

namespace q24 {

class App;

// The Image menu's commands on the current page, each one undo step. Every
// command reads the backup plane and writes the image plane, then makes the
// backup a copy of the result. All of them have the memory they need before
// they change anything: on failure status panel 0 says why and the page and
// its undo ring stay as they were. Each returns whether the image changed.
//
// With a sequence open on the page, flip, mirror, rotate, negative, colour
// decrease and grey ask message 40 and on Yes work on every frame; resize,
// canvas and tile always do. Reduce bits and BW ask when their result is
// accepted (WholeImagePreview.h).

// The dispatcher's entry for tags 71..79, 701 and 702, run after the
// command's dialog (if any) ended with OK; reads app.wholeImage.
void runWholeImageCommand(App& app, int tag);

bool flipImage(App& app);
bool mirrorImage(App& app);
bool negativeImage(App& app);
// An unchanged size counts as Cancel; "Super-sampling" enlarging runs as
// nearest neighbour.
bool resizeImage(App& app, const ResizeSettings& s);
// About (centreX, centreY), the centre's row counted from the top; the
// uncovered corners take `background` (0xRRGGBB). An angle of 0 does nothing.
bool rotateImage(App& app, const RotateSettings& s, std::uint32_t background);
// An unchanged size does nothing.
bool enlargeCanvas(App& app, const CanvasSettings& s, std::uint32_t background);
bool cutMargins(App& app, const CanvasSettings& s);
// Both factors 1 do nothing. Asks nothing: the tile dialog asks message 14.
bool tileImage(App& app, const TileSettings& s);
bool decreaseColors(App& app, const DecreaseColorsSettings& s);
bool reduceColorBits(App& app, const ReduceBitsSettings& s);
bool convertToBw(App& app, const BwSettings& s);
bool convertToGrey(App& app, const GreySettings& s);

// The one-pass parts without undo, sequence or commit: backup plane in,
// image plane out. The preview dialogs use them. False when memory ran out
// (status panel 0 says so; the image plane is then unchanged).
bool reduceBitsPass(App& app, const ReduceBitsSettings& s);
bool bwPass(App& app, const BwSettings& s);

// Sizes beyond these are refused before anything changes.
inline constexpr int kMaxImageSide = 20000;
inline constexpr long long kMaxImagePixels = 250'000'000;
// Above this many pixels the tile dialog asks message 14 first.
inline constexpr long long kLargeImagePixels = 2'000'000;

// The new size of a resize, a canvas enlargement or cut, a tiling: false
// (and status panel 0 says why) when it is too large.
bool checkResultSize(App& app, long long width, long long height);

}  // namespace q24
