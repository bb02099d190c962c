#pragma once

#include "kernels/planes/Rect.h"

namespace q24 {

class App;

// Strokes with a filter category: the press prepares the category's pass
// once; each dab box gets the pass's region filter from the backup plane
// (the image before the stroke), then its merge rows, then the region image
// goes.
void filterStrokeSetup(App& app, int x, int y);
void filterStrokeRegionFilter(App& app, const Rect& box);
void filterStrokeMerge(App& app, const Rect& box);
void filterStrokeRegionRelease(App& app);

}  // namespace q24
