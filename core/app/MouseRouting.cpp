// The page windows hand their mouse events here, in image coordinates.
#include <cmath>

#include "core/app/App.h"
#include "core/pages/PageOps.h"

namespace q24 {
namespace {

bool insideImage(const PageRecord& page, int x, int y) {
  return x >= 0 && y >= 0 && x < page.image.width() && y < page.image.height();
}

}  // namespace

void App::pageMouseDown(int slot, const MouseInput& in) {
  if (!pages.pageOpen()) return;
  if (slot != pages.currentSlot()) switchToPage(*this, slot);
  PageRecord& page = *pages.current();
  if (in.ctrl && !in.alt && !in.shift) {
    page.dragState = kDragPanning;
    panPressImage_ = QPoint(in.x, in.y);
    panPressScreen_ = QPoint(in.screenX, in.screenY);
    return;
  }
  if (in.button != MouseButton::Left) return;
  if (in.ctrl && in.shift && !in.alt) {
    // Setting the clone source comes with the painting subsystem.
    port_->beep();
    return;
  }
  page.clearPlanesOnStroke = !(in.shift && !in.alt);
  page.strokeInProgress = true;
  if (hooks.toolPress) hooks.toolPress(*this, in);
}

void App::pageMouseMove(int slot, const MouseInput& in) {
  if (!pages.pageOpen() || slot != pages.currentSlot()) return;
  PageRecord& page = *pages.current();
  page.lastPointer = QPoint(in.x, in.y);
  setStatus(1, QStringLiteral(" X = %1 Y = %2").arg(in.x).arg(in.y));
  if (page.dragState == kDragPanning) {
    if (in.ctrl) {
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
  if (!pages.pageOpen() || slot != pages.currentSlot()) return;
  PageRecord& page = *pages.current();
  if (page.dragState == kDragPanning) {
    page.dragState = kDragIdle;
    if (QPoint(in.screenX, in.screenY) == panPressScreen_ && insideImage(page, in.x, in.y)) {
      const std::uint8_t* p = page.image.view().pixel(in.x, in.y);
      const ColorRecord picked = ColorRecord::fromRgb(p[2], p[1], p[0]);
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
  }
}

}  // namespace q24
