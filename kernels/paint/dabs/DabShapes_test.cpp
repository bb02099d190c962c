/*
 * Checks drawDabShape on an 80 by 80 weight plane. It covers the centre, rim and outside values
 * for each shape code and brush kind, the fall-off of a soft disc, the reach of the one-stamp
 * kinds, and that text is ORed into the plane over the area shapeAreaOf reports.
 */
#include "kernels/paint/dabs/DabShapes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace q24 {
namespace {

// Draws one shape centred on (40, 40) of an 80 x 80 plane.
struct ShapeFixture {
  ShapeFixture() : plane(80, 80, 1), context(plane.view()), rng(4) { pens.startStroke(1, true); }

  void draw(ShapeCode code, int kind, int penSize, int radius) {
    PenBrush brush;
    brush.kind = kind;
    brush.size = penSize;
    brush.points = 4;
    DabShape shape;
    shape.code = code;
    shape.radius = radius;
    const bool circle = code == ShapeCode::FilledCircle || code == ShapeCode::OutlinedCircle;
    // Circles take (40, 40) as their centre, and the other shapes get corners at 40 - radius and
    // 40 + radius, so every shape is centred on (40, 40).
    shape.x0 = circle ? 40 : 40 - radius;
    shape.row0 = circle ? 40 : 40 - radius;
    shape.x1 = 40 + radius;
    shape.row1 = 40 + radius;
    PenTarget target{context, rng, {}};
    drawDabShape(target, brush, pens, shape);
  }
  int at(int x, int row) const { return plane.view().storedRow(row)[x]; }

  PlaneBuffer plane;
  DrawingContext context;
  RandomGenerator rng;
  PenState pens;
};

TEST(DabShapes, CentreRimAndOutsideByCodeAndKind) {
  struct Case {
    ShapeCode code;
    int kind, pen;
    int centre, peak, outside;  // at the centre, the most along the row, 30 pixels out
  };
  // Radius 15 puts the outline at x 55, so x 54 is inside every shape and x 70 lies beyond even
  // the pen's half width of 3.
  const Case cases[] = {
      {ShapeCode::FilledCircle, 2, 6, 255, 255, 0},
      {ShapeCode::OutlinedCircle, 2, 6, 0, 255, 0},
      {ShapeCode::OutlinedCircle, 6, 6, 0, 255, 0},
      {ShapeCode::FilledRect, 2, 6, 255, 255, 0},
      {ShapeCode::OutlinedRect, 7, 6, 0, 255, 0},
      {ShapeCode::FilledEllipse, 4, 6, 255, 255, 0},
      {ShapeCode::OutlinedEllipse, 5, 6, 0, 255, 0},
      {ShapeCode::FilledCircle, 9, 6, 255, 255, 0},  // unknown kinds draw the plain shapes
      // Soft kind 1: a full-strength core with a ramp over the pen size ...
      {ShapeCode::FilledCircle, 1, 6, 255, 255, 0},
      {ShapeCode::FilledRect, 1, 6, 255, 255, 0},
      // ... or, with a pen of one pixel, soft all the way to the middle.
      {ShapeCode::FilledCircle, 1, 1, 255, 255, 0},
      // A band peaking in its middle around a hole.
      {ShapeCode::OutlinedCircle, 1, 6, 0, 255, 0},
      {ShapeCode::OutlinedEllipse, 1, 6, 0, 255, 0},
  };
  for (const Case& c : cases) {
    ShapeFixture f;
    f.draw(c.code, c.kind, c.pen, 15);
    const std::string what = "code " + std::to_string(int(c.code)) + " kind " +
                             std::to_string(c.kind) + " pen " + std::to_string(c.pen);
    EXPECT_EQ(f.at(40, 40), c.centre) << what;
    int peak = 0;
    for (int x = 40; x < 70; ++x) peak = std::max(peak, f.at(x, 40));
    EXPECT_EQ(peak, c.peak) << what;
    EXPECT_GT(f.at(54, 40), 0) << what;
    EXPECT_EQ(f.at(70, 40), c.outside) << what;
    // Rectangles set the flag to false while drawing, so this holds only if the scope gives the
    // earlier value back.
    EXPECT_TRUE(f.pens.round) << what << ": the round flag comes back";
  }
}

TEST(DabShapes, SoftDiscOfOnePixelPenFallsOffToItsEdge) {
  ShapeFixture f;
  f.draw(ShapeCode::FilledCircle, 1, 1, 10);
  // Each step outward along row 40 may only keep or lower the value; radius 10 with a one-pixel
  // pen ends the outermost disc at x 50.
  int last = 256;
  for (int x = 40; x <= 50; ++x) {
    EXPECT_LE(f.at(x, 40), last);
    last = f.at(x, 40);
  }
  EXPECT_LT(last, 30);
  EXPECT_EQ(f.at(51, 40), 0);
}

TEST(DabShapes, OneStampOfTheKindsPenOnCircles) {
  for (const int kind : {3, 4, 5, 7}) {
    ShapeFixture f;
    f.draw(ShapeCode::FilledCircle, kind, 4, 12);
    int inside = 0;
    for (int row = 0; row < 80; ++row)
      for (int x = 0; x < 80; ++x) {
        if (f.at(x, row) == 0) continue;
        ++inside;
        const int dx = x - 40, dy = row - 40;
        // Pen 4 and radius 12 give a dab 28 pixels wide (24 for kind 5). Every mark must therefore
        // lie within the circle through the corners of a square of half side 14 around the centre.
        ASSERT_LE(dx * dx + dy * dy, 2 * 14 * 14) << "kind " << kind;
      }
    EXPECT_GT(inside, 0) << "kind " << kind;
  }
}

TEST(DabShapes, TextIsOredIn) {
  ShapeFixture f;
  f.plane.fill(0x0F);
  PlaneBuffer mask(3, 2, 1);
  mask.fill(0);
  mask.view().row(0)[0] = 0xF0;  // top-left
  mask.view().row(1)[2] = 0x30;  // bottom-right
  DabShape shape;
  shape.code = ShapeCode::Text;
  shape.x0 = 10;
  shape.row0 = 50;
  shape.textMask = mask.view();
  PenBrush brush;
  PenTarget target{f.context, f.rng, {}};
  // The plane's 0x0F bytes are ORed with the mask. 0xF0 at the top-left lands on (10, 50), and
  // 0x30 at mask row 1, column 2 lands on stored row 49, column 12. Zero mask bytes leave 0x0F.
  drawDabShape(target, brush, f.pens, shape);
  EXPECT_EQ(f.at(10, 50), 0xFF);
  EXPECT_EQ(f.at(12, 49), 0x3F);
  EXPECT_EQ(f.at(11, 50), 0x0F);
  EXPECT_EQ(shapeAreaOf(shape), (Corners{10, 49, 12, 50}));
}

}  // namespace
}  // namespace q24
