/*
 * Tests drawPenSegment and its helpers through PenFixture, which holds a plane, a drawing context
 * over it, a seeded generator and one PenState that is carried across segments. Each test starts a
 * stroke and draws one or more segments. It then checks pixels, the generator's state, the step
 * rhythm or the built bristle set.
 */
#include "kernels/paint/dabs/Pens.h"

#include <gtest/gtest.h>

#include <cstring>

namespace q24 {
namespace {

struct PenFixture {
  explicit PenFixture(int width = 80, int height = 60, std::uint64_t seed = 11)
      : plane(width, height, 1), context(plane.view()), rng(seed) {}

  void startStroke(int step = 1, bool round = true) { pens.startStroke(step, round); }
  void segment(const PenBrush& brush, int x0, int row0, int x1, int row1) {
    // Each segment gets a fresh target with a PathStop built from {}.
    PenTarget target{context, rng, {}};
    drawPenSegment(target, brush, pens, x0, row0, x1, row1);
  }
  // Callers keep coordinates inside the plane; the windows used below stay inside the 80 × 60
  // default.
  std::uint8_t at(int x, int row) const { return plane.view().storedRow(row)[x]; }
  int painted() const {
    int n = 0;
    for (int row = 0; row < plane.height(); ++row)
      for (int x = 0; x < plane.width(); ++x) n += at(x, row) != 0;
    return n;
  }
  // The bytes of a square window around (x, row).
  std::vector<std::uint8_t> window(int x, int row, int half) const {
    std::vector<std::uint8_t> out;
    for (int r = row - half; r <= row + half; ++r)
      for (int c = x - half; c <= x + half; ++c) out.push_back(at(c, r));
    return out;
  }

