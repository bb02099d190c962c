/*
 * Declares the Adjust colors category to the settings and action layers: a table of its parameters
 * with their ranges, controls and macro words, an engine that prepares an in-place pass from the
 * adjust block, and the panel rules for button captions, mode radios, the amount label and the
 * sliders. The pass comes from prepareAdjust with the write limits; image rows and merge rows go
 * to the adjust row kernels.
 */
#include "core/actions/adjust/AdjustAction.h"

#include <cstddef>

#include "core/actions/InPlacePass.h"
#include "core/app/App.h"
#include "core/paint/ActionPrep.h"

namespace q24 {
namespace {

// Filled once at static initialisation from adjustKindName, giving the Choice row one name for
// each kind.
const auto kKindNames = [] {
  std::array<const char*, kAdjustKinds> names{};
  for (int i = 0; i < kAdjustKinds; ++i) names[std::size_t(i)] = adjustKindName(i);
  return names;
}();
constexpr const char* kModeNames[] = {"Current %", "Max %"};
constexpr int kGamma = int(AdjustKind::Gamma);

// The apply path is not used: every path gets the same pass, which reads only its own backup row,
// so rows are committed as they go.
std::unique_ptr<ActionPass> prepareAdjustPass(App& app, ApplyPath) {
  const InPlaceContext context = inPlaceContextOf(app);
  return std::make_unique<InPlacePass<AdjustWork>>(
      context, prepareAdjust(app.actions.blocks.adjust, context.settings.write.limits),
      adjustImageRow, adjustMergeRow);
}

// slider 0..2 picks its name, control and place in amounts: slider 1 lies at offsetof(amounts) +
// sizeof(int) and is written to macro word 4.
ParamDecl amountRow(int slider) {
  static const char* const names[] = {"amount1", "amount2", "amount3"};
  static const char* const controls[] = {"Adjust_trk1", "Adjust_trk2", "Adjust_trk3"};
  return {.name = names[slider],
          .control = controls[slider],
          .caption = nullptr,
          .type = ParamType::Int,
          .min = -100,
          .max = 100,
          .defaultValue = 0,
          .offset = offsetof(AdjustOptions, amounts) + std::size_t(slider) * sizeof(int),
          .widget = ParamWidget::VerticalTrack,
          .macro = {MacroSlot::Word, 3 + slider}};
}

}  // namespace

// The kind goes to macro word 1 with its name as text, maxMode to word 2 and the amounts to words
// 3..5; Lock has no macro slot.
std::span<const ParamDecl> adjustParams() {
  using A = AdjustOptions;
  using T = ParamType;
  using M = MacroSlot;
  // Static, so the span returned below stays valid after the call.
  static const ParamDecl rows[] = {
      {.name = "kind",
       .control = "Adjust_LB1",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = kAdjustKinds - 1,
       .defaultValue = 0,
       .offset = offsetof(A, kind),
       .items = kKindNames,
       .macro = {M::Word, 1, M::TextA}},
      {.name = "maxMode",
       .control = "Adjust_rbt",
       .caption = nullptr,
       .type = T::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 0,
       .offset = offsetof(A, maxMode),
       .items = kModeNames,
       .widget = ParamWidget::Radio,
       .firstRadio = 1,
       .macro = {M::Word, 2}},
      {.name = "lock",
       .control = "Adjust_chk1",
       .caption = "Lock",
       .type = T::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 0,
       .offset = offsetof(A, lock)},
      amountRow(0),
      amountRow(1),
      amountRow(2),
  };
  return rows;
}

void* adjustBlock(App& app) {
  return &app.actions.blocks.adjust;
}

const CategoryEngine* adjustEngine() {
  // One engine shared by every call; strokes use the common in-place setup and merge.
  static const CategoryEngine engine{
      .prepare = prepareAdjustPass,
      .strokeSetup = inPlaceStrokeSetup,
      .strokeMerge = inPlaceStrokeMerge,
  };
  return &engine;
}

std::array<const char*, 3> adjustButtonCaptions(int kind) {
  switch (AdjustKind(kind)) {
    case AdjustKind::MinMedMax:
      return {"Mi", "Me", "Ma"};
    case AdjustKind::Hsv:
      return {"H", "S", "V"};
    case AdjustKind::Lmh:
      return {"L", "M", "H"};
    default:
      return {"R", "G", "B"};
  }
}

bool adjustShowsModes(int kind) {
  return kind != kGamma;
}

QString adjustAmountText(int kind, int amount) {
  // For Gamma the label is gammaOf(amount) with two decimals; every other kind shows the raw
  // amount.
  if (kind == kGamma) return QString::number(gammaOf(amount), 'f', 2);
  return QString::number(amount);
}

void setAdjustAmount(AdjustOptions& o, int slider, int amount) {
  // Out-of-range input is clamped, so 150 becomes 100 and −130 becomes −100.
  amount = std::clamp(amount, -100, 100);
  // With Lock all three amounts take the value, whichever slider moved.
  if (o.lock)
    o.amounts.fill(amount);
  else
    o.amounts[std::size_t(slider)] = amount;
}

void resetAdjustAmount(AdjustOptions& o, int slider) {
  // Goes through setAdjustAmount so Lock resets all three sliders as well.
  setAdjustAmount(o, slider, 0);
}

}  // namespace q24
