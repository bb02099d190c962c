/*
 * Checks combine mode by mode. The grey cases go through a helper with the write flag cleared,
 * which also checks that the pixel stays and the colour stays grey. The remaining tests vary the
 * settings (scaling colour, narrow or degenerate limits, shift and complement), the modes that
 * read all three channels, write routing, the shared variation sample, Random's odds and the bump
 * scale.
 */
#include "kernels/paint/CombineModes.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

using enum CombineMode;

// The combined colour (write flag cleared) for a grey pixel and a grey colour.
int combinedGrey(CombineMode mode, int p, int c, const CombineSettings& s = {}) {
  // A fixed seed makes any random draw repeat from run to run.
  RandomGenerator rng(1);
  std::uint8_t pixel[3] = {std::uint8_t(p), std::uint8_t(p), std::uint8_t(p)};
  std::uint8_t colour[3] = {std::uint8_t(c), std::uint8_t(c), std::uint8_t(c)};
  combine(mode, pixel, colour, false, s, rng);
  EXPECT_EQ(pixel[0], p) << "the pixel never changes without the write flag";
  EXPECT_TRUE(colour[0] == colour[1] && colour[1] == colour[2]);
  return colour[0];
}

TEST(CombineModes, ChannelResultsWithDefaultLimits) {
  struct Case {
    CombineMode mode;
    int p, c, expected;
  };
  // CAdd and CSub wrap by hi - lo (255 here): 300 becomes 45, 256 becomes 1 and -10 becomes 245.
  // SAdd and SSub send an overflow to the opposite limit (300 gives 0, -10 gives 255). Multiply
  // gives 200 * 128 / 255 = 100. Burn against a black colour has a zero length and gives 0.
  const Case cases[] = {
      {Normal, 10, 77, 77},   {Xor, 0xF0, 0x3C, 0xCC}, {And, 0xF0, 0x3C, 0x30},
      {Or, 0xF0, 0x3C, 0xFC}, {Add, 200, 100, 255},    {Sub, 10, 20, 0},
      {CAdd, 200, 100, 45},   {CAdd, 255, 1, 1},       {CSub, 10, 20, 245},
      {SAdd, 200, 100, 0},    {SSub, 10, 20, 255},     {SAdd, 100, 100, 200},
      {Higher, 3, 9, 9},      {Lower, 3, 9, 3},        {Mean, 1, 2, 2},
      {Mean, 2, 3, 2},        {Mean, 3, 4, 4},         {Multiply, 200, 128, 100},
      {Modulo, 200, 7, 4},    {Modulo, 200, 0, 200},   {Intensity, 255, 200, 200},
      {Intensity, 0, 200, 0}, {CrossProduct, 9, 9, 0}, {Equalize, 0, 200, 0},
      {Burn, 100, 0, 0},      {Equalize, 100, 50, 50}, {Burn, 50, 100, 25},
  };
  for (const Case& t : cases)
    EXPECT_EQ(combinedGrey(t.mode, t.p, t.c), t.expected)
        << combineModeName(t.mode) << " " << t.p << ", " << t.c;
}

TEST(CombineModes, ScalingColourAndDegenerateLimits) {
  CombineSettings s;
  s.divisor = {0, 0, 0};  // black divides by 1
  EXPECT_EQ(combinedGrey(Multiply, 200, 2, s), 255);
  EXPECT_EQ(combinedGrey(Modulo, 200, 0, s), 200) << "no limits when the colour is 0";

  CombineSettings narrow;
  narrow.write.limits.lo = {50, 50, 50};
  narrow.write.limits.hi = {100, 100, 100};
  // With limits 50..100, 45 is clamped up to 50. SAdd's 110 lies above hi and becomes lo, 50.
  // XOR's 200 lies outside the limits and stays 200.
  EXPECT_EQ(combinedGrey(Add, 40, 5, narrow), 50);
  EXPECT_EQ(combinedGrey(CAdd, 90, 20, narrow), 60) << "period 50";
  EXPECT_EQ(combinedGrey(SAdd, 90, 20, narrow), 50);
  EXPECT_EQ(combinedGrey(Xor, 0, 200, narrow), 200) << "XOR applies no limits itself";

  CombineSettings degenerate;
  degenerate.write.limits.lo = {100, 100, 100};
  degenerate.write.limits.hi = {100, 100, 100};
  // When lo equals hi, each of these modes is expected to give 0, not the single allowed value
  // 100.
  for (CombineMode m : {Add, Sub, CAdd, CSub, SAdd, SSub, Multiply})
    EXPECT_EQ(combinedGrey(m, 30, 40, degenerate), 0) << combineModeName(m);
}

TEST(CombineModes, PreparationOfThePixel) {
  CombineSettings shift8;
  shift8.bitShift = 8;
  // 200 << 8 keeps no bits of the low byte. Complemented 10 is 245, and 245 >> 8 is 0. A shift of
  // 32 taken modulo 32 is none, and 200 << 1 = 400 masks to 144.
  EXPECT_EQ(combinedGrey(Or, 200, 0, shift8), 0);
  CombineSettings shiftMinus8;
  shiftMinus8.bitShift = -8;
  shiftMinus8.complement = true;
  EXPECT_EQ(combinedGrey(Or, 10, 0, shiftMinus8), 0);
  CombineSettings shift32;
  shift32.bitShift = 32;
  EXPECT_EQ(combinedGrey(Or, 200, 0, shift32), 200);
  CombineSettings shift1;
  shift1.bitShift = 1;
  EXPECT_EQ(combinedGrey(Or, 200, 0, shift1), 144) << "kept to 8 bits";

  CombineSettings complement;
  complement.complement = true;
  EXPECT_EQ(combinedGrey(Normal, 10, 77, complement), 77) << "Normal ignores the pixel";
  // 255 - 10 = 245, OR 0.
  EXPECT_EQ(combinedGrey(Or, 10, 0, complement), 245);
}

