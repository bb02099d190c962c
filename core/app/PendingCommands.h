#pragma once

namespace q24 {

class App;

// Commands whose subsystems are not built yet. Each is the named entry its
// subsystem will fill in; until then it does nothing.
namespace pending {
void printImage(App&);
void invertMask(App&);
void backgroundTiles(App&);
void textures(App&);
void helpTopics(App&);
void twoImageOperation(App&, int tag);
void hiddenData(App&);
void plugins8bf(App&);
void wholeImageOperation(App&, int tag);
void createSequence(App&);
void closeSequence(App&);
void browse(App&);
void slideShow(App&);
void maskCommand(App&, int tag);
void macros(App&);
void shapeMode(App&, int tag);
void browsePlugins(App&, int tag);
}  // namespace pending

}  // namespace q24
