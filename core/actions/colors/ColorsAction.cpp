/*
 * Describes the colour-manipulation category to the settings and action framework: a static
 * parameter table, an engine whose prepare step builds an in-place pass, and the panel rules that
 * pick which page and swatches an operation shows. prepareColorsPass reads one InPlaceContext and
 * uses it twice: once for the write limits handed to prepareColors and once for the pass itself,
 * so the prepared work and the pass see the same settings. Brush strokes use the shared in-place
 * setup and merge functions.
 */
#include "core/actions/colors/ColorsAction.h"

#include <array>
#include <cstddef>

#include "core/actions/InPlacePass.h"
#include "core/app/App.h"
#include "kernels/actions/ColourExchange.h"
#include "kernels/paint/Bgr.h"

namespace q24 {
namespace {

// Built once at static initialisation from colourOperationName, so the operation list always has
// kColourOperations entries, matching the Choice row's max of kColourOperations - 1.
const auto kOperationNames = [] {
  std::array<const char*, kColourOperations> names{};
  for (int i = 0; i < kColourOperations; ++i) names[std::size_t(i)] = colourOperationName(i);
  return names;
}();

// The merge step of this category never tests the restriction.
void mergeRow(const ColorsWork& work, const InPlaceMergeRow& row, const MergeSettings& merge,
              const RestrictionSettings&, RandomGenerator& rng) {
  // Only the restriction settings are dropped; the row, the merge settings and the generator go
  // straight to colorsMergeRow.
  colorsMergeRow(work, row, merge, rng);
}

// The apply path is ignored: every path gets the same pass.
std::unique_ptr<ActionPass> prepareColorsPass(App& app, ApplyPath) {
  const InPlaceContext context = inPlaceContextOf(app);
  return std::make_unique<InPlacePass<ColorsWork>>(
      context,
      prepareColors(app.actions.blocks.colors, bgrOf(app.colors.foreground),
                    bgrOf(app.colors.background), context.settings.write.limits),
      colorsImageRow, mergeRow);
}

// Every swatch row accepts 0..0xFFFFFF and stores its packed RGB default as a double, e.g.
// 0x808080 becomes 8421504; `word` is its macro word slot.
ParamDecl colourRow(const char* name, const char* control, const char* caption, std::size_t offset,
                    std::uint32_t rgb, int word) {
  return {.name = name,
          .control = control,
          .caption = caption,
          .type = ParamType::Colour,
          .min = 0,
          .max = 0xFFFFFF,
          .defaultValue = double(rgb),
          .offset = offset,
          .macro = {MacroSlot::Word, word}};
}

}  // namespace

std::span<const ParamDecl> colorsParams() {
  using C = ColorsOptions;
  using T = ParamType;
  using M = MacroSlot;
  // Static, so the returned span stays valid for the whole program; the row order here is the
  // order callers see.
  static const ParamDecl rows[] = {
      {.name = "operation",
       .control = "Colors_LB1",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = kColourOperations - 1,
       .defaultValue = 0,
       .offset = offsetof(C, operation),
       .items = kOperationNames,
       .macro = {M::Word, 1, M::TextA}},
      {.name = "tolerance",
       .control = "Colors_ed2",
       .caption = "FB tolerance",
       .type = T::Int,
       .min = 0,
       .max = 255,
       .defaultValue = 0,
       .offset = offsetof(C, tolerance),
       .macro = {M::Word, 2}},
      colourRow("lowerThreshold", "Colors_shp20", "Lower threshold:", offsetof(C, lowerThreshold),
                0x808080, 3),
      colourRow("upperThreshold", "Colors_shp21", "Upper threshold:", offsetof(C, upperThreshold),
                0xC0C0C0, 4),
      colourRow("castingColor", "Colors_shp22", "Casting color:", offsetof(C, castingColor),
                0xFF0000, 5),
      colourRow("upperValue", "Colors_shp23", "Upper value:", offsetof(C, upperValue), 0xFFFF00, 6),
  };
  return rows;
}

void* colorsBlock(App& app) {
  return &app.actions.blocks.colors;
}

const CategoryEngine* colorsEngine() {
  static const CategoryEngine engine{
      .prepare = prepareColorsPass,
      .strokeSetup = inPlaceStrokeSetup,
      .strokeMerge = inPlaceStrokeMerge,
  };
  return &engine;
}

// Any operation other than the four named falls to page 2.
int colorsBookPage(int operation) {
  if (operation == kExchangeBytes || operation == kExchangeColours) return 0;
  if (operation == kCastColours || operation == kThreshold) return 1;
  return 2;
}

// Threshold uses the third swatch as its lower value and also shows the fourth as its upper value;
// every other operation shows the third swatch as the casting colour and hides the fourth.
const char* colorsThirdCaption(int operation) {
  return operation == kThreshold ? "Lower value:" : "Casting color:";
}

bool colorsShowsUpperValue(int operation) {
  return operation == kThreshold;
}

}  // namespace q24
