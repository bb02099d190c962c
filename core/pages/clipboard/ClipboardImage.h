#pragma once

#include <QImage>

#include "kernels/planes/Plane.h"

namespace q24 {

// A 24-bit picture of a 3-channel plane, rows top-down, for the clipboard.
QImage imageFromPlane(const PlaneView& plane);
// A clipboard picture as a 3-channel plane (alpha dropped); an empty plane for
// a null picture. Throws std::bad_alloc when the memory cannot be had.
PlaneBuffer planeFromImage(const QImage& image);

}  // namespace q24
