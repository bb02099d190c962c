/*
 * Converts an adjust's work into plain arrays for the SIMD colour kernels, and on first call picks
 * the AVX2 kernel set if it exists, else the baseline.
 */
#include "kernels/actions/ColourSimd.h"

namespace q24::colour_simd {

AdjustSimdArgs simdArgsOf(const AdjustWork& w) {
  AdjustSimdArgs a{};
  for (std::size_t i = 0; i < 3; ++i) {
    a.k[i] = std::int32_t(w.k[i]);
    a.maxSteps[i] = std::int16_t(w.steps[i][255]);
    a.amounts[i] = float(w.amounts[i]);
  }
  a.maxMode = w.maxMode;
  a.bounds = w.bounds;
  return a;
}

const Kernels& kernels() {
  static const Kernels& chosen = []() -> const Kernels& {
    if (const Kernels* wide = avx2Kernels()) return *wide;
    return baselineKernels();
  }();
  return chosen;
}

}  // namespace q24::colour_simd
