/*
 * Checks the pixel shift on tiny planes: offsets that wrap, the zero-gradient neighbour choice,
 * the bump modes with their rounded scale, the merge step, and that the plain byte-run path agrees
 * with the per-pixel path. planeOf builds a plane from rows given top-down. applied copies the
 * plane and runs the whole-image pass row by row, with the original as the backup.
 */
#include "kernels/actions/PixelShift.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace q24 {
namespace {

// A plane from rows given top-down, one Bgr per pixel.
PlaneBuffer planeOf(const std::vector<std::vector<Bgr>>& rows) {
  // The width comes from the first row, so every row must have the same length and there must be
  // at least one row.
  PlaneBuffer p(int(rows[0].size()), int(rows.size()), 3);
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x)
      std::memcpy(p.view().pixel(x, y), rows[std::size_t(y)][std::size_t(x)].data(), 3);
  return p;
}

Bgr at(const PlaneBuffer& p, int x, int y) {
  return bgrAt(p.view().pixel(x, y));
}

struct Shift {
  ShiftOptions options;
  CombineSettings combine;
  RestrictionSettings restriction;
};

// The whole-image pass over every row, as "Image" runs it.
PlaneBuffer applied(const PlaneBuffer& before, const Shift& s) {
  PlaneBuffer image(before.width(), before.height(), 3);
  // The image starts as a copy, while before stays untouched as the backup, so every source is an
  // original pixel.
  image.copyFrom(before);
  const ShiftWork w =
      prepareShift(s.options, s.combine, s.restriction, before.width(), before.height());
  // A fixed seed makes any random draw repeat from run to run.
  RandomGenerator rng(3);
  for (int r = 0; r < before.height(); ++r) shiftImageRow(w, image.view(), before.view(), r, rng);
  return image;
}

// The colours are distinct, so the colour that lands in a pixel identifies its source.
const Bgr A{1, 2, 3}, B{4, 5, 6}, C{7, 8, 9};

TEST(PixelShift, OffsetsWrapAroundThePage) {
  Shift right;
  right.options.lr = 1;
  const PlaneBuffer row = applied(planeOf({{A, B, C}}), right);
  // With lr 1, column 0 takes column 2, giving C, A, B.
  EXPECT_EQ((std::vector{at(row, 0, 0), at(row, 1, 0), at(row, 2, 0)}), (std::vector{C, A, B}));

  Shift up;
  up.options.ud = 1;
  const PlaneBuffer column = applied(planeOf({{A}, {B}, {C}}), up);
  EXPECT_EQ(at(column, 0, 0), B) << "positive UD moves the image up";
  EXPECT_EQ(at(column, 0, 2), A);

  Shift far;
  far.options.lr = -7;  // -7 mod 3 = 2
  EXPECT_EQ(at(applied(planeOf({{A, B, C}}), far), 0, 0), B);
}

TEST(PixelShift, ZeroGradientPicksTheNeighbourBySum) {
  const Bgr grey{100, 100, 100}, far{200, 200, 200}, near1{110, 110, 110}, near3{100, 110, 120};
  // Position 1 (above) and 3 (left) are equally near the centre.
  const PlaneBuffer p = planeOf({{far, near1, far}, {near3, grey, far}, {far, far, far}});
  Shift highest;
  // Sums: the centre is 300, near1 and near3 are both 330, far is 600. Highest wants the smallest
  // difference, 30, and position 1 comes before position 3.
  EXPECT_EQ(at(applied(p, highest), 1, 1), near1) << "ties go to the first position";
  Shift lowest;
  lowest.options.zeroGradient = 1;
  // Lowest wants the largest difference, 300, which a far pixel gives.
  EXPECT_EQ(at(applied(p, lowest), 1, 1), far);
  const PlaneBuffer flat = planeOf({{grey, grey}, {grey, grey}});
  // On a flat plane every difference is 0. Highest takes position 0 and Lowest keeps the centre;
  // both are grey here.
  EXPECT_EQ(at(applied(flat, highest), 1, 1), grey);
  EXPECT_EQ(at(applied(flat, lowest), 0, 0), grey);
}

