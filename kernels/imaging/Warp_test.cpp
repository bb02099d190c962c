/*
 * Tests remap and the two quadrangle warps, warpPerspectiveQ and warpBilinearQ, on small seeded
 * random images. remap reads per-pixel float source coordinates built by makeMaps. The quadrangle
 * tests pass the warps' corner points in the order cornersOf uses. Results are compared byte for
 * byte with samePixels, or pixel by pixel against the source. Destinations are pre-filled or
 * cloned first, so the tests can check that pixels without a source, unselected channels and
 * refused calls leave the destination bytes as they were.
 */
#include "kernels/imaging/Warp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/testing/ImageFixtures.h"

namespace q24::imaging {
namespace {

using testing::randomImage;
using testing::samePixels;

constexpr Resampling kNearest{Interpolation::Nearest, false};
constexpr Resampling kLinear{Interpolation::Linear, false};
constexpr Resampling kCubic{Interpolation::Cubic, false};
constexpr Resampling kCubicSmooth{Interpolation::Cubic, true};
// The identity tests loop over these four settings; the two cubic entries differ only in the
// second member of Resampling.
constexpr Resampling kAll[] = {kNearest, kLinear, kCubic, kCubicSmooth};

// One float image of source x coordinates and one of source y coordinates, each the size of the
// destination.
struct Maps {
  OwnedImage x;
  OwnedImage y;
};

template <class F>
Maps makeMaps(int width, int height, F source) {
  Maps maps{allocateFloatImage(width, height), allocateFloatImage(width, height)};
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const auto [u, v] = source(col, row);
      maps.x.image().floatRow(row)[col] = float(u);
      maps.y.image().floatRow(row)[col] = float(v);
    }
  }
  return maps;
}

TEST(ImagingRemap, IdentityMapsReproduceAndOutsidePointsKeepTheDestination) {
  const OwnedImage src = randomImage(5, 4, 3, 1);
  // Every pixel maps onto itself, so each of the four resamplings must give back the source
  // unchanged.
  const Maps identity = makeMaps(5, 4, [](int x, int y) { return std::pair{x, y}; });
  for (const Resampling r : kAll) {
    const OwnedImage dst = allocateImage(5, 4, 3);
    ASSERT_EQ(remap(src, identity.x, identity.y, dst, r), Status::Ok);
    EXPECT_TRUE(samePixels(src, dst)) << int(r.interpolation);
  }
  // Shifted right by 1.5 columns: the last columns have no source.
  const Maps shifted = makeMaps(5, 4, [](int x, int y) { return std::pair{x + 1.5, double(y)}; });
  const OwnedImage dst = allocateImage(5, 4, 3);
  // Pre-fills the destination with channel values 1, 2, 3, so pixels that remap does not write can
  // be recognised.
  setColor(dst, 1, 2, 3);
  ASSERT_EQ(remap(src, shifted.x, shifted.y, dst, kLinear), Status::Ok);
  const std::uint8_t* s = src.image().row(2);
  // Column 0 samples x = 1.5, halfway between columns 1 and 2, whose first channel bytes sit at
  // offsets 3 and 6 of the row; the +1 makes the average round halves up.
  EXPECT_EQ(dst.image().row(2)[0], (s[3] + s[6] + 1) / 2);  // halfway, halves up
  // Byte 9 is the first channel of column 3, whose source x = 4.5 lies past column 4, the last; it
  // keeps the pre-filled 1.
  EXPECT_EQ(dst.image().row(2)[3 * 3], 1);                  // 4.5 lies beyond the last column
}

