/*
 * Parameter tables for each whole-image command, plus the op table that ties a batch name and a
 * dispatcher tag to dialog identifiers, a description, those parameters and a runner lambda. Each
 * parameter writes into `WholeImageSettings` through an `offsetof` offset, so the dialogs, the
 * batch names and the resets all share one block of settings. The lookups find ops by
 * case-insensitive batch name or by tag, and tag 77 splits into canvas or cut according to
 * `canvas.lastCut`. The reset code restores a dialog group's defaults but leaves the background
 * colour as it was.
 */
#include "core/wholeimage/WholeImageOps.h"

#include <array>
#include <cstddef>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/wholeimage/WholeImageCommands.h"

namespace q24 {
namespace {

using S = WholeImageSettings;
using T = ParamType;
using W = ParamWidget;

// The index is the `Interpolation` value: resize accepts all four, while rotation uses only the
// first three through `first(3)`.
constexpr std::array<const char*, 4> kInterpolation = {"Nearest neighbour", "Linear interpolation",
                                                       "Cubic convolution", "Super-sampling"};
// Each keys array lines up entry for entry with its captions array above, so a key and its caption
// share the same choice index.
constexpr std::array<const char*, 4> kInterpolationKeys = {"nearest", "linear", "cubic", "super"};
// The nine captions run row by row through a 3 × 3 grid, matching `position % 3` (column) and
// `position / 3` (row) in `enlargeCanvas`.
constexpr std::array<const char*, 9> kPositions = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                   "LeftCenter", "CenterImage",  "RightCenter",
                                                   "BottomLeft", "BottomCenter", "BottomRight"};
constexpr std::array<const char*, 9> kPositionKeys = {"top-left",    "top",    "top-right",
                                                      "left",        "centre", "right",
                                                      "bottom-left", "bottom", "bottom-right"};
constexpr std::array<const char*, 2> kMapping = {"Nearest color",
                                                 "Pseudo colors (grayscale indexing)"};
constexpr std::array<const char*, 2> kMappingKeys = {"nearest", "pseudo"};
// Index order follows the dither choice stored in `bits.dither`, from 0 to 3.
constexpr std::array<const char*, 4> kDither = {"Floyd - Steinberg", "Jarvice - Judice - Ninke",
                                                "Stucki", "Bayer"};
constexpr std::array<const char*, 4> kDitherKeys = {"floyd-steinberg", "jarvis", "stucki", "bayer"};
constexpr std::array<const char*, 3> kBwMethods = {"Ordered dithering", "BW averaged",
                                                   "BW threshold"};
constexpr std::array<const char*, 3> kBwMethodKeys = {"ordered", "averaged", "threshold"};
constexpr std::array<const char*, 2> kBlackWhite = {"Black", "White"};
constexpr std::array<const char*, 3> kGreyModes = {"Luminance", "All channels equal", "Custom"};
constexpr std::array<const char*, 3> kGreyModeKeys = {"luminance", "equal", "custom"};

// The rotate, canvas and tile tables share this one entry, so they share one stored colour;
// `resetWholeImageGroup` skips it.
const ParamDecl kBackground = {.name = "background",
                               .control = "",
                               .caption = "Background colour",
                               .type = T::Colour,
                               .min = 0,
                               .max = 0xFFFFFF,
                               .defaultValue = 0,
                               .offset = offsetof(S, background)};

// The minimum of 2 and maximum of 20000 match `clampSide` in the resize dialog; interpolation
// defaults to 1 and the aspect ratio is kept by default.
const ParamDecl kResize[] = {
    {.name = "width",
     .control = "EdXord",
     .caption = "Width:",
     .type = T::Int,
     .min = 2,
     .max = 20000,
     .defaultValue = 400,
     .offset = offsetof(S, resize.width),
     .defaultText = "from the height and the image's aspect ratio, else the image's"},
    {.name = "height",
     .control = "EdYord",
     .caption = "Height:",
     .type = T::Int,
     .min = 2,
     .max = 20000,
     .defaultValue = 400,
     .offset = offsetof(S, resize.height),
     .defaultText = "from the width and the image's aspect ratio, else the image's"},
    {.name = "interpolation",
     .control = "Resize_rbt",
     .caption = "Interpolation type",
     .type = T::Choice,
     .min = 0,
     .max = 3,
     .defaultValue = 1,
     .offset = offsetof(S, resize.interpolation),
     .items = kInterpolation,
     .widget = W::Radio,
     .keys = kInterpolationKeys},
    {.name = "ratio",
     .control = "Ratio",
     .caption = "Maintain aspect ratio",
     .type = T::Bool,
     .min = 0,
     .max = 1,
     .defaultValue = 1,
     .offset = offsetof(S, resize.ratio)},
};

// The angle is required and limited to ±360, the same bounds `rotateImage` clamps to. The centre
// fields allow up to 19999, one less than the largest side, and the dialog then clamps them to the
// actual image.
const ParamDecl kRotate[] = {
    {.name = "angle",
     .control = "EdAngle",
     .caption = "Angle:",
     .type = T::Double,
     .min = -360,
     .max = 360,
     .defaultValue = 0,
     .offset = offsetof(S, rotate.angle),
     .required = true},
    {.name = "x",
     .control = "EdXcenter",
     .caption = "X center of rotation:",
     .type = T::Int,
     .min = 0,
     .max = 19999,
     .defaultValue = 0,
     .offset = offsetof(S, rotate.centreX),
     .defaultText = "(width - 1) / 2"},
    {.name = "y",
     .control = "EdYcenter",
     .caption = "Y center of rotation:",
     .type = T::Int,
     .min = 0,
     .max = 19999,
     .defaultValue = 0,
     .offset = offsetof(S, rotate.centreY),
     .defaultText = "(height - 1) / 2, counted from the top"},
    {.name = "interpolation",
     .control = "Rotate_rbt",
     .caption = "Interpolation type",
     .type = T::Choice,
     .min = 0,
     .max = 2,
     .defaultValue = 1,
     .offset = offsetof(S, rotate.interpolation),
     .items = std::span(kInterpolation).first(3),
     .widget = W::Radio,
     .keys = std::span(kInterpolationKeys).first(3)},
    kBackground,
};

// The canvas sides allow 1..20000, while the dialog raises them to at least the image size. The
// position has no control name, and the ratio starts off, unlike in resize.
const ParamDecl kCanvas[] = {
    {.name = "width",
     .control = "Canvas_edW",
     .caption = "Width:",
     .type = T::Int,
     .min = 1,
     .max = 20000,
     .defaultValue = 400,
     .offset = offsetof(S, canvas.width),
     .defaultText = "the image's"},
    {.name = "height",
     .control = "Canvas_edH",
     .caption = "Height:",
     .type = T::Int,
     .min = 1,
     .max = 20000,
     .defaultValue = 400,
     .offset = offsetof(S, canvas.height),
     .defaultText = "the image's"},
    {.name = "position",
     .control = "",
     .caption = "Image position",
     .type = T::Choice,
     .min = 0,
     .max = 8,
     .defaultValue = 4,
     .offset = offsetof(S, canvas.position),
     .items = kPositions,
     .keys = kPositionKeys},
    kBackground,
    {.name = "ratio",
     .control = "Canvas_ratio",
     .caption = "Maintain aspect ratio",
     .type = T::Bool,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .offset = offsetof(S, canvas.ratio)},
};

// The cut margins live in the same `canvas` block as the enlargement, and their 0..10 range
// matches the clamps in `cutMargins` and `CanvasDialog::setMargin`.
const ParamDecl kCut[] = {
    {.name = "left",
     .control = "Margin_edL",
     .caption = "Left margin:",
     .type = T::Int,
     .min = 0,
     .max = 10,
     .defaultValue = 0,
     .offset = offsetof(S, canvas.left)},
    {.name = "right",
     .control = "Margin_edR",
     .caption = "Right margin:",
     .type = T::Int,
     .min = 0,
     .max = 10,
     .defaultValue = 0,
     .offset = offsetof(S, canvas.right)},
    {.name = "top",
     .control = "Margin_edT",
     .caption = "Top margin:",
     .type = T::Int,
     .min = 0,
     .max = 10,
     .defaultValue = 0,
     .offset = offsetof(S, canvas.top)},
    {.name = "bottom",
     .control = "Margin_edB",
     .caption = "Bottom margin:",
     .type = T::Int,
     .min = 0,
     .max = 10,
     .defaultValue = 0,
     .offset = offsetof(S, canvas.bottom)},
    {.name = "proportional",
     .control = "Margin_prop",
     .caption = "Proportional margins",
     .type = T::Bool,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .offset = offsetof(S, canvas.proportional)},
};

// Each factor pairs a spin control with a track bar named by `track`; the 1..500 range matches the
// clamps in `tileImage` and the tile dialog.
const ParamDecl kTile[] = {
    {.name = "across",
     .control = "Tile_edX",
     .caption = "Horizonatal (width) factor:",
     .type = T::Int,
     .min = 1,
     .max = 500,
     .defaultValue = 2,
     .offset = offsetof(S, tile.across),
     .widget = W::SpinTrack,
     .track = "Tile_trackX"},
    {.name = "down",
     .control = "Tile_edY",
     .caption = "Vertical (height) factor:",
     .type = T::Int,
     .min = 1,
     .max = 500,
     .defaultValue = 2,
     .offset = offsetof(S, tile.down),
     .widget = W::SpinTrack,
     .track = "Tile_trackY"},
    kBackground,
};

// The palette size can be 2..256, defaulting to 256; the mapping choice has no caption of its own.
const ParamDecl kColors[] = {
    {.name = "n",
     .control = "Colors_ed1",
     .caption = "Number of palette entries",
     .type = T::Int,
     .min = 2,
     .max = 256,
     .defaultValue = 256,
     .offset = offsetof(S, colors.colors)},
    {.name = "mapping",
     .control = "Colors_rbt",
     .caption = nullptr,
     .type = T::Choice,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .offset = offsetof(S, colors.mapping),
     .items = kMapping,
     .widget = W::Radio,
     .keys = kMappingKeys},
    {.name = "usePalette",
     .control = "Colors_chk1",
     .caption = "use colors from current palette. ",
     .type = T::Bool,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .offset = offsetof(S, colors.usePalette)},
};

// The dither index follows the order of the dither captions above; at least 2 levels are required.
const ParamDecl kBits[] = {
    {.name = "dither",
     .control = "Reduce_rbt",
     .caption = "Dithering",
     .type = T::Choice,
     .min = 0,
     .max = 3,
     .defaultValue = 0,
     .offset = offsetof(S, bits.dither),
     .items = kDither,
     .widget = W::Radio,
     .keys = kDitherKeys},
    {.name = "noise",
     .control = "Reduce_ed1",
     .caption = "Noise",
     .type = T::Int,
     .min = 0,
     .max = 100,
     .defaultValue = 0,
     .offset = offsetof(S, bits.noise)},
    {.name = "levels",
     .control = "Reduce_ed2",
     .caption = "Levels",
     .type = T::Int,
     .min = 2,
     .max = 255,
     .defaultValue = 2,
     .offset = offsetof(S, bits.levels)},
};

// The threshold runs 0..255 on a spin control with a track bar; the isolated-pixel colour is 0 for
// black and 1 for white.
const ParamDecl kBw[] = {
    {.name = "method",
     .control = "BW_rbt",
     .caption = nullptr,
     .type = T::Choice,
     .min = 0,
     .max = 2,
     .defaultValue = 0,
     .offset = offsetof(S, bw.method),
     .items = kBwMethods,
     .widget = W::Radio,
     .keys = kBwMethodKeys},
    {.name = "threshold",
     .control = "ThreshEdit",
     .caption = "Threshold",
     .type = T::Int,
     .min = 0,
     .max = 255,
     .defaultValue = 10,
     .offset = offsetof(S, bw.threshold),
     .widget = W::SpinTrack,
     .track = "ThreshTrack"},
    {.name = "isolated",
     .control = "BW_chk1",
     .caption = "Remove isolated pixels",
     .type = T::Bool,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .offset = offsetof(S, bw.removeIsolated)},
    {.name = "colour",
     .control = "BW_cb1",
     .caption = "Color:",
     .type = T::Choice,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .offset = offsetof(S, bw.isolatedColour),
     .items = kBlackWhite},
    {.name = "grouping",
     .control = "BW_ed1",
     .caption = "Grouping:",
     .type = T::Int,
     .min = 0,
     .max = 100,
     .defaultValue = 1,
     .offset = offsetof(S, bw.grouping)},
    {.name = "noise",
     .control = "BW_chk2",
     .caption = "Remove noise",
     .type = T::Bool,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .offset = offsetof(S, bw.removeNoise)},
    {.name = "iterations",
     .control = "BW_ed2",
     .caption = "Iterations:",
     .type = T::Int,
     .min = 0,
     .max = 100,
     .defaultValue = 1,
     .offset = offsetof(S, bw.iterations)},
};

// The default mode is 1 (all channels equal) with every slider at 33, the same values
// `GreyDialog::setMode(1)` sets.
const ParamDecl kGrey[] = {
    {.name = "mode",
     .control = "Gray_rbt",
     .caption = nullptr,
     .type = T::Choice,
     .min = 0,
     .max = 2,
     .defaultValue = 1,
     .offset = offsetof(S, grey.mode),
     .items = kGreyModes,
     .widget = W::Radio,
     .keys = kGreyModeKeys},
    {.name = "red",
     .control = "TrackRed",
     .caption = "Red",
     .type = T::Int,
     .min = 0,
     .max = 100,
     .defaultValue = 33,
     .offset = offsetof(S, grey.red)},
    {.name = "green",
     .control = "TrackGreen",
     .caption = "Green",
     .type = T::Int,
     .min = 0,
     .max = 100,
     .defaultValue = 33,
     .offset = offsetof(S, grey.green)},
    {.name = "blue",
     .control = "TrackBlue",
     .caption = "Blue",
     .type = T::Int,
     .min = 0,
     .max = 100,
     .defaultValue = 33,
     .offset = offsetof(S, grey.blue)},
};

using Settings = const WholeImageSettings&;

// Table order is the search order. "canvas" and "cut" share tag 77, so a plain tag search would
// always find canvas; `wholeImageOpOfTag` handles 77 separately. Flip, mirror and negative have no
// dialog (-1) and no parameters. Only the rotate and canvas runners pass the background colour on.
const WholeImageOp kOps[] = {
    {"flip",
     73,
     -1,
     -1,
     "turn the image upside down",
     {},
     0,
     [](App& a, Settings, std::uint32_t) { return flipImage(a); }},
    {"mirror",
     74,
     -1,
     -1,
     "mirror the image left to right",
     {},
     0,
     [](App& a, Settings, std::uint32_t) { return mirrorImage(a); }},
    {"negative",
     79,
     -1,
     -1,
     "invert every channel",
     {},
     0,
     [](App& a, Settings, std::uint32_t) { return negativeImage(a); }},
    {"resize", 75, kResizeDialog, kResizeDialog, "resample to a new size", kResize, 3,
     [](App& a, Settings s, std::uint32_t) { return resizeImage(a, s.resize); }},
    {"rotate", 76, kRotateDialog, kRotateDialog,
     "rotate within the same canvas (positive angles turn clockwise)", kRotate, 5,
     [](App& a, Settings s, std::uint32_t b) { return rotateImage(a, s.rotate, b); }},
    {"canvas", 77, kEnlargeDialog, kEnlargeDialog, "enlarge the canvas around the image", kCanvas,
     4, [](App& a, Settings s, std::uint32_t b) { return enlargeCanvas(a, s.canvas, b); }},
    {"cut", 77, kEnlargeDialog, kEnlargeDialog, "cut margins off the image", kCut, 4,
     [](App& a, Settings s, std::uint32_t) { return cutMargins(a, s.canvas); }},
    {"tile", 78, kTileDialog, kTileDialog, "repeat the image in a grid", kTile, 2,
     [](App& a, Settings s, std::uint32_t) { return tileImage(a, s.tile); }},
    {"colors", 71, kDecreaseColorsDialog, kDecreaseColorsDialog,
     "decrease the number of colours (palette=FILE.QXP maps to a palette file)", kColors, 2,
     [](App& a, Settings s, std::uint32_t) { return decreaseColors(a, s.colors); }},
    {"bits", 72, kReduceBitsDialog, kReduceBitsDialog, "reduce the colour bits with dithering",
     kBits, 3, [](App& a, Settings s, std::uint32_t) { return reduceColorBits(a, s.bits); }, true},
    {"bw", 702, kConvertBWDialog, kConvertBWDialog, "convert to black and white", kBw, 7,
     [](App& a, Settings s, std::uint32_t) { return convertToBw(a, s.bw); }, true},
    {"grey", 701, kGrayScaleDialog, kGrayScaleDialog,
     "convert to grey (luminance: 30/59/11 %; equal: all three at red's value)", kGrey, 4,
     [](App& a, Settings s, std::uint32_t) { return convertToGrey(a, s.grey); }},
};

}  // namespace

