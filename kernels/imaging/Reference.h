#pragma once

#include "kernels/imaging/BitReduction.h"
#include "kernels/imaging/Border.h"
#include "kernels/imaging/ColorTwist.h"
#include "kernels/imaging/Composite.h"
#include "kernels/imaging/Convolution.h"
#include "kernels/imaging/Filters.h"
#include "kernels/imaging/Geometry.h"
#include "kernels/imaging/Image.h"
#include "kernels/imaging/Warp.h"

// Plain scalar versions of the operations that have a hand-written fast path
// or go through OpenCV: one pixel at a time, straight from the definitions in
// the operations' headers. The tests hold the fast paths to them and the
// benchmarks set them beside the fast paths. Source and destination must not
// overlap.
namespace q24::imaging::reference {

Status blur(const Image& src, const Image& dst, const KernelBox& box, const Border& border);
Status medianFilter(const Image& src, const Image& dst, const KernelBox& box, const Border& border);
Status colorMedianFilter(const Image& src, const Image& dst, const KernelBox& box,
                         const Border& border);
Status maxFilter(const Image& src, const Image& dst, const KernelBox& box, const Border& border);
Status minFilter(const Image& src, const Image& dst, const KernelBox& box, const Border& border);
// One kernel, its sum shifted right by kernel.shift (rounding down), saturated.
Status convolve2D(const Image& src, const Image& dst, const ConvKernel& kernel,
                  const Border& border);
Status fixedFilter(const Image& src, const Image& dst, FixedFilter filter, const Border& border);

Status alphaComposite(const Image& a, const Image& b, const Image& dst, CompositeType type,
                      const Image* alphaA, const Image* alphaB);
Status alphaCompositeC(const Image& a, const Image& b, const Image& dst, CompositeType type,
                       std::uint8_t alphaA, std::uint8_t alphaB);

Status applyColorTwist(const Image& src, const Image& dst, const ColorTwist& twist, int offset = 0);
Status reduceBits(const Image& src, const Image& dst, int noise, Dither dither, int levels);

// The geometric warps in double precision, a pixel at a time (Sampler.h);
// these may also share memory between source and destination.
Status rotate(const Image& src, const Image& dst, double angleDegrees, Shift shift,
              Resampling resampling);
Status remap(const Image& src, const Image& xMap, const Image& yMap, const Image& dst,
             Resampling resampling);
Status warpPerspectiveQ(const Image& src, const Image& dst, const Quadrangle& quad,
                        WarpDirection direction, Resampling resampling);
Status warpBilinearQ(const Image& src, const Image& dst, const Quadrangle& quad,
                     WarpDirection direction, Resampling resampling);

}  // namespace q24::imaging::reference
