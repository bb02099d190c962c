#pragma once

#include <span>

#include "core/settings/ParamDecl.h"

namespace q24 {

// One set for all pages, reset at every start (group 20), never stored.
struct ContourSettings {
  bool clip = true;    // strokes stop at the contour
  bool blur = true;    // blur the weights before "Apply action on contour"
  int blurKernel = 3;  // width and height of that blur
};

inline constexpr int kContourResetGroup = 20;

std::span<const ParamDecl> contourParams();

}  // namespace q24
