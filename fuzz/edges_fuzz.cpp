// The edge detectors and the contour weights on random pages: size 1..64 on
// each side, every parameter anywhere in its declared range, random pixels.
// The source is never written and every result is black or white with equal
// channels (threshold and ISEF alike).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <opencv2/core/utility.hpp>

#include "fuzz/FuzzBytes.h"
#include "kernels/analysis/EdgeDetectors.h"
#include "kernels/regions/ContourWeights.h"

// Pages of at most 64 x 64 gain nothing from worker threads; one thread per
// fuzzing process leaves the other cores to other workers.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cv::setNumThreads(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace q24;
  FuzzBytes in{data, size};
  const int width = in.next(1, 64);
  const int height = in.next(1, 64);
  analysis::EdgeParams p;
  p.detector = analysis::EdgeDetector(in.next(0, 8));
  p.smoothing = in.next(0, 100);
  p.window = in.next(0, 100);
  p.thinning = in.next(0, 100);
  p.hysteresis = in.next(0, 1) != 0;
  p.threshold = in.next(0, 255);
  p.differenceSmoothing = analysis::DifferenceSmoothing(in.next(0, 3));
  p.differenceBlur = in.next(3, 9);
  p.laplacian5 = in.next(0, 1) != 0;
  p.medianKernel = in.next(3, 15);
  p.highPass5 = in.next(0, 1) != 0;
  p.highPassBlur = in.next(3, 15);
  ChannelLimits limits;
  for (int c = 0; c < 3; ++c) {
    limits.lo[c] = std::uint8_t(in.next(0, 255));
    limits.hi[c] = std::uint8_t(in.next(0, 255));
  }
  const bool blur = in.next(0, 1) != 0;
  const int k = in.next(3, 15);

  PlaneBuffer source(width, height, 3), result(width, height, 3);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = source.view().storedRow(y);
    for (int i = 0; i < 3 * width; ++i) row[i] = std::uint8_t(in.next(0, 255));
  }
  const std::vector<std::uint8_t> before(source.data(), source.data() + source.view().byteSize());
  fuzzCheck(analysis::detectEdges(source.view(), result.view(), p, limits));
  fuzzCheck(std::equal(before.begin(), before.end(), source.data()));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = result.view().storedRow(y);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* px = row + 3 * x;
      fuzzCheck((px[0] == 0 || px[0] == 255) && px[1] == px[0] && px[2] == px[0]);
    }
  }

  PlaneBuffer contour(width, height, 1), weight(width, height, 1);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      contour.view().storedRow(y)[x] = result.view().storedRow(y)[3 * x];
  fuzzCheck(contourWeights(contour.view(), weight.view(), blur, k));
  return 0;
}
