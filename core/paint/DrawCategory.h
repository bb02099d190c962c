#pragma once

#include <array>

#include "kernels/paint/DrawMerge.h"
#include "kernels/paint/DrawPass.h"

namespace q24 {

class App;
struct PageRecord;

// The Draw setup, run by "Image" and at every stroke start while Draw is the
// category: the shared preparation, the working copies of the panel's
// settings, the current colour, and, after a press without Shift, empty mask
// bounds on the current page.
void drawSetup(App& app);

// The whole-image pass as the working fields describe it.
DrawPassSettings drawPassSettingsOf(App& app);

// The Draw merge step of stroke and region passes over the current page, for
// a stroke that started at (strokeX, strokeY) (image coordinates from the top).
// The palette is copied into `palette`, which must outlive the settings.
DrawMergeSettings drawMergeSettingsOf(App& app, std::array<Bgr, 256>& palette, int strokeX,
                                      int strokeY);

// The shadow step over the current page's mask bounds.
void runShadowStep(App& app);

}  // namespace q24
