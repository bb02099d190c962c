#pragma once

#include <cstdint>

#include "kernels/numerics/Random.h"
#include "kernels/paint/Bgr.h"

namespace q24 {

inline constexpr int kRestrictionModes = 17;

// The colour restriction: which pixels a pass may change at all.
struct RestrictionSettings {
  int mode = 0;  // 0 = none, 1..16
  int epsilon = 0;
  Bgr foreground{255, 255, 255};
  Bgr background{0, 0, 0};
  Bgr rangeLow{0, 0, 0};
  Bgr rangeHigh{255, 255, 255};

  bool active() const { return mode != 0; }
};

// Whether the pixel (blue, green, red) may change. Mode 14 draws once per call.
bool passesRestriction(const RestrictionSettings& s, const std::uint8_t* pixel,
                       RandomGenerator& rng);

}  // namespace q24
