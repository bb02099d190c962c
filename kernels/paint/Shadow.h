#pragma once

#include <cstdint>

#include "kernels/paint/Bgr.h"
#include "kernels/planes/Plane.h"
#include "kernels/planes/Rect.h"

namespace q24 {

enum class ShadowKind : int { None = 0, Drop = 1, DropDarkBorder = 2 };

struct ShadowSettings {
  ShadowKind kind = ShadowKind::None;
  int offsetX = 4;  // -100..100, columns to the right
  int offsetY = 4;  // -100..100, rows down on screen
  bool blur = false;
  int blurSize = 3;  // 3..9
  Bgr colour{0, 0, 0};
  int capacity = 100;  // percent
};

// Lays a shadow under what a pass has just painted: the mask plane over
// `bounds` (stored rows and columns, ends exclusive) holds what was merged.
// The shadow colour goes into the image through the scaled (and blurred) mask,
// moved by the offsets and cut at the image edges; then the painted pixels
// go back over it through the mask: blended for a drop shadow, laid "over" for
// a dark border, which darkens the shape's soft edges further.
void shadowStep(const PlaneView& image, const PlaneView& mask, Rect bounds,
                const ShadowSettings& s);

}  // namespace q24
