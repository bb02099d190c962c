/*
 * Plain reference versions of the edge steps, for tests to compare the fast paths against.
 * threshold applies the same weighted test as the fast row code, one pixel at a time.
 * contourDifference keeps, per channel, the neighbour difference of largest magnitude. detectEdges
 * runs the chosen detector through the imaging layer's reference filters with a zero border, then
 * thresholds the destination in place.
 */
#pragma once

// Plain versions of the edge detectors' steps, one pixel at a time straight
// from their definitions, for the tests to hold the fast paths to.

#include <algorithm>
#include <cstdlib>

#include "kernels/analysis/EdgeDetectors.h"
#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/Convolution.h"
#include "kernels/imaging/Filters.h"
#include "kernels/imaging/Reference.h"

namespace q24::analysis::reference {

inline void threshold(const PlaneView& image, int threshold) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t* p = image.storedRow(y) + 3 * x;
      // The same weights and strict comparison as thresholdRow: byte 0 ×11, byte 1 ×59, byte 2 ×30
      // against 100 * threshold.
      const bool white = 30 * p[2] + 59 * p[1] + 11 * p[0] > 100 * threshold;
      p[0] = p[1] = p[2] = white ? 255 : 0;
    }
  }
}

inline void contourDifference(const PlaneView& source, const PlaneView& destination,
                              const ChannelLimits& limits) {
  // Coordinates are clamped, so a neighbour off the page repeats the edge pixel and contributes a
  // difference of 0.
  auto at = [&](int x, int r, int c) {
    x = std::clamp(x, 0, source.width - 1);
    r = std::clamp(r, 0, source.height - 1);
    return int(source.storedRow(r)[3 * x + c]);
  };
  // Rows +1, then 0, then -1 are checked in this fixed order. A later difference replaces the kept
  // one only if its magnitude is strictly larger, so ties go to the earlier neighbour: +5 at n = 0
  // beats -5 at n = 3.
  const int order[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  for (int r = 0; r < source.height; ++r) {
    for (int x = 0; x < source.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        int best = 0;
        for (int n = 0; n < 8; ++n) {
          const int d = at(x + order[n][0], r + order[n][1], c) - at(x, r, c);
          if (n == 0 || std::abs(d) > std::abs(best)) best = d;
        }
        // The signed difference goes through clampToLimits with this channel's lo and hi before it
        // is narrowed to a byte.
        destination.storedRow(r)[3 * x + c] =
            std::uint8_t(clampToLimits(best, limits.lo[std::size_t(c)], limits.hi[std::size_t(c)]));
      }
    }
  }
}

// Detectors 1 to 8: every step over the whole image through the imaging
// layer's plain versions, then the plain threshold.
inline void detectEdges(const PlaneView& source, const PlaneView& destination,
                        const EdgeParams& params, const ChannelLimits& limits) {
  using namespace imaging;
  const Border border = Border::constant(0);
  const Image in = imageOf(source);
  const Image out = imageOf(destination);
  // Holds the first step's output for the two-step detectors and the smoothed input for
  // Difference.
  const OwnedImage temporary = allocateImage(source.width, source.height, 3);
  // A square k×k box anchored at (k - 1) / 2: k = 3 and k = 4 both anchor at 1.
  auto box = [](int k) { return KernelBox{k, k, (k - 1) / 2, (k - 1) / 2}; };
  switch (params.detector) {
    case EdgeDetector::ShenCastan:
      // Returns before the threshold step, so the destination is left exactly as it was.
      return;
    case EdgeDetector::SobelHorizontal:
    case EdgeDetector::SobelVertical:
      imaging::reference::fixedFilter(in, out,
                                      params.detector == EdgeDetector::SobelHorizontal
                                          ? FixedFilter::SobelHorizontal
                                          : FixedFilter::SobelVertical,
                                      border);
      break;
    case EdgeDetector::LaplaceGauss3:
      imaging::reference::fixedFilter(in, temporary, FixedFilter::Gauss3x3, border);
      imaging::reference::fixedFilter(temporary, out, FixedFilter::Laplace3x3, border);
      break;
    case EdgeDetector::LaplaceGauss5:
      imaging::reference::fixedFilter(in, temporary, FixedFilter::Gauss5x5, border);
      imaging::reference::fixedFilter(temporary, out, FixedFilter::Laplace5x5, border);
      break;
    case EdgeDetector::Contour7: {
      // A 7x7 kernel: the 24 border cells are 1 and the 25 inner cells -1, so the weights sum to
      // -1.
      std::vector<std::int32_t> values(49, -1);
      for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 7; ++i)
          if (i == 0 || i == 6 || j == 0 || j == 6) values[std::size_t(j * 7 + i)] = 1;
      imaging::reference::convolve2D(in, out, createConvKernel(7, 7, 3, 3, values, 0), border);
      break;
    }
    case EdgeDetector::Difference: {
      // smoothed refers to the temporary's storage.
      const Image smoothed = temporary.image();
      switch (params.differenceSmoothing) {
        case DifferenceSmoothing::Rigid:
          imaging::copy(in, smoothed);
          break;
        case DifferenceSmoothing::Gauss3:
          imaging::reference::fixedFilter(in, smoothed, FixedFilter::Gauss3x3, border);
          break;
        case DifferenceSmoothing::Gauss5:
          imaging::reference::fixedFilter(in, smoothed, FixedFilter::Gauss5x5, border);
          break;
        case DifferenceSmoothing::Blur:
          imaging::reference::blur(in, smoothed, box(params.differenceBlur), border);
          break;
      }
      // Wraps the smoothed image as a three-channel PlaneView. contourDifference then writes the
      // destination directly, bypassing out.
      contourDifference({smoothed.data, smoothed.width, smoothed.height, 3, smoothed.stride},
                        destination, limits);
      break;
    }
    case EdgeDetector::LaplaceMedian:
      imaging::reference::medianFilter(in, temporary, box(params.medianKernel), border);
      imaging::reference::fixedFilter(
          temporary, out, params.laplacian5 ? FixedFilter::Laplace5x5 : FixedFilter::Laplace3x3,
          border);
      break;
    case EdgeDetector::HiPassBlur:
      imaging::reference::blur(in, temporary, box(params.highPassBlur), border);
      imaging::reference::fixedFilter(
          temporary, out, params.highPass5 ? FixedFilter::HighPass5x5 : FixedFilter::HighPass3x3,
          border);
      break;
  }
  // Every detector except ShenCastan reaches this point, and its output is thresholded in place.
  threshold(destination, params.threshold);
}

}  // namespace q24::analysis::reference
