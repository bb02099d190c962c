/*
 * Checks shadowStep on a 10 by 10 white image with a red square: where the shadow falls, how the
 * image edges cut it, how the two shadow kinds treat a half-strength mask, and how capacity and
 * blur soften it. Pixels are addressed from the top, while bounds are in stored rows.
 */
#include "kernels/paint/Shadow.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

// A white 10 x 10 image with a red square painted at x, y (from the top) of
// side n, full strength in the mask.
struct Painted {
  PlaneBuffer image{10, 10, 3};
  PlaneBuffer mask{10, 10, 1};
  Rect bounds;

  Painted(int x0, int y0, int n, std::uint8_t level = 255) {
    image.fill(255, 255, 255);
    for (int y = y0; y < y0 + n; ++y)
      for (int x = x0; x < x0 + n; ++x) {
        std::uint8_t* p = image.view().pixel(x, y);
        p[0] = p[1] = 0;
        p[2] = 255;
        *mask.view().pixel(x, y) = level;
      }
    // Screen rows y0..y0+n-1 are stored rows 10-y0-n..9-y0; for (2, 2, 3) the bounds are {2, 5, 5,
    // 8}.
    bounds = {x0, 10 - (y0 + n), x0 + n, 10 - y0};  // stored rows
  }
  int blue(int x, int y) const { return image.view().pixel(x, y)[0]; }
};

ShadowSettings drop(int dx, int dy) {
  ShadowSettings s;
  s.kind = ShadowKind::Drop;
  s.offsetX = dx;
  s.offsetY = dy;
  return s;
}

TEST(Shadow, FallsBesideTheShapeByTheOffsets) {
  Painted p(2, 2, 3);
  shadowStep(p.image.view(), p.mask.view(), p.bounds, drop(4, 4));
  // The square covers columns and rows 2..4, so offsets of 4 put the shadow on 6..8 and leave row
  // and column 5 white.
  EXPECT_EQ(p.blue(6, 6), 0) << "shadow, down and right";
  EXPECT_EQ(p.blue(8, 8), 0);
  EXPECT_EQ(p.blue(9, 9), 255);
  EXPECT_EQ(p.blue(5, 5), 255) << "between shape and shadow";
  EXPECT_EQ(p.image.view().pixel(3, 3)[2], 255) << "the shape stays on top";
}

TEST(Shadow, IsCutAtTheImageEdge) {
  Painted p(0, 0, 6);
  // Moved 4 left and 4 up, the shadow covers columns and rows -4..1, all under the square, so only
  // the square itself is non-white.
  shadowStep(p.image.view(), p.mask.view(), p.bounds, drop(-4, -4));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(p.blue(x, y), x < 6 && y < 6 ? 0 : 255)
          << "hidden under the shape: " << x << "," << y;

  Painted q(0, 0, 6);
  // Moved left and down, the shadow spans screen rows 4..9, but only columns 0 and 1 of it stay
  // inside the image.
  shadowStep(q.image.view(), q.mask.view(), q.bounds, drop(-4, 4));
  EXPECT_EQ(q.blue(1, 9), 0) << "the part left inside the image";
  EXPECT_EQ(q.blue(2, 9), 255) << "the columns moved past the left edge are gone";
}

TEST(Shadow, DarkBorderDarkensSoftEdges) {
  Painted soft(4, 4, 1, 128);
  Painted softer(4, 4, 1, 128);
  ShadowSettings s = drop(0, 0);
  shadowStep(soft.image.view(), soft.mask.view(), soft.bounds, s);
  s.kind = ShadowKind::DropDarkBorder;
  shadowStep(softer.image.view(), softer.mask.view(), softer.bounds, s);
  EXPECT_GT(soft.image.view().pixel(4, 4)[2], softer.image.view().pixel(4, 4)[2]);

  Painted none(4, 4, 1);
  s.kind = ShadowKind::None;
  shadowStep(none.image.view(), none.mask.view(), none.bounds, s);
  EXPECT_EQ(none.blue(4, 5), 255);
  s.kind = ShadowKind::Drop;
  // Left equals right, so the width is zero and the step returns before touching the image.
  shadowStep(none.image.view(), none.mask.view(), Rect{5, 5, 5, 9}, s);
  EXPECT_EQ(none.blue(4, 5), 255) << "empty bounds";
}

TEST(Shadow, CapacityAndBlurSoftenTheShadow) {
  Painted half(2, 2, 3);
  ShadowSettings s = drop(4, 4);
  s.capacity = 50;
  shadowStep(half.image.view(), half.mask.view(), half.bounds, s);
  EXPECT_EQ(half.blue(7, 7), 128) << "255 * 127 / 255 of white shows through";

  Painted blurred(2, 2, 3);
  s.capacity = 100;
  // A 3 by 3 blur softens the shadow's edge at (6, 6), while its centre (7, 7) has only
  // full-strength neighbours.
  s.blur = true;
  shadowStep(blurred.image.view(), blurred.mask.view(), blurred.bounds, s);
  EXPECT_GT(blurred.blue(6, 6), 0);
  EXPECT_LT(blurred.blue(6, 6), 255);
  EXPECT_EQ(blurred.blue(7, 7), 0) << "the centre of the shadow stays full";
}

}  // namespace
}  // namespace q24
