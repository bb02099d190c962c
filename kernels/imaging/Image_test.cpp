/*
 * Tests the image header helpers: the row strides of the four header kinds, wrapping a plane
 * buffer in stored order, region and depth checks, and cloning, float allocation and release of
 * owned images. The reported library version is also bounded from below.
 */
#include "kernels/imaging/Image.h"

#include <gtest/gtest.h>

#include "kernels/imaging/testing/ImageFixtures.h"

namespace q24::imaging {
namespace {

TEST(ImagingImage, HeadersAlignRowsToFourBytes) {
  struct Case {
    int width;
    int rgb, gray, floats, bits;
  };
  // Strides round each row's bytes up to a multiple of four: width 33 gives 99 RGB bytes rounded
  // to 100, 33 grey bytes to 36, 132 float bytes as they are, and 33 bits (5 bytes) to 8.
  const Case cases[] = {{1, 4, 4, 4, 4},
                        {2, 8, 4, 8, 4},
                        {3, 12, 4, 12, 4},
                        {5, 16, 8, 20, 4},
                        {33, 100, 36, 132, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(rgbHeader(nullptr, c.width, 2).stride, c.rgb) << c.width;
    EXPECT_EQ(grayHeader(nullptr, c.width, 2).stride, c.gray) << c.width;
    EXPECT_EQ(floatHeader(nullptr, c.width, 2).stride, c.floats) << c.width;
    EXPECT_EQ(bitHeader(nullptr, c.width, 2).stride, c.bits) << c.width;
  }
  const PlaneBuffer plane(5, 3, 3);
  const Image wrapped = imageOf(plane.view());
  EXPECT_EQ(wrapped.data, plane.data());
  EXPECT_EQ(wrapped.stride, plane.stride());
  EXPECT_EQ(wrapped.row(0), plane.view().storedRow(0));  // stored order, no flip
}

TEST(ImagingImage, RegionsMustLieInsideTheImage) {
  const OwnedImage image = allocateImage(4, 3, 3);
  struct Case {
    Roi roi;
    Status expected;
  };
  // Roi runs x, y, width, height, channel. An empty region inside the image passes. A region that
  // goes past the right edge, starts at row -1, names channel 4 of 3 or has a negative width
  // fails.
  const Case cases[] = {
      {{0, 0, 4, 3, 0}, Status::Ok},      {{3, 2, 1, 1, 3}, Status::Ok},
      {{2, 2, 0, 0, 0}, Status::Ok},      {{1, 0, 4, 3, 0}, Status::BadRoi},
      {{0, -1, 2, 2, 0}, Status::BadRoi}, {{0, 0, 2, 2, 4}, Status::BadRoi},
      {{0, 0, -1, 2, 0}, Status::BadRoi},
  };
  for (const Case& c : cases) EXPECT_EQ(checkImage(withRoi(image, c.roi)), c.expected);
  EXPECT_EQ(checkImage(Image{}), Status::BadImage);
  EXPECT_EQ(checkImage(image, Depth::F32), Status::BadImage);
}

TEST(ImagingImage, CloneCopiesPixelsAndRegionAndOwnsItsMemory) {
  OwnedImage source = testing::randomImage(5, 3, 3, 7);
  source.setRoi({1, 1, 2, 2, 2});
  const OwnedImage copy = cloneImage(source);
  EXPECT_NE(copy.image().data, source.image().data);
  EXPECT_TRUE(testing::samePixels(copy, source));
  ASSERT_TRUE(copy.image().roi.has_value());
  EXPECT_EQ(copy.image().roi->channel, 2);
  const OwnedImage floats = allocateFloatImage(3, 2, 1);
  EXPECT_EQ(floats.image().depth, Depth::F32);
  EXPECT_EQ(floats.image().floatRow(1)[2], 0.0f);
  OwnedImage released = allocateImage(2, 2, 1);
  released.release();
  EXPECT_TRUE(released.empty());
  EXPECT_FALSE(released.image().valid());
}

TEST(ImagingImage, VersionIsAtLeastTwoPointFive) {
  const LibraryVersion v = libraryVersion();
  // Version 2.5 gives 2 * 10 + 5 = 25, the smallest value that passes.
  EXPECT_GE(v.major * 10 + v.minor, 25);
}

}  // namespace
}  // namespace q24::imaging
