// The colour kernels for the baseline instruction set (SSE2 on x86-64).
#include <opencv2/core/hal/intrin.hpp>

#include "kernels/actions/ColourSimd.h"

#if CV_SIMD
#define Q24_SIMD_NAMESPACE baseline
#include "kernels/actions/simd/ColourSimdKernels.inl"
#endif

namespace q24::colour_simd {
#if !CV_SIMD
namespace {

int none(const AdjustSimdArgs&, const std::uint8_t*, std::uint8_t*, int) {
  return 0;
}
int noneColors(const LimitBounds&, const std::uint8_t*, std::uint8_t*, int) {
  return 0;
}
int noneLinear(const LinearRows&, int from, int, std::uint8_t*) {
  return from;
}

}  // namespace
#endif

// Built once on first call; its name tells which set was compiled in, "none" when OpenCV offers no
// SIMD here.
const Kernels& baselineKernels() {
#if CV_SIMD
  static const Kernels k{"baseline",    baseline::minMedMax, baseline::lmh,
                         baseline::hsv, baseline::minMax,    baseline::linear3x3};
#else
  static const Kernels k{"none", none, none, none, noneColors, noneLinear};
#endif
  return k;
}

}  // namespace q24::colour_simd
