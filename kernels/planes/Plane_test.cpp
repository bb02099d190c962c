/*
 * Checks row strides and padding, the bottom-up mapping of image rows, refusal of bad shapes,
 * fills that leave padding at zero, and copies that need matching shapes and touch only a view's
 * own pixels.
 */
#include "kernels/planes/Plane.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace q24 {
namespace {

bool allBytesAre(const PlaneBuffer& plane, std::uint8_t value) {
  return std::all_of(plane.data(), plane.data() + plane.view().byteSize(),
                     [value](std::uint8_t b) { return b == value; });
}

TEST(Plane, RowsArePaddedToFourBytes) {
  // width:               1  2  3  4  5  6  7  8
  const int stride1[] = {4, 4, 4, 4, 8, 8, 8, 8};
  // Three-channel rows: width 5 is 15 bytes, padded to 16.
  const int stride3[] = {4, 8, 12, 12, 16, 20, 24, 24};
  for (int width = 1; width <= 8; ++width) {
    for (const int channels : {1, 3}) {
      const PlaneBuffer plane(width, 3, channels);
      const int expected = channels == 1 ? stride1[width - 1] : stride3[width - 1];
      EXPECT_EQ(plane.stride(), expected) << width << "x" << channels;
      EXPECT_EQ(plane.padding(), expected - width * channels);
      EXPECT_EQ(plane.padding(), rowPadding(width * channels));
      EXPECT_EQ(plane.view().byteSize(), std::size_t(expected) * 3);
      // A new plane is zero-filled, padding included.
      EXPECT_TRUE(allBytesAre(plane, 0));
    }
  }
}

TEST(Plane, ImageRowsAreStoredBottomUp) {
  const PlaneBuffer plane(5, 4, 3);
  const PlaneView& v = plane.view();
  EXPECT_EQ(v.storedRow(0), plane.data());
  for (int y = 0; y < 4; ++y) {
    // Width 5 with 3 channels gives stride 16, so image row y is stored row 3 - y, 16 * (3 - y)
    // bytes from the start.
    EXPECT_EQ(v.row(y), plane.data() + (3 - y) * 16);
    // Column 2 is 6 bytes in, at 3 bytes per pixel.
    EXPECT_EQ(v.pixel(2, y), v.storedRow(3 - y) + 6);
  }
}

TEST(Plane, BadShapesAreRefusedAndEmptySizesGiveNoMemory) {
  EXPECT_THROW(PlaneBuffer(4, 4, 2), std::invalid_argument);
  EXPECT_THROW(PlaneBuffer(-1, 4, 1), std::invalid_argument);
  // A zero width with a valid channel count is not an error; it only gives an empty plane.
  const PlaneBuffer none(0, 7, 3);
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(none.view().valid());
}

TEST(Plane, FillWritesPixelsAndLeavesPaddingZero) {
  for (int width = 1; width <= 8; ++width) {
    PlaneBuffer colour(width, 3, 3);
    colour.fill(1, 2, 3);
    PlaneBuffer grey(width, 3, 1);
    grey.fill(9);
    for (int y = 0; y < 3; ++y) {
      const std::uint8_t* c = colour.view().storedRow(y);
      for (int x = 0; x < width; ++x) {
        EXPECT_EQ(c[3 * x], 1);
        EXPECT_EQ(c[3 * x + 1], 2);
        EXPECT_EQ(c[3 * x + 2], 3);
      }
      // Padding must still be 0, since fill writes no further than width * channels in each row.
      for (int i = width * 3; i < colour.stride(); ++i) EXPECT_EQ(c[i], 0) << "padding";
      const std::uint8_t* g = grey.view().storedRow(y);
      for (int x = 0; x < width; ++x) EXPECT_EQ(g[x], 9);
      for (int i = width; i < grey.stride(); ++i) EXPECT_EQ(g[i], 0) << "padding";
    }
  }
  PlaneBuffer grey(3, 2, 1);
  grey.fill(7, 8, 9);  // a 1-channel plane takes the first byte
  EXPECT_EQ(grey.view().pixel(2, 1)[0], 7);
}

TEST(Plane, CopyNeedsTheSameShape) {
  PlaneBuffer a(5, 3, 3);
  a.fill(4, 5, 6);
  // One byte of the last pixel differs, so a copy that drops part of the data is caught.
  a.view().pixel(4, 2)[2] = 99;
  PlaneBuffer b(5, 3, 3);
  b.copyFrom(a);
  EXPECT_TRUE(std::equal(a.data(), a.data() + a.view().byteSize(), b.data()));

  PlaneBuffer c(5, 3, 3);
  copyPlane(a.view(), c.view());
  EXPECT_TRUE(std::equal(a.data(), a.data() + a.view().byteSize(), c.data()));

  // Each plane differs from a in exactly one of width, channels and height.
  PlaneBuffer narrower(4, 3, 3), grey(5, 3, 1), shorter(5, 2, 3);
  for (PlaneBuffer* other : {&narrower, &grey, &shorter}) {
    EXPECT_THROW(other->copyFrom(a), std::invalid_argument);
    EXPECT_THROW(copyPlane(a.view(), other->view()), std::invalid_argument);
  }
}

TEST(Plane, CopyPlaneIntoAWindowTouchesOnlyTheWindow) {
  PlaneBuffer source(3, 2, 1);
  source.fill(5);
  PlaneBuffer wide(9, 4, 1);
  wide.fill(1);
  PlaneView window = wide.view();
  // The window starts at stored row 1, column 2 of the 9-wide plane and keeps its stride of 12, so
  // it covers columns 2..4 of stored rows 1 and 2.
  window.data = wide.view().storedRow(1) + 2;
  window.width = 3;
  window.height = 2;
  copyPlane(source.view(), window);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x) {
      // Everything outside the window must still hold the 1 the plane was filled with.
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      EXPECT_EQ(wide.view().storedRow(y)[x], inside ? 5 : 1) << x << "," << y;
    }
}

}  // namespace
}  // namespace q24
