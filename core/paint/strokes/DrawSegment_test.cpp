/*
 * Checks drawSegment and varyColour by swapping the plot function for one that records every
 * shape. The setup uses a 100 by 60 image, the program generator seeded with 11, and a segment
 * start of (50, 30). The tests follow the accumulated jitter offsets, confirm the brush and
 * segment are restored, count size variations over free-hand segments, and check the shared
 * clamped colour offset.
 */
#include "core/paint/strokes/DrawSegment.h"

#include <cstdlib>
#include <vector>

#include "core/app/App.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

class DrawSegmentTest : public AppFixture {
 protected:
  DrawSegmentTest() {
    EXPECT_TRUE(newImage(100, 60));
    programRandom().seed(11);
    // Plotted shapes are recorded rather than drawn, so the tests read their geometry directly.
    app->strokes.plot = [this](App&, const ShapeGeometry& g) {
      shapes.push_back(g);
      return true;
    };
    app->strokes.x0 = 50;
    app->strokes.y0 = 30;
  }
  BrushRecord& brush() { return app->brush.current.record; }
  std::vector<ShapeGeometry> shapes;
};

TEST_F(DrawSegmentTest, JitterDabsWalkAtMostTheJitterPerAxisFromTheLastOne) {
  brush().jitter = 5;
  brush().repeat = 3;
  brush().penSize = 9;
  for (int sample = 0; sample < 20; ++sample) {
    shapes.clear();
    drawSegment(*app, SegmentMode::JitterHand);
    // A repeat of 3 yields four dabs, because the loop runs repeat + 1 times.
    ASSERT_EQ(shapes.size(), 4u);
    int x = 50, y = 30;
    for (const ShapeGeometry& g : shapes) {
      EXPECT_EQ(g.code, ShapeCode::FilledCircle);
      // A pen of 9 gives radius 9 / 2 = 4.
      EXPECT_EQ(g.radius, 4);
      // Each dab is compared with the previous one, since offsets accumulate.
      EXPECT_LE(std::abs(g.x0 - x), 5);
      EXPECT_LE(std::abs(g.y0 - y), 5);
      x = g.x0;
      y = g.y0;
    }
  }
  EXPECT_EQ(brush().penSize, 9) << "restored";
  EXPECT_EQ(app->strokes.x0, 50);

  brush().jitter = 0;
  brush().roundShape = 0;
  shapes.clear();
  drawSegment(*app, SegmentMode::JitterHand);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].code, ShapeCode::FilledRect);
  // A square of radius 4 centred on (50, 30).
  EXPECT_EQ(QRect(QPoint(shapes[0].x0, shapes[0].y0), QPoint(shapes[0].x1, shapes[0].y1)),
            QRect(QPoint(46, 26), QPoint(54, 34)));
}

TEST_F(DrawSegmentTest, VariationsApplyToOneSegmentOnly) {
  brush().sizeVary = 0.5f;
  brush().colorVary = 40;
  brush().penSize = 20;
  app->strokes.x1 = 60;
  app->strokes.y1 = 30;
  const ColorRecord colour = app->paint.drawWork.current;
  int plotted = 0;
  int varied = 0;
  app->strokes.plot = [&](App& a, const ShapeGeometry& g) {
    EXPECT_EQ(g.code, ShapeCode::Line);
    // A sizeVary of 0.5 on 20 gives 30 - random(20), within 10..30.
    EXPECT_GE(a.brush.current.record.penSize, 10);
    EXPECT_LE(a.brush.current.record.penSize, 30);
    varied += a.brush.current.record.penSize != 20;
    ++plotted;
    return true;
  };
  for (int i = 0; i < 10; ++i) drawSegment(*app, SegmentMode::FreeHand);
  EXPECT_EQ(plotted, 10);
  // With the fixed seed, most of the ten segments draw a pen size other than 20.
  EXPECT_GT(varied, 5);
  EXPECT_EQ(brush().penSize, 20);
  EXPECT_EQ(app->paint.drawWork.current, colour);
}

TEST(ColourVary, AddsTheSameClampedAmountToEveryChannel) {
  RandomGenerator rng(3);
  const ColorRecord c = ColorRecord::fromRgb(100, 250, 5);
  EXPECT_EQ(varyColour(c, 0, rng), c);
  for (int i = 0; i < 50; ++i) {
    const ColorRecord v = varyColour(c, 10, rng);
    const int d = v.red() - 100;
    // The bounds -9 and 10 fit d = 10 - random(20) with random yielding 0 to 19.
    EXPECT_GE(d, -9);
    EXPECT_LE(d, 10);
    // Green clamps at 255 and blue at 0 with the same d.
    EXPECT_EQ(v.green(), std::min(255, 250 + d));
    EXPECT_EQ(v.blue(), std::max(0, 5 + d));
  }
}

}  // namespace
}  // namespace q24
