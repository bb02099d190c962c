/*
 * Checks wrappedSegment on a 100 x 50 image, whose periods are 99 and 49: one case per direction,
 * one on both axes, and one touching every edge that stays put.
 */
#include "core/paint/strokes/WrapFreeHand.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

TEST(WrapFreeHand, SegmentsLeavingTheImageContinueOnTheOtherSide) {
  struct Case {
    Segment in;
    std::optional<Segment> out;
  };
  const Case cases[] = {
      {{95, 10, 105, 10}, Segment{-4, 10, 6, 10}},
      {{3, 10, -2, 12}, Segment{102, 10, 97, 12}},
      {{50, 45, 52, 55}, Segment{50, -4, 52, 6}},
      {{-1, -1, 2, 2}, Segment{98, 48, 101, 51}},
      {{0, 0, 99, 49}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(wrappedSegment(c.in, 100, 50), c.out) << c.in.x0;
}

}  // namespace
}  // namespace q24
