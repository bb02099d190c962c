/*
 * Checks the four morphology operations against a step-by-step model built from the reference min
 * and max filters. The model covers every border kind, several widths, all channels or a selected
 * one, each fixture region, and zero to two iterations. A second test runs close in place on a
 * region of a larger plane and expects the rest of the plane untouched.
 */
#include "kernels/imaging/Morphology.h"

#include <gtest/gtest.h>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/Reference.h"
#include "kernels/imaging/testing/ImageFixtures.h"

namespace q24::imaging {
namespace {

using testing::randomImage;
using testing::samePixels;

using Morph = Status (*)(const Image&, const Image&, int, const Border&);

// The definition: each step is the 3x3 min or max of the whole image as the
// previous step left it, only the area changing.
OwnedImage expectedSteps(const OwnedImage& start, const std::optional<Roi>& region, int channel,
                         const std::vector<bool>& dilations, const Border& border) {
  OwnedImage current = cloneImage(start);
  for (const bool dilation : dilations) {
    // next starts as a full copy of current, so any pixel the filter does not write keeps its
    // current value.
    const OwnedImage next = cloneImage(current);
    const Image from = testing::withRegion(current, region, channel);
    const Image to = testing::withRegion(next, region, channel);
    const KernelBox square{3, 3, 1, 1};
    EXPECT_EQ(dilation ? reference::maxFilter(from, to, square, border)
                       : reference::minFilter(from, to, square, border),
              Status::Ok);
    // Copying the filtered area back into current lets the next step read the updated area
    // together with its unchanged surroundings.
    copy(to, testing::withRegion(current, region, channel));
  }
  return current;
}

TEST(ImagingMorphology, IterationsWorkOnTheImageAsThePreviousOneLeftIt) {
  struct Case {
    const char* name;
    Morph run;
    bool firstDilation;
    bool thenOther;
  };
  const Case cases[] = {{"erode", erode, false, false},
                        {"dilate", dilate, true, false},
                        {"open", open, false, true},
                        {"close", close, true, true}};
  const Border borders[] = {Border::constant(0), Border::constant(255), Border::replicate(),
                            Border::wrap()};
  for (const Case& c : cases) {
    for (const int iterations : {0, 1, 2}) {
      // Mirrors the sequence the operations build: open with 2 iterations is erode, erode, dilate,
      // dilate. With 0 iterations the list is empty and the expected image stays the source.
      std::vector<bool> steps(std::size_t(iterations), c.firstDilation);
      if (c.thenOther) steps.insert(steps.end(), std::size_t(iterations), !c.firstDilation);
      for (const Border& border : borders) {
        for (const int width : {2, 5, 8}) {
          for (const int channel : {0, 3}) {
            for (const auto& region : testing::regionsFor(width, 6)) {
              const OwnedImage src = randomImage(width, 6, 3, std::uint64_t(width + iterations));
              // dst starts as a copy of src, so pixels outside the region already match the model,
              // which also starts from src.
              const OwnedImage dst = cloneImage(src);
              ASSERT_EQ(c.run(testing::withRegion(src, region, channel),
                              testing::withRegion(dst, region, channel), iterations, border),
                        Status::Ok);
              const OwnedImage expected = expectedSteps(src, region, channel, steps, border);
              ASSERT_TRUE(samePixels(dst, expected))
                  << c.name << " x" << iterations << " border " << int(border.kind) << " "
                  << testing::describe(testing::withRegion(src, region, channel));
            }
          }
        }
      }
    }
  }
}

TEST(ImagingMorphology, InPlaceOnARegionKeepsTheRestOfThePlane) {
  const OwnedImage plane = randomImage(9, 7, 1, 4);
  const std::optional<Roi> region = Roi{2, 1, 5, 4, 0};
  // close with 2 iterations means two dilations and then two erosions, hence this step list.
  const OwnedImage expected =
      expectedSteps(plane, region, 0, {true, true, false, false}, Border::constant(0));
  const Image area = withRoi(plane, *region);
  ASSERT_EQ(close(area, area, 2, Border::constant(0)), Status::Ok);
  EXPECT_TRUE(samePixels(plane, expected));
}

}  // namespace
}  // namespace q24::imaging
