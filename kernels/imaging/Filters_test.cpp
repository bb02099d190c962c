/*
 * Checks the fast neighbourhood filters against their reference versions, and pins down exact
 * results. Each pairing in the filter table runs on the same source with destinations cloned from
 * one random image. Whole images are compared, so pixels outside the destination area or its
 * channel must stay the same too. The cases cover sizes, off-centre anchors, border rules, edge
 * regions, in-place calls, empty and invalid kernels, rounding of halves and tie-breaking in the
 * colour median.
 */
#include "kernels/imaging/Filters.h"

#include <gtest/gtest.h>

#include "kernels/imaging/Reference.h"
#include "kernels/imaging/testing/ImageFixtures.h"

namespace q24::imaging {
namespace {

using testing::randomImage;
using testing::samePixels;

using FilterFunction = Status (*)(const Image&, const Image&, const KernelBox&, const Border&);

// One filter under test with its reference, both called through the same signature so every loop
// below can treat them alike.
struct FilterCase {
  const char* name;
  FilterFunction fast;
  FilterFunction slow;
  bool colour;  // needs 3 channels, no channel of interest
};

// All five public filters; the colour median is the only entry flagged, so it alone skips the
// channel-of-interest runs.
const FilterCase kFilters[] = {
    {"blur", blur, reference::blur, false},
    {"median", medianFilter, reference::medianFilter, false},
    {"max", maxFilter, reference::maxFilter, false},
    {"min", minFilter, reference::minFilter, false},
    {"colour median", colorMedianFilter, reference::colorMedianFilter, true},
};

// Anchors sit at the centre, at the last row (2x4 at row 3) and at the last column (4x1 at column
// 3), and there are one-wide windows. The 9x2 window is wider than most test images, so it reaches
// past both ends of a row.
const KernelBox kBoxes[] = {{3, 3, 1, 1}, {2, 4, 0, 3}, {5, 5, 2, 2},
                            {1, 3, 0, 2}, {4, 1, 3, 0}, {9, 2, 4, 1}};
const Border kBorders[] = {Border::constant(0), Border::constant(200), Border::replicate(),
                           Border::wrap()};

// Every filter against its reference on small images: odd widths, regions at
// the edges (whose neighbours outside the region are real pixels), each
// border, anchors off centre, and a channel of interest. The 11 x 9 image lets
// the 3x3 and 5x5 median take OpenCV's path with our frame around it.
TEST(ImagingFilters, MatchTheReference) {
  struct Size {
    int width, height;
  };
  // Only 11 x 9 is more than 4 pixels both ways, so only there can a centred 5x5 median leave more
  // than 2r rows and columns for OpenCV's path.
  const Size sizes[] = {{1, 4}, {2, 4}, {3, 4}, {5, 4}, {11, 9}};
  for (const FilterCase& filter : kFilters) {
    for (const Size size : sizes) {
      for (const KernelBox& box : kBoxes) {
        for (const Border& border : kBorders) {
          // Channel 0 runs all channels; 2 picks one channel of interest, which the colour median
          // refuses, hence the skip.
          for (const int channel : {0, 2}) {
            if (filter.colour && channel != 0) continue;
            for (const auto& region : testing::regionsFor(size.width, size.height)) {
              // The seed ignores the region, border and height, so every region of one combination
              // filters the same source pixels.
              const std::uint64_t seed = std::uint64_t(size.width * 31 + box.width * 7 + channel);
              const OwnedImage src = randomImage(size.width, size.height, 3, seed);
              // Both destinations start from identical pixels, so anything a filter must leave
              // untouched compares equal only if both leave it so.
              const OwnedImage fast = randomImage(size.width, size.height, 3, seed + 1);
              const OwnedImage slow = cloneImage(fast);
              const Image s = testing::withRegion(src, region, channel);
              ASSERT_EQ(filter.fast(s, testing::withRegion(fast, region, channel), box, border),
                        Status::Ok);
              ASSERT_EQ(filter.slow(s, testing::withRegion(slow, region, channel), box, border),
                        Status::Ok);
              ASSERT_TRUE(samePixels(fast, slow))
                  << filter.name << " " << testing::describe(s) << " box " << box.width << "x"
                  << box.height << " border " << int(border.kind) << "/" << int(border.value);
            }
          }
        }
      }
    }
  }
}

TEST(ImagingFilters, InPlaceReadsTheSourceAsItWas) {
  for (const FilterCase& filter : kFilters) {
    for (const KernelBox& box : {KernelBox{3, 3, 1, 1}, KernelBox{5, 5, 2, 2}}) {
      // With reach 2 the 8x7 region at (2, 1) reaches row -1, outside the 12 x 10 image, so the
      // wrap border is read as well as real pixels beyond the region.
      const OwnedImage image = randomImage(12, 10, 3, 5);
      const Image region = withRoi(image, {2, 1, 8, 7, 0});
      const OwnedImage expected = cloneImage(image);
      // The expected result comes from the reference writing into a separate clone, so it reads
      // the unmodified source.
      ASSERT_EQ(filter.slow(region, withRoi(expected, {2, 1, 8, 7, 0}), box, Border::wrap()),
                Status::Ok);
      ASSERT_EQ(filter.fast(region, region, box, Border::wrap()), Status::Ok);
      EXPECT_TRUE(samePixels(image, expected)) << filter.name;
    }
  }
}

TEST(ImagingFilters, AnEmptyKernelCopiesAndABadAnchorIsRefused) {
  for (const FilterCase& filter : kFilters) {
    const OwnedImage src = randomImage(4, 3, 3, 1);
    const OwnedImage dst = allocateImage(4, 3, 3);
    // A height of 0 makes the output a copy of the source, whatever the width.
    ASSERT_EQ(filter.fast(src, dst, {3, 0, 1, 0}, Border{}), Status::Ok) << filter.name;
    EXPECT_TRUE(samePixels(src, dst)) << filter.name;
    // anchorX 3 lies outside a width of 3, so each filter must refuse the box.
    EXPECT_EQ(filter.fast(src, dst, {3, 3, 3, 1}, Border{}), Status::BadArgument) << filter.name;
  }
  // Single-channel images pass the image checks and then fail the 3-channel test inside
  // colorMedianFilter.
  EXPECT_EQ(colorMedianFilter(allocateImage(3, 3, 1), allocateImage(3, 3, 1), {}, Border{}),
            Status::ChannelMismatch);
}

// One row [10 20 30] (and one of [1 2]) with the window reaching past its ends.
TEST(ImagingFilters, ExactValuesAtTheBordersAndTies) {
  struct Case {
    FilterFunction filter;
    KernelBox box;
    Border border;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> expected;
  };
  // Traced examples: wrap at x 0 averages 30, 10, 20 to 20; constant 0 at x 2 gives (20 + 30 + 0)
  // / 3 = 16.7, so 17; replicate at x 0 gives 40 / 3, so 13. With anchor 1 the 2-wide window
  // covers x - 1 and x, so x 0 sees 5 and 1, giving 3.
  const Case cases[] = {
      {blur, {3, 1, 1, 0}, Border::wrap(), {10, 20, 30}, {20, 20, 20}},
      {blur, {3, 1, 1, 0}, Border::constant(0), {10, 20, 30}, {10, 20, 17}},
      {blur, {3, 1, 1, 0}, Border::replicate(), {10, 20, 30}, {13, 20, 27}},
      {blur, {2, 1, 0, 0}, Border::replicate(), {1, 2}, {2, 2}},          // 1.5 rounds up
      {blur, {2, 1, 1, 0}, Border::constant(5), {1, 2}, {3, 2}},          // anchor at the right
      {medianFilter, {4, 1, 1, 0}, Border::replicate(), {1, 2}, {2, 2}},  // rank 2 of 1 1 2 2
      {medianFilter, {3, 1, 1, 0}, Border::constant(0), {10, 20, 30}, {10, 20, 20}},
      {maxFilter, {3, 1, 1, 0}, Border::constant(200), {10, 20, 30}, {200, 30, 200}},
      {minFilter, {3, 1, 1, 0}, Border::wrap(), {10, 20, 30}, {10, 10, 10}},
  };
  for (const Case& c : cases) {
    const int width = int(c.row.size());
    const OwnedImage src = allocateImage(width, 1, 1);
    std::copy(c.row.begin(), c.row.end(), src.image().row(0));
    const OwnedImage dst = allocateImage(width, 1, 1);
    ASSERT_EQ(c.filter(src, dst, c.box, c.border), Status::Ok);
    EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), dst.image().row(0)))
        << int(dst.image().row(0)[0]) << " " << int(dst.image().row(0)[width - 1]);
  }
}

