/*
 * Builds the shared context and per-row arguments of in-place category passes and drives their
 * brush strokes. The press prepares the current category's pass for the Brush path and remembers
 * the page; each merge box then runs mergeRow over its rows, but only while that page is still
 * current.
 */
#include "core/actions/InPlacePass.h"

#include "core/app/App.h"
#include "core/paint/ActionPrep.h"

namespace q24 {

InPlaceContext inPlaceContextOf(App& app) {
  // Dereferences the current page unchecked, so callers need a page to be open.
  PageRecord& page = *app.pages.current();
  // An inactive tile gives an empty view rather than the tile's image.
  const PlaneView tile = app.palette.tile.active() ? app.palette.tile.image().view() : PlaneView{};
  return {page, {channelWriteOf(app), restrictionOf(app)}, mergeSettingsOf(app), tile};
}

InPlaceMergeRow inPlaceMergeRowOf(const InPlaceContext& c, const RegionRow& r) {
  return {c.page.image.view(),
          c.page.backup.view(),
          c.page.weight.view(),
          c.page.mask.view(),
          c.tile,
          r.row,
          r.firstColumn,
          r.endColumn};
}

void inPlaceStrokeSetup(App& app, int, int) {
  ActionState& a = app.actions;
  // The previous stroke's pass is dropped first, so a category without prepare leaves no pass and
  // the merge then does nothing.
  a.strokePass.reset();
  a.strokePage = app.pages.current();
  const CategoryEngine* e = a.engines[std::size_t(a.currentCategory)];
  if (e && e->prepare && a.strokePage) a.strokePass = e->prepare(app, ApplyPath::Brush);
}

void inPlaceStrokeMerge(App& app, const Rect& box) {
  ActionPass* pass = app.actions.strokePass.get();
  if (!pass || app.actions.strokePage != app.pages.current()) return;
  for (int row = box.top; row < box.bottom; ++row)
    pass->mergeRow(RegionRow{row, box.left, box.right, nullptr});
}

}  // namespace q24
