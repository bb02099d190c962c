/*
 * Checks RandomGenerator against fixed six-draw sequences. It also tests the range of random() and
 * that every call of it consumes a draw, and that discard(n) lands on the same state as n calls of
 * next(). Each test seeds its own generator, except the last, which uses the program-wide instance
 * and restores its state afterwards.
 */
#include "kernels/numerics/Random.h"

#include <array>
#include <climits>

#include <gtest/gtest.h>

namespace q24 {
namespace {

// Worked out by hand (with arbitrary-precision arithmetic) from
// state' = state * 1486058704437 + 1 mod 2^64, result = bits 32..62 of state'.
TEST(RandomGenerator, MatchesIndependentlyComputedSequences) {
  struct Sequence {
    std::uint64_t seed;
    std::array<std::int32_t, 6> results;
    std::uint64_t stateAfterSix;
  };
  // 346 * 2^32 + 20021 = 1486058704437. From seed 0 the first state is 1, whose upper bits give 0;
  // the second state is the multiplier + 1, whose upper 32 bits give 346.
  const Sequence sequences[] = {
      {0, {0, 346, 13854878, 1621890440, 816282396, 1778554774}, 0x6a029796c5e29112u},
      {12345,
       {4271370, 1382990846, 2021515706, 1387358403, 189252802, 2074748309},
       0x7baa25956a4081b3u},
  };
  for (const Sequence& s : sequences) {
    RandomGenerator generator;
    generator.seed(s.seed);
    for (const std::int32_t expected : s.results) EXPECT_EQ(generator.next(), expected) << s.seed;
    EXPECT_EQ(generator.state(), s.stateAfterSix);
  }
}

TEST(RandomGenerator, RandomIsResultModuloNAndZeroForNoRange) {
  RandomGenerator generator(12345);
  // These are the first two results of the seed-12345 row in the table above.
  EXPECT_EQ(generator.random(1000), 4271370 % 1000);
  EXPECT_EQ(generator.random(7), 1382990846 % 7);
  // n <= 0 still consumes its draw, so the sequence stays in step.
  EXPECT_EQ(generator.random(0), 0);
  EXPECT_EQ(generator.random(-5), 0);
  // random(0) and random(-5) used draws 3 and 4, so next() returns the fifth result of the
  // sequence.
  EXPECT_EQ(generator.next(), 189252802);
}

TEST(RandomGenerator, StaysInRange) {
  RandomGenerator generator(987654321);
  // INT_MAX is the largest value next() can give, so r % INT_MAX still stays below n.
  for (const std::int32_t n : {1, 2, 3, 255, 256, 1000, INT_MAX}) {
    for (int i = 0; i < 2000; ++i) {
      const std::int32_t r = generator.random(n);
      ASSERT_GE(r, 0);
      ASSERT_LT(r, n);
    }
  }
}

TEST(RandomGenerator, DiscardJumpsAsFarAsThatManyDraws) {
  // 0 checks that discard leaves the state alone; the larger odd counts exercise several squaring
  // rounds.
  for (const std::uint64_t n : {0ull, 1ull, 2ull, 7ull, 64ull, 1000ull, 123457ull}) {
    RandomGenerator stepped(42), jumped(42);
    for (std::uint64_t i = 0; i < n; ++i) stepped.next();
    jumped.discard(n);
    EXPECT_EQ(jumped.state(), stepped.state()) << n;
  }
}

TEST(RandomGenerator, ProgramGeneratorIsOneInstance) {
  RandomGenerator& program = programRandom();
  const std::uint64_t saved = program.state();
  EXPECT_EQ(&program, &programRandom());
  program.seed(0);
  programRandom().next();
  // One step from seed 0 gives 0 * multiplier + 1 = 1, seen through the first reference, so both
  // references are one generator.
  EXPECT_EQ(program.state(), 1u);
  // Restores the state so later users of the program generator see the sequence they would have
  // seen otherwise.
  program.seed(saved);
}

}  // namespace
}  // namespace q24