// Box means that end in exactly one half round up, whatever the window size
// (the float reciprocal up to 1024 samples, the integer division beyond).
TEST(ImagingFilters, BlurRoundsHalvesUpForAnyWindow) {
  // 1024 is the last size on the float reciprocal and 1026 takes the integer division. Every n is
  // even, so half the samples set to v + 1 make the mean exactly v + 0.5.
  for (const int n : {2, 10, 900, 1024, 1026}) {
    for (const int v : {0, 127, 254}) {
      const OwnedImage row = allocateImage(n, 1, 1);
      std::fill(row.image().row(0), row.image().row(0) + n, std::uint8_t(v));
      std::fill(row.image().row(0), row.image().row(0) + n / 2, std::uint8_t(v + 1));
      const OwnedImage out = allocateImage(n, 1, 1);
      // Anchored at 0, the window at x 0 covers the whole row; later outputs also take zeros from
      // the border, so only x 0 is checked. For n = 10 and v = 127 the sum is 1275, and (2550 +
      // 10) / 20 = 128.
      ASSERT_EQ(blur(row, out, {n, 1, 0, 0}, Border::constant(0)), Status::Ok);
      EXPECT_EQ(out.image().row(0)[0], v + 1) << n;  // (n v + n/2) / n
    }
  }
}

