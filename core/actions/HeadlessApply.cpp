/*
 * Supports the batch apply command. The shared settings every apply reads are declared as
 * ParamDecl rows with offsets into SharedApplySettings, so generic settings code can fill,
 * range-check and default them without knowing the struct. useSharedApplySettings then copies a
 * filled struct into the App's channel options and colours. categoryReadiness tells from the
 * engine array and the category's kind whether a category can run without the mouse, and
 * useBuiltInApplyDefaults resets settings and fixes the random seed so runs repeat.
 */
#include "core/actions/HeadlessApply.h"

#include <cstddef>

#include "core/actions/ActionEngine.h"
#include "core/actions/Categories.h"
#include "core/app/App.h"
#include "kernels/numerics/Random.h"

namespace q24 {
namespace {

ColorRecord colourOf(std::uint32_t rgb) {
  // Unpacks 0xRRGGBB: for example 0x336699 gives red 51, green 102, blue 153.
  return ColorRecord::fromRgb(int(rgb >> 16) & 255, int(rgb >> 8) & 255, int(rgb) & 255);
}

}  // namespace

std::span<const ParamDecl> sharedApplyParams() {
  using S = SharedApplySettings;
  using T = ParamType;
  // Static, so the returned span stays valid after the call; each default matches the struct's own
  // initializer.
  static const ParamDecl rows[] = {
      {.name = "transparency",
       .control = "TranspEdit",
       .caption = nullptr,
       .type = T::Int,
       .min = 0,
       .max = 100,
       .defaultValue = 0,
       .offset = offsetof(S, transparency)},
      {.name = "variation",
       .control = "VaryEdit",
       .caption = nullptr,
       .type = T::Int,
       .min = 0,
       .max = 100,
       .defaultValue = 0,
       .offset = offsetof(S, variation)},
      {.name = "mutation",
       .control = "MutEdit",
       .caption = nullptr,
       .type = T::Int,
       .min = 0,
       .max = 100,
       .defaultValue = 0,
       .offset = offsetof(S, mutation)},
      {.name = "red",
       .control = "RedChk",
       .caption = nullptr,
       .type = T::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 1,
       .offset = offsetof(S, red)},
      {.name = "green",
       .control = "GreenChk",
       .caption = nullptr,
       .type = T::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 1,
       .offset = offsetof(S, green)},
      {.name = "blue",
       .control = "BlueChk",
       .caption = nullptr,
       .type = T::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 1,
       .offset = offsetof(S, blue)},
      {.name = "foreground",
       .control = "ColorForg",
       .caption = nullptr,
       .type = T::Colour,
       .min = 0,
       .max = 0xFFFFFF,
       .defaultValue = 0xFFFFFF,
       .offset = offsetof(S, foreground)},
      {.name = "background",
       .control = "ColorBack",
       .caption = nullptr,
       .type = T::Colour,
       .min = 0,
       .max = 0xFFFFFF,
       .defaultValue = 0x000000,
       .offset = offsetof(S, background)},
  };
  return rows;
}

void useSharedApplySettings(App& app, const SharedApplySettings& s) {
  ChannelOptions& c = app.paint.channels;
  c.transparency = s.transparency;
  c.pixelVary = s.variation;
  c.mutation = s.mutation;
  // The channel switches are stored in blue, green, red order, the reverse of the settings' names.
  c.channels = {s.blue, s.green, s.red};
  app.colors.foreground = colourOf(s.foreground);
  app.colors.background = colourOf(s.background);
}

CategoryReadiness categoryReadiness(const App& app, int category) {
  const CategoryEngine* e = app.actions.engines[std::size_t(category)];
  // A headless entry wins over everything else, even for an interactive category; after it, a
  // missing engine or prepare means NotBuilt, and an interactive kind with only prepare means
  // MouseOnly.
  if (e && e->runHeadless) return CategoryReadiness::Ready;
  if (!e || !e->prepare) return CategoryReadiness::NotBuilt;
  if (actionCategory(category).kind == CategoryKind::Interactive)
    return CategoryReadiness::MouseOnly;
  return CategoryReadiness::Ready;
}

QString readinessText(CategoryReadiness r) {
  switch (r) {
    case CategoryReadiness::Ready:
      return QStringLiteral("ready");
    case CategoryReadiness::NotBuilt:
      return QStringLiteral("not available yet");
    case CategoryReadiness::MouseOnly:
      return QStringLiteral("mouse only");
  }
  // Reached only for a value outside the three enumerators, which gives an empty text.
  return {};
}

void useBuiltInApplyDefaults(App& app) {
  app.resetBuiltInDefaults();
  // The same input and arguments give the same output.
  programRandom().seed(1);
}

}  // namespace q24
