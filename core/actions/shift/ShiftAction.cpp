/*
 * Defines the "Pixels shifting" category: a parameter table that binds the ShiftOptions block to
 * panel controls and macro slots, an engine whose prepare step builds a ShiftPass, and the
 * stepping of the offsets by the direction buttons. prepareShiftPass takes the in-place context of
 * the current page and a ShiftWork record prepared from the block, the combine settings, the
 * restriction and the page size. The pass shifts each image row, reading its source pixels from
 * the backup plane, and merges region rows through the in-place merge. Rows run in parallel only
 * when nothing in the pass draws from the program's random generator.
 */
#include "core/actions/shift/ShiftAction.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>

#include "core/actions/InPlacePass.h"
#include "core/app/App.h"
#include "core/paint/ActionPrep.h"
#include "kernels/actions/PixelShift.h"

namespace q24 {
namespace {

// Built once at static initialisation, so index i of the choice list is always the name of
// CombineMode(i), in the combine-mode list's own order.
const auto kModeNames = [] {
  std::array<const char*, kCombineModes> names{};
  for (int i = 0; i < kCombineModes; ++i) names[std::size_t(i)] = combineModeName(CombineMode(i));
  return names;
}();
// A stored 0 means "Highest" and 1 "Lowest"; the zeroGradient row below shows them as radios
// starting at radio 2.
constexpr const char* kZeroGradientNames[] = {"Highest", "Lowest"};

// The shift pass: a prepared work record over the current page.
class ShiftPass final : public ActionPass {
 public:
  ShiftPass(const InPlaceContext& c, ShiftWork work) : c_(c), work_(std::move(work)) {}

  void imageRow(int row) override {
    shiftImageRow(work_, c_.page.image.view(), c_.page.backup.view(), row, programRandom());
  }
  // Rows read their shifted sources from the backup plane.
  bool rowLocal() const override { return false; }
  // Workers sharing one generator would take its values in whatever order the rows finish, so the
  // output could change from run to run; with no random settings and no Random mode, rows can run
  // together.
  bool parallelRows() const override {
    return c_.settings.drawsNoRandom() && work_.mode != CombineMode::Random;
  }
  void mergeRow(const RegionRow& r) override {
    shiftMergeRow(work_, inPlaceMergeRowOf(c_, r), c_.merge, programRandom());
  }

 private:
  InPlaceContext c_;
  ShiftWork work_;
};

// The ApplyPath is unused; the work record is fixed here, once, before any row runs.
std::unique_ptr<ActionPass> prepareShiftPass(App& app, ApplyPath) {
  const InPlaceContext context = inPlaceContextOf(app);
  const PageRecord& page = context.page;
  return std::make_unique<ShiftPass>(
      context, prepareShift(app.actions.blocks.shift, combineSettingsOf(app),
                            context.settings.restriction, page.width, page.height));
}

}  // namespace

std::span<const ParamDecl> shiftParams() {
  using S = ShiftOptions;
  using T = ParamType;
  using M = MacroSlot;
  // Built once on first call. Offsets address fields of ShiftOptions. Only bumpScale clamps
  // out-of-range arguments to 0..4; ud and lr are shown as labels, not edit fields.
  static const ParamDecl rows[] = {
      {.name = "mode",
       .control = "Shift_LB1",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = kCombineModes - 1,
       .defaultValue = 0,
       .offset = offsetof(S, mode),
       .items = kModeNames,
       .macro = {M::Word, 1, M::TextA}},
      {.name = "complement",
       .control = "Shift_chk1",
       .caption = "Complement",
       .type = T::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 0,
       .offset = offsetof(S, complement),
       .macro = {M::Word, 2}},
      {.name = "bitShift",
       .control = "Shift_ed1",
       .caption = "Bit shifting",
       .type = T::Int,
       .min = INT_MIN,
       .max = INT_MAX,
       .defaultValue = 0,
       .offset = offsetof(S, bitShift),
       .macro = {M::Word, 3}},
      {.name = "bumpScale",
       .control = "Shift_ed2",
       .caption = "Bump scale",
       .type = T::Double,
       .min = 0,
       .max = 4,
       .defaultValue = 1,
       .offset = offsetof(S, bumpScale),
       .macro = {M::Word, 4},
       .clampArguments = true},
      {.name = "ud",
       .control = "ShiftUD",
       .caption = nullptr,
       .type = T::Int,
       .min = INT_MIN,
       .max = INT_MAX,
       .defaultValue = 0,
       .offset = offsetof(S, ud),
       .widget = ParamWidget::Label,
       .macro = {M::Word, 5}},
      {.name = "lr",
       .control = "ShiftLR",
       .caption = nullptr,
       .type = T::Int,
       .min = INT_MIN,
       .max = INT_MAX,
       .defaultValue = 0,
       .offset = offsetof(S, lr),
       .widget = ParamWidget::Label,
       .macro = {M::Word, 6}},
      {.name = "zeroGradient",
       .control = "Shift_rbt",
       .caption = "Zero gradient",
       .type = T::Choice,
       .min = 0,
       .max = 1,
       .defaultValue = 0,
       .offset = offsetof(S, zeroGradient),
       .items = kZeroGradientNames,
       .widget = ParamWidget::Radio,
       .firstRadio = 2,
       .macro = {M::Word, 7},
       .radiosDescending = true},
  };
  return rows;
}

void* shiftBlock(App& app) {
  return &app.actions.blocks.shift;
}

const CategoryEngine* shiftEngine() {
  static const CategoryEngine engine{
      .prepare = prepareShiftPass,
      .strokeSetup = inPlaceStrokeSetup,
      .strokeMerge = inPlaceStrokeMerge,
  };
  return &engine;
}

void shiftStep(ShiftOptions& o, int tag) {
  // Tag 4 is the centre button: both offsets go back to 0 instead of stepping.
  if (tag == 4) {
    o.lr = o.ud = 0;
    return;
  }
  // Any tag outside 0..8 is ignored.
  if (tag < 0 || tag > 8) return;
  // Tags form a 3 x 3 grid. Tag 2 (NE) gives column 2, row 0, so lr steps +1 and ud +1 (up counts
  // as positive). Tag 7 (S) gives column 1, row 2, so lr stays and ud steps -1.
  const int column = tag % 3, row = tag / 3;
  const auto step = [](int& v, int by) {
    // Each call moves a value by one in the sign's direction, stopping at INT_MAX or INT_MIN so
    // repeated presses never overflow.
    v = by > 0 ? (v == INT_MAX ? v : v + 1) : by < 0 ? (v == INT_MIN ? v : v - 1) : v;
  };
  step(o.lr, column - 1);
  step(o.ud, 1 - row);
}

}  // namespace q24
