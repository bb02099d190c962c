/*
 * Checks the histogram kernels against hand-worked pixel values: counting over a region and over
 * one channel of interest, equalisation through a cumulative count and through an empty histogram,
 * in-place table look-up with saturation, and a piecewise level table.
 */
#include "kernels/imaging/Histogram.h"

#include <gtest/gtest.h>

#include "kernels/imaging/testing/ImageFixtures.h"

namespace q24::imaging {
namespace {

TEST(ImagingHistogram, CountsTheAreaPerStoredChannel) {
  const OwnedImage image = allocateImage(3, 2, 3);
  const std::uint8_t row0[] = {1, 2, 3, 1, 2, 4, 9, 9, 9};
  const std::uint8_t row1[] = {5, 5, 5, 1, 7, 7, 9, 9, 9};
  std::copy(row0, row0 + 9, image.image().row(0));
  std::copy(row1, row1 + 9, image.image().row(1));
  std::array<Histogram, 3> h;
  // The region covers columns 0 and 1 of both rows, so blue counts come from 1, 1, 5, 1.
  ASSERT_EQ(computeHistograms(withRoi(image, {0, 0, 2, 2, 0}), h), Status::Ok);
  EXPECT_EQ(h[0][1], 3u);  // blue: 1, 1, 5, 1
  EXPECT_EQ(h[0][5], 1u);
  EXPECT_EQ(h[2][3], 1u);  // red: 3, 4, 5, 7
  EXPECT_EQ(h[2][9], 0u);  // column 2 is outside
  // With channel 2 only one histogram is needed, and it receives the green samples 2, 2, 9 and 5,
  // 7, 9.
  ASSERT_EQ(computeHistograms(withChannel(image, 2), std::span(h).first(1)), Status::Ok);
  EXPECT_EQ(h[0][9], 2u);  // green alone
  EXPECT_EQ(h[0][2], 2u);
  // Three worked channels with only two histograms is rejected.
  EXPECT_EQ(computeHistograms(image, std::span(h).first(2)), Status::BadArgument);
}

TEST(ImagingHistogram, EqualiseMapsByTheCumulativeCount) {
  const OwnedImage image = allocateImage(4, 1, 1);
  const std::uint8_t levels[] = {10, 10, 20, 30};
  std::copy(levels, levels + 4, image.image().row(0));
  std::array<Histogram, 1> h;
  ASSERT_EQ(computeHistograms(image, h), Status::Ok);
  const OwnedImage out = allocateImage(4, 1, 1);
  ASSERT_EQ(histogramEqualize(image, out, h), Status::Ok);
  // 255 * C / 4 with C = 2, 3, 4: 127.5 -> 128, 191.25 -> 191, 255.
  const std::uint8_t expected[] = {128, 128, 191, 255};
  EXPECT_TRUE(std::equal(expected, expected + 4, out.image().row(0)));
  const Histogram empty{};
  // An all-zero histogram gives its channel the identity table, so the output equals the input.
  ASSERT_EQ(histogramEqualize(image, out, std::span(&empty, 1)), Status::Ok);
  EXPECT_TRUE(testing::samePixels(image, out));
}

TEST(ImagingHistogram, ContrastStretchLooksUpAndSaturates) {
  LevelTable invert;
  for (int v = 0; v < 256; ++v) invert[std::size_t(v)] = 300 - v;  // 45 for 255, 255 below 45
  const std::array<LevelTable, 3> tables = {invert, invert, invert};
  const OwnedImage image = allocateImage(2, 1, 3);
  const std::uint8_t row[] = {0, 100, 255, 45, 44, 200};
  std::copy(row, row + 6, image.image().row(0));
  // Source and destination are the same image, so every sample is replaced in place.
  ASSERT_EQ(contrastStretch(image, image, tables), Status::Ok);
  const std::uint8_t expected[] = {255, 200, 45, 255, 255, 100};
  EXPECT_TRUE(std::equal(expected, expected + 6, image.image().row(0)));

  const int keys[] = {0, 10, 20};
  const int values[] = {5, 100};
  const int factors[] = {1, 0};
  // Level 9 lies in the first segment: 5 + 1 * (9 - 0) = 14; level 19 lies in the second: 100 + 0
  // * 9 = 100.
  const LevelTable t = levelTableFromKeys(keys, values, factors);
  EXPECT_EQ(t[0], 5);
  EXPECT_EQ(t[9], 14);
  EXPECT_EQ(t[19], 100);
  EXPECT_EQ(t[20], 20);  // from the last key on: unchanged
}

}  // namespace
}  // namespace q24::imaging
