/*
 * Checks reduceColors. Random images end with between 2 and n colours, and an image already within
 * the count comes back unchanged. Bad counts, an empty view and a one-channel plane are refused
 * with the image untouched.
 */
#include "kernels/wholeimage/Quantise.h"

#include <gtest/gtest.h>

#include "kernels/wholeimage/testing/PlaneFixtures.h"

namespace q24::wholeimage {
namespace {

using testing::clonePlane;
using testing::countColours;
using testing::randomPlane;
using testing::samePixels;

TEST(WholeImageQuantise, ReducesToAtMostTheColoursAsked) {
  for (const int n : {2, 16, 256}) {
    SCOPED_TRACE(n);
    const PlaneBuffer image = randomPlane(61, 47, std::uint64_t(n));
    ASSERT_TRUE(reduceColors(image.view(), n));
    EXPECT_LE(countColours(image.view()), std::size_t(n));
    EXPECT_GE(countColours(image.view()), 2u);
  }
}

TEST(WholeImageQuantise, AnImageWithFewerColoursComesBackUnchanged) {
  // 200 colours, each on 6 pixels scattered over the image.
  const PlaneBuffer colours = randomPlane(200, 1, 5);
  const PlaneBuffer image(40, 30, 3);
  for (int i = 0; i < 40 * 30; ++i) {
    // 7 and 200 share no factor, so k runs through all 200 colours every 200 pixels. The 1200
    // pixels give each colour 6 times.
    const int k = i * 7 % 200;
    testing::setPixel(image.view(), i % 40, i / 40, testing::pixelAt(colours.view(), k, 0));
  }
  ASSERT_EQ(countColours(image.view()), 200u);
  const PlaneBuffer before = clonePlane(image.view());
  ASSERT_TRUE(reduceColors(image.view(), 256));
  EXPECT_TRUE(samePixels(image.view(), before.view()));
}

TEST(WholeImageQuantise, RefusesBadCountsAndPlanesWithoutTouchingThem) {
  const PlaneBuffer image = randomPlane(9, 7, 3);
  const PlaneBuffer before = clonePlane(image.view());
  // Each of these lies outside 2..256.
  for (const int n : {-1, 0, 1, 257}) EXPECT_FALSE(reduceColors(image.view(), n)) << n;
  EXPECT_FALSE(reduceColors(PlaneView{}, 16));
  const PlaneBuffer grey = randomPlane(9, 7, 4, 1);
  EXPECT_FALSE(reduceColors(grey.view(), 16));
  EXPECT_TRUE(samePixels(image.view(), before.view()));
}

}  // namespace
}  // namespace q24::wholeimage
