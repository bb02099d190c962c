#pragma once

#include <span>

#include "core/settings/ParamDecl.h"

namespace q24 {

// The edge detectors' settings: one set, reset at every start (group 27),
// never stored. Field names follow the detectors' option pages.
struct EdgeSettings {
  int detector = 0;  // 0..8, as the detector list orders them
  int smoothing = 90;
  int window = 7;
  int thinning = 0;
  bool hysteresis = true;
  int threshold = 3;
  int difference = 0;  // 0 rigid, 1 Gauss 3x3, 2 Gauss 5x5, 3 box blur
  int differenceBlur = 3;
  int laplacian = 1;  // 0 3x3, 1 5x5
  int median = 9;
  int highPass = 0;  // 0 3x3, 1 5x5
  int highPassBlur = 3;
};

inline constexpr int kEdgeResetGroup = 27;

// The detector list's texts, in index order.
std::span<const char* const> edgeDetectorNames();
// Short names for the batch command ("isef", "sobel-h", ...), in index order.
std::span<const char* const> edgeDetectorKeys();

std::span<const ParamDecl> edgeParams();
const ParamDecl& edgeParam(const char* name);

// What "Default value" puts into the threshold for the settings' detector and
// options.
int defaultEdgeThreshold(const EdgeSettings& s);

}  // namespace q24
