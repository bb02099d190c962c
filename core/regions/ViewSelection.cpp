/*
 * Builds and stores the current page's selection. selectRectangle turns two corners into a
 * page-sized one-byte mask with 255 inside the clamped rectangle and hands it to setSelection.
 * setSelection accepts only a one-channel mask of the page's size, then moves it in with ordered
 * bounds. clearSelection resets the selection to an inactive default, and hasSelection reports one
 * only while an image, the flag and a non-empty mask are all present.
 */
#include "core/regions/ViewSelection.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/app/App.h"

namespace q24 {

bool selectRectangle(App& app, int x1, int y1, int x2, int y2) {
  PageRecord* page = app.pages.current();
  if (!page || !page->hasImage()) return false;
  // Each edge is clamped on its own, so a rectangle wholly off the page shrinks to a border line:
  // x1 = -20, x2 = -5 on a 100-wide page gives left = right = 0.
  const int left = std::clamp(std::min(x1, x2), 0, page->width - 1);
  const int right = std::clamp(std::max(x1, x2), 0, page->width - 1);
  const int top = std::clamp(std::min(y1, y2), 0, page->height - 1);
  const int bottom = std::clamp(std::max(y1, y2), 0, page->height - 1);
  PlaneBuffer mask;
  try {
    mask = PlaneBuffer(page->width, page->height, 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Each row from top to bottom gets right - left + 1 bytes set, so both end columns are included.
  for (int y = top; y <= bottom; ++y) std::fill_n(mask.view().row(y) + left, right - left + 1, 255);
  return setSelection(app, std::move(mask), left, top, right, bottom);
}

bool setSelection(App& app, PlaneBuffer mask, int x1, int y1, int x2, int y2) {
  PageRecord* page = app.pages.current();
  if (!page || !page->hasImage() || mask.empty() || mask.channels() != 1 ||
      mask.width() != page->width || mask.height() != page->height)
    return false;
  ViewSelection& s = page->selection;
  s.mask = std::move(mask);
  s.x1 = std::min(x1, x2);
  s.y1 = std::min(y1, y2);
  s.x2 = std::max(x1, x2);
  s.y2 = std::max(y1, y2);
  s.active = true;
  return true;
}

void clearSelection(App& app) {
  if (PageRecord* page = app.pages.current()) page->selection = ViewSelection{};
}

bool hasSelection(const App& app) {
  const PageRecord* page = app.pages.current();
  return page && page->hasImage() && page->selection.active && !page->selection.mask.empty();
}

}  // namespace q24
