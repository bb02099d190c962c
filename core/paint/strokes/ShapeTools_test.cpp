/*
 * Table-checks toolShape's radius or rejection for each kind of shape tool, then the code, centre
 * and box of one circle and the outlined codes.
 */
#include "core/paint/strokes/ShapeTools.h"

#include <gtest/gtest.h>

#include "core/paint/strokes/StrokeState.h"

namespace q24 {
namespace {

TEST(ToolShape, RadiusAndCornersFollowTheDrag) {
  struct Case {
    int tool;
    int x0, y0, x1, y1;
    int radius;  // -1: nothing is drawn
  };
  // For the circle (20, 20) to (23, 13), dx is 3 and dy 7, so the radius is 7. The 30 by 20
  // ellipse gives 10, and the line tool is not a shape tool.
  const Case cases[] = {
      {kToolRectFilled, 10, 10, 40, 11, -1},  // one pixel high: half of 1 is 0
      {kToolRectOutlined, 10, 10, 40, 12, 1},     {kToolEllipseFilledThin, 40, 30, 10, 10, 10},
      {kToolCircleOutlined, 20, 20, 20, 20, -1},  {kToolCircleFilled, 20, 20, 23, 13, 7},
      {kToolCircleFilledThin, 20, 20, 21, 20, 1}, {kToolLine, 0, 0, 10, 10, -1},
  };
  for (const Case& c : cases) {
    const auto shape = toolShape(c.tool, c.x0, c.y0, c.x1, c.y1);
    SCOPED_TRACE(c.tool);
    if (c.radius < 0) {
      EXPECT_FALSE(shape);
      continue;
    }
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->radius, c.radius);
  }
  const auto circle = toolShape(kToolCircleFilled, 20, 20, 23, 13);
  EXPECT_EQ(circle->code, ShapeCode::FilledCircle);
  EXPECT_EQ(QPoint(circle->x0, circle->y0), QPoint(20, 20));
  EXPECT_EQ(QPoint(circle->boxX0, circle->boxY1), QPoint(11, 29));
  EXPECT_EQ(outlineOf(*circle).code, ShapeCode::OutlinedCircle);
  EXPECT_EQ(toolShape(kToolEllipseOutlined, 1, 2, 9, 8)->code, ShapeCode::OutlinedEllipse);
}

}  // namespace
}  // namespace q24
