/*
 * Checks that the swept soft line leaves exactly the bytes of the ring-by-ring drawing, across
 * segments, sizes, falloffs, pen shapes and steps, and that a single dab shows the expected ring
 * values. Both planes start from the same seeded noise, so any pixel the two routes treat
 * differently shows up in a byte comparison.
 */
#include "kernels/paint/dabs/SoftLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "kernels/numerics/Random.h"

namespace q24 {
namespace {

// A plane whose bytes come from a seeded generator, so that overwriting (not
// taking the maximum) shows.
PlaneBuffer noisyPlane(int width, int height, std::uint64_t seed) {
  PlaneBuffer plane(width, height, 1);
  RandomGenerator rng(seed);
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x) plane.view().storedRow(row)[x] = std::uint8_t(rng.random(256));
  return plane;
}

bool samePixels(const PlaneBuffer& a, const PlaneBuffer& b) {
  // Compares the whole buffer including row padding, so a write past a row's width also fails.
  return std::memcmp(a.data(), b.data(), a.view().byteSize()) == 0;
}

std::vector<StampPoint> stampsOf(int x0, int row0, int x1, int row1, int step) {
  // A primed rhythm stamps the first path pixel, and the empty PathStop never stops the walk.
  StepRhythm rhythm = StepRhythm::primed(step);
  std::vector<StampPoint> stamps;
  collectStamps(x0, row0, x1, row1, rhythm, {}, stamps);
  return stamps;
}

TEST(SoftLine, SweptEqualsRingByRing) {
  struct Segment {
    int x0, row0, x1, row1;
  };
  // The last segment starts and ends outside the 64 by 48 plane, which exercises the box clamps of
  // the swept pass.
  const Segment segments[] = {
      {20, 20, 30, 24},   // gentle
      {30, 5, 34, 40},    // steep
      {40, 40, 25, 25},   // diagonal, walked backwards
      {33, 21, 33, 21},   // one point
      {-6, 10, 12, -20},  // leaving the plane
  };
  const Falloff falloffs[] = {{FalloffShape::Linear, 100, 1},
                              {FalloffShape::Linear, 30, 1},
                              {FalloffShape::Quadratic, 100, 1},
                              {FalloffShape::Trigonometric, 100, 1},
                              {FalloffShape::Trigonometric, 100, 3}};
  // 5 segments x 5 sizes x 5 falloffs x 2 pen shapes x 2 steps = 500. The count is checked at the
  // end so that no loop can be skipped unnoticed.
  int cases = 0;
  for (const Segment& seg : segments)
    for (const int size : {1, 2, 7, 10, 25})
      for (const Falloff& falloff : falloffs)
        for (const bool round : {true, false})
          for (const int step : {1, 3}) {
            SoftRings rings;
            softLineRings(falloff, size, rings);
            const std::vector<StampPoint> stamps =
                stampsOf(seg.x0, seg.row0, seg.x1, seg.row1, step);
            PlaneBuffer reference = noisyPlane(64, 48, 7);
            PlaneBuffer swept = noisyPlane(64, 48, 7);
            DrawingContext context(reference.view());
            softLineByRings(context, rings, round, stamps);
            SweptScratch scratch;
            softLineSwept(swept.view(), rings, round, stamps, scratch);
            ASSERT_TRUE(samePixels(reference, swept))
                << "segment " << seg.x0 << "," << seg.row0 << " - " << seg.x1 << "," << seg.row1
                << " size " << size << " shape " << int(falloff.shape) << " percent "
                << falloff.percent << " round " << round << " step " << step;
            ++cases;
          }
  EXPECT_EQ(cases, 500);
}

std::set<int> valuesOf(const PlaneBuffer& plane) {
  std::set<int> values;
  for (int row = 0; row < plane.height(); ++row)
    for (int x = 0; x < plane.width(); ++x) values.insert(plane.view().storedRow(row)[x]);
  return values;
}

TEST(SoftLine, OneDabShowsItsRings) {
  SoftRings rings;
  PlaneBuffer plane(40, 40, 1);
  SweptScratch scratch;
  const StampPoint centre[] = {{20, 20}};

  softLineRings({FalloffShape::Linear, 100, 1}, 10, rings);
  softLineSwept(plane.view(), rings, true, centre, scratch);
  // A linear falloff at size 10 is expected to give five strengths in steps of 51, plus the
  // untouched background 0, with full strength at the stamp itself.
  EXPECT_EQ(valuesOf(plane), (std::set<int>{0, 51, 102, 153, 204, 255}));
  EXPECT_EQ(plane.view().storedRow(20)[20], 255);

  // One trigonometric wave: a ring with a hole of strength 0 in the middle.
  plane.fill(0);
  softLineRings({FalloffShape::Trigonometric, 100, 1}, 20, rings);
  softLineSwept(plane.view(), rings, true, centre, scratch);
  EXPECT_EQ(plane.view().storedRow(20)[20], 0);
  // Ten pixels to the right and ten rows up are both expected at full strength, so the peak is a
  // ring around the stamp.
  EXPECT_EQ(plane.view().storedRow(20)[30], 255);
  EXPECT_EQ(plane.view().storedRow(30)[20], 255);
  EXPECT_LT(plane.view().storedRow(21)[21], 40);
}

}  // namespace
}  // namespace q24
