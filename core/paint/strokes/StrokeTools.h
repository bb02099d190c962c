#pragma once

#include "core/app/MouseInput.h"

namespace q24 {

class App;

// The brush mouse mode of the page views: the standard-shapes tools of the
// current tool menu. The mouse routing has dealt with Ctrl (pan, pick, clone
// point) and set the page's clear-planes flag before these run.
void strokePress(App& app, const MouseInput& in);
void strokeMove(App& app, const MouseInput& in);
void strokeRelease(App& app, const MouseInput& in);
// Esc during a line, shape or gradient drag: the preview goes and the release
// draws nothing. False when no such drag is under way.
bool cancelStrokeDrag(App& app);

// Installs the three as the App's tool hooks and the plotter as the default.
void registerStrokeTools(App& app);

}  // namespace q24
