/*
 * Converts between the zoom dialog's stored factor and a page's integer zoom, clamping to the
 * float-zoom range, and runs the dialog for the current page.
 */
#include "core/view/FloatZoom.h"

#include <algorithm>
#include <cmath>

#include "core/app/App.h"
#include "core/app/Dialogs.h"

namespace q24 {

int floatZoomSliderValue(double factor) {
  // NaN or infinity maps to the minimum. Otherwise the factor is truncated toward zero and then
  // clamped.
  if (!std::isfinite(factor)) return kFloatZoomMin;
  return int(std::clamp(std::trunc(factor), double(kFloatZoomMin), double(kFloatZoomMax)));
}

void previewFloatZoom(App& app, int percent) {
  PageRecord* page = app.pages.current();
  if (!app.pages.pageOpen()) return;
  page->view.zoom = std::clamp(percent, kFloatZoomMin, kFloatZoomMax);
  app.ui().pagesChanged();
}

void storeFloatZoom(App& app, double factor) {
  app.shell.zoomFactor = factor;
}

void runFloatZoom(App& app) {
  if (!app.pages.pageOpen()) return;
  app.showDialog(kZoomDialog);
  // The dialog may close the page, so the check is repeated before the page is used.
  if (!app.pages.pageOpen()) return;
  // The view first takes the stored factor, then the slider's value for it.
  PageRecord& page = *app.pages.current();
  // The origin is reset to the top-left corner before the new zoom is applied.
  page.view.originX = 0;
  page.view.originY = 0;
  page.view.zoom = floatZoomSliderValue(app.shell.zoomFactor);
  app.ui().pagesChanged();
}

}  // namespace q24