  PlaneBuffer plane;
  DrawingContext context;
  RandomGenerator rng;
  PenState pens;
};

PenBrush brushOfKind(int kind, int size) {
  PenBrush b;
  b.kind = kind;
  b.size = size;
  b.points = 5;
  return b;
}

TEST(Pens, SprayPassesShrinkBySpacingFromTheSameCounter) {
  // Square dabs draw no point twice, so each point costs two draws; with step 3
  // a pass that did not start from the stroke's counter would stamp nothing.
  struct Case {
    int size, spacing, passes;
  };
  // passes counts the values size, size - spacing, … that are above 0: 20, 16, 12, 8, 4 gives 5,
  // 20 then -10 gives 1, and 3, 2, 1 gives 3.
  for (const Case c : {Case{20, 4, 5}, Case{20, 5, 4}, Case{20, 30, 1}, Case{3, 1, 3}}) {
    PenFixture f;
    f.startStroke(3, false);
    PenBrush brush = brushOfKind(3, c.size);
    brush.points = 1;
    brush.spraySpacing = c.spacing;
    f.segment(brush, 40, 30, 40, 30);
    RandomGenerator expected(11);
    // The expected generator is seeded like the fixture's, so any pass that drew a different
    // number of points would leave a different state.
    for (int i = 0; i < 2 * c.passes; ++i) expected.next();
    EXPECT_EQ(f.rng.state(), expected.state()) << "size " << c.size << " spacing " << c.spacing;
    // The rhythm ends the same whatever the pass count, because drawPenSegment collects the stamps
    // once and reuses them for every pass.
    EXPECT_EQ(f.pens.rhythm, (StepRhythm{3, 2}));
  }
}

TEST(Pens, FixedBristlesStayForTheStrokeAndChangeWithTheNext) {
  PenFixture f;
  PenBrush brush = brushOfKind(5, 9);
  f.startStroke();
  // Two one-pixel segments 40 pixels apart: the set built on the first is reused on the second, so
  // the 11 × 11 windows around the two centres match.
  f.segment(brush, 20, 30, 20, 30);
  f.segment(brush, 60, 30, 60, 30);
  EXPECT_GT(f.painted(), 0);
  EXPECT_EQ(f.window(20, 30, 5), f.window(60, 30, 5));

  PenFixture g(80, 60, 99);
  // The first stroke's state is copied in with a new seed; startStroke clears bristlesBuilt, so
  // the set is rebuilt from seed 99 and the window differs.
  g.pens = f.pens;
  g.startStroke();
  g.segment(brush, 20, 30, 20, 30);
  EXPECT_NE(g.window(20, 30, 5), f.window(20, 30, 5));
}

TEST(Pens, CombRunsAcrossTheStroke) {
  struct Case {
    int dx, drow;
  };
  // Horizontal, vertical, both diagonals and a shallow slope.
  for (const Case c : {Case{10, 0}, Case{0, 7}, Case{10, 10}, Case{-9, 9}, Case{3, 1}}) {
    PenFixture f;
    PenBrush brush = brushOfKind(6, 20);
    brush.combSpacing = 1;
    brush.thickness = 1;
    f.startStroke();
    // Size 20 gives a reach of 10 walk pixels, and spacing 1 plus thickness 1 gives a period of 2.
    ASSERT_TRUE(buildCombBristles(f.pens, brush, 30, 30, 30 + c.dx, 30 + c.drow, f.rng));
    // Ten pixels of the walk, a pair every second one.
    ASSERT_EQ(f.pens.bristles.size(), 10u);
    // The walk starts at (0, 0), so the first pair both sit on the stroke's own pixel at the pen
    // colour 255.
    EXPECT_EQ(f.pens.bristles[0], (Bristle{0, 0, 255}));
    // Index 8 is the first bristle of the fifth and last pair, taken from walk pixel 8.
    const Bristle& far = f.pens.bristles[8];
    // Perpendicular: the outermost bristle is off the stroke's line by its
    // full distance (at 45 degrees a parallel comb would lie on it).
    const double along = double(far.dx) * c.dx + double(far.dy) * c.drow;
    const double length2 = double(c.dx) * c.dx + double(c.drow) * c.drow;
    const double distance2 = double(far.dx) * far.dx + double(far.dy) * far.dy;
    // The squared projection onto the stroke direction must be at most a tenth of the bristle's
    // squared distance from the stamp.
    EXPECT_LE(along * along / length2, 0.1 * distance2) << c.dx << "," << c.drow;
    EXPECT_GE(distance2, 36.0);
  }
}

TEST(Pens, CombFalloffWeakensThePairsOutwards) {
  PenFixture f;
  PenBrush brush = brushOfKind(6, 20);
  brush.combSpacing = 1;
  brush.falloffPercent = 50;
  // A fraction of 0.5 halves q after each pair: 255, 127.5, 63.75, 31.875 and 15.9375 round to the
  // expected values. The segment (5, 0) is scaled by 20 to (0, 100), so all five pairs fit.
  brush.falloffFraction = 0.5f;
  brush.vary = 30;  // falloff wins
  f.startStroke();
  ASSERT_TRUE(buildCombBristles(f.pens, brush, 0, 0, 5, 0, f.rng));
  std::vector<int> intensities;
  for (std::size_t i = 0; i < f.pens.bristles.size(); i += 2) {
    EXPECT_EQ(f.pens.bristles[i].intensity, f.pens.bristles[i + 1].intensity);
    intensities.push_back(f.pens.bristles[i].intensity);
  }
  EXPECT_EQ(intensities, (std::vector<int>{255, 128, 64, 32, 16}));
}

TEST(Pens, CombFromAOnePointSegmentWaitsForARealOne) {
  PenFixture f;
  const PenBrush brush = brushOfKind(6, 10);
  f.startStroke();
  // A one-point segment makes buildCombBristles return false, and drawPenSegment returns before
  // drawing anything.
  f.segment(brush, 30, 30, 30, 30);
  EXPECT_FALSE(f.pens.bristlesBuilt);
  EXPECT_EQ(f.painted(), 0);
  f.segment(brush, 30, 30, 40, 30);
  EXPECT_TRUE(f.pens.bristlesBuilt);
  EXPECT_GT(f.painted(), 0);
}

TEST(Pens, InvertLaysAHardBaseAtOne) {
  PenFixture f;
  PenBrush brush = brushOfKind(4, 12);
  // With no points, only the invert base draws.
  brush.points = 0;
  brush.invertBase = true;
  f.startStroke();
  f.segment(brush, 20, 30, 50, 30);
  // The base discs have radius 6 (size 12 / 2) along row 30: row 34 is covered and row 45 is not.
  EXPECT_EQ(f.at(35, 30), 1);
  EXPECT_EQ(f.at(35, 34), 1);
  EXPECT_EQ(f.at(35, 45), 0);
  EXPECT_EQ(f.pens.colour, 255);
}

TEST(Pens, TinyAndUnknownPensFinish) {
  // Kinds 0 and 8 lie outside 1..7 and must paint nothing. For the other kinds, sizes 0 to 2 only
  // have to finish.
  for (const int kind : {0, 3, 4, 5, 7, 8}) {
    for (const int size : {0, 1, 2}) {
      PenFixture f;
      f.startStroke();
      PenBrush brush = brushOfKind(kind, size);
      brush.vary = 20;
      f.segment(brush, 10, 10, 20, 12);
      if (kind == 0 || kind == 8) {
        EXPECT_EQ(f.painted(), 0);
      }
    }
  }
}

TEST(Pens, RandomPointsStayInTheDab) {
  RandomGenerator rng(5);
  // Sizes 1 and 2 give h = 0 and h = 1, so the round test must still accept a point.
  for (const int size : {1, 2, 5, 20}) {
    const int h = size / 2;
    for (int i = 0; i < 200; ++i) {
      const StampPoint p = randomPointInDab(size, true, rng);
      ASSERT_LE((p.x - h) * (p.x - h) + (p.row - h) * (p.row - h), h * h);
      ASSERT_TRUE(p.x >= 0 && p.x < std::max(size, 1) && p.row >= 0 && p.row < std::max(size, 1));
    }
  }
}

}  // namespace
}  // namespace q24
