#pragma once

#include <cstdint>

#include "kernels/color/ColorRecord.h"
#include "kernels/numerics/Random.h"

namespace q24 {

class App;

enum class SegmentMode {
  FreeHand,    // a line from (x0, y0) to (x1, y1)
  JitterHand,  // dabs around (x0, y0), jittered and repeated as the brush says
  SingleDab,   // one jitter-hand dab at (x0, y0) with no jitter
};

// "ColorVary": the same d = amount - random(2 amount) is added to each
// channel, clamped; a brightness jitter. Unchanged when amount is not > 0.
ColorRecord varyColour(ColorRecord colour, int amount, RandomGenerator& rng);

// value + nearest(f x value) - random(nearest(2 f x value)): a variation of
// about f x value either way. Unchanged when f is not > 0.
std::int64_t varyValue(std::int64_t value, double fraction, RandomGenerator& rng);

// Draws the stroke state's current segment with the current brush through the
// plot function. Pen size, step, capacity, the current colour and the segment
// are restored afterwards, so variations never accumulate.
void drawSegment(App& app, SegmentMode mode);

}  // namespace q24
