#include "core/paint/brush/BrushCommands.h"

#include "core/app/App.h"
#include "core/paint/brush/BrushFiles.h"
#include "core/paint/brush/BrushModel.h"
#include "core/paint/brush/BrushSettings.h"

namespace q24 {

void registerBrushRecords(App& app) {
  registerBrushSettings(app.settings, app.brush.current);
  registerBrushFileBlock(app.userFiles, app.brush);
}

void resetCurrentBrush(App& app) {
  // With its kind page applied: a soft brush's falloff is what the window
  // shows on the soft page.
  resetBrushFromDialog(app.brush.current);
  app.ui().modelessChanged(QString::fromLatin1(kBrushFormName));
}

void showBrushWindow(App& app) {
  app.ui().showModeless(QString::fromLatin1(kBrushFormName));
}

}  // namespace q24