TEST(PixelShift, BumpModesAndTheirRoundedScale) {
  const PlaneBuffer p = planeOf({{Bgr{10, 20, 30}, Bgr{5, 5, 50}}});
  Shift bump;
  bump.options.lr = 1;
  bump.options.mode = int(CombineMode::BumpColor);
  bump.options.bumpScale = 1;
  EXPECT_EQ(at(applied(p, bump), 0, 0), (Bgr{0, 0, 10}));
  bump.options.mode = int(CombineMode::Bump);
  bump.combine.background = {100, 100, 100};
  EXPECT_EQ(at(applied(p, bump), 0, 0), (Bgr{80, 80, 80}));
  // 0.25 rounds to 0, and Bump then leaves the pixel as it was.
  bump.options.bumpScale = 0.25;
  EXPECT_EQ(at(applied(p, bump), 0, 0), (Bgr{10, 20, 30})) << "0.25 counts as 0";

  // Ties go to even: 1.5 and 2.5 both give 2, and 3.5 gives 4.
  const double scales[] = {0.25, 0.75, 1.5, 2.5, 3.5};
  const int rounded[] = {0, 1, 2, 2, 4};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(roundedBumpScale(scales[i]), rounded[i]) << scales[i];
}

TEST(PixelShift, RegionMergeTakesTheSourceAtBumpScaleZero) {
  const PlaneBuffer p = planeOf({{Bgr{10, 20, 30}, Bgr{5, 5, 50}}});
  PlaneBuffer image(2, 1, 3), weight(2, 1, 1), mask(2, 1, 1);
  image.copyFrom(p);
  // Full weight lets the mask test (mask >= weight) pass for any mask below 255.
  weight.fill(255);
  ShiftOptions o;
  o.lr = 1;
  o.mode = int(CombineMode::Bump);
  o.bumpScale = 0;
  const ShiftWork w = prepareShift(o, {}, {}, 2, 1);
  RandomGenerator rng(1);
  shiftMergeRow(w, {image.view(), p.view(), weight.view(), mask.view(), {}, 0, 0, 2}, {}, rng);
  // With bump scale 0 and default merge settings, pixel 0 ends up as its source, pixel 1.
  EXPECT_EQ(at(image, 0, 0), (Bgr{5, 5, 50}));
}

// The byte-wise rows of the plain pass give what the per-pixel combine gives.
TEST(PixelShift, PlainRowsMatchThePixelByPixelPass) {
  RandomGenerator rng(17);
  // Width 1 has lr 1 reduce to 0 without being a zero gradient. Width 33 gives 99-byte rows, which
  // cover whole registers plus a scalar tail.
  for (int width : {1, 2, 5, 33}) {
    PlaneBuffer p(width, 3, 3);
    for (int y = 0; y < 3; ++y)
      for (int i = 0; i < 3 * width; ++i) p.view().storedRow(y)[i] = std::uint8_t(rng.random(256));
    for (int mode = 0; mode < kCombineModes; ++mode) {
      if (mode == int(CombineMode::Random)) continue;
      Shift plain;
      // Across the modes this cycles complement on and off and bit shift through -1, 0 and 1, with
      // ud 1 and lr width / 2 + 1.
      plain.options = {mode, mode % 2 == 1, mode % 3 - 1, 1.0, 1, width / 2 + 1, 0};
      Shift general = plain;
      general.restriction.mode = 16;  // passes every pixel, but takes the per-pixel path
      const PlaneBuffer a = applied(p, plain), b = applied(p, general);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < width; ++x)
          ASSERT_EQ(at(a, x, y), at(b, x, y)) << "mode " << mode << " width " << width;
    }
  }
}

}  // namespace
}  // namespace q24