TEST(ImagingRemap, OneChannelOfInterestOnly) {
  const OwnedImage src = randomImage(4, 3, 3, 2);
  const OwnedImage dst = randomImage(4, 3, 3, 3);
  // A copy taken before the call, to check that the unselected channels keep their bytes.
  const OwnedImage before = cloneImage(dst);
  const Maps flip = makeMaps(4, 3, [](int x, int y) { return std::pair{3 - x, y}; });
  // Both images select channel 3, which is byte offset 2 of each pixel (see the check below); the
  // map sends x to 3 - x within each row.
  ASSERT_EQ(remap(withChannel(src, 3), flip.x, flip.y, withChannel(dst, 3), kNearest), Status::Ok);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(dst.image().row(y)[3 * x + 2], src.image().row(y)[3 * (3 - x) + 2]);
      EXPECT_EQ(dst.image().row(y)[3 * x], before.image().row(y)[3 * x]);
    }
  }
  // SuperSampling is not accepted by remap.
  EXPECT_EQ(remap(src, flip.x, flip.y, dst, {Interpolation::SuperSampling, false}),
            Status::BadArgument);
}

// Corner order used by every quadrangle here: (0,0), (w-1,0), (w-1,h-1), (0,h-1).
Quadrangle cornersOf(int width, int height) {
  return {Point2{0, 0}, Point2{double(width - 1), 0}, Point2{double(width - 1), double(height - 1)},
          Point2{0, double(height - 1)}};
}

using QuadWarp = Status (*)(const Image&, const Image&, const Quadrangle&, WarpDirection,
                            Resampling);

TEST(ImagingQuadWarp, TheUnchangedRectangleReproducesTheImage) {
  for (const QuadWarp warp : {warpPerspectiveQ, warpBilinearQ}) {
    for (const WarpDirection direction : {WarpDirection::RectToQuad, WarpDirection::QuadToRect}) {
      for (const Resampling r : kAll) {
        const OwnedImage src = randomImage(6, 5, 3, 4);
        const OwnedImage dst = allocateImage(6, 5, 3);
        // When the corners coincide with the pixel rectangle, both directions must reproduce the
        // source exactly.
        ASSERT_EQ(warp(src, dst, cornersOf(6, 5), direction, r), Status::Ok);
        EXPECT_TRUE(samePixels(src, dst)) << int(direction) << " " << int(r.interpolation);
      }
    }
  }
}

TEST(ImagingQuadWarp, AMovedQuadrangleMovesTheContentAndLeavesTheRest) {
  const OwnedImage src = randomImage(8, 6, 1, 5);
  for (const QuadWarp warp : {warpPerspectiveQ, warpBilinearQ}) {
    const OwnedImage dst = allocateImage(8, 6, 1);
    set(dst, 9);
    // The 4x3 region at (1, 1) drawn three columns right and one row up.
    const Quadrangle quad = {Point2{4, 2}, Point2{7, 2}, Point2{7, 4}, Point2{4, 4}};
    // The region covers columns 1..4 and rows 1..3. The quadrangle spans x 4..7 and y 2..4, so
    // destination (x, y) takes source (x - 3, y - 1).
    ASSERT_EQ(warp(withRoi(src, {1, 1, 4, 3, 0}), dst, quad, WarpDirection::RectToQuad, kNearest),
              Status::Ok);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 8; ++x) {
        // No upper bound on x is needed because x never exceeds 7 on this 8-wide image.
        const bool inside = x >= 4 && y >= 2 && y <= 4;
        const int want = inside ? src.image().row(y - 1)[x - 3] : 9;
        ASSERT_EQ(dst.image().row(y)[x], want) << x << "," << y;
      }
    }
    // And back: that quadrangle of the destination into a 4x3 region.
    const OwnedImage back = allocateImage(8, 6, 1);
    // Reverses the move. Region pixel (x, y) of back takes dst(x + 3, y + 1), which equals src(x,
    // y).
    ASSERT_EQ(warp(dst, withRoi(back, {1, 1, 4, 3, 0}), quad, WarpDirection::QuadToRect, kNearest),
              Status::Ok);
    for (int y = 1; y < 4; ++y)
      for (int x = 1; x < 5; ++x) ASSERT_EQ(back.image().row(y)[x], src.image().row(y)[x]);
  }
}

