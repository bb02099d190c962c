#pragma once

#include "kernels/numerics/Random.h"
#include "kernels/paint/dabs/DabShapes.h"
#include "kernels/planes/Rect.h"
#include "kernels/surface/DrawingContext.h"

namespace q24 {

enum class ScratchKind : int {
  None = 0,
  LongLinesMesh = 1,
  ShortLinesMesh = 2,
  MachineGun = 3,
  RegularGrid = 4,
  SquaresMesh = 5,
};

struct ScratchBrush {
  ScratchKind kind = ScratchKind::None;
  int perArea = 10;   // scratches per 100 x 100 pixels of the dab box
  int thickness = 1;  // of the scratch pen
  int penSize = 1;
};

// The grid spacing of "Regular grid": nearest(200 / scratches per area); below 1
// (no scratches per area, or more than 400) there is no grid.
int scratchGridSpacing(int perArea);

// Scratches at full strength into the mask plane, so the merge pass leaves
// those pixels of this stroke unpainted. `box` is the dab box (stored rows);
// `area` the shape's rectangle, which grows by half the pen size. Everything
// is clipped to the plane.
void drawScratches(DrawingContext& mask, const ScratchBrush& brush, const Rect& box,
                   const Corners& area, RandomGenerator& rng);

}  // namespace q24
