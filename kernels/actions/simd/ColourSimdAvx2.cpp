// The colour kernels for AVX2, chosen at run time on processors that have
// it. Built with -mavx2 (and no FMA, so every float operation rounds as the
// baseline's does); OpenCV's intrinsics are told the instruction sets outright
// and put into their own namespace, apart from the baseline ones. Nothing
// here may call a function from outside that namespace and its own (the
// kernels take plain arrays, not std::array): an inline function compiled
// here could become the copy the whole program links, AVX2 instructions and
// all.
#if defined(__AVX2__)
#include <immintrin.h>
#define CV_CPU_DISPATCH_MODE AVX2
#define CV_SSE3 1
#define CV_SSSE3 1
#define CV_SSE4_1 1
#define CV_SSE4_2 1
#define CV_POPCNT 1
#define CV_AVX 1
#define CV_AVX2 1
#include <opencv2/core/hal/intrin.hpp>
#endif

#include "kernels/actions/ColourSimd.h"

#if defined(__AVX2__)
#define Q24_SIMD_NAMESPACE avx2
#include "kernels/actions/simd/ColourSimdKernels.inl"
#endif

namespace q24::colour_simd {

const Kernels* avx2Kernels() {
#if defined(__AVX2__)
  static const bool present = __builtin_cpu_supports("avx2");
  static const Kernels k{"avx2",    avx2::minMedMax, avx2::lmh,
                         avx2::hsv, avx2::minMax,    avx2::linear3x3};
  return present ? &k : nullptr;
#else
  return nullptr;
#endif
}

}  // namespace q24::colour_simd