// The span refers to the static table, so it stays valid for the whole program.
std::span<const WholeImageOp> wholeImageOps() {
  return kOps;
}

// A linear, case-insensitive match on the batch name; an unknown name gives nullptr.
const WholeImageOp* findWholeImageOp(const QString& batchName) {
  for (const WholeImageOp& op : kOps)
    if (batchName.compare(QLatin1String(op.batchName), Qt::CaseInsensitive) == 0) return &op;
  return nullptr;
}

const WholeImageOp* wholeImageOpOfTag(int tag, bool lastCut) {
  // Tag 77 follows the last canvas dialog choice; any other tag returns the first op that carries
  // it, and an unknown tag gives nullptr.
  if (tag == 77) return findWholeImageOp(QLatin1String(lastCut ? "cut" : "canvas"));
  for (const WholeImageOp& op : kOps)
    if (op.tag == tag) return &op;
  return nullptr;
}

// Both the op and the parameter must exist; there is no not-found result.
const ParamDecl& wholeImageParam(const char* batchName, const char* name) {
  const WholeImageOp* op = findWholeImageOp(QLatin1String(batchName));
  const ParamDecl* d = op ? findParam(op->params, QLatin1String(name)) : nullptr;
  return *d;
}

std::span<const char* const> interpolationNames() {
  return kInterpolation;
}

