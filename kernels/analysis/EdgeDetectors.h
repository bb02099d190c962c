#pragma once

#include <cstdint>

#include "kernels/imaging/Image.h"
#include "kernels/paint/Limits.h"
#include "kernels/planes/Plane.h"

// The nine edge detectors. Each reads a 3-channel source plane (the page's
// backup) and writes white edges on black into a 3-channel destination plane
// of the same size (the page's image). The source is never written.
namespace q24::analysis {

enum class EdgeDetector : int {
  ShenCastan = 0,
  SobelHorizontal = 1,
  SobelVertical = 2,
  LaplaceGauss3 = 3,
  LaplaceGauss5 = 4,
  Contour7 = 5,
  Difference = 6,
  LaplaceMedian = 7,
  HiPassBlur = 8,
};
inline constexpr int kEdgeDetectorCount = 9;

// Smoothing before "Cotour Difference".
enum class DifferenceSmoothing : int { Rigid = 0, Gauss3 = 1, Gauss5 = 2, Blur = 3 };

struct EdgeParams {
  EdgeDetector detector = EdgeDetector::ShenCastan;
  int smoothing = 90;  // ISEF: b = smoothing * 0.01, 0..100
  int window = 7;      // ISEF adaptive gradient window, 0..100
  int thinning = 0;    // ISEF thinning factor, 0..100
  bool hysteresis = true;
  int threshold = 3;  // 0..255
  DifferenceSmoothing differenceSmoothing = DifferenceSmoothing::Rigid;
  int differenceBlur = 3;  // 3..9
  bool laplacian5 = true;  // "Laplace-Median": 5x5 (else 3x3)
  int medianKernel = 9;    // 3..15
  bool highPass5 = false;  // "HiPass-Blur": 5x5 (else 3x3)
  int highPassBlur = 3;    // 3..15
};

// One detector pass: `source` -> `destination` (3 channels, equal sizes).
// `limits` are the lower and upper colour limits "Cotour Difference" clamps
// into. False when the planes do not fit or memory for the page-size
// temporary cannot be had; the destination is then unchanged.
bool detectEdges(const PlaneView& source, const PlaneView& destination, const EdgeParams& params,
                 const ChannelLimits& limits);

// Black and white in place: (255, 255, 255) exactly where
// 30 R + 59 G + 11 B > 100 * threshold, else (0, 0, 0).
void thresholdToBlackWhite(const PlaneView& image, int threshold);

// "Cotour Difference" without its smoothing and threshold: per pixel and
// channel the neighbour - centre difference of largest magnitude among the 8
// neighbours (border replicated; ties to the first in the order (x-1, r+1),
// (x, r+1), (x+1, r+1), (x-1, r), (x+1, r), (x-1, r-1), (x, r-1), (x+1, r-1),
// r the stored row), clamped into the limits. The planes must not overlap.
void contourDifference(const PlaneView& source, const PlaneView& destination,
                       const ChannelLimits& limits);

// Shen-Castan ISEF over the source's luminance; destination white on edges,
// black elsewhere. ratio = (255 - threshold) / 255.
bool shenCastan(const PlaneView& source, const PlaneView& destination, const EdgeParams& params);

// The "Default value" threshold of a detector with its current options.
int defaultThreshold(const EdgeParams& params);

}  // namespace q24::analysis
