/*
 * Tests the span sampler against the rules its header states: halves rounding to even in both
 * position and value for sampleClamped, halves rounding up for sampleInside, clamping of any
 * position to the plane's edges, and agreement with a double-precision bilinear value on random
 * planes. Every plane's buffer stops at its last pixel, so any read beyond the plane leaves the
 * allocation.
 */
#include "kernels/imaging/SpanSampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kernels/numerics/Random.h"

namespace q24::imaging::span {
namespace {

// One pixel in position units, 65536.
constexpr std::int32_t kOne = 1 << kPositionBits;

// A plane whose buffer ends with its last pixel, so that a read past the
// plane leaves the allocation.
struct TestPlane {
  int width;
  int height;
  std::ptrdiff_t stride;
  std::vector<std::uint8_t> bytes;

  TestPlane(int w, int h, std::ptrdiff_t padding)
      : width(w), height(h), stride(3 * w + padding), bytes((h - 1) * stride + 3 * w) {}
  std::uint8_t& at(int x, int y, int c) { return bytes[y * stride + 3 * x + c]; }
  Plane plane() const { return {bytes.data(), stride, width, height}; }
};

TestPlane randomPlane(int w, int h, std::uint64_t seed) {
  // The seed picks a padding of 0, 1 or 2, so rows are not always packed.
  TestPlane p(w, h, seed % 3);
  RandomGenerator generator(seed);
  for (std::uint8_t& b : p.bytes) b = std::uint8_t(generator.random(256));
  return p;
}

std::vector<std::uint8_t> sample(const TestPlane& p, bool linear, std::vector<std::int32_t> u,
                                 std::vector<std::int32_t> v) {
  std::vector<std::uint8_t> out(3 * u.size());
  sampleClamped(p.plane(), linear, u.data(), v.data(), int(u.size()), out.data());
  return out;
}

TEST(SpanSampler, HalvesRoundToEvenInPositionAndValue) {
  // One row: columns 0..4 hold 10, 11, 12, 13, 14 in every channel.
  TestPlane p(5, 2, 0);
  for (int x = 0; x < 5; ++x)
    for (int c = 0; c < 3; ++c) p.at(x, 0, c) = p.at(x, 1, c) = std::uint8_t(10 + x);
  struct Case {
    bool linear;
    double u;
    int want;
  };
  // Nearest at 2.5 reads column 2 and at 3.5 reads column 4. Linear at 0.5 gives 10.5, which
  // rounds to even 10. At 1.5 it gives 11.5, which rounds to 12.
  const Case cases[] = {
      {false, 2.5, 12}, {false, 3.5, 14}, {false, 1.5, 12}, {false, 2.49, 12}, {false, 2.51, 13},
      {true, 0.5, 10},  {true, 1.5, 12},  {true, 2.5, 12},  {true, 3.5, 14},
  };
  for (const Case& k : cases) {
    const std::int32_t u = std::int32_t(std::lround(k.u * kOne));
    const auto out = sample(p, k.linear, {u}, {0});
    EXPECT_EQ(out[0], k.want) << k.linear << " u " << k.u;
    EXPECT_EQ(out[2], k.want) << k.linear << " u " << k.u;
  }
  // The same halves across rows.
  TestPlane q(1, 4, 1);
  for (int y = 0; y < 4; ++y)
    for (int c = 0; c < 3; ++c) q.at(0, y, c) = std::uint8_t(10 + y);
  // A single column has no right neighbour, so only the row weight counts. v = 0.5 gives 10.5,
  // which rounds to 10, and nearest at 1.5 reads row 2.
  EXPECT_EQ(sample(q, true, {0, 0}, {kOne / 2, 3 * kOne / 2}),
            (std::vector<std::uint8_t>{10, 10, 10, 12, 12, 12}));
  EXPECT_EQ(sample(q, false, {0, 0}, {kOne / 2, 3 * kOne / 2}),
            (std::vector<std::uint8_t>{10, 10, 10, 12, 12, 12}));
}

TEST(SpanSampler, InsideSamplesRoundHalvesUpAsRemapDoes) {
  TestPlane p(5, 2, 0);
  for (int x = 0; x < 5; ++x)
    for (int c = 0; c < 3; ++c) p.at(x, 0, c) = p.at(x, 1, c) = std::uint8_t(10 + x);
  // Here 10.5 rounds up to 11 and 11.5 to 12. The last point, (4, 1), is the far corner and still
  // inside.
  const std::vector<std::int32_t> u{kOne / 2, 3 * kOne / 2, 4 * kOne}, v{0, kOne, kOne};
  std::vector<std::uint8_t> out(9);
  sampleInside(p.plane(), u.data(), v.data(), 3, out.data());
  EXPECT_EQ(out, (std::vector<std::uint8_t>{11, 11, 11, 12, 12, 12, 14, 14, 14}));
}

TEST(SpanSampler, PositionsBeyondThePlaneClampToItsEdges) {
  const TestPlane p = randomPlane(4, 3, 7);
  auto pixel = [&](int x, int y) {
    const std::uint8_t* a = p.bytes.data() + y * p.stride + 3 * x;
    return std::vector<std::uint8_t>(a, a + 3);
  };
  struct Case {
    std::int32_t u;
    std::int32_t v;
    int x;
    int y;
  };
  // The extreme int32 values check that clamping copes with the whole range. v = -kOne / 3 clamps
  // to row 0.
  const Case cases[] = {
      {-5 * kOne, -kOne / 3, 0, 0}, {INT32_MIN, INT32_MAX, 0, 2},
      {3 * kOne, 2 * kOne, 3, 2},  // the last column and row: the pixel itself
      {40 * kOne, kOne, 3, 1},      {INT32_MAX, INT32_MIN, 3, 0},
  };
  // Every case clamps onto a whole pixel, so both kernels must return that pixel exactly.
  for (const bool linear : {false, true}) {
    for (const Case& k : cases)
      EXPECT_EQ(sample(p, linear, {k.u}, {k.v}), pixel(k.x, k.y)) << linear << " " << k.u;
  }
}

// The exact bilinear value at a clamped position.
double exactLinear(TestPlane& p, std::int32_t u, std::int32_t v, int c) {
  // After clamping, x is non-negative, so int() truncates as floor does. x1 and y1 repeat the last
  // pixel where no neighbour exists.
  const double x = std::clamp(double(u) / kOne, 0.0, p.width - 1.0);
  const double y = std::clamp(double(v) / kOne, 0.0, p.height - 1.0);
  const int x0 = int(x);
  const int y0 = int(y);
  const int x1 = std::min(x0 + 1, p.width - 1);
  const int y1 = std::min(y0 + 1, p.height - 1);
  const double ax = x - x0;
  const double ay = y - y0;
  const double low = (1 - ax) * p.at(x0, y0, c) + ax * p.at(x1, y0, c);
  const double high = (1 - ax) * p.at(x0, y1, c) + ax * p.at(x1, y1, c);
  return (1 - ay) * low + ay * high;
}

TEST(SpanSampler, MatchesExactSamplingAwayFromHalves) {
  const struct {
    int width;
    int height;
  } sizes[] = {{1, 1}, {1, 5}, {6, 1}, {2, 2}, {9, 7}, {40, 33}};
  RandomGenerator generator(99);
  for (const auto& size : sizes) {
    TestPlane p =
        randomPlane(size.width, size.height, std::uint64_t(size.width * 31 + size.height));
    const int n = 301;
    std::vector<std::int32_t> u(n);
    std::vector<std::int32_t> v(n);
    for (int i = 0; i < n; ++i) {
      // Mostly inside, some a little beyond either end.
      u[i] = generator.random((size.width + 2) * kOne) - kOne;
      v[i] = generator.random((size.height + 2) * kOne) - kOne;
    }
    for (const bool linear : {false, true}) {
      const auto out = sample(p, linear, u, v);
      for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) {
          const int got = out[3 * i + c];
          if (!linear) {
            // nearbyint rounds ties to even in the default rounding mode, which matches the
            // nearest rule.
            const int x = int(std::nearbyint(std::clamp(u[i], 0, (p.width - 1) * kOne) / 65536.0));
            const int y = int(std::nearbyint(std::clamp(v[i], 0, (p.height - 1) * kOne) / 65536.0));
            ASSERT_EQ(got, p.at(x, y, c)) << u[i] << "," << v[i];
            continue;
          }
          const double exact = exactLinear(p, u[i], v[i], c);
          // This is the distance of the fraction from a half. For an exact value of 12.2 it is
          // 0.3, which exceeds 255/1024 (about 0.249), so the result must be 12. For 12.3 it is
          // 0.2, so 12 or 13 both pass.
          const double fromHalf = std::abs(exact - std::floor(exact) - 0.5);
          if (fromHalf > 255.0 / 1024)
            ASSERT_EQ(got, std::lround(exact)) << u[i] << "," << v[i] << " exact " << exact;
          else
            ASSERT_LE(std::abs(got - exact), 1) << u[i] << "," << v[i];
        }
      }
    }
  }
}

}  // namespace
}  // namespace q24::imaging::span
