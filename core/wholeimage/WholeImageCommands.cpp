#include "core/wholeimage/WholeImageCommands.h"

#include "core/app/App.h"

namespace q24 {

void runWholeImageCommand(App& app, int tag) {
  const WholeImageSettings& s = app.wholeImage;
  const std::uint32_t background = app.colors.background.pixel & 0xFFFFFFu;
  switch (tag) {
    case 71:
      decreaseColors(app, s.colors);
      break;
    case 73:
      flipImage(app);
      break;
    case 74:
      mirrorImage(app);
      break;
    case 75:
      resizeImage(app, s.resize);
      break;
    case 76:
      rotateImage(app, s.rotate, background);
      break;
    case 77:
      if (s.canvas.lastCut)
        cutMargins(app, s.canvas);
      else
        enlargeCanvas(app, s.canvas, background);
      break;
    case 78:
      tileImage(app, s.tile);
      break;
    case 79:
      negativeImage(app);
      break;
    case 701:
      convertToGrey(app, s.grey);
      break;
    // Reduce bits (72) and black and white (702) finish in their dialogs.
    default:
      break;
  }
}

}  // namespace q24
