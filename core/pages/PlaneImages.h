#pragma once

#include <QImage>

#include "kernels/planes/Plane.h"

namespace q24 {

// A 24-bit picture of a 3-channel plane, rows top-down; a null picture when
// the plane is not a 3-channel one or the memory cannot be had.
QImage imageFromPlane(const PlaneView& plane);
// Any picture into a 3-channel plane of its size (alpha dropped). False when
// the sizes differ or the conversion fails.
bool copyImageToPlane(const QImage& image, const PlaneView& plane);
// A picture as a new 3-channel plane; an empty plane for a null picture.
// Throws std::bad_alloc when the memory cannot be had.
PlaneBuffer planeFromImage(const QImage& image);

}  // namespace q24
