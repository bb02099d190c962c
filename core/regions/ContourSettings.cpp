/*
 * Declares the three contour settings as parameter rows: two flags that default to on, and a
 * kernel size limited to 3..15 that defaults to 3. All three rows are in reset group 20. Shared
 * parameter code uses each row's byte offset to clamp and reset the matching field of
 * ContourSettings.
 */
#include "core/regions/ContourSettings.h"

#include <cstddef>

namespace q24 {

std::span<const ParamDecl> contourParams() {
  using S = ContourSettings;
  constexpr int g = kContourResetGroup;
  // The table is built on the first call, and the span returned points into it for the rest of the
  // run.
  static const ParamDecl rows[] = {
      {.name = "clip",
       .control = "ContureClip",
       .caption = "Use as clipping contour",
       .type = ParamType::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 1,
       .offset = offsetof(S, clip),
       .resetGroup = g},
      {.name = "blur",
       .control = "ContureBlur",
       .caption = "Blur before action",
       .type = ParamType::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 1,
       .offset = offsetof(S, blur),
       .resetGroup = g},
      {.name = "blurKernel",
       .control = "BlurKernel",
       .caption = nullptr,
       .type = ParamType::Int,
       .min = 3,
       .max = 15,
       .defaultValue = 3,
       .offset = offsetof(S, blurKernel),
       .resetGroup = g},
  };
  return rows;
}

}  // namespace q24
