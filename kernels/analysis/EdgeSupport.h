#pragma once

// Helpers shared by the edge detectors; not for callers.

#include <algorithm>
#include <cstdint>

#include <opencv2/core.hpp>

#include "kernels/imaging/Image.h"
#include "kernels/paint/Limits.h"
#include "kernels/planes/Plane.h"

namespace q24::analysis::detail {

// Runs body(firstRow, endRow) over rows 0..rows-1 in bands of about
// `bandRows` rows, on OpenCV's threads (the imaging layer's pool).
template <class Body>
void forBands(int rows, int bandRows, Body&& body) {
  const int bands = std::max(1, (rows + bandRows - 1) / bandRows);
  if (bands == 1) {
    body(0, rows);
    return;
  }
  cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& r) {
    for (int b = r.start; b < r.end; ++b)
      body(int(std::int64_t(b) * rows / bands), int(std::int64_t(b + 1) * rows / bands));
  });
}

// Stored rows y0..y1-1 of a plane as an image with that region.
inline imaging::Image bandOf(const PlaneView& plane, int y0, int y1) {
  return imaging::withRoi(imaging::imageOf(plane), {0, y0, plane.width, y1 - y0, 0});
}
inline imaging::Image bandOf(const imaging::Image& image, int y0, int y1) {
  return imaging::withRoi(image, {0, y0, image.width, y1 - y0, 0});
}

// One row of `width` blue-green-red pixels to black and white in place.
void thresholdRow(std::uint8_t* row, int width, int threshold);

// The rounded luminance 0.3 R + 0.59 G + 0.11 B of `width` pixels.
void luminanceRow(const std::uint8_t* bgr, int width, std::uint8_t* out);

// contourDifference, each row then turned black and white with `threshold`
// unless it is negative.
void contourDifferenceRows(const PlaneView& source, const PlaneView& destination,
                           const ChannelLimits& limits, int threshold);

}  // namespace q24::analysis::detail
