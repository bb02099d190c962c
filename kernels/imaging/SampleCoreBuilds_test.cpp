// The sampler's AVX2 build against its portable one: the same bytes for the
// same positions, and no read past the plane nor write past the span.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "kernels/imaging/SampleCore.h"
#include "kernels/numerics/Random.h"

namespace q24::imaging::detail {
namespace {

// Bytes that end where a page without access begins.
class FencedBytes {
 public:
  // Rounds n up to whole pages and adds one more page for the fence; for a 4096-byte page and n =
  // 5000 that maps 12288 bytes, fences bytes 8192 on, and puts data at byte 3192.
  explicit FencedBytes(std::size_t n) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    size_ = (n + page - 1) / page * page + page;
    void* base = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = static_cast<std::uint8_t*>(base);
    // With the final page closed, any read or write at data() + n or beyond faults at once instead
    // of passing unseen.
    mprotect(base_ + size_ - page, page, PROT_NONE);
    // Places the n bytes so their last byte is the one just before the fence.
    data_ = base_ + size_ - page - n;
  }
  // Unmaps the whole mapping, fence page included.
  ~FencedBytes() { munmap(base_, size_); }
  // Copying is deleted so that a single object owns and unmaps the mapping.
  FencedBytes(const FencedBytes&) = delete;
  FencedBytes& operator=(const FencedBytes&) = delete;
  std::uint8_t* data() const { return data_; }

