#pragma once

#include <cstdint>

#include "kernels/paint/dabs/DabShapes.h"  // ShapeCode
#include "kernels/planes/Plane.h"
#include "kernels/planes/Rect.h"

namespace q24 {

class App;

// One shape, in image coordinates (y from the top).
struct ShapeGeometry {
  ShapeCode code = ShapeCode::Line;
  // Line: the segment. Rectangles and ellipses: the two corners. Circles:
  // (x0, y0) is the centre. Text: (x0, y0) is the mask's top-left corner.
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  int radius = 0;  // circles: the radius; rectangles and ellipses: half the smaller side
  // The corners the dab box is computed from (for a line, its ends).
  int boxX0 = 0;
  int boxY0 = 0;
  int boxX1 = 0;
  int boxY1 = 0;
  PlaneView textMask;  // 8-bit, read by image rows (row(y)); code 6 only

  // Box corners for a shape centred on (x, y) that reaches `reach` pixels out.
  void boxAround(int x, int y, int reach) {
    boxX0 = x - reach - 2;
    boxY0 = y - reach - 2;
    boxX1 = x + reach + 2;
    boxY1 = y + reach + 2;
  }
};

// The area a dab can touch: stored rows and columns, ends exclusive.
struct DabBox {
  int firstRow = 0;
  int endRow = 0;
  int firstColumn = 0;
  int endColumn = 0;
  bool empty() const { return firstRow >= endRow || firstColumn >= endColumn; }
};

// At every press: the step counter is primed so the first path pixel stamps,
// the fixed bristles are forgotten, strength 255, the round flag from the brush.
void strokeStartPens(App& app);
// The same, also recording the press point (image coordinates) as the stroke
// start that "Texture Fixed" centres the texture on.
void strokeStartPens(App& app, int pressX, int pressY);

// The shape into the current page's weight plane with the current brush,
// then scratches into the mask plane and the weight filters over the box.
void drawShape(App& app, const ShapeGeometry& shape, const DabBox& box);

// The box of a shape (from its box corners, the pen half-size and the filter
// margin), clamped to the page; grows the page's mask bounds. False when empty.
bool dabBox(App& app, const ShapeGeometry& shape, DabBox& box);

// The current category's merge step (App::dabs.merge) over every pixel of the
// box with a non-zero weight; nothing while the category has none.
void mergePass(App& app, const DabBox& box);

// While a background tile is active, every non-zero weight of the region
// (stored rows and columns) is lowered to the tile's grey value where that is
// smaller.
void lowerWeightsToTile(App& app, const Rect& region);

// Fills the last dab's box with `value` in the mask and the weight plane.
void clearBox(App& app, std::uint8_t value);

// The shape plotter: dabBox, drawShape, mergePass. False (nothing drawn) when
// the box is empty.
bool plotShape(App& app, const ShapeGeometry& shape);

// Set by the pens when they meet the contour; cleared by the traced strokes.
bool penHitContour(const App& app);
void clearPenHit(App& app);

}  // namespace q24
