/*
 * Tests the channel-write helpers with seeded generators: the value sets variationSample and
 * mutate can produce, when writeChannel clamps, and how colourCrossover moves channels.
 * generatorWithSplit searches for a seed whose first random(8) is a chosen split, so crossover
 * results can be worked out by hand.
 */
#include "kernels/paint/ChannelWrite.h"

#include <set>

#include <gtest/gtest.h>

namespace q24 {
namespace {

TEST(ChannelWrite, VariationOfOneGivesZeroOrOne) {
  RandomGenerator rng(11);
  std::set<int> seen;
  // Amplitude 1 gives 1 - random(2), so only 0 or 1.
  for (int i = 0; i < 200; ++i) seen.insert(variationSample(1, rng));
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
  RandomGenerator untouched(11);
  EXPECT_EQ(variationSample(0, untouched), 0);
  EXPECT_EQ(untouched.state(), 11u) << "no draw for amplitude 0";
}

TEST(ChannelWrite, MutationFlipsAtMostOneBit) {
  RandomGenerator rng(2);
  std::set<int> flips;
  // Each value is 1 << random(9) masked to a byte; a draw of 8 gives 256 & 255 = 0.
  for (int i = 0; i < 500; ++i) flips.insert(mutate(0, 8, rng));
  // Bits 0..7, or nothing for a draw of 8.
  EXPECT_EQ(flips, (std::set<int>{0, 1, 2, 4, 8, 16, 32, 64, 128}));
  EXPECT_EQ(mutate(77, 0, rng), 77);
  std::set<int> low;
  for (int i = 0; i < 100; ++i) low.insert(mutate(0, 1, rng));
  // One bit gives random(2), so bit 0 or bit 1, that is 1 or 2.
  EXPECT_EQ(low, (std::set<int>{1, 2}));
}

TEST(ChannelWrite, ClampsOnlyWithVariationOrLimits) {
  ChannelWriteSettings s;
  RandomGenerator rng(1);
  EXPECT_EQ(writeChannel(255, 0, 0, s, rng), 255);
  // 250 + 10 = 260 is clamped to 255.
  EXPECT_EQ(writeChannel(250, 10, 0, s, rng), 255);
  EXPECT_EQ(writeChannel(5, -10, 0, s, rng), 0);
  s.limits.hi = {200, 255, 255};
  // Only channel 0 has its upper limit lowered to 200, so channel 1 below keeps 250.
  EXPECT_EQ(writeChannel(250, 0, 0, s, rng), 200);
  EXPECT_EQ(writeChannel(250, 0, 1, s, rng), 250);
  s.limits.lo = {0, 255, 0};
  EXPECT_EQ(writeChannel(250, 0, 1, s, rng), 0) << "degenerate channel";
}

// A generator whose next random(8) is `split`.
RandomGenerator generatorWithSplit(int split) {
  // Tries seeds from 1 upward and returns a fresh generator with the first matching seed, so that
  // the crossover's own draw sees that split.
  for (std::uint64_t seed = 1;; ++seed) {
    RandomGenerator probe(seed);
    if (probe.random(8) == split) return RandomGenerator(seed);
  }
}

TEST(ChannelWrite, CrossoverMovesChannelsTowardsTheColour) {
  const std::uint8_t colour[3] = {200, 7, 50};
  std::uint8_t target[3] = {10, 250, 50};
  RandomGenerator split0 = generatorWithSplit(0);
  colourCrossover(colour, target, split0);
  EXPECT_EQ(target[0], 200);
  EXPECT_EQ(target[1], 7);
  EXPECT_EQ(target[2], 50);

  // Split 4: children mix the high nibble of one with the low nibble of the other.
  std::uint8_t t2[3] = {0x12, 0xF0, 0x33};
  const std::uint8_t c2[3] = {0x34, 0x0F, 0x33};
  RandomGenerator split4 = generatorWithSplit(4);
  colourCrossover(c2, t2, split4);
  // Split 4: the children are 0x02 | 0x30 = 0x32 and 0x10 | 0x04 = 0x14. Here t < k, and the
  // larger child, 0x32, is above 0x12.
  EXPECT_EQ(t2[0], 0x32);  // max(0x32, 0x14) > 0x12
  // The children are 0x00 and 0xFF. Here t > k, and the smaller child, 0x00, is below 0xF0.
  EXPECT_EQ(t2[1], 0x00);  // min(0x0F... children 0x00 and 0xFF) < 0xF0
  EXPECT_EQ(t2[2], 0x33) << "equal channels never change";
}

}  // namespace
}  // namespace q24