TEST(CombineModes, MinMaxTakesTheColourExtremesBeyondThePixel) {
  RandomGenerator rng(1);
  std::uint8_t pixel[3] = {50, 100, 150};
  std::uint8_t colour[3] = {200, 10, 120};  // max in blue, min in green
  combine(MinMax, pixel, colour, false, {}, rng);
  EXPECT_EQ(colour[0], 200);
  EXPECT_EQ(colour[1], 10);
  EXPECT_EQ(colour[2], 150);
}

TEST(CombineModes, CrossProductPerChannel) {
  RandomGenerator rng(1);
  std::uint8_t pixel[3] = {1, 0, 0};   // blue
  std::uint8_t colour[3] = {0, 9, 0};  // green
  combine(CrossProduct, pixel, colour, false, {}, rng);
  // blue = cG pR - cR pG = 0; green = cR pB - cB pR = 0; red = cB pG - cG pB = -9 -> 0.
  EXPECT_EQ(colour[0], 0);
  std::uint8_t pixel2[3] = {0, 0, 2};
  std::uint8_t colour2[3] = {0, 9, 0};
  combine(CrossProduct, pixel2, colour2, false, {}, rng);
  EXPECT_EQ(colour2[0], 18);  // cG pR
}

// Blue and red are channels of interest, so 10 + 1 and 30 + 3 land in the pixel. Green's sum, 22,
// goes to the colour instead, and the colour's blue keeps 1.
TEST(CombineModes, WriteGoesToChannelsOfInterestAndTheRestToTheColour) {
  CombineSettings s;
  s.write.channels = {true, false, true};
  RandomGenerator rng(1);
  std::uint8_t pixel[3] = {10, 20, 30};
  std::uint8_t colour[3] = {1, 2, 3};
  combine(Add, pixel, colour, true, s, rng);
  EXPECT_EQ(pixel[0], 11);
  EXPECT_EQ(pixel[1], 20);
  EXPECT_EQ(pixel[2], 33);
  EXPECT_EQ(colour[1], 22);
  EXPECT_EQ(colour[0], 1);
}

// The three channels are equal on every call, which shows that one variation sample is shared per
// call. Over 50 calls at least one value is expected to move off 100.
TEST(CombineModes, OneVariationSamplePerCall) {
  CombineSettings s;
  s.write.variation = 40;
  RandomGenerator rng(7);
  bool varied = false;
  for (int i = 0; i < 50; ++i) {
    std::uint8_t pixel[3] = {0, 0, 0};
    std::uint8_t colour[3] = {100, 100, 100};
    combine(Normal, pixel, colour, true, s, rng);
    EXPECT_TRUE(pixel[0] == pixel[1] && pixel[1] == pixel[2]);
    EXPECT_GE(pixel[0], 61);
    EXPECT_LE(pixel[0], 140);
    varied |= pixel[0] != 100;
  }
  EXPECT_TRUE(varied);
}

// A painted pixel carries the exact colour despite the variation and mutation settings, because
// the Random branch bypasses the channel write. Over 2000 calls about half are expected to paint,
// within ±100.
TEST(CombineModes, RandomPaintsTheExactColourOnAboutHalf) {
  CombineSettings s;
  s.write.variation = 30;
  s.write.mutationBits = 8;
  RandomGenerator rng(3);
  int painted = 0;
  for (int i = 0; i < 2000; ++i) {
    std::uint8_t pixel[3] = {1, 2, 3};
    std::uint8_t colour[3] = {200, 150, 100};
    combine(Random, pixel, colour, true, s, rng);
    if (pixel[0] == 1) {
      EXPECT_EQ(pixel[2], 3);
      continue;
    }
    EXPECT_EQ(pixel[0], 200);
    EXPECT_EQ(pixel[1], 150);
    EXPECT_EQ(pixel[2], 100);
    ++painted;
  }
  EXPECT_NEAR(painted, 1000, 100);
}

TEST(CombineModes, BumpModesUseTheScaleAndChangeNothingWithoutIt) {
  CombineSettings s;
  s.background = {100, 100, 100};
  RandomGenerator rng(1);
  std::uint8_t pixel[3] = {10, 60, 20};
  std::uint8_t colour[3] = {5, 40, 30};
  combine(Bump, pixel, colour, true, s, rng);
  // With bumpScale still 0, neither array changes even though the write flag is set.
  EXPECT_EQ(pixel[1], 60);
  EXPECT_EQ(colour[1], 40);
  s.bumpScale = 1;
  std::uint8_t bumped[3] = {10, 60, 20};
  combine(Bump, bumped, colour, false, s, rng);
  EXPECT_EQ(colour[0], 120);  // 100 + 60 - 40
  std::uint8_t c2[3] = {5, 40, 30};
  combine(BumpColor, bumped, c2, false, s, rng);
  EXPECT_EQ(c2[1], 80);  // 60 + 60 - 40
}

}  // namespace
}  // namespace q24
