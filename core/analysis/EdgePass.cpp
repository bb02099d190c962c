/*
 * Turns the edge settings into kernel parameters and runs the edge detector on the current page,
 * reading the backup plane and writing the image plane, either once or over every frame of the
 * page's sequence. EdgeDialog drives it: apply() clamps and stores the form's values and previews
 * the result, and close() either makes the edges final behind an undo step or restores the image.
 * close() acts on the image only after an apply() whose pass succeeded, and only on its first
 * call.
 */
#include "core/analysis/EdgePass.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/pages/PageOps.h"
#include "core/pages/undo/Undo.h"
#include "core/regions/Contour.h"
#include "kernels/paint/Bgr.h"

namespace q24 {

// Works on a clamped copy, so the caller's settings stay as they are. The two radio indexes become
// flags: laplacian 1 gives laplacian5 true and 0 gives false, and highPass works the same way.
analysis::EdgeParams edgeParamsOf(const EdgeSettings& settings) {
  EdgeSettings s = settings;
  clampParams(&s, edgeParams());
  analysis::EdgeParams p;
  p.detector = analysis::EdgeDetector(s.detector);
  p.smoothing = s.smoothing;
  p.window = s.window;
  p.thinning = s.thinning;
  p.hysteresis = s.hysteresis;
  p.threshold = s.threshold;
  p.differenceSmoothing = analysis::DifferenceSmoothing(s.difference);
  p.differenceBlur = s.differenceBlur;
  p.laplacian5 = s.laplacian == 1;
  p.medianKernel = s.median;
  p.highPass5 = s.highPass == 1;
  p.highPassBlur = s.highPassBlur;
  return p;
}

// The backup plane is only read here, so each preview starts again from the same source and never
// from the last preview.
bool runEdgePass(App& app, const EdgeSettings& settings) {
  PageRecord* page = app.pages.current();
  if (!page || !page->hasImage()) return false;
  app.setCursor(CursorKind::Busy);
  ChannelLimits limits;
  limits.lo = bgrOf(app.colors.lowerLimit);
  limits.hi = bgrOf(app.colors.upperLimit);
  const bool ok = analysis::detectEdges(page->backup.view(), page->image.view(),
                                        edgeParamsOf(settings), limits);
  // Runs on both outcomes, so the busy cursor never stays set.
  app.setCursor(CursorKind::Default);
  // A false return because no page is open sets no status text.
  if (!ok) app.setStatus(0, QStringLiteral("Not enough memory to detect edges"));
  return ok;
}

void runFinalEdgePass(App& app, const EdgeSettings& settings) {
  PageRecord* page = app.pages.current();
  if (!page || !page->hasImage()) return;
  // The lambda drops each pass's result, so a pass that fails on one frame does not stop the
  // others.
  const auto pass = [&settings](App& a) { runEdgePass(a, settings); };
  // All three must hold, in this order. Message 40 is shown only when the page has a sequence and
  // the hook is registered; otherwise a single pass runs.
  if (page->hasSequence && app.hooks.forEachFrame && app.showMsg(40))
    app.hooks.forEachFrame(app, pass);
  else
    pass(app);
}

void registerEdgeSettings(App& app) {
  // The group sets app.edges back to the declared defaults.
  app.resetGroups.registerGroup(kEdgeResetGroup, [&app] { resetParams(&app.edges, edgeParams()); });
}

// The form starts from a copy of the application's current edge settings.
EdgeDialog::EdgeDialog(App& app, EdgeDialogMode mode) : values(app.edges), app_(app), mode_(mode) {}

void EdgeDialog::defaultThreshold() {
  values.threshold = defaultEdgeThreshold(values);
}

void EdgeDialog::apply() {
  // The values are clamped and stored before the page check, so they are kept even when no preview
  // runs.
  clampParams(&values, edgeParams());
  app_.edges = values;
  if (!app_.pages.pageOpen() || !runEdgePass(app_, values)) return;
  app_.refreshView();
  applied_ = true;
  if (mode_ == EdgeDialogMode::Embedded) createContour(app_);
}

void EdgeDialog::discard() {
  if (mode_ == EdgeDialogMode::Embedded) deleteContour(app_);
}

// The closed_ guard turns any second call into a no-op.
void EdgeDialog::close(bool accepted) {
  if (closed_) return;
  closed_ = true;
  clampParams(&values, edgeParams());
  app_.edges = values;
  // Without a successful apply there is no preview to keep or drop.
  if (!applied_ || !app_.pages.pageOpen()) return;
  if (mode_ == EdgeDialogMode::Standalone && accepted) {
    // The undo step is saved before the final pass, so undo returns the image as it was before the
    // edges.
    saveUndo(app_);
    runFinalEdgePass(app_, values);
    commitImage(app_);
  } else {
    // The embedded case and a cancelled standalone dialog both drop the preview.
    restoreImage(app_);
  }
  app_.refreshView();
}

}  // namespace q24
