/*
 * Backs the contour setup form. It holds a working copy of the contour settings, answers the
 * preview's rectangle and caption from the current page, and embeds an edge dialog. `close` runs
 * its work at most once: it clamps the values, stores them in the app, closes the edge dialog and
 * refreshes the contour status.
 */
#include "core/regions/ContourDialog.h"

#include "core/app/App.h"
#include "core/regions/Contour.h"

namespace q24 {

ContourDialog::ContourDialog(App& app)
    : values(app.contourSettings), app_(app), edges_(app, EdgeDialogMode::Embedded) {}

QRect ContourDialog::previewRect() const {
  return contourPreviewRect(app_);
}

QString ContourDialog::previewCaption() const {
  return contourPreviewCaption(app_);
}

void ContourDialog::close() {
  // The `closed_` flag makes repeated closes, for example from a button and then from the form's
  // teardown, store the settings only once.
  if (closed_) return;
  closed_ = true;
  clampParams(&values, contourParams());
  app_.contourSettings = values;
  edges_.close(false);
  updateContourStatus(app_);
}

}  // namespace q24
