#pragma once

namespace q24 {

class App;

// The "Zooming..." dialog (dialog 15) without its widgets: a slider of whole
// percents with a live preview on the current view, a stored zoom factor, and
// what closing does to the view.
inline constexpr int kFloatZoomMin = 10;
inline constexpr int kFloatZoomMax = 500;

// The slider position for a zoom factor: truncated, kept within 10..500.
int floatZoomSliderValue(double factor);
// The slider moved: the current view shows `percent` at once; the stored
// factor stays as it is.
void previewFloatZoom(App& app, int percent);
// "OK" stores the slider value, "Reset to 1:1" stores 100.
void storeFloatZoom(App& app, double factor);
// "Float zooming...": runs the dialog, then, however it was closed, the view
// returns to the stored factor at origin (0, 0) as the slider can show it,
// so a stored factor outside 10..500 leaves the view at the nearer end while
// the factor itself stays.
void runFloatZoom(App& app);

}  // namespace q24
