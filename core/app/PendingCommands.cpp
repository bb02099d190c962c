#include "core/app/PendingCommands.h"

namespace q24::pending {

void printImage(App&) {}
void invertMask(App&) {}
void backgroundTiles(App&) {}
void textures(App&) {}
void helpTopics(App&) {}
void twoImageOperation(App&, int) {}
void hiddenData(App&) {}
void plugins8bf(App&) {}
void wholeImageOperation(App&, int) {}
void createSequence(App&) {}
void closeSequence(App&) {}
void browse(App&) {}
void slideShow(App&) {}
void maskCommand(App&, int) {}
void macros(App&) {}
void shapeMode(App&, int) {}
void browsePlugins(App&, int) {}

}  // namespace q24::pending
