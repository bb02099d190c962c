#include "kernels/actions/ColourSimd.h"

namespace q24::colour_simd {

const Kernels& kernels() {
  static const Kernels& chosen = []() -> const Kernels& {
    if (const Kernels* wide = avx2Kernels()) return *wide;
    return baselineKernels();
  }();
  return chosen;
}

}  // namespace q24::colour_simd
