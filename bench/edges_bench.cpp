// The edge detectors on a 4000 x 3000 photo-like page. Each BM_Edges_<name>
// has its peer BM_Edges_<name>_Peer: OpenCV called directly for the same
// work on the same memory, then grey, binary threshold and back to three
// channels. The Shen-Castan and contour-difference detectors have no OpenCV
// twin: set them beside BM_Edges_Memcpy (one plane copied), and the
// Shen-Castan one beside cv::Canny for scale.

#include <cstring>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core/testing/TestImages.h"
#include "kernels/analysis/EdgeDetectors.h"
#include "kernels/imaging/Convolution.h"

namespace q24::analysis {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

const PlaneBuffer& page() {
  // The photo is built once, on the first call, and every detector and peer then reads the same
  // plane.
  static const PlaneBuffer image = testimages::photo(kWidth, kHeight);
  return image;
}
const PlaneBuffer& target() {
  // One shared output plane, written by both our detectors and the peers.
  static const PlaneBuffer image(kWidth, kHeight, 3);
  return image;
}

cv::Mat matOf(const PlaneBuffer& plane) {
  // A header over the plane's memory with its stride, without copying, so OpenCV reads and writes
  // the planes themselves.
  return cv::Mat(plane.height(), plane.width(), CV_8UC3, plane.data(), std::size_t(plane.stride()));
}

template <class Call>
void run(benchmark::State& state, Call&& call) {
  for (auto _ : state) {
    call();
    benchmark::ClobberMemory();
  }
  // The byte rate counts the input plane's byteSize once per iteration.
  state.SetBytesProcessed(std::int64_t(state.iterations()) *
                          std::int64_t(page().view().byteSize()));
}

void ours(benchmark::State& state, EdgeParams params) {
  // The threshold is fixed before timing from the detector's defaults.
  params.threshold = defaultThreshold(params);
  run(state, [&] {
    // On failure SkipWithError marks the run, and Google Benchmark ends the loop at its next
    // iteration check.
    if (!detectEdges(page().view(), target().view(), params, ChannelLimits{}))
      state.SkipWithError("detectEdges failed");
  });
}

EdgeParams detector(EdgeDetector d) {
  EdgeParams params;
  params.detector = d;
  return params;
}

// The peers' scratch matrices, allocated once.
struct Scratch {
  // These are sized like the page, so OpenCV reuses them instead of reallocating in the timed
  // loop.
  cv::Mat first{kHeight, kWidth, CV_8UC3};
  cv::Mat second{kHeight, kWidth, CV_8UC3};
  cv::Mat grey{kHeight, kWidth, CV_8UC1};
};
Scratch& scratch() {
  static Scratch s;
  return s;
}

// What our threshold step does, the OpenCV way: grey, binary, three channels.
void peerThreshold(const cv::Mat& filtered, int threshold) {
  cv::cvtColor(filtered, scratch().grey, cv::COLOR_BGR2GRAY);
  // A grey value above the threshold becomes 255 and anything else 0; with threshold 16, grey 17
  // becomes 255 and 16 becomes 0.
  cv::threshold(scratch().grey, scratch().grey, threshold, 255, cv::THRESH_BINARY);
  cv::Mat out = matOf(target());
  // GRAY2BGR writes three equal channels straight into the target plane, because `out` wraps its
  // memory with a matching size and type.
  cv::cvtColor(scratch().grey, out, cv::COLOR_GRAY2BGR);
}

cv::Mat kernelMat(imaging::FixedFilter filter) {
  const imaging::FixedKernel k = imaging::fixedKernel(filter);
  cv::Mat m(k.size, k.size, CV_32F);
  for (int i = 0; i < k.size * k.size; ++i)
    m.at<float>(i / k.size, i % k.size) = float(k.values[std::size_t(i)]) / float(k.divisor);
  return m;
}

void filterPeer(const cv::Mat& in, const cv::Mat& kernel, cv::Mat& out) {
  // Depth -1 keeps 8-bit output, saturating negatives to 0; the border is zeros and delta 0.
  cv::filter2D(in, out, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_CONSTANT);
}

void BM_Edges_SobelH(benchmark::State& state) {
  ours(state, detector(EdgeDetector::SobelHorizontal));
}
void BM_Edges_SobelH_Peer(benchmark::State& state) {
  run(state, [] {
    // dy = 1 differentiates down the rows, which responds to horizontal edges; CV_8U output clips
    // negative gradients to 0.
    cv::Sobel(matOf(page()), scratch().first, CV_8U, 0, 1, 3, 1, 0, cv::BORDER_CONSTANT);
    peerThreshold(scratch().first, 16);
  });
}
void BM_Edges_SobelV(benchmark::State& state) {
  ours(state, detector(EdgeDetector::SobelVertical));
}
void BM_Edges_SobelV_Peer(benchmark::State& state) {
  run(state, [] {
    cv::Sobel(matOf(page()), scratch().first, CV_8U, 1, 0, 3, 1, 0, cv::BORDER_CONSTANT);
    peerThreshold(scratch().first, 16);
  });
}

void laplaceGaussPeer(benchmark::State& state, int size, imaging::FixedFilter laplace,
                      int threshold) {
  const cv::Mat kernel = kernelMat(laplace);
  run(state, [&] {
    // Sigma 0 lets OpenCV derive sigma from the kernel size.
    cv::GaussianBlur(matOf(page()), scratch().first, cv::Size(size, size), 0, 0,
                     cv::BORDER_CONSTANT);
    filterPeer(scratch().first, kernel, scratch().second);
    peerThreshold(scratch().second, threshold);
  });
}
void BM_Edges_LoG3(benchmark::State& state) {
  ours(state, detector(EdgeDetector::LaplaceGauss3));
}
void BM_Edges_LoG3_Peer(benchmark::State& state) {
  laplaceGaussPeer(state, 3, imaging::FixedFilter::Laplace3x3, 32);
}
void BM_Edges_LoG5(benchmark::State& state) {
  ours(state, detector(EdgeDetector::LaplaceGauss5));
}
void BM_Edges_LoG5_Peer(benchmark::State& state) {
  laplaceGaussPeer(state, 5, imaging::FixedFilter::Laplace5x5, 64);
}

void BM_Edges_Contour7(benchmark::State& state) {
  ours(state, detector(EdgeDetector::Contour7));
}
void BM_Edges_Contour7_Peer(benchmark::State& state) {
  cv::Mat kernel(7, 7, CV_32F, cv::Scalar(1));
  // A ring of 24 ones around a 5 x 5 block of -1, applied without a divisor. A flat area of 100
  // gives 2400 - 2500 = -100, which saturates to 0.
  kernel(cv::Rect(1, 1, 5, 5)).setTo(-1);
  run(state, [&] {
    filterPeer(matOf(page()), kernel, scratch().first);
    peerThreshold(scratch().first, 32);
  });
}

void BM_Edges_LaplaceMedian(benchmark::State& state) {
  EdgeParams params = detector(EdgeDetector::LaplaceMedian);
  params.medianKernel = 9;
  params.laplacian5 = true;
  ours(state, params);
}
void BM_Edges_LaplaceMedian_Peer(benchmark::State& state) {
  const cv::Mat kernel = kernelMat(imaging::FixedFilter::Laplace5x5);
  run(state, [&] {
    cv::medianBlur(matOf(page()), scratch().first, 9);
    filterPeer(scratch().first, kernel, scratch().second);
    peerThreshold(scratch().second, 48);
  });
}

void BM_Edges_HiPassBlur(benchmark::State& state) {
  EdgeParams params = detector(EdgeDetector::HiPassBlur);
  params.highPassBlur = 3;
  params.highPass5 = false;
  ours(state, params);
}
void BM_Edges_HiPassBlur_Peer(benchmark::State& state) {
  const cv::Mat kernel = kernelMat(imaging::FixedFilter::HighPass3x3);
  run(state, [&] {
    cv::blur(matOf(page()), scratch().first, cv::Size(3, 3), cv::Point(-1, -1),
             cv::BORDER_CONSTANT);
    filterPeer(scratch().first, kernel, scratch().second);
    peerThreshold(scratch().second, 8);
  });
}

void BM_Edges_ISEF(benchmark::State& state) {
  ours(state, detector(EdgeDetector::ShenCastan));
}
void BM_Edges_ISEF_Canny(benchmark::State& state) {
  run(state, [] {
    cv::cvtColor(matOf(page()), scratch().grey, cv::COLOR_BGR2GRAY);
    // Canny marks edge pixels 255 and the rest 0, so no separate threshold step follows.
    cv::Canny(scratch().grey, scratch().grey, 50, 150);
    cv::Mat out = matOf(target());
    cv::cvtColor(scratch().grey, out, cv::COLOR_GRAY2BGR);
  });
}
void BM_Edges_Difference(benchmark::State& state) {
  ours(state, detector(EdgeDetector::Difference));
}
void BM_Edges_DifferenceGauss3(benchmark::State& state) {
  EdgeParams params = detector(EdgeDetector::Difference);
  params.differenceSmoothing = DifferenceSmoothing::Gauss3;
  ours(state, params);
}
void BM_Edges_Memcpy(benchmark::State& state) {
  // One plane copy, the floor for any detector that reads the page and writes the target.
  run(state, [] { std::memcpy(target().data(), page().data(), page().view().byteSize()); });
}

// The macro ends in a semicolon, so its uses below carry none; Q24_EDGES_PAIR also registers the
// _Peer twin.
#define Q24_EDGES(name) BENCHMARK(BM_Edges_##name)->Unit(benchmark::kMillisecond)->UseRealTime();
#define Q24_EDGES_PAIR(name) \
  Q24_EDGES(name)            \
  Q24_EDGES(name##_Peer)

Q24_EDGES_PAIR(SobelH)
Q24_EDGES_PAIR(SobelV)
Q24_EDGES_PAIR(LoG3)
Q24_EDGES_PAIR(LoG5)
Q24_EDGES_PAIR(Contour7)
Q24_EDGES_PAIR(LaplaceMedian)
Q24_EDGES_PAIR(HiPassBlur)
Q24_EDGES(ISEF)
Q24_EDGES(ISEF_Canny)
Q24_EDGES(Difference)
Q24_EDGES(DifferenceGauss3)
Q24_EDGES(Memcpy)

}  // namespace
}  // namespace q24::analysis
