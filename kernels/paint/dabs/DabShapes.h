#pragma once

#include "kernels/paint/dabs/Pens.h"
#include "kernels/planes/Plane.h"

namespace q24 {

// What the pens can draw into the weight plane.
enum class ShapeCode : int {
  FilledCircle = 0,
  Line = 1,
  OutlinedCircle = 2,
  FilledRect = 3,
  FilledEllipse = 4,
  Text = 6,
  OutlinedRect = 7,
  OutlinedEllipse = 8,
};

// One shape in stored coordinates (row 0 is the bottom image row).
struct DabShape {
  ShapeCode code = ShapeCode::Line;
  // Line: the segment. Rectangles and ellipses: two corners. Circles: (x0, row0)
  // is the centre. Text: (x0, row0) is where the mask's top-left pixel lands.
  int x0 = 0;
  int row0 = 0;
  int x1 = 0;
  int row1 = 0;
  int radius = 0;      // circles: the radius; rectangles and ellipses: half the smaller side
  PlaneView textMask;  // 8-bit; its image row j (row(j)) lands on stored row row0 - j
};

// A rectangle given by its corners, both included.
struct Corners {
  int x0 = 0;
  int row0 = 0;
  int x1 = 0;
  int row1 = 0;
  friend bool operator==(const Corners&, const Corners&) = default;
};

// The rectangle the shape itself spans (segment ends, corners, the circle's
// square, the text mask), before any pen size.
Corners shapeAreaOf(const DabShape& shape);

// The shape into the weight plane as the brush's kind draws it: the line with
// the kind's pen, circles, rectangles and ellipses with falloff bands (kind 1),
// one stamp of the kind's pen (kinds 3, 4, 5, 7) or plain, outlined ones with a
// hole, and text ORed in.
void drawDabShape(PenTarget& target, const PenBrush& brush, PenState& pens, const DabShape& shape);

}  // namespace q24