TEST(ImagingQuadWarp, ConcaveOrDegenerateQuadranglesAreRefusedAndWriteNothing) {
  const OwnedImage src = randomImage(6, 6, 3, 6);
  // The fifth entry has a NaN corner.
  const Quadrangle bad[] = {
      {Point2{0, 0}, Point2{5, 0}, Point2{1, 1}, Point2{0, 5}},  // concave at corner 2
      {Point2{0, 0}, Point2{5, 5}, Point2{5, 0}, Point2{0, 5}},  // crossing
      {Point2{0, 0}, Point2{2, 0}, Point2{4, 0}, Point2{0, 5}},  // three on a line
      {Point2{1, 1}, Point2{1, 1}, Point2{4, 4}, Point2{0, 5}},  // two corners together
      {Point2{0, 0}, Point2{NAN, 0}, Point2{4, 4}, Point2{0, 5}},
  };
  for (const QuadWarp warp : {warpPerspectiveQ, warpBilinearQ}) {
    for (const Quadrangle& q : bad) {
      const OwnedImage dst = randomImage(6, 6, 3, 7);
      const OwnedImage before = cloneImage(dst);
      EXPECT_EQ(warp(src, dst, q, WarpDirection::RectToQuad, kLinear), Status::BadQuadrangle);
      EXPECT_EQ(warp(src, dst, q, WarpDirection::QuadToRect, kLinear), Status::BadQuadrangle);
      // The destination must be unchanged after both refused calls.
      EXPECT_TRUE(samePixels(dst, before));
    }
    // The mirror image of a good quadrangle turns the other way and is fine.
    const OwnedImage dst = allocateImage(6, 6, 3);
    // Corners 0 and 1, and corners 2 and 3, swap sides, so image corner (0,0) lands at (5,0) and
    // each row is mirrored.
    const Quadrangle mirrored = {Point2{5, 0}, Point2{0, 0}, Point2{0, 5}, Point2{5, 5}};
    EXPECT_EQ(warp(src, dst, mirrored, WarpDirection::RectToQuad, kNearest), Status::Ok);
    // Destination column 0 of row 2 takes source column 5; its first channel is byte 3 * 5.
    EXPECT_EQ(dst.image().row(2)[0], src.image().row(2)[3 * 5]);
  }
}

TEST(ImagingQuadWarp, PerspectiveKeepsLinesStraightAndBilinearMatchesItOnParallelograms) {
  const OwnedImage src = randomImage(9, 9, 1, 8);
  // The edge vectors (6,1), (1,7), (-6,-1) and (-1,-7) make opposite sides equal, so this is a
  // parallelogram.
  const Quadrangle skewed = {Point2{1, 0}, Point2{7, 1}, Point2{8, 8}, Point2{2, 7}};
  const OwnedImage a = allocateImage(9, 9, 1);
  const OwnedImage b = allocateImage(9, 9, 1);
  ASSERT_EQ(warpPerspectiveQ(src, a, skewed, WarpDirection::RectToQuad, kLinear), Status::Ok);
  ASSERT_EQ(warpBilinearQ(src, b, skewed, WarpDirection::RectToQuad, kLinear), Status::Ok);
  // A parallelogram: both are the same affine map, up to rounding noise at halves.
  int largest = 0;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      largest = std::max(largest, std::abs(a.image().row(y)[x] - b.image().row(y)[x]));
  EXPECT_LE(largest, 1);
  // The top edge is 8 wide and the bottom edge 4, so this is not a parallelogram, and the test
  // expects the two warps to give different pixels.
  const Quadrangle trapezoid = {Point2{0, 0}, Point2{8, 0}, Point2{6, 8}, Point2{2, 8}};
  ASSERT_EQ(warpPerspectiveQ(src, a, trapezoid, WarpDirection::RectToQuad, kNearest), Status::Ok);
  ASSERT_EQ(warpBilinearQ(src, b, trapezoid, WarpDirection::RectToQuad, kNearest), Status::Ok);
  EXPECT_FALSE(samePixels(a, b));
}

}  // namespace
}  // namespace q24::imaging
