#include "kernels/imaging/Geometry.h"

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
constexpr Resampling kSuper{Interpolation::SuperSampling, false};

TEST(ImagingGeometry, ResamplingCodes) {
  EXPECT_EQ(Resampling::fromCode(18)->interpolation, Interpolation::Cubic);
  EXPECT_TRUE(Resampling::fromCode(18)->smoothEdges);
  EXPECT_EQ(Resampling::fromCode(3)->interpolation, Interpolation::SuperSampling);
  EXPECT_FALSE(Resampling::fromCode(3)->smoothEdges);
  EXPECT_FALSE(Resampling::fromCode(4).has_value());
  EXPECT_FALSE(Resampling::fromCode(-1).has_value());
}

TEST(ImagingGeometry, ResizeKeepsAnEqualSizeAndScalesByWholeFactors) {
  for (const Resampling r : {kNearest, kLinear, kCubic, kSuper}) {
    const OwnedImage src = randomImage(5, 3, 3, 1);
    const OwnedImage dst = allocateImage(5, 3, 3);
    ASSERT_EQ(resize(src, dst, r), Status::Ok);
    EXPECT_TRUE(samePixels(src, dst)) << int(r.interpolation);
  }
  // Nearest doubling repeats every pixel twice each way.
  const OwnedImage src = randomImage(3, 2, 1, 2);
  const OwnedImage big = allocateImage(6, 4, 1);
  ASSERT_EQ(resize(src, big, kNearest), Status::Ok);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(big.image().row(y)[x], src.image().row(y / 2)[x / 2]);
  // Super-sampling halving averages each 2x2 block (OpenCV rounds to nearest).
  const OwnedImage blocks = allocateImage(4, 2, 1);
  const std::uint8_t row0[] = {0, 10, 100, 101}, row1[] = {20, 30, 102, 102};
  std::copy(row0, row0 + 4, blocks.image().row(0));
  std::copy(row1, row1 + 4, blocks.image().row(1));
  const OwnedImage small = allocateImage(2, 1, 1);
  ASSERT_EQ(resize(blocks, small, kSuper), Status::Ok);
  EXPECT_EQ(small.image().row(0)[0], 15);
  EXPECT_EQ(small.image().row(0)[1], 101);  // 101.25
}

TEST(ImagingGeometry, ResizeWorksBetweenRegionsAndChannels) {
  const OwnedImage src = randomImage(6, 4, 3, 3);
  const OwnedImage dst = randomImage(9, 7, 1, 4);
  const OwnedImage before = cloneImage(dst);
  // The red channel of a 2x2 region doubled into a 4x4 region of a grey image.
  ASSERT_EQ(resize(withRoi(src, {4, 2, 2, 2, 3}), withRoi(dst, {5, 3, 4, 4, 0}), kNearest),
            Status::Ok);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 9; ++x) {
      const bool inside = x >= 5 && y >= 3;
      const int want = inside ? src.image().row(2 + (y - 3) / 2)[3 * (4 + (x - 5) / 2) + 2]
                              : before.image().row(y)[x];
      ASSERT_EQ(dst.image().row(y)[x], want) << x << "," << y;
    }
  }
  // Explicit factors: 3/1 across 2 columns gives 6, cut to the 4 of the region.
  const OwnedImage cut = randomImage(9, 7, 1, 4);
  ASSERT_EQ(resize(withRoi(src, {4, 2, 2, 2, 3}), withRoi(cut, {5, 3, 4, 4, 0}), {3, 1}, {1, 1},
                   kNearest),
            Status::Ok);
  EXPECT_EQ(cut.image().row(3)[7], src.image().row(2)[3 * 4 + 2]);  // x 2 of 6 -> source 0
  EXPECT_EQ(cut.image().row(5)[5], before.image().row(5)[5]);       // only 2 rows written
}

TEST(ImagingGeometry, MirrorReversesRowsColumnsOrBoth) {
  // Beyond the odd widths, rows of whole groups of 16 pixels and more.
  for (const int width : {1, 2, 3, 5, 16, 37, 70}) {
    for (const MirrorAxis axis : {MirrorAxis::Horizontal, MirrorAxis::Vertical, MirrorAxis::Both}) {
      const OwnedImage src = randomImage(width, 3, 3, std::uint64_t(width));
      const OwnedImage dst = allocateImage(width, 3, 3);
      ASSERT_EQ(mirror(src, dst, axis), Status::Ok);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < width; ++x) {
          const int sy = axis == MirrorAxis::Vertical ? y : 2 - y;
          const int sx = axis == MirrorAxis::Horizontal ? x : width - 1 - x;
          for (int c = 0; c < 3; ++c)
            ASSERT_EQ(dst.image().row(y)[3 * x + c], src.image().row(sy)[3 * sx + c]);
        }
      }
      // In place, twice, gives the image back.
      const OwnedImage twice = cloneImage(src);
      ASSERT_EQ(mirror(twice, twice, axis), Status::Ok);
      ASSERT_EQ(mirror(twice, twice, axis), Status::Ok);
      EXPECT_TRUE(samePixels(twice, src));
    }
  }
}

TEST(ImagingGeometry, RotationTurnsCounterClockwiseOnScreenAboutTheShiftedCentre) {
  // 5x5 grey, one marked pixel right of the centre (2, 2).
  const OwnedImage src = allocateImage(5, 5, 1);
  src.image().row(2)[3] = 200;
  for (const Resampling r : {kNearest, kLinear, kCubic}) {
    const OwnedImage dst = allocateImage(5, 5, 1);
    set(dst, 7);
    ASSERT_EQ(rotate(src, dst, 90, rotateShift(2, 2, 90), r), Status::Ok);
    // Stored row 3 is above row 2 on screen: right of centre turns to above it.
    EXPECT_EQ(dst.image().row(3)[2], 200) << int(r.interpolation);
    EXPECT_EQ(dst.image().row(2)[3], 0);
    // A turn of 0 reproduces the source; a turn by 45 degrees leaves corners uncovered.
    ASSERT_EQ(rotate(src, dst, 0, {}, r), Status::Ok);
    EXPECT_TRUE(samePixels(src, dst));
    set(dst, 7);
    ASSERT_EQ(rotate(src, dst, 45, rotateShift(2, 2, 45), r), Status::Ok);
    EXPECT_EQ(dst.image().row(0)[0], 7);
    EXPECT_EQ(dst.image().row(2)[2], 0);
  }
  EXPECT_EQ(rotate(src, allocateImage(5, 5, 1), 10, {}, kSuper), Status::BadArgument);
}

TEST(ImagingGeometry, QuarterTurnsWithNearestArePermutations) {
  const OwnedImage src = randomImage(7, 7, 3, 5);
  const OwnedImage dst = allocateImage(7, 7, 3);
  ASSERT_EQ(rotate(src, dst, -90, rotateShift(3, 3, -90), kNearest), Status::Ok);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      for (int c = 0; c < 3; ++c)
        // Clockwise on screen: source (x, y) lands at (y, 6 - x).
        ASSERT_EQ(dst.image().row(6 - x)[3 * y + c], src.image().row(y)[3 * x + c]);
  // In place reads the image as it was.
  ASSERT_EQ(rotate(src, src, -90, rotateShift(3, 3, -90), kNearest), Status::Ok);
  EXPECT_TRUE(samePixels(src, dst));
}

}  // namespace
}  // namespace q24::imaging
