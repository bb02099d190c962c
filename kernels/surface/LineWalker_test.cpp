/*
 * Tests the line walkers. They check how 16.16 endpoints round to pixels, and the pixel count,
 * endpoints, half-pixel accuracy, 8-connected steps and reversal symmetry of walked lines. They
 * also check tie-breaking on exact halves and that a PenRef forwards each pixel to the pen it
 * refers to.
 */
#include "kernels/surface/LineWalker.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace q24 {
namespace {

using Point = std::pair<int, int>;
using Path = std::vector<Point>;

// The pixels are collected in the order the walker visits them.
Path walkPixels(int x0, int y0, int x1, int y1) {
  Path path;
  walkLinePixels(x0, y0, x1, y1, [&path](int x, int y) { path.emplace_back(x, y); });
  return path;
}

TEST(LineWalker, FixedPointEndpointsGoToTheNearestPixel) {
  struct Case {
    std::int32_t fixed;
    int pixel;
  };
  // Exact halves round up: 0x8000 becomes 1, and -0x8000 becomes 0, while -0x8001 becomes -1.
  // 0x7FFFFFFF plus 0x8000 is done in 64 bits, giving 32768, and INT32_MIN gives -32768.
  const Case cases[] = {
      {0, 0},       {0x7FFF, 0},   {0x8000, 1},    {0x10000, 1},        {0x17FFF, 1},
      {-0x8000, 0}, {-0x8001, -1}, {-0x10000, -1}, {0x7FFFFFFF, 32768}, {INT32_MIN, -32768}};
  for (const Case& c : cases) EXPECT_EQ(fixed16ToPixel(c.fixed), c.pixel) << c.fixed;
  EXPECT_EQ(fixed16ToPixel(pixelToFixed16(-123)), -123);
}

TEST(LineWalker, VisitsEveryPixelInOrderWithinHalfAPixelOfTheLine) {
  struct Case {
    int x0, y0, x1, y1;
  };
  const Case cases[] = {
      {0, 0, 0, 0},   {3, -2, 3, -2},                      // one point
      {0, 0, 9, 0},   {9, 0, 0, 0},                        // horizontal
      {2, 7, 2, -4},  {2, -4, 2, 7},                       // vertical
      {0, 0, 6, 6},   {6, -6, 0, 0},  {-3, 3, 3, -3},      // diagonals
      {0, 0, 10, 3},  {0, 0, 3, 10},  {5, 5, -7, 1},       // shallow, steep, reversed
      {0, 0, 4, 2},   {0, 0, 2, 4},   {-1, -1, -41, -17},  // exact ties, negative quadrant
      {0, 0, 1, 100}, {100, 1, 0, 0}, {-20000, 5, 20000, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    const Path path = walkPixels(c.x0, c.y0, c.x1, c.y1);
    const long dx = c.x1 - c.x0, dy = c.y1 - c.y0;
    const long major = std::max(std::labs(dx), std::labs(dy));
    // One pixel is visited per step along the longer axis, plus the start pixel.
    ASSERT_EQ(path.size(), std::size_t(major + 1));
    EXPECT_EQ(path.front(), Point(c.x0, c.y0));
    EXPECT_EQ(path.back(), Point(c.x1, c.y1));
    for (std::size_t i = 0; i < path.size(); ++i) {
      const long ox = path[i].first - c.x0, oy = path[i].second - c.y0;
      // The offset from the ideal point i/major of the way along, times 2*major.
      EXPECT_LE(std::labs(2 * ox * major - 2 * long(i) * dx), major) << "pixel " << i;
      EXPECT_LE(std::labs(2 * oy * major - 2 * long(i) * dy), major) << "pixel " << i;
      if (i == 0) continue;
      const long sx = path[i].first - path[i - 1].first, sy = path[i].second - path[i - 1].second;
      // 8-connected, never stepping back against the line's direction.
      EXPECT_TRUE(sx * dx >= 0 && sy * dy >= 0 && std::labs(sx) <= 1 && std::labs(sy) <= 1 &&
                  (sx != 0 || sy != 0))
          << "step " << i << ": " << sx << "," << sy;
    }
    // Walking the other way and reversing must give the identical path, ties included.
    Path reversed = walkPixels(c.x1, c.y1, c.x0, c.y0);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(reversed, path) << "a reversed line must cover the same pixels";
  }
}

TEST(LineWalker, BreaksExactTiesTheSameWayBothDirections) {
  // At i = 1 and i = 3 the ideal y is 0.5 and 1.5, so the residual equals major. Walking from the
  // smaller end advances on those ties. Walking back from (4, 2) does not, yet it visits the same
  // pixels.
  EXPECT_EQ(walkPixels(0, 0, 4, 2), (Path{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
  EXPECT_EQ(walkPixels(4, 2, 0, 0), (Path{{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}));
}

TEST(LineWalker, FractionalEndpointsWalkTheirNearestPixels) {
  // 0x18000 is exactly 1.5 and rounds up to 2, while -0x4000 rounds to 0. 0x97FFF falls just short
  // of 9.5 and gives 9, and 0x3C000 is 3.75 and gives 4.
  const std::int32_t x0 = 0x18000, y0 = -0x4000;  // (1.5, -0.25) -> (2, 0)
  const std::int32_t x1 = 0x97FFF, y1 = 0x3C000;  // (9.49.., 3.75) -> (9, 4)
  Path fixed;
  walkLine(x0, y0, x1, y1, [&fixed](int x, int y) { fixed.emplace_back(x, y); });
  EXPECT_EQ(fixed, walkPixels(2, 0, 9, 4));

  Path one;
  // 0x8000 rounds up to 1, and 0x17FFF falls just below 1.5 and also gives 1, so both ends are
  // pixel (1, 1).
  walkLine(0x8000, 0x8000, 0x10000 + 0x7FFF, 0x10000,
           [&one](int x, int y) { one.emplace_back(x, y); });
  EXPECT_EQ(one, (Path{{1, 1}})) << "both ends round to the same pixel";
}

TEST(LineWalker, PenRefCallsThroughToThePen) {
  Path direct;
  auto pen = [&direct](int x, int y) { direct.emplace_back(x, y); };
  // The PenRef holds only the address of pen and a call thunk. pen stays alive for the whole walk.
  const PenRef ref(pen);
  walkLine(pixelToFixed16(-3), pixelToFixed16(1), pixelToFixed16(4), pixelToFixed16(-2), ref);
  EXPECT_EQ(direct, walkPixels(-3, 1, 4, -2));
}

}  // namespace
}  // namespace q24
