/*
 * Checks that pixel access ignores a region of interest and that bytes land at channel offsets of
 * the stored row. It also checks that out-of-range coordinates fail, and how 1-channel and 1-bit
 * images narrow a three-value pixel.
 */
#include "kernels/imaging/Pixel.h"

#include <gtest/gtest.h>

namespace q24::imaging {
namespace {

TEST(ImagingPixel, GetAndPutUseStoredColumnAndRowAndIgnoreTheRegion) {
  const OwnedImage rgb = allocateImage(3, 2, 3);
  const Image withRegion = withRoi(rgb, {1, 1, 1, 1, 2});
  ASSERT_EQ(putPixel(withRegion, 0, 1, {1, 2, 3}), Status::Ok);
  EXPECT_EQ(rgb.image().row(1)[0], 1);
  EXPECT_EQ(rgb.image().row(1)[2], 3);
  EXPECT_EQ(getPixel(rgb, 0, 1), (Pixel{1, 2, 3}));
  EXPECT_EQ(getPixel(rgb, 3, 0), std::nullopt);
  EXPECT_EQ(putPixel(rgb, 0, -1, {}), Status::BadArgument);

  const OwnedImage gray = allocateImage(5, 1, 1);
  ASSERT_EQ(putPixel(gray, 4, 0, {9, 8, 7}), Status::Ok);
  EXPECT_EQ(getPixel(gray, 4, 0), (Pixel{9, 0, 0}));

  OwnedImage bits(10, 2, 1, Depth::Bit1);
  // Column 9 is in byte 9 >> 3 = 1 at mask 0x80 >> (9 & 7) = 0x40, and any non-zero first value,
  // here 200, sets that bit.
  ASSERT_EQ(putPixel(bits, 9, 1, {200}), Status::Ok);
  EXPECT_EQ(bits.image().row(1)[1], 0x40);  // the first pixel is the top bit
  EXPECT_EQ(getPixel(bits, 9, 1), (Pixel{1, 0, 0}));
  ASSERT_EQ(putPixel(bits, 9, 1, {0}), Status::Ok);
  EXPECT_EQ(getPixel(bits, 9, 1), (Pixel{0, 0, 0}));
}

}  // namespace
}  // namespace q24::imaging
