/*
 * Sets up the warp category: a parameter table over WarpOptions in which strength and preset are
 * arrays indexed by the current kind, the panel handlers that keep preset, strength and the waves
 * popup in step, the checking of batch arguments, and the engine that routes mouse events to the
 * drag functions. A preset click writes the kind's own preset slot and then runs warpLineClick,
 * which updates the popup, the caption and the optional hook. Strength edits are stored only while
 * the kind's preset is "Custom". The strength a warp actually uses comes from warpStrength.
 */
#include "core/actions/warp/WarpAction.h"

#include <cstddef>

#include "core/actions/warp/WarpDrag.h"
#include "core/app/App.h"
#include "core/paint/strokes/ToolMenus.h"

namespace q24 {
namespace {

// Position i is the text of warp kind i, so the order must follow the kind numbers of the warp
// kernels.
constexpr const char* kKindTexts[warp::kKinds] = {
    "Move",           "Smear",      "Ripples",       "Long ripple", "Balloon",
    "Double balloon", "Splash",     "Blob",          "Blub",        "Inside twirl",
    "Outside twirl",  "Full twirl", "Field warping", "Quadrangle",  "Disorder",
    "Motion",         "Waves",      "Mesh 2-pass",   "Expolode",    "Implode"};
// Index 3 is kCustom; the first three pair with kPresetStrengths by position.
constexpr const char* kPresetTexts[] = {"Strong", "Medium", "Week", "Custom"};
constexpr const char* kWavesTexts[] = {"vertical", "horizontal"};
constexpr int kCustom = 3;
// Preset 0 warps with 200, 1 with 100, 2 with 50.
constexpr int kPresetStrengths[] = {200, 100, 50};

}  // namespace

std::span<const ParamDecl> warpParams() {
  using W = WarpOptions;
  using T = ParamType;
  // A drag point may lie outside the image; far beyond it changes nothing more.
  constexpr double kFar = 100000;
  // Built once on first call. Row order matters: warpPanelParams takes the first three. strength
  // and preset hold one value per kind, chosen by "kind". start and end are required pairs with no
  // control, filled only by batch arguments.
  static const ParamDecl rows[] = {
      {.name = "kind",
       .control = "Warp_LB1",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = warp::kKinds - 1,
       .defaultValue = 0,
       .offset = offsetof(W, kind),
       .items = kKindTexts},
      {.name = "antialias",
       .control = "Warp_chk1",
       .caption = "Antialias",
       .type = T::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 1,
       .offset = offsetof(W, antialias)},
      {.name = "backFilled",
       .control = "Warp_chk2",
       .caption = "BackFilled",
       .type = T::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 0,
       .offset = offsetof(W, backFilled)},
      {.name = "strength",
       .control = "Warp_ed1",
       .caption = "Strength",
       .type = T::Int,
       .min = 1,
       .max = 1000,
       .defaultValue = 100,
       .offset = offsetof(W, strength),
       .count = warp::kKinds,
       .perItemOf = "kind"},
      {.name = "preset",
       .control = "Warp_rbt",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = 3,
       .defaultValue = 1,
       .offset = offsetof(W, preset),
       .items = kPresetTexts,
       .widget = ParamWidget::Radio,
       .firstRadio = 1,
       .count = warp::kKinds,
       .perItemOf = "kind"},
      {.name = "waves",
       .control = kWavesMenu,
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = 1,
       .defaultValue = 0,
       .offset = offsetof(W, waves),
       .items = kWavesTexts},
      {.name = "start",
       .control = nullptr,
       .caption = nullptr,
       .type = T::Int,
       .min = -kFar,
       .max = kFar,
       .defaultValue = 0,
       .offset = offsetof(W, start),
       .count = 2,
       .required = true},
      {.name = "end",
       .control = nullptr,
       .caption = nullptr,
       .type = T::Int,
       .min = -kFar,
       .max = kFar,
       .defaultValue = 0,
       .offset = offsetof(W, end),
       .count = 2,
       .required = true},
  };
  return rows;
}

std::span<const ParamDecl> warpPanelParams() {
  // The rows the panel binds directly: kind, "Antialias" and "BackFilled".
  return warpParams().first(3);
}

void* warpBlock(App& app) {
  return &app.actions.blocks.warp;
}

std::span<const char* const> warpKindTexts() {
  return kKindTexts;
}

int warpBookPage(int kind) {
  // Every kind that uses a strength shows page 0, whatever the switch below would pick.
  if (warp::usesStrength(kind)) return 0;
  switch (kind) {
    case warp::kQuadrangle:
      return 1;
    case warp::kFieldWarping:
      return 3;
    case warp::kMesh:
      return 4;
    default:
      return 2;
  }
}

int warpStrength(const WarpOptions& o, int kind) {
  // An out-of-range kind gets 100, the "Medium" strength.
  if (kind < 0 || kind >= warp::kKinds) return 100;
  const int preset = o.preset[kind];
  // Preset 0 gives 200; preset 3 ("Custom") and any value outside 0..2 give the kind's own
  // strength[kind].
  return preset >= 0 && preset < kCustom ? kPresetStrengths[preset] : o.strength[kind];
}

void warpLineClick(App& app) {
  const WarpOptions& o = app.actions.blocks.warp;
  // Only "Waves" opens a popup, and it is set to the stored direction.
  if (o.kind == warp::kWaves) chooseToolItem(app, QString::fromLatin1(kWavesMenu), o.waves);
  showToolCaption(app);
  // The hook is optional; without one, only the popup and caption change.
  if (app.hooks.warpKindChosen) app.hooks.warpKindChosen(app, o.kind);
}

void warpPresetClick(App& app, int preset) {
  WarpOptions& o = app.actions.blocks.warp;
  if (o.kind < 0 || o.kind >= warp::kKinds) return;
  // The index o.kind makes writeParam set only the current kind's preset slot.
  writeParam(&o, *findParam(warpParams(), QStringLiteral("preset")), preset, o.kind);
  warpLineClick(app);
}

void warpStrengthEdited(App& app, int strength) {
  WarpOptions& o = app.actions.blocks.warp;
  // Edits while a preset is active are dropped, so the kind's Custom strength is never overwritten
  // by a shown preset value.
  if (o.kind < 0 || o.kind >= warp::kKinds || o.preset[o.kind] != kCustom) return;
  writeParam(&o, *findParam(warpParams(), QStringLiteral("strength")), strength, o.kind);
}

void warpWavesClick(App& app, int tag) {
  if (tag < 0 || tag > 1) return;
  app.actions.blocks.warp.waves = tag;
  chooseToolItem(app, QString::fromLatin1(kWavesMenu), tag);
}

QString warpToolMenu(const App& app) {
  return app.actions.blocks.warp.kind == warp::kWaves ? QString::fromLatin1(kWavesMenu) : QString();
}

// Only arguments naming a warp parameter are checked, and they are applied to a trial block reset
// to defaults, so the app's block is not touched here and other arguments pass through unchanged.
bool warpBatchArguments(App&, QStringList& arguments, QString& error) {
  QStringList own;
  bool strength = false, preset = false;
  for (const QString& a : arguments) {
    const QString name = a.section(QLatin1Char('='), 0, 0);
    if (!findParam(warpParams(), name)) continue;
    own << a;
    strength = strength || name.compare(QLatin1String("strength"), Qt::CaseInsensitive) == 0;
    preset = preset || name.compare(QLatin1String("preset"), Qt::CaseInsensitive) == 0;
  }
  WarpOptions trial;
  resetParams(&trial, warpParams());
  if (!applyParamArguments(&trial, warpParams(), own, error)) return false;
  // E.g. kind=Quadrangle parses but is refused, because it is driven by control points, not by a
  // drag.
  if (!warp::isDragDriven(trial.kind)) {
    error = QStringLiteral("kind=%1 is no drag warp; drag warps: kinds 0..11, 14..16, 18, 19")
                .arg(QLatin1String(kKindTexts[trial.kind]));
    return false;
  }
  // Names match in any case. For "kind=2 strength=300", preset=Custom is appended; without it the
  // default preset 1 would make warpStrength use 100, not 300.
  if (strength && !preset) arguments << QStringLiteral("preset=Custom");
  return true;
}

const CategoryEngine* warpEngine() {
  // The engine has no prepare step: it only routes mouse events and batch runs to the drag
  // functions.
  static const CategoryEngine engine{
      .press = warpPress,
      .move = warpMove,
      .release = warpRelease,
      .endPreview = endWarpPreview,
      .runHeadless = runWarpHeadless,
  };
  return &engine;
}

}  // namespace q24
