#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kernels/paint/dabs/Falloff.h"
#include "kernels/paint/dabs/StepRhythm.h"
#include "kernels/planes/Plane.h"
#include "kernels/surface/DrawingContext.h"

namespace q24 {

// The hard pen of radius r at one stamp in the context's colour: a disc, or
// with the round flag off the square from (x - r, row - r) to (x + r, row + r).
void hardStamp(DrawingContext& plane, int x, int row, int radius, bool round);

// The soft line as the rings draw it: every ring from the outer one inwards
// laid at every stamp in its strength, each ring overwriting what the larger
// ones left. The reference for softLineSwept().
void softLineByRings(DrawingContext& plane, const SoftRings& rings, bool round,
                     std::span<const StampPoint> stamps);

// Working memory of softLineSwept(), kept by the caller from segment to segment.
struct SweptScratch {
  std::vector<std::int32_t> keys;       // per column of the row being built
  std::vector<std::int32_t> offsetKey;  // per horizontal offset -outer..outer
  std::vector<int> halfWidth;           // per vertical offset 0..outer
  std::vector<std::uint8_t> lut;        // key -> strength
};

// The same end result as softLineByRings() in one pass over the rings' box.
// The rings are overwritten from the outside in, so a pixel ends with the
// strength of the smallest drawn ring that covers it at any stamp; ring n
// covers a pixel at offset (dx, dy) from a stamp exactly when
// dx^2 + dy^2 <= n (n + 1) (the disc rasteriser's rule), or max(|dx|, |dy|) <= n
// for square pens. Each row keeps the least such key over the stamps, then a
// table turns keys into strengths.
void softLineSwept(const PlaneView& plane, const SoftRings& rings, bool round,
                   std::span<const StampPoint> stamps, SweptScratch& scratch);

}  // namespace q24
