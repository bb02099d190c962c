#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "kernels/imaging/Border.h"
#include "kernels/imaging/Image.h"

// Integer convolution over 8-bit images, with the window, anchor, region and
// border rules of Filters.h. A kernel is applied as written, without turning
// it round: value (i, j) multiplies the source pixel at
// (x + i - anchorX, y + j - anchorY), row j = 0 being the kernel's first row.
// On bottom-up planes that first row therefore meets the row below the anchor
// on screen, so a kernel written top to bottom acts upside down on screen.
namespace q24::imaging {

// An integer kernel: values row by row, the sum of products shifted right
// (rounding down, also for negative sums) by `shift`.
struct ConvKernel {
  int width = 0;
  int height = 0;
  int anchorX = 0;
  int anchorY = 0;
  int shift = 0;
  std::vector<std::int32_t> values;
};

// Status::BadArgument from convolve2D when the values do not fill the kernel,
// the anchor lies outside it or the shift is not 0..31.
ConvKernel createConvKernel(int width, int height, int anchorX, int anchorY,
                            std::span<const std::int32_t> values, int shift);

// How the results r_k of several kernels are combined before saturation to
// 0..255: their sum, sum of squares, square root of the sum of squares
// (rounded to nearest, halves up), largest or smallest.
enum class KernelCombine { Sum, SumSquares, SqrtSumSquares, Max, Min };

Status convolve2D(const Image& src, const Image& dst, std::span<const ConvKernel> kernels,
                  KernelCombine combine, const Border& border);
Status convolve2D(const Image& src, const Image& dst, const ConvKernel& kernel,
                  const Border& border);

// The fixed filters, numbered as the callers number them.
enum class FixedFilter : int {
  PrewittVertical = 0,
  PrewittHorizontal = 1,
  SobelVertical = 2,
  SobelHorizontal = 3,
  Laplace3x3 = 4,
  Laplace5x5 = 5,
  Gauss3x3 = 6,
  Gauss5x5 = 7,
  HighPass3x3 = 8,
  HighPass5x5 = 9,
  Sharpen3x3 = 10,
};

// A fixed filter's square kernel (values row by row, first row applied first
// as above), centred anchor, and the divisor of its sum: the result is
// (2 * sum + divisor) div (2 * divisor) (nearest, halves up), saturated.
struct FixedKernel {
  int size = 3;
  std::array<std::int32_t, 25> values{};
  std::int32_t divisor = 1;
};
FixedKernel fixedKernel(FixedFilter filter);

Status fixedFilter(const Image& src, const Image& dst, FixedFilter filter, const Border& border);

}  // namespace q24::imaging
