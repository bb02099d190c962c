// The page windows hand their mouse events here, in image coordinates.
#include <cmath>

#include "core/app/App.h"
#include "core/pages/PageOps.h"
#include "core/paint/CloneSource.h"
#include "core/paint/strokes/ToolMenus.h"
#include "core/view/ViewGeometry.h"

namespace q24 {
namespace {

PageRecord* shownPage(App& app, int slot) {
  if (!app.pages.pageOpen() || slot < 0 || slot >= kPageSlots) return nullptr;
  PageRecord& page = app.pages.record(slot);
  return page.free || !page.hasImage() ? nullptr : &page;
}

// The colour panel shows the colour displayed under the pointer.
void probeColor(App& app, const PageRecord& page, int x, int y) {
  const ColorRecord shown = displayedColor(page, x, y);
  if (shown == app.shell.probeColor) return;
  app.shell.probeColor = shown;
  app.ui().colorProbeChanged();
}

}  // namespace

void App::pageMouseDown(int slot, const MouseInput& in) {
  if (!shownPage(*this, slot)) return;
  if (slot != pages.currentSlot()) switchToPage(*this, slot);
  PageRecord& page = *pages.current();
  if (in.button == MouseButton::Left && shell.selectionPopup) return;
  if (in.ctrl && !in.alt && !in.shift) {
    page.dragState = kDragPanning;
    panPressImage_ = QPoint(in.x, in.y);
    panPressScreen_ = QPoint(in.screenX, in.screenY);
    return;
  }
  if (in.button != MouseButton::Left) return;
  if (in.ctrl && in.shift && !in.alt) {
    setClonePoint(*this, slot, in.x, in.y);
    return;
  }
  page.clearPlanesOnStroke = !(in.shift && !in.alt);
  page.strokeInProgress = true;
  if (hooks.toolPress) hooks.toolPress(*this, in);
}

void App::pageMouseMove(int slot, const MouseInput& in) {
  PageRecord* shown = shownPage(*this, slot);
  if (!shown) return;
  PageRecord& page = *shown;
  page.lastPointer = QPoint(in.x, in.y);
  setStatus(1, QStringLiteral(" X = %1 Y = %2").arg(in.x).arg(in.y));
  if (page.dragState == kDragIdle && !shell.selectionPopup) probeColor(*this, page, in.x, in.y);
  // Panning and the tools work on the current page only.
  if (slot != pages.currentSlot()) return;
  if (page.dragState == kDragPanning) {
    if (in.ctrl) {
      // Moves the origin so that the image point grabbed at the press comes
      // back under the pointer. The factor is the main window's, not the view's.
      const double f = shell.zoomFactor * 0.01;
      page.view.originX = int(std::trunc(page.view.originX + (panPressImage_.x() - in.x) * f));
      page.view.originY = int(std::trunc(page.view.originY + (panPressImage_.y() - in.y) * f));
      port_->pagesChanged();
    }
    return;
  }
  if (page.dragState != kDragIdle && hooks.toolMove) hooks.toolMove(*this, in);
}

void App::pageMouseUp(int slot, const MouseInput& in) {
  if (!shownPage(*this, slot) || slot != pages.currentSlot()) return;
  PageRecord& page = *pages.current();
  if (page.dragState == kDragPanning) {
    page.dragState = kDragIdle;
    if (QPoint(in.screenX, in.screenY) == panPressScreen_) {
      // A click without a drag picks the displayed colour.
      const ColorRecord picked = displayedColor(page, in.x, in.y);
      if (in.button == MouseButton::Left)
        colors.foreground.set(picked.windows);
      else
        colors.background.set(picked.windows);
      port_->layoutChanged();
    }
    return;
  }
  if (in.button == MouseButton::Left) {
    if (hooks.toolRelease) hooks.toolRelease(*this, in);
    page.strokeInProgress = false;
  } else if (in.button == MouseButton::Right) {
    popUpToolMenu(*this);
  }
}

}  // namespace q24
