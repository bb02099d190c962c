#pragma once

#include <cstdint>

#include "kernels/planes/Plane.h"
#include "kernels/planes/Rect.h"

namespace q24 {

// The area a dab can touch, in stored rows and columns with exclusive ends:
// the corners' span grown by half the pen size, the filter margin and 2, each
// bound clamped into the plane. Rect::top/bottom are the first and end rows.
Rect dabBoxOf(int x0, int row0, int x1, int row1, int penSize, int filterMargin, int width,
              int height);

// Fills the box with `value` in both planes (the last dab of an unconnected
// jitter stroke).
void clearDabBox(const PlaneView& mask, const PlaneView& weight, const Rect& box,
                 std::uint8_t value);

// The weight filters of the brush, run over the dab box in this order.
struct WeightFilters {
  bool median = false;
  int medianSize = 3;
  bool close = false;
  int closeSize = 1;  // iterations
  bool blur = false;
  int blurSize = 3;

  bool any() const { return median || close || blur; }
};

// Median (square window, anchor (size - 1) / 2), close (3 x 3, `closeSize`
// iterations), then box blur over the box of the weight plane. Neighbours
// outside the box are the plane's own pixels; beyond the plane the edge
// repeats.
void applyWeightFilters(const PlaneView& weight, const Rect& box, const WeightFilters& filters);

}  // namespace q24
