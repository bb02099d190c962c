#pragma once

#include <optional>

#include "kernels/paint/ColourSources.h"

namespace q24 {

class App;

// Ctrl+Shift+left click: page `slot`'s backup plane becomes the clone source
// with the clone point at (x, y); a beep confirms it. Nothing is painted.
void setClonePoint(App& app, int slot, int x, int y);
void clearCloneSource(App& app);

// The clone source as the passes read it, over the page's current backup
// plane. Nothing when no point is chosen; a page that was closed or whose
// planes were rebuilt since clears the clone source.
std::optional<CloneAddress> cloneAddress(App& app);

// At the start of a stroke painted from the clone source: "Image Aligned"
// keeps the offset between the brush and the source from the previous stroke;
// the stroke start is recorded and the marker shown on the source's view.
// Without a clone point: message 13 and false (the stroke paints nothing).
bool cloneStrokeStart(App& app, ColourSource source, int x, int y);
// The marker follows the brush.
void cloneStrokeMove(App& app, int x, int y);
void cloneStrokeEnd(App& app);

// The page-closing hook: with only the App to go by, the page that goes is the
// current one.
void registerCloneHooks(App& app);

}  // namespace q24
