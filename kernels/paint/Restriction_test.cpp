#include "kernels/paint/Restriction.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

bool passes(int mode, int epsilon, Bgr pixel) {
  RestrictionSettings s;
  s.mode = mode;
  s.epsilon = epsilon;
  s.foreground = {100, 150, 200};
  s.background = {10, 20, 30};
  s.rangeLow = {10, 10, 10};
  s.rangeHigh = {20, 30, 40};
  RandomGenerator rng(1);
  return passesRestriction(s, pixel.data(), rng);
}

TEST(Restriction, ModesWithTheirTies) {
  struct Case {
    int mode, epsilon;
    Bgr pixel;  // blue, green, red
    bool passes;
  };
  const Case cases[] = {
      {0, 0, {1, 2, 3}, true},
      {1, 9, {9, 9, 9}, false},
      {1, 9, {9, 10, 9}, true},
      {2, 9, {9, 9, 9}, false},
      {2, 9, {200, 8, 200}, true},
      {3, 5, {105, 145, 200}, true},
      {3, 5, {106, 150, 200}, false},
      {4, 0, {7, 7, 7}, true},
      {4, 0, {7, 7, 8}, false},
      {4, 1, {7, 7, 8}, true},
      // red maximum: both differences beyond epsilon
      {5, 99, {50, 100, 200}, true},
      {5, 100, {50, 100, 200}, false},
      {5, 0, {200, 100, 200}, false},  // blue is first to hold the max
      // the middle channel is the one holding neither the first max nor the first min
      {6, 0, {9, 9, 9}, false},
      {6, 0, {10, 30, 20}, true},
      {6, 0, {10, 10, 20}, false},  // red holds the max
      {7, 0, {30, 20, 10}, true},
      {8, 0, {10, 30, 20}, true},
      {9, 0, {30, 20, 10}, true},
      {10, 0, {30, 10, 20}, true},
      {11, 0, {30, 20, 10}, true},
      {11, 10, {30, 20, 10}, false},
      {12, 0, {20, 30, 10}, true},
      {13, 0, {10, 30, 20}, true},
      {13, 0, {10, 10, 20}, false},  // blue holds the min but ties green
      {15, 0, {10, 20, 30}, true},
      {15, 0, {10, 20, 31}, false},
      {16, 0, {10, 30, 25}, true},  // inclusive at both ends
      {16, 0, {9, 30, 25}, false},
      {16, 0, {10, 31, 25}, false},
  };
  for (const Case& t : cases)
    EXPECT_EQ(passes(t.mode, t.epsilon, t.pixel), t.passes)
        << "mode " << t.mode << " e " << t.epsilon << " pixel " << int(t.pixel[0]) << ","
        << int(t.pixel[1]) << "," << int(t.pixel[2]);
}

TEST(Restriction, GreyPixelsHaveNoMiddleChannel) {
  for (int mode : {6, 9, 12})
    for (int v : {0, 128, 255})
      EXPECT_FALSE(passes(mode, 0, {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)}));
}

TEST(Restriction, RandomModeLetsAboutHalfThrough) {
  RestrictionSettings s;
  s.mode = 14;
  RandomGenerator rng(5);
  const Bgr pixel{1, 2, 3};
  int through = 0;
  for (int i = 0; i < 4000; ++i) through += passesRestriction(s, pixel.data(), rng);
  EXPECT_NEAR(through, 2000, 150);
}

}  // namespace
}  // namespace q24