std::span<const char* const> canvasPositionNames() {
  return kPositions;
}

bool resetWholeImageGroup(WholeImageSettings& settings, int group) {
  bool any = false;
  for (const WholeImageOp& op : kOps) {
    if (op.resetGroup != group) continue;
    // Each parameter is reset on its own so the background entry can be skipped, keeping the
    // shared colour through any reset.
    for (const ParamDecl& d : op.params)
      if (d.offset != offsetof(S, background)) resetParams(&settings, std::span(&d, 1));
    // The result is true when at least one op belongs to the group, even if that op has no
    // parameters to reset.
    any = true;
  }
  // Resetting the canvas group also clears `lastCut`, so tag 77 goes back to the canvas op.
  if (group == kEnlargeDialog) settings.canvas.lastCut = false;
  return any;
}

// Registers one reset callback for each of the eight dialog groups. Each callback holds `app` by
// reference, so `app` must outlive the reset registry.
void registerWholeImageSettings(App& app) {
  for (const int group : {kRotateDialog, kResizeDialog, kEnlargeDialog, kGrayScaleDialog,
                          kTileDialog, kDecreaseColorsDialog, kReduceBitsDialog, kConvertBWDialog})
    app.resetGroups.registerGroup(group,
                                  [&app, group] { resetWholeImageGroup(app.wholeImage, group); });
}

}  // namespace q24
