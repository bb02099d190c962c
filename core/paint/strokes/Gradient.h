#pragma once

#include <QPointF>

#include "kernels/planes/Plane.h"

namespace q24 {

class App;

// The ramp of a linear gradient dragged from `from` to `to` (image
// coordinates) into an 8-bit plane: 0 on the press side of the line through
// `from` across the drag, then rising by 255 / (the number of iso-lines
// between the two points) per iso-line up to 255. Iso-lines lie one pixel
// apart along the axis nearer the drag; a drag within 1 degree of an axis
// ramps whole columns or rows. False, and the plane untouched, when the
// points are less than 0.1 apart.
bool fillGradientRamp(const PlaneView& plane, QPointF from, QPointF to);

// "Linear Gradient" at the release: the ramp into the weight plane from the
// press to the release point and the merge over the whole image.
void linearGradient(App& app);

}  // namespace q24
