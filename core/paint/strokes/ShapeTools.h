#pragma once

#include <optional>

#include "core/paint/strokes/Dabs.h"

namespace q24 {

class App;

// The shape a shape tool draws from the press (x0, y0) to the release
// (x1, y1): circles of radius max(|dx|, |dy|) around the press point;
// rectangles and ellipses spanning both points, their radius half the smaller
// side. Nothing when that radius is 0 or the tool is not a shape tool.
std::optional<ShapeGeometry> toolShape(int tool, int x0, int y0, int x1, int y1);

// The same shape outlined: what filled shapes draw first in the background
// colour when the Draw setup asks for it.
ShapeGeometry outlineOf(ShapeGeometry filled);

bool isFilledTool(int tool);

// Draws the shape tool's shape at the release: "border = 1" tools with a pen
// of 1, filled shapes outlined first in the background colour when the Draw
// setup asks for it.
void drawToolShape(App& app, int tool);

}  // namespace q24
