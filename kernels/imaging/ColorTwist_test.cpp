/*
 * Tests the fixed-point colour twist: rounding to nearest, saturation of real elements in
 * fromReal, two hand-worked matrices, and agreement with reference::applyColorTwist. The reference
 * comparisons use random matrices and equal-weight matrices across scales, regions, in-place runs
 * and overlapping areas. Each test builds a ColorTwist, applies it to images from allocateImage or
 * randomImage, and reads bytes from row(0) in blue, green, red order.
 */
#include "kernels/imaging/ColorTwist.h"

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/Reference.h"
#include "kernels/imaging/testing/ImageFixtures.h"

namespace q24::imaging {
namespace {

using testing::randomImage;
using testing::samePixels;

// Passed to fromReal with scale 31. An element of 1.0 rounds to 2147483646, just short of 2^31, so
// it still fits an int32_t.
constexpr double kUnitFactor = 2147483645.8525164;  // elements in -1..1 at scale 31

// A row-major 4x4 identity. The tests overwrite single entries at index 4 * row + column.
std::array<double, 16> identity() {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

TEST(ImagingColorTwist, AverageBlueRoundsToNearest) {
  std::array<double, 16> m = identity();
  // Row 0, the blue output, weights all three inputs equally. The green and red rows stay
  // identity.
  m[0] = m[1] = m[2] = 0.3333333;
  const ColorTwist twist = ColorTwist::fromReal(m, kUnitFactor, 31);
  const OwnedImage image = allocateImage(1, 1, 3);
  setColor(image, 90, 60, 30);  // blue 90, green 60, red 30
  ASSERT_EQ(applyColorTwist(image, image, twist), Status::Ok);
  // 180 * 715827811 / 2^31 = 59.99998: nearest gives 60 where truncation gave 59.
  EXPECT_EQ(image.image().row(0)[0], 60);
  // Green goes through the identity row: 60 * 2147483646 / 2^31 is just under 60, and rounding to
  // nearest brings it back to 60.
  EXPECT_EQ(image.image().row(0)[1], 60);
  EXPECT_EQ(image.image().row(0)[2], 30);
}

TEST(ImagingColorTwist, ElementsBeyondTheFixedPointRangeSaturate) {
  std::array<double, 16> m = identity();
  m[0] = 1.5;
  m[5] = -1.5;
  const ColorTwist twist = ColorTwist::fromReal(m, kUnitFactor, 31);
  // 1.5 times the factor lies outside the int32_t range in both directions, so fromReal clamps
  // each element to the nearest end.
  EXPECT_EQ(twist.element(0, 0), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(twist.element(1, 1), std::numeric_limits<std::int32_t>::min());
  const OwnedImage image = allocateImage(1, 1, 3);
  setColor(image, 200, 200, 200);
  ASSERT_EQ(applyColorTwist(image, image, twist), Status::Ok);
  EXPECT_EQ(image.image().row(0)[0], 200);  // about 1.0 x 200, not a wrapped negative
  // Green: -2^31 * 200 / 2^31 = -200, which the final clamp raises to 0.
  EXPECT_EQ(image.image().row(0)[1], 0);
}

TEST(ImagingColorTwist, GreyWeightsOfAThirdKeepWhiteBelowFullAndCastsShift) {
  // Each channel 33 % of all three: truncate(0.33 * 0.99999999 * 2^31 * 0.999999999).
  const std::int32_t w = std::int32_t(33 * 0.99999999 * 0.01 * 2147483648.0 * 0.999999999);
  const ColorTwist grey({w, w, w, 0, w, w, w, 0, w, w, w, 0, 0, 0, 0, 1}, 31);
  const OwnedImage white = allocateImage(2, 1, 3);
  set(white, 255);
  ASSERT_EQ(applyColorTwist(white, white, grey), Status::Ok);
  EXPECT_EQ(white.image().row(0)[0], 252);

  // "Cast colors a bit": diagonal 1.1, offset -16, scale 23.
  std::array<double, 16> cast{};
  cast[0] = cast[5] = cast[10] = 1.1;
  cast[3] = cast[7] = cast[11] = -16;
  cast[15] = 1;
  const OwnedImage grey100 = allocateImage(1, 1, 3);
  set(grey100, 100);
  // Factor 2^23 at scale 23 turns 1.1 into 9227469 and -16 into -16 * 2^23. The offset column
  // therefore stays in pixel units after the shift.
  ASSERT_EQ(applyColorTwist(grey100, grey100, ColorTwist::fromReal(cast, 8388608, 23)), Status::Ok);
  EXPECT_EQ(grey100.image().row(0)[2], 94);  // 110 - 16
}

TEST(ImagingColorTwist, MatchesTheReference) {
  RandomGenerator draw(11);
  for (const int scale : {0, 8, 23, 31}) {
    std::array<std::int32_t, 16> m{};
    for (std::int32_t& e : m)
      e = std::int32_t(draw.next()) * (draw.random(2) ? 1 : -1) >> (31 - scale);
    const ColorTwist twist(m, scale);
    for (const int width : testing::kOddWidths) {
      for (const auto& region : testing::regionsFor(width, 3)) {
        // The source seed varies with width and scale. fast and slow start as identical copies, so
        // any byte where they differ, inside or outside the region, fails the comparison.
        const OwnedImage src = randomImage(width, 3, 3, std::uint64_t(width + scale));
        const OwnedImage fast = randomImage(width, 3, 3, 1);
        const OwnedImage slow = cloneImage(fast);
        const Image s = testing::withRegion(src, region);
        ASSERT_EQ(applyColorTwist(s, testing::withRegion(fast, region), twist, -3), Status::Ok);
        ASSERT_EQ(reference::applyColorTwist(s, testing::withRegion(slow, region), twist, -3),
                  Status::Ok);
        ASSERT_TRUE(samePixels(fast, slow)) << "scale " << scale << " " << testing::describe(s);
      }
    }
  }
  // Images with one channel are refused with ChannelMismatch.
  EXPECT_EQ(applyColorTwist(allocateImage(1, 1, 1), allocateImage(1, 1, 1), ColorTwist{}),
            Status::ChannelMismatch);
}

// Twists that weigh blue, green and red alike in every row go through the
// pixel sums (vectorised where a line fits); held to the reference on every
// sum, row tails, regions, in place and on areas of one image a pixel apart.
TEST(ImagingColorTwist, EqualWeightsMatchTheReference) {
  // Each case builds one matrix: row c gets weights[c] in all three input columns and constants[c]
  // in the offset column.
  struct Case {
    std::int32_t weights[3];
    std::int32_t constants[3];
    int scale;
    int offset;
  };
  constexpr std::int32_t third = 708669596;  // 0.33 at scale 31
  constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
  const Case cases[] = {
      {{third, third, third}, {0, 0, 0}, 31, 0},
      {{715827811, 715827811, 715827811}, {0, 0, 0}, 31, 0},
      {{third, 650000000, 800000000}, {0, -300000000, 900000000}, 31, -3},  // tinted
      {{-third, -third, -third}, {top, top, top}, 31, 0},
      {{top, bottom, 0}, {bottom, top, 5}, 31, 7},
      {{85, 86, -200}, {-40, 128, 12345}, 8, 2},
      {{1, 2, 3}, {0, -1, 2}, 0, -20},              // no rounding half; saturates early
      {{1 << 30, -(1 << 30), 5}, {0, 0, 0}, 0, 0},  // too steep for any line
  };
  constexpr int width = 61;
  constexpr int height = 19;
  OwnedImage src = randomImage(width, height, 3, 5);
  // Gives the first 766 pixels the channel sums 0..765, every sum three bytes can have. For
  // example, sum 300 becomes blue 255, green 45, red 0.
  for (int sum = 0; sum < 766; ++sum) {
    // The 766 pixels fill rows 0..12 of the 61-wide image, which is within its 19 rows.
    std::uint8_t* p = src.image().row(sum / width) + 3 * (sum % width);
    p[0] = std::uint8_t(std::min(sum, 255));
    p[1] = std::uint8_t(std::clamp(sum - 255, 0, 255));
    p[2] = std::uint8_t(std::max(sum - 510, 0));
  }
  for (const Case& k : cases) {
    std::array<std::int32_t, 16> m{};
    for (int c = 0; c < 3; ++c) {
      m[std::size_t(4 * c)] = m[std::size_t(4 * c + 1)] = m[std::size_t(4 * c + 2)] = k.weights[c];
      m[std::size_t(4 * c + 3)] = k.constants[c];
    }
    const ColorTwist twist(m, k.scale);
    for (const auto& region : testing::regionsFor(width, height)) {
      const OwnedImage fast = randomImage(width, height, 3, 1);
      const OwnedImage slow = cloneImage(fast);
      const Image s = testing::withRegion(src, region);
      ASSERT_EQ(applyColorTwist(s, testing::withRegion(fast, region), twist, k.offset), Status::Ok);
      ASSERT_EQ(reference::applyColorTwist(s, testing::withRegion(slow, region), twist, k.offset),
                Status::Ok);
      ASSERT_TRUE(samePixels(fast, slow)) << "scale " << k.scale << " " << testing::describe(s);
    }
    // Twists the whole image onto itself and checks it against the reference writing into a
    // separate copy.
    const OwnedImage inPlace = cloneImage(src);
    const OwnedImage expected = cloneImage(src);
    ASSERT_EQ(applyColorTwist(inPlace, inPlace, twist, k.offset), Status::Ok);
    ASSERT_EQ(reference::applyColorTwist(src, expected, twist, k.offset), Status::Ok);
    EXPECT_TRUE(samePixels(inPlace, expected)) << "in place, scale " << k.scale;
    // Each pixel read just before the one written next to it was.
    const OwnedImage shifted = cloneImage(src);
    const OwnedImage shiftedSlow = cloneImage(src);
    // Both areas are in the same image. Destination column i + 1 lies on source column i + 1,
    // which is read after column i. A wrong read/write order would therefore feed twisted values
    // back in.
    const Roi from{0, 0, width - 1, height, 0};
    const Roi to{1, 0, width - 1, height, 0};
    ASSERT_EQ(applyColorTwist(withRoi(shifted, from), withRoi(shifted, to), twist, k.offset),
              Status::Ok);
    ASSERT_EQ(reference::applyColorTwist(withRoi(shiftedSlow, from), withRoi(shiftedSlow, to),
                                         twist, k.offset),
              Status::Ok);
    EXPECT_TRUE(samePixels(shifted, shiftedSlow)) << "a pixel apart, scale " << k.scale;
  }
}

}  // namespace
}  // namespace q24::imaging
