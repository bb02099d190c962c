// The contour's weights for an apply through the contour on a 4000 x 3000
// page: the contour copied into the weight plane and box-blurred in place
// (zeros beyond the image). The peer does the same with a plane copy and
// OpenCV's box filter over the weight memory.

#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include "kernels/numerics/Random.h"
#include "kernels/regions/ContourWeights.h"

namespace q24 {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

const PlaneBuffer& edgeContour() {
  static const PlaneBuffer contour = [] {
    PlaneBuffer c(kWidth, kHeight, 1);
    RandomGenerator rng(3);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) c.view().storedRow(y)[x] = rng.random(9) == 0 ? 255 : 0;
    return c;
  }();
  return contour;
}

cv::Mat matOf(const PlaneView& v) {
  return cv::Mat(v.height, v.width, CV_8UC1, v.data, std::size_t(v.stride));
}

void contourWeightsBench(benchmark::State& state) {
  const int k = int(state.range(0));
  PlaneBuffer weight(kWidth, kHeight, 1);
  for (auto _ : state) {
    contourWeights(edgeContour().view(), weight.view(), true, k);
    benchmark::ClobberMemory();
  }
}

void contourWeightsPeer(benchmark::State& state) {
  const int k = int(state.range(0));
  PlaneBuffer weight(kWidth, kHeight, 1);
  const cv::Mat w = matOf(weight.view());
  const int anchor = (k - 1) >> 1;
  for (auto _ : state) {
    copyPlane(edgeContour().view(), weight.view());
    cv::blur(w, w, cv::Size(k, k), cv::Point(anchor, anchor), cv::BORDER_CONSTANT);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(contourWeightsBench)
    ->Name("BM_PrepareContourWeights_3")
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(contourWeightsPeer)
    ->Name("BM_PrepareContourWeights_3_Peer")
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(contourWeightsBench)
    ->Name("BM_PrepareContourWeights_15")
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(contourWeightsPeer)
    ->Name("BM_PrepareContourWeights_15_Peer")
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace q24
