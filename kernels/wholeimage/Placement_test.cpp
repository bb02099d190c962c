/*
 * Checks placeImage against a per-pixel rule. A destination pixel takes the source pixel at its
 * position minus the offset when that lies inside the source; otherwise it keeps its old bytes.
 * Offsets are tried inside, past each edge and wholly outside, and row padding must stay as it
 * was. Also checks that differing channel counts leave the destination alone, and that tiling
 * gives pixel (x, y) the source pixel (x mod W, y mod H).
 */
#include "kernels/wholeimage/Placement.h"

#include <gtest/gtest.h>

#include "kernels/wholeimage/testing/PlaneFixtures.h"

namespace q24::wholeimage {
namespace {

using testing::clonePlane;
using testing::pixelAt;
using testing::randomPlane;
using testing::samePixels;

TEST(WholeImagePlacement, PlacesTheSourceClippedToBothPlanes) {
  struct Case {
    const char* name;
    int srcW, srcH, dstW, dstH, x, y;
  };
  // For example, 5 x 4 placed at (-3, -2) in 6 x 5 fills destination columns 0..1 and rows 0..1
  // with source columns 3..4 and rows 2..3.
  const Case cases[] = {
      {"enlarge: inside at an offset", 3, 2, 7, 5, 2, 1},
      {"same size at the origin", 5, 3, 5, 3, 0, 0},
      {"margins cut: negative offsets", 7, 6, 3, 2, -2, -3},
      {"over the right and bottom edges", 5, 4, 6, 5, 4, 3},
      {"over the left and top edges", 5, 4, 6, 5, -3, -2},
      {"source larger on every side", 9, 9, 2, 3, -4, -1},
      {"entirely outside", 3, 3, 5, 5, 5, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlaneBuffer src = randomPlane(c.srcW, c.srcH, 1);
    const PlaneBuffer dst = randomPlane(c.dstW, c.dstH, 2);
    const PlaneBuffer before = clonePlane(dst.view());
    placeImage(src.view(), dst.view(), c.x, c.y);
    for (int y = 0; y < c.dstH; ++y)
      for (int x = 0; x < c.dstW; ++x) {
        const int sx = x - c.x, sy = y - c.y;
        const bool covered = sx >= 0 && sx < c.srcW && sy >= 0 && sy < c.srcH;
        const auto expected = covered ? pixelAt(src.view(), sx, sy) : pixelAt(before.view(), x, y);
        ASSERT_EQ(pixelAt(dst.view(), x, y), expected) << "at " << x << "," << y;
      }
    // The row padding is not part of the picture and stays as it was.
    for (int y = 0; y < c.dstH; ++y)
      for (int i = c.dstW * 3; i < dst.stride(); ++i)
        ASSERT_EQ(dst.view().row(y)[i], before.view().row(y)[i]);
  }
}

TEST(WholeImagePlacement, ViewsOfDifferentKindsAreLeftAlone) {
  // A one-channel source against a three-channel destination.
  const PlaneBuffer src = randomPlane(3, 3, 1, 1);
  const PlaneBuffer dst = randomPlane(4, 4, 2);
  const PlaneBuffer before = clonePlane(dst.view());
  placeImage(src.view(), dst.view(), 0, 0);
  tileImage(src.view(), dst.view());
  EXPECT_TRUE(samePixels(dst.view(), before.view()));
}

TEST(WholeImagePlacement, TilesRepeatFromTheTopLeftCorner) {
  struct Case {
    int srcW, srcH, dstW, dstH, channels;
  };
  // In the 2 x 3 into 7 x 8 case, 7 = 3 * 2 + 1 and 8 = 2 * 3 + 2. The last column shows the
  // source's first column, and the last two rows its first two rows. In the last case only the
  // source's top-left 4 x 3 corner appears.
  const Case cases[] = {
      {3, 2, 12, 6, 3},  // 4 x 3 tiles
      {1, 1, 5, 3, 3},   // one pixel everywhere
      {5, 3, 5, 3, 3},   // a single tile
      {2, 3, 7, 8, 3},   // partial tiles at the right and bottom
      {3, 2, 9, 4, 1},   // one channel
      {6, 5, 4, 3, 3},   // the source larger than the destination
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.srcW << "x" << c.srcH << " into " << c.dstW << "x"
                                      << c.dstH << " c" << c.channels);
    const PlaneBuffer src = randomPlane(c.srcW, c.srcH, 3, c.channels);
    const PlaneBuffer dst(c.dstW, c.dstH, c.channels);
    tileImage(src.view(), dst.view());
    for (int y = 0; y < c.dstH; ++y)
      for (int x = 0; x < c.dstW; ++x)
        for (int k = 0; k < c.channels; ++k)
          ASSERT_EQ(dst.view().pixel(x, y)[k], src.view().pixel(x % c.srcW, y % c.srcH)[k])
              << "at " << x << "," << y;
  }
}

}  // namespace
}  // namespace q24::wholeimage