 private:
  std::uint8_t* base_ = nullptr;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// A random plane whose last pixel ends its memory.
struct FencedPlane {
  // Declares stride before bytes, since the initialiser of bytes reads stride; for width 3, height
  // 5, padding 2 and 3-byte pixels the stride is 11 and the plane 4 * 11 + 9 = 53 bytes, with no
  // padding after the last row.
  FencedPlane(int width, int height, int padding, int pixelBytes, RandomGenerator& random)
      : stride(std::ptrdiff_t(width) * pixelBytes + padding),
        bytes((height - 1) * stride + std::ptrdiff_t(width) * pixelBytes) {
    // Fills the row padding as well, so a kernel that weighs a padding byte gives different bytes
    // from one that does not.
    for (std::ptrdiff_t i = 0; i < (height - 1) * stride + width * pixelBytes; ++i)
      bytes.data()[i] = std::uint8_t(random.random(256));
  }
  std::ptrdiff_t stride;
  FencedBytes bytes;
};

// Positions of every sort: inside, on and near the last column and row,
// halves, a little and far beyond the plane.
std::int32_t randomPosition(int pixels, RandomGenerator& random) {
  const std::int32_t one = kPositionOne;
  const std::int32_t last = (pixels - 1) * one;
  // Each case aims at a different boundary of the clamp, the last-column or last-row handling, or
  // the rounding.
  switch (random.random(9)) {
    case 0:
      // Half-pixel steps up to three pixels before the last one; on planes narrower than four
      // pixels these go negative and test the clamp at zero.
      return random.random(7) * one / 2 + last - 3 * one;
    case 1:
      return last - random.random(8);
    case 2:
      return last + random.random(3 * one) - one;
    case 3:
      return random.random(2 * one) - one;
    case 4:
      // Values near the int32 ends test that clamping them neither overflows nor wraps.
      return random.random(2) ? INT32_MAX - random.random(100) : INT32_MIN + random.random(100);
    case 5:
      // Pixel centres lie exactly halfway for nearest, so HalfUp and HalfEven give different
      // pixels here.
      return random.random(pixels) * one + one / 2;
    default:
      return random.random(pixels * one + 2) - 1;
  }
}

struct Shape {
  int width;
  int height;
  int padding;
};
// Includes one-column and one-row planes, planes narrower than four columns where no cubic group
// lies inside, and long rows and columns spanning many groups.
constexpr Shape kShapes[] = {{1, 1, 0}, {2, 1, 0},   {1, 2, 1},   {2, 2, 0},  {3, 5, 2},
                             {7, 3, 0}, {40, 33, 5}, {257, 9, 1}, {9, 300, 0}};

// With columnsInside every point has its four cubic columns inside the
// plane (columns 1 .. width - 3), as the points of a warp's inside runs do.
void expectSameBytes(const SourcePlane& plane, const TargetSpan& layout, int samplesPerPixel,
                     Kernel kernel, Rounding rounding, int n, RandomGenerator& random,
                     bool columnsInside = false) {
  std::vector<std::int32_t> u(std::size_t(n) + 1);
  std::vector<std::int32_t> v(std::size_t(n) + 1);
  for (int i = 0; i < n; ++i) {
    // Gives positions from 1 up to width - 2 pixels, so the whole pixel is 1 .. width - 3; for
    // width 4 every point falls in column 1.
    u[i] = columnsInside ? kPositionOne + random.random((plane.width - 3) * kPositionOne)
                         : randomPosition(plane.width, random);
    v[i] = randomPosition(plane.height, random);
  }
  // The span written into the middle of a buffer, so that a stray write shows.
  const std::size_t bytes = std::size_t(n - 1) * layout.pixelStep + samplesPerPixel + 32;
  std::vector<std::uint8_t> portable(bytes);
  for (std::uint8_t& b : portable) b = std::uint8_t(random.random(256));
  // Both buffers start with the same random bytes, so the comparison also catches a write outside
  // the span by either build.
  std::vector<std::uint8_t> avx2 = portable;
  auto into = [&](std::vector<std::uint8_t>& buffer) {
    return TargetSpan{buffer.data() + 16, layout.pixelStep, layout.sampleStep};
  };
  sampleSpan(SamplerBuild::Portable, plane, kernel, rounding, u.data(), v.data(), n,
             into(portable));
  sampleSpan(SamplerBuild::Avx2, plane, kernel, rounding, u.data(), v.data(), n, into(avx2));
  // Compares whole buffers, guard bytes included, not only the written samples.
  ASSERT_EQ(avx2, portable) << plane.width << "x" << plane.height << " kernel " << int(kernel)
                            << " rounding " << int(rounding) << " n " << n;
}

TEST(SampleCoreBuilds, PackedPixelsMatchThePortableBuildBitForBit) {
  if (!runsHere(SamplerBuild::Avx2)) GTEST_SKIP() << "no AVX2 here";
  // A fixed seed makes a failing case repeat from run to run.
  RandomGenerator random(2024);
  for (const Shape& s : kShapes) {
    const FencedPlane fenced(s.width, s.height, s.padding, 3, random);
    const SourcePlane plane{fenced.bytes.data(), fenced.stride, 3, s.width, s.height, 3};
    for (const Kernel kernel : {Kernel::Nearest, Kernel::Linear, Kernel::Cubic}) {
      for (const Rounding rounding : {Rounding::HalfUp, Rounding::HalfEven}) {
        // Lengths 1 to 300 cover spans shorter than a group and every remainder after whole groups
        // of eight.
        for (int n = 1; n <= 300; ++n)
          expectSameBytes(plane, {nullptr, 3, 1}, 3, kernel, rounding, n, random);
      }
    }
  }
}

TEST(SampleCoreBuilds, CubicGroupsInsideTheColumnsMatchThePortableBuild) {
  if (!runsHere(SamplerBuild::Avx2)) GTEST_SKIP() << "no AVX2 here";
  RandomGenerator random(4096);
  for (const Shape& s : kShapes) {
    // Below four columns no whole pixel satisfies 1 <= x <= width - 3.
    if (s.width < 4) continue;
    const FencedPlane fenced(s.width, s.height, s.padding, 3, random);
    const SourcePlane plane{fenced.bytes.data(), fenced.stride, 3, s.width, s.height, 3};
    for (const Rounding rounding : {Rounding::HalfUp, Rounding::HalfEven}) {
      // 61 is seven groups and a tail of five; 20000 runs many consecutive inside groups.
      for (const int n : {8, 16, 61, 20000})
        expectSameBytes(plane, {nullptr, 3, 1}, 3, Kernel::Cubic, rounding, n, random, true);
    }
  }
}

// Layouts the AVX2 build leaves to the portable one give the same bytes too.
TEST(SampleCoreBuilds, OtherLayoutsMatchThePortableBuild) {
  if (!runsHere(SamplerBuild::Avx2)) GTEST_SKIP() << "no AVX2 here";
  struct Layout {
    int pixelBytes;
    int channels;
    int pixelStep;
    int sampleStep;
  };
  // Each layout differs from the packed one in pixel step, channel count, pixel bytes or sample
  // step.
  const Layout layouts[] = {{3, 3, 4, 1}, {3, 1, 1, 1}, {4, 3, 4, 1}, {3, 3, 6, 2}, {1, 1, 1, 1}};
  RandomGenerator random(77);
  for (const Layout& l : layouts) {
    const FencedPlane fenced(11, 6, 1, l.pixelBytes, random);
    const SourcePlane plane{fenced.bytes.data(), fenced.stride, l.pixelBytes, 11, 6, l.channels};
    // Three channels two bytes apart span 5 bytes.
    const int samplesPerPixel = (l.channels - 1) * l.sampleStep + 1;
    for (const Kernel kernel : {Kernel::Nearest, Kernel::Linear, Kernel::Cubic}) {
      for (const Rounding rounding : {Rounding::HalfUp, Rounding::HalfEven}) {
        for (const int n : {1, 8, 29})
          expectSameBytes(plane, {nullptr, l.pixelStep, l.sampleStep}, samplesPerPixel, kernel,
                          rounding, n, random);
      }
    }
  }
}

// Float points on, beside and between a warp's limits, NaN and infinities:
// the same masks, and the same positions for the inside points.
TEST(SampleCoreBuilds, SortedFloatPointsMatchThePortableBuild) {
  if (!runsHere(SamplerBuild::Avx2)) GTEST_SKIP() << "no AVX2 here";
  const float margin = 1.0f / (1 << 20);
  // Inside runs from 2^-20 to 9 - 2^-20 on u and 4 - 2^-20 on v; beyond is below -1 - 2^-20 or
  // above 10 + 2^-20 and 5 + 2^-20.
  const FloatLimits limits{margin, 9 - margin, 4 - margin, -1 - margin, 10 + margin, 5 + margin};
  std::vector<float> values;
  for (const float limit : {limits.lowIn, limits.highInU, limits.highInV, limits.lowOut,
                            limits.highOutU, limits.highOutV, 0.0f, -0.0f}) {
    values.push_back(limit);
    // The float on each side of a limit checks that every comparison is strict or inclusive
    // exactly as in the portable build.
    values.push_back(std::nextafter(limit, -INFINITY));
    values.push_back(std::nextafter(limit, INFINITY));
  }
  for (const float other : {2.5f, 7.25f, 32767.0f, 1e9f, -1e9f, INFINITY, -INFINITY, NAN})
    values.push_back(other);
  RandomGenerator random(5);
  const auto pick = [&] { return values[std::size_t(random.random(int(values.size())))]; };
  for (int trial = 0; trial < 400; ++trial) {
    // Sizes 1 to 64 cover whole groups of eight, the portable tail and its mask shifted up by i.
    const int n = 1 + trial % 64;
    float u[64];
    float v[64];
    for (int i = 0; i < n; ++i) {
      // Mostly one axis at a limit and the other well inside.
      u[i] = random.random(3) ? pick() : 3.5f;
      v[i] = random.random(3) ? pick() : 1.75f;
    }
    std::int32_t fu[2][64];
    std::int32_t fv[2][64];
    const SortedPoints portable = sortPoints(SamplerBuild::Portable, limits, u, v, n, fu[0], fv[0]);
    const SortedPoints avx2 = sortPoints(SamplerBuild::Avx2, limits, u, v, n, fu[1], fv[1]);
    ASSERT_EQ(avx2.inside, portable.inside) << "n " << n;
    ASSERT_EQ(avx2.outside, portable.outside) << "n " << n;
    for (int i = 0; i < n; ++i) {
      // Only inside points have defined positions, so only theirs are compared.
      if (!(portable.inside >> i & 1)) continue;
      ASSERT_EQ(fu[1][i], fu[0][i]) << u[i];
      ASSERT_EQ(fv[1][i], fv[0][i]) << v[i];
    }
  }
}

// A plane of more than 2 GiB, untouched but for the pixels read: offsets
// beyond 31 bits must not wrap.
TEST(SampleCoreBuilds, PlanesBeyondTwoGibibytesReadTheirFarPixels) {
  // The last row begins at 29999 * 90000 = 2699910000 bytes, past 2^31 - 1, so a 32-bit offset to
  // it would wrap.
  constexpr int kSide = 30000;
  constexpr std::ptrdiff_t kStride = 3 * kSide;
  const std::size_t size = std::size_t(kStride) * kSide;
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  // MAP_NORESERVE backs only the pages touched; without the address space the test is skipped.
  if (memory == MAP_FAILED) GTEST_SKIP() << "no address space for the plane";
  auto* bytes = static_cast<std::uint8_t*>(memory);
  const SourcePlane plane{bytes, kStride, 3, kSide, kSide, 3};
  const std::int32_t one = kPositionOne;
  // The points are pixel (29998, 29999), the middle of the last 2x2 block, and pixel (29999,
  // 29999).
  const std::int32_t u[] = {(kSide - 2) * one, (kSide - 2) * one + one / 2, (kSide - 1) * one};
  const std::int32_t v[] = {(kSide - 1) * one, (kSide - 2) * one + one / 2, (kSide - 1) * one};
  for (int y = kSide - 2; y < kSide; ++y) {
    for (int x = kSide - 2; x < kSide; ++x)
      std::memset(bytes + y * kStride + 3 * x, 40 + 20 * (x - kSide + 2) + 80 * (y - kSide + 2), 3);
  }
  for (const SamplerBuild build : {SamplerBuild::Portable, SamplerBuild::Avx2}) {
    if (!runsHere(build)) continue;
    for (const Kernel kernel : {Kernel::Nearest, Kernel::Linear}) {
      std::uint8_t out[9] = {};
      sampleSpan(build, plane, kernel, Rounding::HalfUp, u, v, 3, {out, 3, 1});
      // HalfUp takes 29998.5 up to pixel (29999, 29999), which is 140; linear averages the block,
      // (40 + 60 + 120 + 140) / 4 = 90.
      const std::uint8_t middle = kernel == Kernel::Linear ? 90 : 140;
      EXPECT_EQ(std::vector<std::uint8_t>(out, out + 9),
                (std::vector<std::uint8_t>{120, 120, 120, middle, middle, middle, 140, 140, 140}))
          << "build " << int(build) << " kernel " << int(kernel);
    }
  }
  munmap(memory, size);
}

}  // namespace
}  // namespace q24::imaging::detail
