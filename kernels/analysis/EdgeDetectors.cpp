/*
 * Runs one edge-detection pass from a 3-channel source plane into an equal-sized destination and
 * turns the result black and white. detectEdges checks the planes and catches allocation failure,
 * and run picks the detector. Single-filter detectors go through finishInBands, which filters and
 * then thresholds each row band in turn. Two-pass detectors go through twoPasses, which keeps a
 * small temporary per band instead of a page-size one. Bands can run on several threads and report
 * failure through a shared atomic flag.
 */
#include "kernels/analysis/EdgeDetectors.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

#include "kernels/analysis/EdgeSupport.h"
#include "kernels/imaging/Convolution.h"
#include "kernels/imaging/Filters.h"

namespace q24::analysis {

namespace {

using imaging::Border;
using imaging::FixedFilter;
using imaging::Image;
using imaging::KernelBox;
using imaging::OwnedImage;
using imaging::Status;

constexpr Border kBorder = Border::constant(0);
// Rows filtered and thresholded together while they are still in the cache.
constexpr int kBandRows = 32;
// Rows of a two-pass detector's temporary, besides those its second pass
// reads around them.
constexpr int kTemporaryRows = 64;

// The byte spans are half-open, so planes that only touch end to start do not count as
// overlapping.
bool overlap(const PlaneView& a, const PlaneView& b) {
  return a.data < b.data + b.byteSize() && b.data < a.data + a.byteSize();
}

// A centred k x k window; even sizes sit one further right and up.
KernelBox centredBox(int k) {
  // The third and fourth values are both (k - 1) / 2, for example 1 for k = 3 and also 1 for k =
  // 4.
  return {k, k, (k - 1) / 2, (k - 1) / 2};
}

// `last` (input band -> destination band) in row bands, each band turned
// black and white while it is still in the cache.
template <class Stage>
bool finishInBands(const Image& input, const PlaneView& destination, int threshold, Stage last) {
  // The flag is atomic because forBands may run bands concurrently. A failing band skips its own
  // threshold, but the other bands still run.
  std::atomic<bool> ok = true;
  detail::forBands(destination.height, kBandRows, [&](int y0, int y1) {
    if (last(detail::bandOf(input, y0, y1), detail::bandOf(destination, y0, y1)) != Status::Ok) {
      ok = false;
      return;
    }
    for (int y = y0; y < y1; ++y)
      detail::thresholdRow(destination.storedRow(y), destination.width, threshold);
  });
  return ok;
}

bool fixedThenThreshold(const PlaneView& source, const PlaneView& destination, FixedFilter filter,
                        int threshold) {
  return finishInBands(imaging::imageOf(source), destination, threshold,
                       [&](const Image& in, const Image& out) {
                         return imaging::fixedFilter(in, out, filter, kBorder);
                       });
}

// `first` (source -> temporary), then the fixed filter `second` (temporary
// -> destination) and the threshold, band by band: each band's temporary
// holds its rows and the `reach` rows around them that `second` reads, so
// it stays in the cache and the result is the one a page-size temporary
// gives.
template <class Stage>
bool twoPasses(const PlaneView& source, const PlaneView& destination, Stage first,
               FixedFilter second, int threshold) {
  // Half the second kernel's size, rounded down; for example a size of 5 gives reach 2.
  const int reach = imaging::fixedKernel(second).size / 2;
  const int height = source.height;
  std::atomic<bool> ok = true;
  // Each outer band of 192 rows allocates one temporary and reuses it for up to three inner bands
  // of 64 rows.
  detail::forBands(height, 3 * kTemporaryRows, [&](int y0, int y1) {
    // The height is 64 + 2 * reach, so the inner band and reach rows on each side fit. It can stay
    // uninitialised because the first pass writes every row it covers.
    const OwnedImage rows = OwnedImage::uninitialised(source.width, kTemporaryRows + 2 * reach, 3);
    for (int b0 = y0; b0 < y1; b0 += kTemporaryRows) {
      const int b1 = std::min(y1, b0 + kTemporaryRows);
      // This is clipped at the image edges. For example, with reach 2, b0 = 64 and b1 = 128 give
      // t0 = 62 and t1 = 130: 68 rows, with the band starting at temporary row 2.
      const int t0 = std::max(0, b0 - reach);
      const int t1 = std::min(height, b1 + reach);
      Image temporary = rows.image();
      // The height shrinks to t1 - t0, so the first pass writes exactly the source rows it is
      // given.
      temporary.height = t1 - t0;
      const Image band = imaging::withRoi(temporary, {0, b0 - t0, source.width, b1 - b0, 0});
      // If the first pass fails, the || skips the second pass.
      if (first(detail::bandOf(source, t0, t1), temporary) != Status::Ok ||
          imaging::fixedFilter(band, detail::bandOf(destination, b0, b1), second, kBorder) !=
              Status::Ok) {
        ok = false;
        return;
      }
      // The threshold runs only after both passes have written this inner band.
      for (int y = b0; y < b1; ++y)
        detail::thresholdRow(destination.storedRow(y), destination.width, threshold);
    }
  });
  return ok;
}

const imaging::ConvKernel& contourKernel() {
  // The static local is built once, on first use; C++ makes that initialisation thread-safe.
  static const imaging::ConvKernel kernel = [] {
    // A ring of 24 ones around a 5x5 block of 25 minus ones, so the kernel sums to -1.
    std::vector<std::int32_t> values(49, -1);
    for (int j = 0; j < 7; ++j)
      for (int i = 0; i < 7; ++i)
        if (i == 0 || i == 6 || j == 0 || j == 6) values[std::size_t(j * 7 + i)] = 1;
    return imaging::createConvKernel(7, 7, 3, 3, values, 0);
  }();
  return kernel;
}

bool contourDifferenceDetector(const PlaneView& source, const PlaneView& destination,
                               const EdgeParams& params, const ChannelLimits& limits) {
  // Rigid reads the source directly and needs no page-size temporary.
  if (params.differenceSmoothing == DifferenceSmoothing::Rigid) {
    detail::contourDifferenceRows(source, destination, limits, params.threshold);
    return true;
  }
  // This page-size allocation may throw std::bad_alloc, which detectEdges turns into false.
  const OwnedImage smoothed = OwnedImage::uninitialised(source.width, source.height, 3);
  const Image in = imaging::imageOf(source);
  const Image& out = smoothed.image();
  Status status = Status::Ok;
  switch (params.differenceSmoothing) {
    case DifferenceSmoothing::Gauss3:
      status = imaging::fixedFilter(in, out, FixedFilter::Gauss3x3, kBorder);
      break;
    case DifferenceSmoothing::Gauss5:
      status = imaging::fixedFilter(in, out, FixedFilter::Gauss5x5, kBorder);
      break;
    // Blur and any value not listed get a centred box blur of differenceBlur.
    default:
      status = imaging::blur(in, out, centredBox(params.differenceBlur), kBorder);
      break;
  }
  if (status != Status::Ok) return false;
  // The smoothed image is wrapped as a plane, so the difference reads smoothed pixels.
  const PlaneView view{out.data, out.width, out.height, 3, out.stride};
  detail::contourDifferenceRows(view, destination, limits, params.threshold);
  return true;
}

bool run(const PlaneView& source, const PlaneView& destination, const EdgeParams& params,
         const ChannelLimits& limits) {
  const int threshold = params.threshold;
  switch (params.detector) {
    case EdgeDetector::ShenCastan:
      return shenCastan(source, destination, params);
    case EdgeDetector::SobelHorizontal:
      return fixedThenThreshold(source, destination, FixedFilter::SobelHorizontal, threshold);
    case EdgeDetector::SobelVertical:
      return fixedThenThreshold(source, destination, FixedFilter::SobelVertical, threshold);
    case EdgeDetector::LaplaceGauss3:
    case EdgeDetector::LaplaceGauss5: {
      // The flag picks the Gauss size and the matching Laplace size together.
      const bool five = params.detector == EdgeDetector::LaplaceGauss5;
      const FixedFilter gauss = five ? FixedFilter::Gauss5x5 : FixedFilter::Gauss3x3;
      return twoPasses(
          source, destination,
          [&](const Image& in, const Image& out) {
            return imaging::fixedFilter(in, out, gauss, kBorder);
          },
          five ? FixedFilter::Laplace5x5 : FixedFilter::Laplace3x3, threshold);
    }
    case EdgeDetector::Contour7:
      return finishInBands(imaging::imageOf(source), destination, threshold,
                           [](const Image& in, const Image& out) {
                             return imaging::convolve2D(in, out, contourKernel(), kBorder);
                           });
    case EdgeDetector::Difference:
      return contourDifferenceDetector(source, destination, params, limits);
    case EdgeDetector::LaplaceMedian:
      return twoPasses(
          source, destination,
          [&](const Image& in, const Image& out) {
            return imaging::medianFilter(in, out, centredBox(params.medianKernel), kBorder);
          },
          params.laplacian5 ? FixedFilter::Laplace5x5 : FixedFilter::Laplace3x3, threshold);
    case EdgeDetector::HiPassBlur:
      return twoPasses(
          source, destination,
          [&](const Image& in, const Image& out) {
            return imaging::blur(in, out, centredBox(params.highPassBlur), kBorder);
          },
          params.highPass5 ? FixedFilter::HighPass5x5 : FixedFilter::HighPass3x3, threshold);
  }
  // A detector value outside the enum ends here, before anything is written.
  return false;
}

}  // namespace

// Every check runs before anything is written, so a refused call leaves the destination untouched.
bool detectEdges(const PlaneView& source, const PlaneView& destination, const EdgeParams& params,
                 const ChannelLimits& limits) {
  if (!source.valid() || !destination.valid() || source.channels != 3 ||
      destination.channels != 3 || source.width != destination.width ||
      source.height != destination.height || overlap(source, destination))
    return false;
  // Allocation failure in any detector's temporaries becomes false instead of escaping.
  try {
    return run(source, destination, params, limits);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// These are per-detector starting values for the threshold. Difference, LaplaceMedian and
// HiPassBlur also depend on their smoothing or kernel-size option.
int defaultThreshold(const EdgeParams& params) {
  switch (params.detector) {
    case EdgeDetector::ShenCastan:
      return 3;
    case EdgeDetector::SobelHorizontal:
    case EdgeDetector::SobelVertical:
      return 16;
    case EdgeDetector::LaplaceGauss3:
      return 32;
    case EdgeDetector::LaplaceGauss5:
      return 64;
    case EdgeDetector::Contour7:
      return 32;
    case EdgeDetector::Difference:
      return params.differenceSmoothing == DifferenceSmoothing::Rigid ? 8 : 6;
    case EdgeDetector::LaplaceMedian:
      return params.laplacian5 ? 48 : 8;
    case EdgeDetector::HiPassBlur:
      return params.highPass5 ? 32 : 8;
  }
  // A detector value outside the enum gets 0.
  return 0;
}

}  // namespace q24::analysis
