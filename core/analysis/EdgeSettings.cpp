/*
 * Holds the edge detector's display names and batch keys, plus one declaration row per
 * EdgeSettings field. Each row gives the field's range, default value, control name, reset group
 * and byte offset, and clampParams and resetParams use these rows. Static asserts make the build
 * fail if either name list's length differs from the kernel's detector count. edgeParam finds a
 * row by its field name, and defaultEdgeThreshold passes the clamped parameters to the kernel.
 */
#include "core/analysis/EdgeSettings.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "core/analysis/EdgePass.h"
#include "kernels/analysis/EdgeDetectors.h"

namespace q24 {
namespace {

// Entry i is the name for detector value i. This array is also the item list of the "detector"
// row.
constexpr const char* kDetectorNames[] = {
    "Shen-Castan ISEF",  "Sobel 3x3 horizontal", "Sobel 3x3 vertical",
    "Laplace-Gauss 3x3", "Laplace-Gauss 5x5",    "Contour 7x7",
    "Cotour Difference", "Laplace-Median",       "HiPass-Blur"};
// Uses the same index order as kDetectorNames, so a key and a display name with the same index
// pick the same detector.
constexpr const char* kDetectorKeys[] = {"isef",       "sobel-h",        "sobel-v",
                                         "log3",       "log5",           "contour7",
                                         "difference", "laplace-median", "hipass-blur"};
static_assert(std::size(kDetectorNames) == analysis::kEdgeDetectorCount);
static_assert(std::size(kDetectorKeys) == analysis::kEdgeDetectorCount);

// Has four entries for difference values 0 through 3, matching that row's 0..3 range.
constexpr const char* kDifferenceItems[] = {"Rigid edges", "Gauss 3x3 smoothing",
                                            "Gauss 5x5 smoothing", "Blur with kernel:"};
constexpr const char* kLaplacianItems[] = {"Laplacian 3x3", "Laplacian 5x5"};
constexpr const char* kHighPassItems[] = {"High Pass 3x3", "High Pass 5x5"};

}  // namespace

// The span points at a namespace-scope array, so it stays valid for the whole run.
std::span<const char* const> edgeDetectorNames() {
  return kDetectorNames;
}

std::span<const char* const> edgeDetectorKeys() {
  return kDetectorKeys;
}

// The table is a function-local static, built on the first call, so every returned span refers to
// the same rows. Each default equals the EdgeSettings member initializer, and the detector maximum
// of 8 is the last index of the 9-name list. The offset of each row tells the generic parameter
// code where its field sits inside EdgeSettings.
std::span<const ParamDecl> edgeParams() {
  using S = EdgeSettings;
  using T = ParamType;
  // Every row belongs to reset group 27, the group that registerEdgeSettings registers.
  constexpr int g = kEdgeResetGroup;
  static const ParamDecl rows[] = {
      {.name = "detector",
       .control = "Edges_LB1",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = 8,
       .defaultValue = 0,
       .offset = offsetof(S, detector),
       .items = kDetectorNames,
       .resetGroup = g},
      {.name = "smoothing",
       .control = "SmoothEdit",
       .caption = "Smoothing factor:",
       .type = T::Int,
       .min = 0,
       .max = 100,
       .defaultValue = 90,
       .offset = offsetof(S, smoothing),
       .resetGroup = g},
      {.name = "window",
       .control = "WinSizeEdit",
       .caption = "Adaptive gradient window:",
       .type = T::Int,
       .min = 0,
       .max = 100,
       .defaultValue = 7,
       .offset = offsetof(S, window),
       .resetGroup = g},
      {.name = "thinning",
       .control = "ThinEdit",
       .caption = "Thinning factor:",
       .type = T::Int,
       .min = 0,
       .max = 100,
       .defaultValue = 0,
       .offset = offsetof(S, thinning),
       .resetGroup = g},
      {.name = "hysteresis",
       .control = "HysteraChk",
       .caption = "Perform Hysteresis thresholding",
       .type = T::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 1,
       .offset = offsetof(S, hysteresis),
       .resetGroup = g},
      {.name = "threshold",
       .control = "ThreshEdit",
       .caption = "Threshold",
       .type = T::Int,
       .min = 0,
       .max = 255,
       .defaultValue = 3,
       .offset = offsetof(S, threshold),
       .widget = ParamWidget::SpinTrack,
       .track = "ThreshTrack",
       .resetGroup = g},
      {.name = "difference",
       .control = "EdgeDiff_rbt",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = 3,
       .defaultValue = 0,
       .offset = offsetof(S, difference),
       .items = kDifferenceItems,
       .widget = ParamWidget::Radio,
       .resetGroup = g},
      {.name = "differenceBlur",
       .control = "EdgeDiffEdit",
       .caption = nullptr,
       .type = T::Int,
       .min = 3,
       .max = 9,
       .defaultValue = 3,
       .offset = offsetof(S, differenceBlur),
       .resetGroup = g},
      {.name = "laplacian",
       .control = "EdgeLap_rbt",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = 1,
       .defaultValue = 1,
       .offset = offsetof(S, laplacian),
       .items = kLaplacianItems,
       .widget = ParamWidget::Radio,
       .resetGroup = g},
      {.name = "median",
       .control = "EdgeMedEdit",
       .caption = "Median kernel:",
       .type = T::Int,
       .min = 3,
       .max = 15,
       .defaultValue = 9,
       .offset = offsetof(S, median),
       .resetGroup = g},
      {.name = "highPass",
       .control = "EdgeHP_rbt",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = 1,
       .defaultValue = 0,
       .offset = offsetof(S, highPass),
       .items = kHighPassItems,
       .widget = ParamWidget::Radio,
       .resetGroup = g},
      {.name = "highPassBlur",
       .control = "EdgeBlurEdit",
       .caption = "Blur kernel:",
       .type = T::Int,
       .min = 3,
       .max = 15,
       .defaultValue = 3,
       .offset = offsetof(S, highPassBlur),
       .resetGroup = g},
  };
  // The 12-element array converts to the returned span.
  return rows;
}

// Does a linear strcmp search over the rows, so `name` must be a non-null C string. A name that
// matches no row throws std::out_of_range, with the name as its message.
const ParamDecl& edgeParam(const char* name) {
  for (const ParamDecl& d : edgeParams())
    if (std::strcmp(d.name, name) == 0) return d;
  throw std::out_of_range(name);
}

int defaultEdgeThreshold(const EdgeSettings& s) {
  // The settings pass through edgeParamsOf, so an out-of-range value is clamped first. For
  // example, detector 12 is treated as 8.
  return analysis::defaultThreshold(edgeParamsOf(s));
}

}  // namespace q24
