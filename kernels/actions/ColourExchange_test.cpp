/*
 * Checks each colour manipulation on single pixels through colorsPixel. Colours are R,G,B reversed
 * to stored order, with a white foreground, a black background and default limits unless a test
 * gives others.
 */
#include "kernels/actions/ColourExchange.h"

#include <gtest/gtest.h>

#include <array>

namespace q24 {
namespace {

using Rgb = std::array<int, 3>;

Rgb manipulate(const ColorsOptions& o, Rgb in, Bgr foreground = {255, 255, 255},
               Bgr background = {0, 0, 0}) {
  const ColorsWork w = prepareColors(o, foreground, background, {});
  const std::uint8_t before[3] = {std::uint8_t(in[2]), std::uint8_t(in[1]), std::uint8_t(in[0])};
  std::uint8_t after[3];
  colorsPixel(w, before, after);
  return {after[2], after[1], after[0]};
}

// The other options keep their defaults: thresholds 0x808080 and 0xC0C0C0, casting 0xFF0000, upper
// value 0xFFFF00.
ColorsOptions op(int operation, int tolerance = 0) {
  ColorsOptions o;
  o.operation = operation;
  o.tolerance = tolerance;
  return o;
}

TEST(ColourExchange, EachOperationGivesTheWrittenValues) {
  struct Case {
    int operation;
    Rgb in, out;
  };
  const Case cases[] = {
      {0, {10, 20, 30}, {20, 10, 30}},      {1, {10, 20, 30}, {10, 30, 20}},
      {2, {10, 20, 30}, {30, 20, 10}},      {3, {10, 20, 30}, {20, 20, 30}},
      {4, {10, 20, 30}, {10, 30, 30}},      {5, {10, 20, 30}, {30, 20, 30}},
      {6, {10, 20, 30}, {30, 30, 30}},      {7, {10, 20, 30}, {10, 10, 30}},
      {8, {10, 20, 30}, {10, 20, 20}},      {9, {10, 20, 30}, {10, 20, 10}},
      {10, {10, 20, 30}, {10, 10, 10}},     {11, {200, 100, 50}, {50, 100, 200}},
      {11, {100, 100, 50}, {100, 50, 100}}, {11, {255, 255, 255}, {255, 255, 255}},
      {11, {0, 0, 0}, {0, 0, 0}},           {11, {77, 77, 77}, {77, 77, 77}},
      {12, {10, 20, 30}, {20, 30, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(manipulate(op(c.operation), c.in), c.out) << c.operation;
}

TEST(ColourExchange, ForegroundAndBackgroundSwaps) {
  // Red 250 is near the foreground's 255 and becomes 0. Blue 5 is near the background's 0 and
  // becomes 255. Green 128 stays.
  EXPECT_EQ(manipulate(op(13, 10), {250, 128, 5}), Rgb({0, 128, 255}));
  const Bgr red{0, 0, 255}, blue{255, 0, 0};
  EXPECT_EQ(manipulate(op(14), {255, 0, 0}, red, blue), Rgb({0, 0, 255}));
  EXPECT_EQ(manipulate(op(14), {0, 0, 255}, red, blue), Rgb({255, 0, 0}));
  EXPECT_EQ(manipulate(op(14), {254, 0, 0}, red, blue), Rgb({254, 0, 0}))
      << "tolerance 0: exact only";
  // Each channel is within one of the red foreground, which tolerance 1 accepts, so the pixel
  // becomes the blue background.
  EXPECT_EQ(manipulate(op(14, 1), {254, 0, 1}, red, blue), Rgb({0, 0, 255}));
  EXPECT_EQ(manipulate(op(14), {255, 0, 0}, red, red), Rgb({255, 0, 0}))
      << "foreground = background: the pixel stays";
}

TEST(ColourExchange, CastAndThresholdUseTheirColours) {
  EXPECT_EQ(manipulate(op(15), {150, 150, 100}), Rgb({255, 0, 100}));
  // Red 100 is cast to 255, which is above 192, so it takes the upper value's 255. Green 150
  // stays. Blue 200 is above 192 and takes the upper value's blue, 0.
  EXPECT_EQ(manipulate(op(16), {100, 150, 200}), Rgb({255, 150, 0}));
  // A lower value above the upper threshold: at or below the lower threshold
  // becomes the upper value.
  ColorsOptions o = op(16);
  o.castingColor = 0xF0F0F0;
  EXPECT_EQ(manipulate(o, {128, 20, 129}), Rgb({255, 255, 129}));
}

}  // namespace
}  // namespace q24
