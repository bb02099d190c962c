/*
 * Turns a shape tool and its press and release points into a ShapeGeometry and plots it via the
 * stroke state's plot function or plotShape. toolShape picks the shape and rejects degenerate
 * drags, and outlineOf maps a filled code to its outlined one. drawToolShape forces a pen of 1 for
 * the thin tools. For filled tools, when the Draw setup asks, it also plots the outline in the
 * background colour before the shape, then draws the shape in the foreground colour.
 */
#include "core/paint/strokes/ShapeTools.h"

#include <algorithm>
#include <cstdlib>

#include "core/app/App.h"
#include "core/paint/strokes/StrokeState.h"

namespace q24 {
namespace {

ShapeCode codeOf(int tool) {
  switch (tool) {
    case kToolRectOutlined:
      return ShapeCode::OutlinedRect;
    case kToolRectFilled:
    case kToolRectFilledThin:
      return ShapeCode::FilledRect;
    case kToolEllipseOutlined:
      return ShapeCode::OutlinedEllipse;
    case kToolEllipseFilled:
    case kToolEllipseFilledThin:
      return ShapeCode::FilledEllipse;
    case kToolCircleOutlined:
      return ShapeCode::OutlinedCircle;
    default:
      // Filled and thin circles land here, as does any tool that is not a shape; toolShape rejects
      // the latter.
      return ShapeCode::FilledCircle;
  }
}

bool isCircleTool(int tool) {
  return tool == kToolCircleOutlined || tool == kToolCircleFilled || tool == kToolCircleFilledThin;
}

bool isBoxTool(int tool) {
  switch (tool) {
    case kToolRectOutlined:
    case kToolRectFilled:
    case kToolRectFilledThin:
    case kToolEllipseOutlined:
    case kToolEllipseFilled:
    case kToolEllipseFilledThin:
      return true;
    default:
      return false;
  }
}

bool plot(App& app, const ShapeGeometry& shape) {
  const PlotFunction& f = app.strokes.plot;
  return f ? f(app, shape) : plotShape(app, shape);
}

}  // namespace

bool isFilledTool(int tool) {
  switch (tool) {
    case kToolRectFilled:
    case kToolRectFilledThin:
    case kToolEllipseFilled:
    case kToolEllipseFilledThin:
    case kToolCircleFilled:
    case kToolCircleFilledThin:
      return true;
    default:
      return false;
  }
}

std::optional<ShapeGeometry> toolShape(int tool, int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0);
  const int dy = std::abs(y1 - y0);
  ShapeGeometry g;
  g.code = codeOf(tool);
  if (isCircleTool(tool)) {
    const int e = std::max(dx, dy);
    // A release on the press point draws no circle.
    if (e == 0) return std::nullopt;
    g.x0 = g.x1 = x0;
    g.y0 = g.y1 = y0;
    g.radius = e;
    g.boxAround(x0, y0, e);
    return g;
  }
  if (!isBoxTool(tool)) return std::nullopt;
  // Half the smaller side: a 30 by 1 drag gives 0, so nothing is drawn.
  g.radius = std::min(dx, dy) / 2;
  if (g.radius == 0) return std::nullopt;
  // Corners keep drag order and are not sorted.
  g.x0 = g.boxX0 = x0;
  g.y0 = g.boxY0 = y0;
  g.x1 = g.boxX1 = x1;
  g.y1 = g.boxY1 = y1;
  return g;
}

ShapeGeometry outlineOf(ShapeGeometry filled) {
  switch (filled.code) {
    case ShapeCode::FilledRect:
      filled.code = ShapeCode::OutlinedRect;
      break;
    case ShapeCode::FilledEllipse:
      filled.code = ShapeCode::OutlinedEllipse;
      break;
    case ShapeCode::FilledCircle:
      filled.code = ShapeCode::OutlinedCircle;
      break;
    default:
      break;
  }
  return filled;
}

void drawToolShape(App& app, int tool) {
  const StrokeState& s = app.strokes;
  const auto shape = toolShape(tool, s.x0, s.y0, s.x1, s.y1);
  if (!shape) return;
  if (tool == kToolRectFilledThin || tool == kToolEllipseFilledThin ||
      tool == kToolCircleFilledThin)
    app.brush.current.record.penSize = 1;
  DrawWorking& d = app.paint.drawWork;
  if (isFilledTool(tool) && d.outlineInBackground) {
    // The outline, merged at full strength first, keeps the background colour.
    d.current = app.colors.background;
    plot(app, outlineOf(*shape));
    d.current = app.colors.foreground;
  }
  plot(app, *shape);
}

}  // namespace q24
