/*
 * Checks the scale-31 coefficients at a few percentages, including saturation. It then applies
 * greyTwist to uniform planes and expects the single rounded and saturated grey in every channel
 * of every pixel.
 */
#include "kernels/wholeimage/GreyTwist.h"

#include <gtest/gtest.h>

#include "kernels/imaging/ColorTwist.h"
#include "kernels/wholeimage/testing/PlaneFixtures.h"

namespace q24::wholeimage {
namespace {

using testing::Bgr;
using testing::pixelAt;
using testing::setPixel;

TEST(WholeImageGreyTwist, CoefficientsStayJustBelowTheExactWeight) {
  EXPECT_EQ(greyCoefficient(0), 0);
  EXPECT_EQ(greyCoefficient(33), 708669596);
  EXPECT_EQ(greyCoefficient(100), 2147483624);
  EXPECT_EQ(greyCoefficient(-100), -2147483624);
  EXPECT_EQ(greyCoefficient(150), 2147483647);  // saturated, not wrapped
}

TEST(WholeImageGreyTwist, EveryChannelTakesTheWeightedSum) {
  struct Case {
    int red, green, blue;
    Bgr colour;
    int grey;
  };
  const Bgr white{255, 255, 255};
  const Bgr mixed{50, 100, 200};  // R200 G100 B50
  const Case cases[] = {
      {33, 33, 33, white, 252},                              // 99 % of 255
      {30, 59, 11, white, 255},                              // a hair below 255 rounds up
      {30, 59, 11, mixed, 124},                              // 124.5 less a hair: down
      {33, 33, 33, mixed, 115},                              // 115.5 less a hair: down
      {100, 100, 100, white, 255},                           // 765 saturates
      {100, 100, 100, mixed, 255}, {100, 0, 0, mixed, 200},  // the red channel alone, everywhere
      {0, 0, 100, mixed, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.red << "/" << c.green << "/" << c.blue);
    // All six pixels share one colour, so every pixel must come out the same grey.
    const PlaneBuffer plane(3, 2, 3);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) setPixel(plane.view(), x, y, c.colour);
    const imaging::Image image = imaging::imageOf(plane.view());
    // Source and destination are the same image, so the twist runs in place.
    ASSERT_EQ(imaging::applyColorTwist(image, image, greyTwist(c.red, c.green, c.blue)),
              imaging::Status::Ok);
    const auto grey = std::uint8_t(c.grey);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) ASSERT_EQ(pixelAt(plane.view(), x, y), (Bgr{grey, grey, grey}));
  }
}

}  // namespace
}  // namespace q24::wholeimage
