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

using AdjustKernel = int (*)(const AdjustWork&, const std::uint8_t*, std::uint8_t*, int);
using ColorsKernel = int (*)(const ColorsWork&, const std::uint8_t*, std::uint8_t*, int);

struct Kernels {
  const char* name;
  AdjustKernel minMedMax;
  AdjustKernel lmh;
  AdjustKernel hsv;
  ColorsKernel minMax;
};

// The widest set this processor runs, chosen once.
const Kernels& kernels();

// Each set on its own, for the tests: the baseline always, AVX2 only when it
// was built and the processor has it (else nullptr).
const Kernels& baselineKernels();
const Kernels* avx2Kernels();

}  // namespace q24::colour_simd
