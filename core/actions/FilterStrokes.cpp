/*
 * Runs filter categories under the brush: the press reuses the in-place setup to prepare the
 * current category's pass for the brush path, each dab box is filtered from the backup into a
 * temporary region image, that image is merged back row by row, and the release frees it.
 * strokeRegion and strokeRegionBox carry the filtered block from the region filter to the merge.
 * Every step goes through strokePassOf, so a pass prepared for another page is never used.
 */
#include "core/actions/FilterStrokes.h"

#include "core/actions/ActionEngine.h"
#include "core/actions/InPlacePass.h"
#include "core/app/App.h"

namespace q24 {
namespace {

ActionPass* strokePassOf(App& app) {
  ActionPass* pass = app.actions.strokePass.get();
  // Null when the current page is no longer the page the stroke was prepared on.
  return pass && app.actions.strokePage == app.pages.current() ? pass : nullptr;
}

}  // namespace

void filterStrokeSetup(App& app, int x, int y) {
  inPlaceStrokeSetup(app, x, y);
}

void filterStrokeRegionFilter(App& app, const Rect& box) {
  ActionState& a = app.actions;
  // Emptied first, so after any early return below the merge finds no region image and does
  // nothing.
  a.strokeRegion = {};
  ActionPass* pass = strokePassOf(app);
  PageRecord* page = app.pages.current();
  if (!pass || !page || box.empty() || !pass->needsRegionFilter()) return;
  const Rect region = box.intersected(page->image.view().bounds());
  if (region.empty()) return;
  const int width = region.right - region.left;
  const int height = region.bottom - region.top;
  RegionImages images;
  // The filter reads the backup, so a dab sees the image as it was before the stroke and never the
  // dabs already merged.
  images.backup = imaging::withRoi(imaging::imageOf(page->backup.view()),
                                   imaging::Roi{region.left, region.top, width, height, 0});
  a.strokeRegion = imaging::allocateImage(width, height, 3);
  if (a.strokeRegion.empty()) return;
  a.strokeRegionBox = region;
  images.region = a.strokeRegion;
  pass->regionFilter(images);
}

void filterStrokeMerge(App& app, const Rect& box) {
  ActionState& a = app.actions;
  ActionPass* pass = strokePassOf(app);
  if (!pass || a.strokeRegion.empty()) return;
  const Rect region = box.intersected(a.strokeRegionBox);
  const imaging::Image image = a.strokeRegion;
  // The region image has 3 bytes per pixel, so the row pointer skips 3 bytes per column: with the
  // region starting at column 4 and the box at 6, rows are read from byte 6 onward.
  for (int row = region.top; row < region.bottom; ++row)
    pass->mergeRow(RegionRow{row, region.left, region.right,
                             image.row(row - a.strokeRegionBox.top) +
                                 3 * std::ptrdiff_t(region.left - a.strokeRegionBox.left)});
}

void filterStrokeRegionRelease(App& app) {
  app.actions.strokeRegion = {};
}

}  // namespace q24
