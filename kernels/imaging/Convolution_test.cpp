/*
 * Checks convolve2D and fixedFilter against the reference implementation. Random kernels are run
 * over borders, regions and channels, and wide rows reach the vector loops, their tails and
 * several chunks at each sum width. Hand-computed cases pin the kernel's orientation on stored
 * rows, the rounding of shifts and divisors, each KernelCombine, and the argument checks.
 */
#include "kernels/imaging/Convolution.h"

#include <gtest/gtest.h>

#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/Reference.h"
#include "kernels/imaging/testing/ImageFixtures.h"

namespace q24::imaging {
namespace {

using testing::randomImage;
using testing::samePixels;

// Two constant borders, one zero and one not, plus replicate and wrap.
const Border kBorders[] = {Border::constant(0), Border::constant(90), Border::replicate(),
                           Border::wrap()};

// Random kernels (odd shapes, anchors anywhere, shifts, negative values,
// one wide enough to need 64-bit sums) against the reference.
TEST(ImagingConvolution, KernelsMatchTheReference) {
  RandomGenerator draw(3);
  for (int n = 0; n < 12; ++n) {
    ConvKernel kernel;
    kernel.width = 1 + draw.random(4);
    kernel.height = 1 + draw.random(4);
    kernel.anchorX = draw.random(kernel.width);
    kernel.anchorY = draw.random(kernel.height);
    kernel.shift = draw.random(4);
    for (int i = 0; i < kernel.width * kernel.height; ++i)
      kernel.values.push_back(n == 11 ? (i % 2 ? -1 : 1) * 20000000 : draw.random(11) - 5);
    for (const int width : testing::kOddWidths) {
      for (const Border& border : kBorders) {
        for (const int channel : {0, 1}) {
          for (const auto& region : testing::regionsFor(width, 4)) {
            const OwnedImage src = randomImage(width, 4, 3, std::uint64_t(n * 100 + width));
            // fast and slow start with the same pixels, so pixels outside the region must also
            // stay equal.
            const OwnedImage fast = randomImage(width, 4, 3, 9);
            const OwnedImage slow = cloneImage(fast);
            const Image s = testing::withRegion(src, region, channel);
            ASSERT_EQ(convolve2D(s, testing::withRegion(fast, region, channel), kernel, border),
                      Status::Ok);
            ASSERT_EQ(reference::convolve2D(s, testing::withRegion(slow, region, channel), kernel,
                                            border),
                      Status::Ok);
            ASSERT_TRUE(samePixels(fast, slow)) << "kernel " << n << " " << testing::describe(s);
          }
        }
      }
    }
  }
}

// Rows long enough for the vector loops, their tails and more than one
// chunk, with kernels at the limits of each sum width: 16 bits (up to
// 32767 / 255 in magnitude), 32 bits in pairs of 16-bit values or alone,
// and 64 bits; odd tap counts; pages of 255 reach the largest sums.
TEST(ImagingConvolution, WideRowsMatchTheReferenceInEverySumWidth) {
  auto filled = [](int count, std::int32_t value) {
    return std::vector<std::int32_t>(count, value);
  };
  std::vector<std::int32_t> mixed = filled(25, -5);
  mixed[12] = 40000;  // beyond 16 bits: multiplied in 32
  std::vector<std::int32_t> edge16 = filled(9, 14);
  edge16[4] = 16;  // magnitude 128: 32640, the largest 16-bit sum
  std::vector<std::int32_t> pastEdge16 = edge16;
  pastEdge16[0] = -15;  // magnitude 129
  // Kernel 0 gives 32640 >> 7 = 255 on the bright page. Kernel 1 has 9 paired taps, an odd count.
  // Kernel 2 has 49 taps of -1: 12495 fits in 16 bits. Kernel 3 has magnitude 1314 and takes the
  // paired 32-bit path with 5 taps. Kernel 5 needs 64 bits, with 3 taps.
  const ConvKernel kernels[] = {
      createConvKernel(3, 3, 1, 1, edge16, 7),
      createConvKernel(3, 3, 2, 0, pastEdge16, 3),
      createConvKernel(7, 7, 3, 3, filled(49, -1), 0),
      createConvKernel(5, 1, 4, 0, std::vector<std::int32_t>{-300, 7, 1000, -2, 5}, 2),
      createConvKernel(5, 5, 2, 2, mixed, 4),
      createConvKernel(3, 1, 1, 0, std::vector<std::int32_t>{20000000, -20000000, 3}, 9),
  };
  // 403 pixels of 3 channels give 1209 samples: one full 1024-sample chunk, then 185 samples,
  // whose tails are 25 in the 16-bit loop and 9 in the 32-bit loop.
  const OwnedImage random = randomImage(403, 5, 3, 17);
  const OwnedImage bright = allocateImage(403, 5, 3);
  set(bright, 255);
  for (std::size_t n = 0; n < std::size(kernels); ++n) {
    for (const Image* src : {&random.image(), &bright.image()}) {
      for (const Border& border : {Border::constant(0), Border::replicate()}) {
        const OwnedImage fast = allocateImage(403, 5, 3);
        const OwnedImage slow = allocateImage(403, 5, 3);
        ASSERT_EQ(convolve2D(*src, fast, kernels[n], border), Status::Ok);
        ASSERT_EQ(reference::convolve2D(*src, slow, kernels[n], border), Status::Ok);
        ASSERT_TRUE(samePixels(fast, slow)) << "kernel " << n;
      }
    }
  }
  // On the bright page the sums are whole multiples of the divisors.
  for (int f = 0; f <= int(FixedFilter::Sharpen3x3); ++f) {
    // Gauss5x5 on the bright page sums to 571 * 255 and divides back exactly to 255.
    for (const Image* src : {&random.image(), &bright.image()}) {
      const OwnedImage fast = allocateImage(403, 5, 3);
      const OwnedImage slow = allocateImage(403, 5, 3);
      ASSERT_EQ(fixedFilter(*src, fast, FixedFilter(f), Border::constant(0)), Status::Ok);
      ASSERT_EQ(reference::fixedFilter(*src, slow, FixedFilter(f), Border::constant(0)),
                Status::Ok);
      ASSERT_TRUE(samePixels(fast, slow)) << "filter " << f;
    }
  }
}

TEST(ImagingConvolution, FixedFiltersMatchTheReference) {
  for (int f = 0; f <= int(FixedFilter::Sharpen3x3); ++f) {
    for (const Border& border : kBorders) {
      const OwnedImage src = randomImage(7, 6, 3, std::uint64_t(f));
      const OwnedImage fast = allocateImage(7, 6, 3);
      const OwnedImage slow = allocateImage(7, 6, 3);
      ASSERT_EQ(fixedFilter(src, fast, FixedFilter(f), border), Status::Ok);
      ASSERT_EQ(reference::fixedFilter(src, slow, FixedFilter(f), border), Status::Ok);
      ASSERT_TRUE(samePixels(fast, slow)) << "filter " << f;
    }
  }
  // Code 11 is one past Sharpen3x3.
  EXPECT_EQ(fixedFilter(allocateImage(2, 2, 1), allocateImage(2, 2, 1), FixedFilter(11), {}),
            Status::BadArgument);
}

// A grey 5x3 image with a vertical edge, and one with a horizontal edge; the
// kernel's first row meets the stored row below the anchor.
TEST(ImagingConvolution, FixedFiltersGiveExactValuesAndActOnStoredRows) {
  auto image = [](std::initializer_list<std::initializer_list<int>> storedRows) {
    OwnedImage out = allocateImage(int(storedRows.begin()->size()), int(storedRows.size()), 1);
    int y = 0;
    for (const auto& row : storedRows) {
      int x = 0;
      for (const int v : row) out.image().row(y)[x++] = std::uint8_t(v);
      ++y;
    }
    return out;
  };
  // SobelVertical at x = 1 sees columns 0, 0, 60 in each row, weighted 1, 2, 1: 240. At x = 3
  // every column is 60, giving 0. PrewittVertical at x = 2 gives 3 * 60 = 180.
  const OwnedImage vertical = image({{0, 0, 60, 60, 60}, {0, 0, 60, 60, 60}, {0, 0, 60, 60, 60}});
  const OwnedImage brightAbove = image({{0, 0, 0}, {0, 0, 0}, {60, 60, 60}});
  // With anchor 1, kernel row 0 (1 2 1) meets stored row 0: brightBelow gives 4 * 60 = 240, and
  // brightAbove gives -240, saturated to 0.
  const OwnedImage brightBelow = image({{60, 60, 60}, {0, 0, 0}, {0, 0, 0}});
  // Gauss3x3 gives 4 * 160 / 16 = 40 at the centre, 2 * 160 / 16 = 20 at (0, 1) and 160 / 16 = 10
  // at (0, 0). Laplace3x3 gives 8 * 160, which saturates.
  const OwnedImage impulse = image({{0, 0, 0}, {0, 160, 0}, {0, 0, 0}});
  // Sharpen3x3 gives (16 - 8) * 100 / 8 = 100, and Gauss5x5 gives 571 * 100 / 571 = 100.
  const OwnedImage flat = image({{100, 100, 100}, {100, 100, 100}, {100, 100, 100}});
  struct Expect {
    FixedFilter filter;
    const OwnedImage* src;
    int x, y, value;
  };
  const Expect cases[] = {
      {FixedFilter::SobelVertical, &vertical, 1, 1, 240},
      {FixedFilter::SobelVertical, &vertical, 3, 1, 0},
      {FixedFilter::PrewittVertical, &vertical, 2, 1, 180},
      {FixedFilter::SobelHorizontal, &brightAbove, 1, 1, 0},    // -240 saturates
      {FixedFilter::SobelHorizontal, &brightBelow, 1, 1, 240},  // first row is stored row 0
      {FixedFilter::Gauss3x3, &impulse, 1, 1, 40},
      {FixedFilter::Gauss3x3, &impulse, 0, 1, 20},
      {FixedFilter::Gauss3x3, &impulse, 0, 0, 10},
      {FixedFilter::Laplace3x3, &impulse, 1, 1, 255},
      {FixedFilter::Sharpen3x3, &flat, 1, 1, 100},
      {FixedFilter::Gauss5x5, &flat, 1, 1, 100},
  };
  for (const Expect& c : cases) {
    const OwnedImage dst = allocateImage(c.src->image().width, 3, 1);
    ASSERT_EQ(fixedFilter(*c.src, dst, c.filter, Border::replicate()), Status::Ok);
    EXPECT_EQ(dst.image().row(c.y)[c.x], c.value) << int(c.filter) << " at " << c.x;
  }
}

TEST(ImagingConvolution, ShiftRoundsDownAndSeveralKernelsCombine) {
  // 7x7 of 3s shifted by 7 on a flat 100: floor(147 * 100 / 128) = 114.
  const std::vector<std::int32_t> threes(49, 3);
  const OwnedImage flat = allocateImage(9, 9, 1);
  set(flat, 100);
  const OwnedImage out = allocateImage(9, 9, 1);
  ASSERT_EQ(convolve2D(flat, out, createConvKernel(7, 7, 3, 3, threes, 7), Border::wrap()),
            Status::Ok);
  EXPECT_EQ(out.image().row(4)[4], 114);

  // On a page of 10s, k3 gives 30, k4 gives 40 and negate gives -10. SumSquares makes 2500,
  // saturated to 255, and Min makes -10, saturated to 0.
  const std::int32_t three[] = {3}, four[] = {4}, minusOne[] = {-1};
  const ConvKernel k3 = createConvKernel(1, 1, 0, 0, three, 0);
  const ConvKernel k4 = createConvKernel(1, 1, 0, 0, four, 0);
  const ConvKernel negate = createConvKernel(1, 1, 0, 0, minusOne, 0);
  const OwnedImage ten = allocateImage(2, 1, 1);
  set(ten, 10);
  struct Case {
    std::vector<ConvKernel> kernels;
    KernelCombine combine;
    int expected;
  };
  const Case cases[] = {
      {{k3, k4}, KernelCombine::SqrtSumSquares, 50},  // sqrt(30^2 + 40^2)
      {{k3, negate}, KernelCombine::Sum, 20},        {{k3, k4}, KernelCombine::SumSquares, 255},
      {{negate, k3}, KernelCombine::Max, 30},        {{negate, k3}, KernelCombine::Min, 0},
  };
  for (const Case& c : cases) {
    const OwnedImage dst = allocateImage(2, 1, 1);
    ASSERT_EQ(convolve2D(ten, dst, c.kernels, c.combine, Border{}), Status::Ok);
    EXPECT_EQ(dst.image().row(0)[1], c.expected) << int(c.combine);
  }
  const std::int32_t one[] = {1};
  // anchorX 1 is not below width 1.
  EXPECT_EQ(convolve2D(ten, out, createConvKernel(1, 1, 1, 0, one, 0), Border{}),
            Status::BadArgument);
  // A kernel of no rows copies.
  const OwnedImage copied = allocateImage(2, 1, 1);
  // The zero height is checked before validKernel, so the anchor and the empty values are never
  // tested.
  ASSERT_EQ(convolve2D(ten, copied, createConvKernel(3, 0, 1, 0, {}, 0), Border{}), Status::Ok);
  EXPECT_TRUE(samePixels(ten, copied));
}

}  // namespace
}  // namespace q24::imaging