TEST(ImagingFilters, ColourMedianPicksTheWholePixelNearestToTheOthers) {
  // p0 and p1 are close, p2 far: d(p0,p1) = 3, d(p0,p2) = 490, d(p1,p2) = 491.
  const std::uint8_t p0[] = {0, 10, 20}, p1[] = {1, 11, 19}, p2[] = {250, 0, 250};
  const OwnedImage src = allocateImage(3, 1, 3);
  std::copy(p0, p0 + 3, src.image().row(0));
  std::copy(p1, p1 + 3, src.image().row(0) + 3);
  std::copy(p2, p2 + 3, src.image().row(0) + 6);
  struct Case {
    KernelBox box;
    const std::uint8_t* expected[3];
  };
  // 3x1 at x 2 sees p1, p2 and p2: p2 totals 491 against p1's 982. In the 2x1 case x 2 sees p1 and
  // p2, which tie at 491, so p1 wins as the first.
  const Case cases[] = {
      {{3, 1, 1, 0}, {p0, p0, p2}},  // centre: p0 totals 493, p1 494
      {{2, 1, 1, 0}, {p0, p0, p1}},  // two pixels always tie: the first, not the anchor
  };
  for (const Case& c : cases) {
    const OwnedImage dst = allocateImage(3, 1, 3);
    // Replicate repeats p0 before the row and p2 after it, which is why x 0 of the 3x1 case picks
    // p0 from p0, p0 and p1.
    ASSERT_EQ(colorMedianFilter(src, dst, c.box, Border::replicate()), Status::Ok);
    for (int x = 0; x < 3; ++x)
      EXPECT_TRUE(std::equal(c.expected[x], c.expected[x] + 3, dst.image().row(0) + 3 * x))
          << c.box.width << " at " << x;
  }
}

}  // namespace
}  // namespace q24::imaging
