/*
 * Tests the seeded noise. The same parameters repeat exactly and a new seed changes the result.
 * Uniform noise stays inside its range and covers it, Gaussian noise has the requested mean and
 * spread, and sums saturate at 255. Only the area, or its channel of interest, is touched.
 */
#include "kernels/imaging/Noise.h"

#include <cmath>

#include <gtest/gtest.h>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/testing/ImageFixtures.h"

namespace q24::imaging {
namespace {

using testing::samePixels;

// 40 by 30 pixels with three channels gives 120 bytes per row and 3600 samples in all.
OwnedImage grey(int value) {
  OwnedImage image = allocateImage(40, 30, 3);
  set(image, value);
  return image;
}

TEST(ImagingNoise, TheSameSeedGivesTheSameNoise) {
  for (const NoiseParams& p : {noiseUniformInit(23, -20, 20), noiseGaussianInit(23, 0, 15)}) {
    const OwnedImage a = grey(128);
    const OwnedImage b = grey(128);
    ASSERT_EQ(noiseImage(a, p), Status::Ok);
    ASSERT_EQ(noiseImage(b, p), Status::Ok);
    EXPECT_TRUE(samePixels(a, b));
    NoiseParams other = p;
    other.seed = 24;
    // b already carries the seed-23 noise, and a second pass with seed 24 is expected to leave it
    // different from a.
    ASSERT_EQ(noiseImage(b, other), Status::Ok);
    EXPECT_FALSE(samePixels(a, b));
  }
}

TEST(ImagingNoise, UniformStaysInItsRangeAndCoversIt) {
  const OwnedImage image = grey(100);
  ASSERT_EQ(noiseImage(image, noiseUniformInit(5, -3, 2)), Status::Ok);
  int seen[6] = {};
  for (int y = 0; y < 30; ++y) {
    for (int i = 0; i < 120; ++i) {
      const int d = image.image().row(y)[i] - 100;
      ASSERT_GE(d, -3);
      ASSERT_LE(d, 2);
      ++seen[d + 3];
    }
  }
  for (const int n : seen) EXPECT_GT(n, 400);  // 3600 samples, about 600 each
  EXPECT_EQ(noiseImage(image, noiseUniformInit(5, 3, 2)), Status::BadArgument);
}

TEST(ImagingNoise, GaussianHasItsMeanAndSpreadAndSaturates) {
  const OwnedImage image = grey(128);
  ASSERT_EQ(noiseImage(image, noiseGaussianInit(1, 10, 20)), Status::Ok);
  double sum = 0;
  double squares = 0;
  for (int y = 0; y < 30; ++y) {
    for (int i = 0; i < 120; ++i) {
      const double d = image.image().row(y)[i] - 128.0;
      sum += d;
      squares += d * d;
    }
  }
  const double mean = sum / 3600;
  EXPECT_NEAR(mean, 10, 1.5);
  EXPECT_NEAR(std::sqrt(squares / 3600 - mean * mean), 20, 1.5);
  const OwnedImage white = grey(250);
  // A range of 10..10 adds exactly 10, so 250 saturates to 255.
  ASSERT_EQ(noiseImage(white, noiseUniformInit(2, 10, 10)), Status::Ok);
  EXPECT_EQ(white.image().row(0)[0], 255);
}

TEST(ImagingNoise, OnlyTheAreaOrItsChannelChanges) {
  const OwnedImage image = grey(128);
  // The region covers columns 10..13 and rows 5..7 in channel 2 of 3, which is byte offset 1
  // within each pixel. Noise of 50..60 is never zero, so every touched byte moves off 128.
  ASSERT_EQ(noiseImage(withRoi(image, {10, 5, 4, 3, 2}), noiseUniformInit(3, 50, 60)), Status::Ok);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      for (int c = 0; c < 3; ++c) {
        const bool inside = x >= 10 && x < 14 && y >= 5 && y < 8 && c == 1;
        EXPECT_EQ(image.image().row(y)[3 * x + c] != 128, inside) << x << "," << y << "," << c;
      }
    }
  }
}

}  // namespace
}  // namespace q24::imaging
