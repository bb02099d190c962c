#pragma once

#include "kernels/actions/WarpGeometry.h"

namespace q24 {

// "5.   Warp image": the panel's values, kept between uses (not stored). The
// strength and its preset are kept per kind; `strength` holds the "Custom"
// value the presets leave alone.
struct WarpOptions {
  int kind = 0;
  int strength[warp::kKinds] = {};
  int preset[warp::kKinds] = {};  // 0 "Strong", 1 "Medium", 2 "Week", 3 "Custom"
  bool antialias = true;
  bool backFilled = false;
  int waves = 0;  // 0 vertical, 1 horizontal
  // The drag of `quorvia24 apply` (column, row from the top).
  int start[2] = {};
  int end[2] = {};
};

}  // namespace q24
