/*
 * Checks the bit reduction against the reference implementation over every dither, several level
 * counts, two noise strengths, odd and even widths, channels of interest and region layouts. It
 * then checks the level values, the mean kept by dithering, repeatability and argument refusal.
 */
#include "kernels/imaging/BitReduction.h"

#include <gtest/gtest.h>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/Reference.h"
#include "kernels/imaging/testing/ImageFixtures.h"

namespace q24::imaging {
namespace {

using testing::randomImage;
using testing::samePixels;

constexpr Dither kDithers[] = {Dither::None, Dither::FloydSteinberg, Dither::JarvisJudiceNinke,
                               Dither::Stucki, Dither::Bayer};

TEST(ImagingBitReduction, MatchesTheReference) {
  for (const Dither dither : kDithers) {
    for (const int levels : {2, 3, 7, 256}) {
      for (const int noise : {0, 40}) {
        for (const int width : {1, 2, 5, 9}) {
          for (const int channel : {0, 2}) {
            for (const auto& region : testing::regionsFor(width, 5)) {
              const OwnedImage src = randomImage(width, 5, 3, std::uint64_t(width * levels));
              const OwnedImage fast = randomImage(width, 5, 3, 2);
              // The reference writes into a copy of the same starting bytes, so samples outside
              // the area compare equal as well and only results inside it can differ.
              const OwnedImage slow = cloneImage(fast);
              const Image s = testing::withRegion(src, region, channel);
              ASSERT_EQ(
                  reduceBits(s, testing::withRegion(fast, region, channel), noise, dither, levels),
                  Status::Ok);
              ASSERT_EQ(reference::reduceBits(s, testing::withRegion(slow, region, channel), noise,
                                              dither, levels),
                        Status::Ok);
              ASSERT_TRUE(samePixels(fast, slow))
                  << int(dither) << " levels " << levels << " noise " << noise << " "
                  << testing::describe(s);
            }
          }
        }
      }
    }
  }
}

TEST(ImagingBitReduction, LevelsAreEvenlySpacedAndDitheringKeepsTheMean) {
  const OwnedImage ramp = allocateImage(256, 4, 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 256; ++x) ramp.image().row(y)[x] = std::uint8_t(x);
  for (const Dither dither : kDithers) {
    const OwnedImage out = allocateImage(256, 4, 1);
    ASSERT_EQ(reduceBits(ramp, out, 0, dither, 3), Status::Ok);
    for (int x = 0; x < 256; ++x) {
      // Only row 0 is checked; every output must be one of the three levels.
      const int v = out.image().row(0)[x];
      ASSERT_TRUE(v == 0 || v == 128 || v == 255) << v;  // (2*255*k + 2) div 4
    }
    // A flat 25 % grey keeps its mean (the errors lost past the right and
    // top edges cost the wide kernels a little).
    constexpr int kSide = 128;
    const OwnedImage grey = allocateImage(kSide, kSide, 1);
    set(grey, 64);
    const OwnedImage bw = allocateImage(kSide, kSide, 1);
    ASSERT_EQ(reduceBits(grey, bw, 0, dither, 2), Status::Ok);
    long sum = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) sum += bw.image().row(y)[x];
    const double mean = double(sum) / (kSide * kSide);
    if (dither == Dither::None) {
      EXPECT_EQ(mean, 0);  // 64 is nearer 0 than 255
    } else {
      // Bayer carries no error between samples, so none is lost at the edges, and it gets the
      // tighter tolerance.
      EXPECT_NEAR(mean, 64, dither == Dither::Bayer ? 0.5 : 1.5) << int(dither);
    }
  }
}

TEST(ImagingBitReduction, SameCallSameImageAndBadArgumentsRefused) {
  const OwnedImage src = randomImage(17, 9, 3, 8);
  const OwnedImage first = allocateImage(17, 9, 3);
  const OwnedImage second = allocateImage(17, 9, 3);
  // Noise 100 on both calls: equal images show the generator starts from the same seed on each
  // call.
  ASSERT_EQ(reduceBits(src, first, 100, Dither::FloydSteinberg, 4), Status::Ok);
  ASSERT_EQ(reduceBits(src, second, 100, Dither::FloydSteinberg, 4), Status::Ok);
  EXPECT_TRUE(samePixels(first, second));
  // With 256 levels q_k = k, and sample s gives v = 256 * s, whose nearest level is s itself, so
  // the output equals the input.
  ASSERT_EQ(reduceBits(src, second, 0, Dither::None, 256), Status::Ok);
  EXPECT_TRUE(samePixels(src, second));  // 256 levels without noise change nothing
  // One level would make the quantiser divide by levels - 1 = 0; the argument check refuses it
  // before any quantiser is built.
  EXPECT_EQ(reduceBits(src, second, 0, Dither::None, 1), Status::BadArgument);
  EXPECT_EQ(reduceBits(src, second, 101, Dither::None, 2), Status::BadArgument);
}

}  // namespace
}  // namespace q24::imaging
