/*
 * Wires the Draw category into the action framework: a parameter table over PaintState::draw, and
 * an engine with one apply path and one stroke path. A whole apply calls drawSetup and then builds
 * a DrawActionPass. That pass captures the current page, the merge settings with their palette,
 * and the pass settings at construction, and keeps them for all its rows. A brush stroke calls
 * drawSetup at press, takes the free-hand wrap, and starts a clone source when one is chosen. It
 * then rebuilds the merge settings for each merged box from the current stroke position.
 */
#include "core/actions/draw/DrawAction.h"

#include <array>
#include <climits>
#include <cstddef>

#include "core/app/App.h"
#include "core/paint/CloneSource.h"
#include "core/paint/DrawCategory.h"
#include "core/paint/strokes/Dabs.h"
#include "kernels/numerics/Random.h"
#include "kernels/paint/ColourSources.h"
#include "kernels/paint/CombineModes.h"

namespace q24 {
namespace {

// Fills N names by calling `name` for 0..N-1, so each Choice row's items come from the kernel's
// own name function and match its count constant.
template <int N, typename Name>
std::array<const char*, N> namesOf(Name name) {
  std::array<const char*, N> names{};
  for (int i = 0; i < N; ++i) names[std::size_t(i)] = name(i);
  return names;
}

const auto kModeNames =
    namesOf<kDrawCombineModes>([](int i) { return combineModeName(CombineMode(i)); });
const auto kSourceNames =
    namesOf<kColourSources>([](int i) { return colourSourceName(ColourSource(i)); });
// Index 0 and 1 match the stored bool of the complement row.
constexpr const char* kStyleNames[] = {"Normal", "Complement"};

// An empty view stands for no active tile.
PlaneView tileView(const App& app) {
  return app.palette.tile.active() ? app.palette.tile.image().view() : PlaneView{};
}

// One apply of Draw: the row pass over the image and the merge step of the
// region passes, with the settings of the moment it was prepared.
class DrawActionPass : public ActionPass {
 public:
  // Members initialise in declaration order: page_ comes before pass_, which reads its image.
  // palette_ comes before merge_, so the palette that drawMergeSettingsOf receives already exists
  // and lives as long as the pass.
  explicit DrawActionPass(App& app)
      : page_(*app.pages.current()),
        merge_(drawMergeSettingsOf(app, palette_, app.dabs.strokeX, app.dabs.strokeY)),
        pass_(drawPassSettingsOf(app), page_.image.view(), programRandom()),
        tile_(tileView(app)),
        cloneSource_(isCloneSource(app.paint.drawWork.source)) {}

  void imageRow(int row) override { pass_.runRow(row); }
  // A clone source on this page reads backup rows anywhere.
  bool rowLocal() const override { return !cloneSource_; }
  // The byte kernels draw no random numbers and touch their own row only.
  bool parallelRows() const override { return pass_.vectorised(); }

  // Each region row becomes a one-row rectangle [firstColumn, endColumn) by [row, row + 1), merged
  // with the settings captured at construction.
  void mergeRow(const RegionRow& r) override {
    drawMergeRegion(merge_, page_.image.view(), page_.backup.view(), page_.weight.view(),
                    page_.mask.view(), tile_, Rect{r.firstColumn, r.row, r.endColumn, r.row + 1},
                    programRandom());
  }

 private:
  PageRecord& page_;
  std::array<Bgr, 256> palette_;
  DrawMergeSettings merge_;
  DrawPass pass_;
  PlaneView tile_;
  bool cloneSource_;
};

std::unique_ptr<ActionPass> prepareDraw(App& app, ApplyPath) {
  // drawSetup runs before the pass is built, so the constructor reads the settings it produced.
  drawSetup(app);
  return std::make_unique<DrawActionPass>(app);
}

void drawStrokeSetup(App& app, int x, int y) {
  drawSetup(app);
  // The stroke's wrap is taken from drawWork at each press.
  app.strokes.wrap = app.paint.drawWork.wrapFreeHand;
  if (isCloneSource(app.paint.drawWork.source))
    cloneStrokeStart(app, app.paint.drawWork.source, x, y);
}

void drawStrokeMerge(App& app, const Rect& box) {
  PageRecord& page = *app.pages.current();
  std::array<Bgr, 256> palette;
  // Unlike the pass, this rebuilds the settings and palette on every call from the stroke's
  // current strokeX and strokeY.
  const DrawMergeSettings s = drawMergeSettingsOf(app, palette, app.dabs.strokeX, app.dabs.strokeY);
  drawMergeRegion(s, page.image.view(), page.backup.view(), page.weight.view(), page.mask.view(),
                  tileView(app), box, programRandom());
}

}  // namespace

std::span<const ParamDecl> drawParams() {
  using D = DrawOptions;
  using T = ParamType;
  using M = MacroSlot;
  static const ParamDecl rows[] = {
      {.name = "mode",
       .control = "Draw_LB1",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = kDrawCombineModes - 1,
       .defaultValue = 0,
       .offset = offsetof(D, combineMode),
       .items = kModeNames,
       .macro = {M::Word, 1, M::TextA}},
      {.name = "source",
       .control = "Draw_LB2",
       .caption = "Color scheme",
       .type = T::Choice,
       .min = 0,
       .max = kColourSources - 1,
       .defaultValue = 0,
       .offset = offsetof(D, colourSource),
       .items = kSourceNames,
       .macro = {M::Word, 2, M::TextB}},
      {.name = "complement",
       .control = "Draw_rbt",
       .caption = "Edit style",
       .type = T::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 0,
       .offset = offsetof(D, complement),
       .items = kStyleNames,
       .widget = ParamWidget::Radio,
       .firstRadio = 1,
       .macro = {M::Word, 3}},
      {.name = "shift",
       .control = "Draw_ed1",
       .caption = "Bit shifting",
       .type = T::Int,
       .min = INT_MIN,
       .max = INT_MAX,
       .defaultValue = 0,
       .offset = offsetof(D, bitShift),
       .macro = {M::Word, 4}},
      {.name = "wrap",
       .control = "Draw_chk1",
       .caption = "Wrap FH",
       .type = T::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 0,
       .offset = offsetof(D, wrapFreeHand)},
  };
  return rows;
}

// Draw keeps its block in PaintState rather than among the action blocks.
void* drawBlock(App& app) {
  return &app.paint.draw;
}

const CategoryEngine* drawEngine() {
  static const CategoryEngine engine{
      .prepare = prepareDraw,
      .strokeSetup = drawStrokeSetup,
      .strokeMerge = drawStrokeMerge,
  };
  return &engine;
}

}  // namespace q24
