#pragma once

#include "kernels/planes/Plane.h"

namespace q24 {

// The weights of an apply through the contour: the contour plane copied into
// the weight plane (equal sizes, 1 channel), then, with `blur`, a k x k box
// mean in place, anchor (k - 1) >> 1, reading 0 beyond the image (so weights
// fall off towards the edges). k is used as given (3..15; 4 is a 4 x 4 box).
// False, with the weights untouched, when the planes do not fit.
bool contourWeights(const PlaneView& contour, const PlaneView& weight, bool blur, int k);

}  // namespace q24
