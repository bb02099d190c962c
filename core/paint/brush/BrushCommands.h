#pragma once

namespace q24 {

class App;

inline constexpr char kBrushFormName[] = "TBrushForm";

// The brush's stored keys ("Brushes", "Bumping", "BrushTypes", registered
// where this is called, so they are read in that place) and its file block.
void registerBrushRecords(App& app);

// Start-up and panic: the current brush takes its built-in values and the
// brush window, if shown, reloads its controls.
void resetCurrentBrush(App& app);

// Command 21: shows the brush window.
void showBrushWindow(App& app);

}  // namespace q24
