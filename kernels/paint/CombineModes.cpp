/*
 * Mode names for lists, and the run-time combine entry point, which dispatches once through
 * withCombineMode to the matching combineAs<M>.
 */
#include "kernels/paint/CombineModes.h"

#include <array>

#include "kernels/paint/CombineKernels.h"

namespace q24 {

const char* combineModeName(CombineMode mode) {
  static constexpr std::array<const char*, kCombineModes> kNames{
      "Normal", "XOR",      "AND",    "OR",     "ADD",       "SUB",      "cADD",      "cSUB",
      "Higher", "Lower",    "Mean",   "MinMax", "Random",    "Equalize", "Burn",      "sADD",
      "sSUB",   "Multiply", "Modulo", "A x B",  "Intensity", "Bump",     "Bump color"};
  const int i = int(mode);
  // Values outside 0..kCombineModes - 1 are never used as an index into the table.
  return i >= 0 && i < kCombineModes ? kNames[std::size_t(i)] : "";
}

void combine(CombineMode mode, std::uint8_t* pixel, std::uint8_t* colour, bool write,
             const CombineSettings& s, RandomGenerator& rng) {
  combine_detail::withCombineMode(
      mode, [&]<CombineMode M>() { combine_detail::combineAs<M>(pixel, colour, write, s, rng); });
}

}  // namespace q24
