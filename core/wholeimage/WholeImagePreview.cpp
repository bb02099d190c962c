/*
 * Runs an operation's pass as a preview in the image plane and then either keeps or drops it.
 * `apply` runs the pass and, when it fails, puts the backup image back. `accept` drops any preview
 * and runs the pass again through `runSameSizeCommand`, so the result becomes one undo step.
 * `closed_` lets `accept` or `discard` take effect once, and after that `apply` does nothing. The
 * two dialogs store their clamped values into `app.wholeImage` before each Apply or Accept. Their
 * pass lambdas read those kept settings, not `values`, so skipping that store would preview stale
 * settings.
 */
#include "core/wholeimage/WholeImagePreview.h"

#include "core/app/App.h"
#include "core/wholeimage/WholeImageCommands.h"
#include "core/wholeimage/WholeImageFrame.h"
#include "core/wholeimage/WholeImageOps.h"

namespace q24 {

PreviewSession::PreviewSession(App& app, std::function<bool(App&)> pass)
    : app_(app), pass_(std::move(pass)) {}

PreviewSession::~PreviewSession() {
  discard();
}

void PreviewSession::apply() {
  if (closed_ || !app_.pages.pageOpen()) return;
  // A failed preview shows the image as it was.
  applied_ = guarded(app_, pass_);
  if (!applied_) restoreImage(app_);
  app_.refreshView();
}

bool PreviewSession::accept(bool always) {
  if (closed_) return false;
  closed_ = true;
  // Accept without a preview makes nothing unless `always`, but the session is closed either way.
  if (!app_.pages.pageOpen() || (!applied_ && !always)) return false;
  // The preview is dropped; the final pass computes the result again as one
  // undo step, on every frame when the user agrees.
  restoreImage(app_);
  applied_ = false;
  // Restoring first means the pass starts from the image as it was, not from the previewed result.
  return runSameSizeCommand(app_, FrameRule::Ask, pass_);
}

void PreviewSession::discard() {
  if (closed_) return;
  closed_ = true;
  // With nothing applied the image already equals the backup, so there is nothing to restore.
  if (applied_ && app_.pages.pageOpen()) {
    restoreImage(app_);
    app_.refreshView();
  }
  applied_ = false;
}

ReduceBitsDialog::ReduceBitsDialog(App& app)
    : values(app.wholeImage.bits),
      app_(app),
      session_(app, [&app](App& a) { return reduceBitsPass(a, app.wholeImage.bits); }) {}

void ReduceBitsDialog::apply() {
  storeWholeImageBlock(app_.wholeImage, &WholeImageSettings::bits, values, "bits");
  session_.apply();
}

bool ReduceBitsDialog::accept() {
  storeWholeImageBlock(app_.wholeImage, &WholeImageSettings::bits, values, "bits");
  // The dialog reports true whatever the session returns.
  session_.accept(true);
  return true;
}

void ReduceBitsDialog::discard() {
  session_.discard();
}

ConvertBwDialog::ConvertBwDialog(App& app)
    : values(app.wholeImage.bw),
      app_(app),
      session_(app, [&app](App& a) { return bwPass(a, app.wholeImage.bw); }) {}

void ConvertBwDialog::apply() {
  storeWholeImageBlock(app_.wholeImage, &WholeImageSettings::bw, values, "bw");
  session_.apply();
}

bool ConvertBwDialog::accept() {
  storeWholeImageBlock(app_.wholeImage, &WholeImageSettings::bw, values, "bw");
  return session_.accept(false);
}

void ConvertBwDialog::discard() {
  session_.discard();
}

}  // namespace q24
