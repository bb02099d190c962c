/*
 * Checks which columns a primed rhythm stamps on a horizontal walk, that the count carries over
 * shared segment ends, and that stopped pixels neither stamp nor count.
 */
#include "kernels/paint/dabs/StepRhythm.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

std::vector<int> stampedColumns(const std::vector<StampPoint>& stamps) {
  std::vector<int> xs;
  for (const StampPoint& s : stamps) xs.push_back(s.x);
  return xs;
}

TEST(StepRhythm, StampsEveryStepthPixelStartingWithTheFirst) {
  struct Case {
    int step;
    std::vector<int> columns;
  };
  const Case cases[] = {
      {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {5, {0, 5, 10, 15}},
      {7, {0, 7, 14}},
      {40, {0}},
  };
  for (const Case& c : cases) {
    StepRhythm rhythm = StepRhythm::primed(c.step);
    std::vector<StampPoint> stamps;
    // The walk covers 20 pixels, columns 0 to 19, so step 40 stamps only the first.
    EXPECT_FALSE(collectStamps(0, 3, 19, 3, rhythm, {}, stamps));
    EXPECT_EQ(stampedColumns(stamps), c.columns) << "step " << c.step;
  }
}

TEST(StepRhythm, CounterCarriesFromSegmentToSegment) {
  // Free-hand segments share their ends: 0..3, 3..6, 6..9 walk 12 pixels.
  StepRhythm rhythm = StepRhythm::primed(5);
  std::vector<StampPoint> stamps;
  collectStamps(0, 0, 3, 0, rhythm, {}, stamps);
  collectStamps(3, 0, 6, 0, rhythm, {}, stamps);
  collectStamps(6, 0, 9, 0, rhythm, {}, stamps);
  // Shared ends are walked twice, so the 12 pixels are 0,1,2,3,3,4,5,6,6,7,8,9. Every fifth of
  // them, indices 0, 5 and 10, lands on columns 0, 4 and 8.
  EXPECT_EQ(stampedColumns(stamps), (std::vector<int>{0, 4, 8}));
}

TEST(StepRhythm, AStopDrawsNothingFromItsPixelOnAndKeepsTheCount) {
  struct Latch {
    int wall;
    bool set = false;
  } latch{4};
  // Once column 4 is reached the latch stays set, so every later pixel reports a stop as well.
  const PathStop stop{[](void* context, int x, int) {
                        auto* l = static_cast<Latch*>(context);
                        if (x == l->wall) l->set = true;
                        return l->set;
                      },
                      &latch};
  StepRhythm rhythm = StepRhythm::primed(2);
  std::vector<StampPoint> stamps;
  EXPECT_TRUE(collectStamps(0, 0, 9, 0, rhythm, stop, stamps));
  EXPECT_EQ(stampedColumns(stamps), (std::vector<int>{0, 2}));
  // Over pixels 0..3 the counter goes 3, 2, 3, 2, 3, stamping at 0 and 2. The stopped pixels 4..9
  // leave it at 3.
  EXPECT_EQ(rhythm, (StepRhythm{2, 3})) << "pixel 3 counted, the stopped ones not";
}

}  // namespace
}  // namespace q24
