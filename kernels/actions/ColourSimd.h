#pragma once

#include <cstdint>

#include "kernels/actions/ColourAdjust.h"
#include "kernels/actions/ColourExchange.h"

// The per-pixel colour operations a register of pixels at a time, with the
// SIMD types of OpenCV's universal intrinsics, built once for the baseline
// instruction set and once for AVX2. Each does the largest multiple of its
// register width of the n pixels and returns how many it did; the block
// kernels do the rest. Bit for bit the results of the block kernels.
namespace q24::colour_simd {

// What the kernels read of an apply, in plain arrays: the AVX2 build must
// call no function outside its own namespace (an inline function it emitted
// could be the copy the whole program links).
struct AdjustSimdArgs {
  std::int32_t k[3];         // the first, second and third K
  std::int16_t maxSteps[3];  // the steps with "Max %" (reference 255)
  float amounts[3];
  bool maxMode;
  LimitBounds bounds;
};
AdjustSimdArgs simdArgsOf(const AdjustWork& work);

using AdjustKernel = int (*)(const AdjustSimdArgs&, const std::uint8_t*, std::uint8_t*, int);
using ColorsKernel = int (*)(const LimitBounds&, const std::uint8_t*, std::uint8_t*, int);

// "Linear" 3x3 over the interleaved bytes [from, to) of a row (a byte's left
// and right neighbours are 3 bytes away), for coefficients whose sums fit 16
// bits (sum of |k| times 255 below 32768) and the limits 0..255: trunc(S /
// div) + bias, saturated to a byte, into out[j - outBase]. Returns the byte
// index it reached.
struct LinearRows {
  std::int16_t k[9];
  std::int32_t div;
  std::int32_t bias;
  const std::uint8_t* above;
  const std::uint8_t* centre;
  const std::uint8_t* below;
  int outBase;  // `out` holds the bytes from this index on
};
using LinearKernel = int (*)(const LinearRows&, int from, int to, std::uint8_t* out);

struct Kernels {
  const char* name;
  AdjustKernel minMedMax;
  AdjustKernel lmh;
  AdjustKernel hsv;
  ColorsKernel minMax;
  LinearKernel linear3x3;
};

// The widest set this processor runs, chosen once.
const Kernels& kernels();

// Each set on its own, for the tests: the baseline always, AVX2 only when it
// was built and the processor has it (else nullptr).
const Kernels& baselineKernels();
const Kernels* avx2Kernels();

}  // namespace q24::colour_simd
