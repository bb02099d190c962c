/*
 * Resolves a dispatcher tag to its op (tag 77 becomes cut or canvas according to the last canvas
 * choice) and runs it with the kept settings and the background colour cut to 24 bits, skipping
 * ops flagged `finishedInDialog`.
 */
#include "core/wholeimage/WholeImageCommands.h"

#include "core/app/App.h"
#include "core/wholeimage/WholeImageOps.h"

namespace q24 {

void runWholeImageCommand(App& app, int tag) {
  const WholeImageOp* op = wholeImageOpOfTag(tag, app.wholeImage.canvas.lastCut);
  if (!op || op->finishedInDialog) return;
  op->run(app, app.wholeImage, app.colors.background.pixel & 0xFFFFFFu);
}

}  // namespace q24
