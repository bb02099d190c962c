/*
 * Keeps the clone source: a page slot, the address and size of that page's backup plane when the
 * point was chosen, the clone point and the last stroke start. setClonePoint records them, and
 * cloneAddress checks them against the page's current backup. When the page is freed or its
 * plane's data pointer or size has changed, cloneAddress clears the whole source. The stroke
 * functions show, move and hide a marker on the source page's overlay.
 */
#include "core/paint/CloneSource.h"

#include "core/app/App.h"
#include "core/app/Messages.h"
#include "core/view/Overlay.h"

namespace q24 {
namespace {

const PageRecord* clonePage(const App& app) {
  const CloneSource& c = app.paint.clone;
  // A slot out of range, such as -1 when none is set, gives nothing.
  if (c.slot < 0 || c.slot >= kPageSlots) return nullptr;
  const PageRecord& page = app.pages.record(c.slot);
  // The planes are rebuilt by a resize and freed by a close; either way the
  // memory the clone point was chosen on is gone.
  if (page.free || page.backup.empty() || page.backup.data() != c.plane ||
      page.backup.width() != c.width || page.backup.height() != c.height)
    return nullptr;
  return &page;
}

int markerSize(const App& app) {
  return app.brush.current.record.penSize;
}

}  // namespace

void setClonePoint(App& app, int slot, int x, int y) {
  const PageRecord& page = app.pages.record(slot);
  if (page.free || page.backup.empty()) return;
  CloneSource& c = app.paint.clone;
  // A marker left from a stroke is hidden first, because hiding goes by c.slot, which is about to
  // change.
  if (c.markerShown) cloneStrokeEnd(app);
  c.slot = slot;
  c.plane = page.backup.data();
  c.width = page.backup.width();
  c.height = page.backup.height();
  c.pointX = x;
  c.pointY = y;
  // A fresh point is not shifted by the next Image Aligned stroke.
  c.used = false;
  app.ui().beep();
}

void clearCloneSource(App& app) {
  if (app.paint.clone.markerShown) hideCloneMarker(app, app.paint.clone.slot);
  app.paint.clone = {};
}

std::optional<CloneAddress> cloneAddress(App& app) {
  const CloneSource& c = app.paint.clone;
  if (!c.chosen()) return std::nullopt;
  const PageRecord* page = clonePage(app);
  if (!page) {
    // A stale source is reset entirely, so chosen() turns false as well.
    app.paint.clone = {};
    return std::nullopt;
  }
  return CloneAddress{page->backup.view(), c.pointX, c.pointY, c.startX, c.startY};
}

bool cloneStrokeStart(App& app, ColourSource source, int x, int y) {
  if (!cloneAddress(app)) {
    app.showMsg(13);
    return false;
  }
  CloneSource& c = app.paint.clone;
  if (source == ColourSource::ImageAligned && c.used) {
    // The point moves by the brush's travel between stroke starts, wrapped into the source. With
    // width 8, point x 5 and starts 3 then 6, it becomes (5 + 3) mod 8 = 0.
    c.pointX = positiveModulo(c.pointX + x - c.startX, c.width);
    c.pointY = positiveModulo(c.pointY + y - c.startY, c.height);
  }
  c.startX = x;
  c.startY = y;
  c.used = true;
  showCloneMarker(app, c.slot, c.pointX, c.pointY, markerSize(app));
  c.markerShown = true;
  return true;
}

void cloneStrokeMove(App& app, int x, int y) {
  CloneSource& c = app.paint.clone;
  if (!c.markerShown || !clonePage(app)) return;
  // Wrapped by one source size when the brush leaves the source.
  int mx = c.pointX + x - c.startX;
  int my = c.pointY + y - c.startY;
  if (mx >= c.width) mx -= c.width;
  if (mx < 0) mx += c.width;
  if (my >= c.height) my -= c.height;
  if (my < 0) my += c.height;
  showCloneMarker(app, c.slot, mx, my, markerSize(app));
}

void cloneStrokeEnd(App& app) {
  CloneSource& c = app.paint.clone;
  if (!c.markerShown) return;
  hideCloneMarker(app, c.slot);
  c.markerShown = false;
}

void registerCloneHooks(App& app) {
  app.hooks.clearCloneSourceIfPage = [](App& a) {
    // The slot >= 0 test keeps an unset source from matching.
    if (a.paint.clone.slot >= 0 && a.paint.clone.slot == a.pages.currentSlot()) clearCloneSource(a);
  };
}

}  // namespace q24
