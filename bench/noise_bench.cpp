// The Noise category's kernels on a 4000 x 3000 page. Library noise against
// OpenCV's random fill plus a saturating add, both on one thread.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>

#include "kernels/actions/NoiseTexture.h"
#include "kernels/actions/NoiseWalk.h"
#include "kernels/imaging/Noise.h"
#include "kernels/planes/Plane.h"

namespace q24 {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Shared page filled with (x * 7 + y * 3) & 255; for example, x = 40, y = 0 gives 24. Every
// benchmark below overwrites it in place, so each one starts from the previous one's output.
PlaneBuffer& page() {
  static PlaneBuffer plane = [] {
    PlaneBuffer p(kWidth, kHeight, 3);
    const PlaneView v = p.view();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < 3 * kWidth; ++x) v.storedRow(y)[x] = std::uint8_t((x * 7 + y * 3) & 255);
    return p;
  }();
  return plane;
}

cv::Mat matOf(const PlaneView& v) {
  return cv::Mat(v.height, v.width, CV_8UC3, v.data, std::size_t(v.stride));
}

// Noise is applied in place every iteration, so it accumulates on the page across iterations.
void libraryNoise(benchmark::State& state, const imaging::NoiseParams& params) {
  const imaging::Image image = imaging::imageOf(page().view());
  for (auto _ : state) imaging::noiseImage(image, params);
}

void peerNoise(benchmark::State& state, bool gaussian) {
  // One thread matches the library's single-threaded noise. The value -1 restores OpenCV's default
  // thread count afterwards.
  cv::setNumThreads(1);
  cv::Mat plane = matOf(page().view());
  // Signed 16-bit storage holds the negative offsets that an 8-bit plane could not.
  cv::Mat noise(kHeight, kWidth, CV_16SC3);
  // Seeds OpenCV's global generator with 23, the same seed the library noise uses.
  cv::theRNG().state = 23;
  for (auto _ : state) {
    if (gaussian)
      cv::randn(noise, cv::Scalar::all(0), cv::Scalar::all(20));
    else
      cv::randu(noise, cv::Scalar::all(-20), cv::Scalar::all(21));
    // With an 8-bit output type, the sum saturates; for example, 250 + 10 gives 255 and 5 - 20
    // gives 0.
    cv::add(plane, noise, plane, cv::noArray(), CV_8UC3);
  }
  cv::setNumThreads(-1);
}

void BM_NoiseUniform(benchmark::State& state) {
  libraryNoise(state, imaging::noiseUniformInit(23, -20, 20));
}
void BM_NoiseUniform_Peer(benchmark::State& state) {
  peerNoise(state, false);
}
void BM_NoiseGaussian(benchmark::State& state) {
  libraryNoise(state, imaging::noiseGaussianInit(23, 0, 20));
}
void BM_NoiseGaussian_Peer(benchmark::State& state) {
  peerNoise(state, true);
}

const NoiseKernel& kernel() {
  // Built once from seed 1, so every texture benchmark shares the same kernel and its construction
  // is not timed.
  static const NoiseKernel k = [] {
    RandomGenerator rng(1);
    return buildNoiseKernel(kNoiseKernelDefault, kNoiseKernelDefault, rng);
  }();
  return k;
}

void texture(benchmark::State& state, NoiseKind kind) {
  NoiseTextureSettings s;
  s.kind = kind;
  s.scheme = NoiseScheme::MixedBF;
  s.octaves = 4;
  s.scale = 8;
  s.imageWidth = kWidth;
  s.imageHeight = kHeight;
  s.foreground = {255, 255, 255};
  const PlaneView v = page().view();
  for (auto _ : state)
    for (int i = 0; i < kHeight; ++i) noiseTextureRow(s, kernel(), i, 0, kWidth, v.storedRow(i));
}

void BM_NoiseTexture_Linear2D(benchmark::State& state) {
  texture(state, NoiseKind::Linear2D);
}
void BM_NoiseTexture_Turbulence(benchmark::State& state) {
  texture(state, NoiseKind::Turbulence);
}
void BM_NoiseTexture_Marble(benchmark::State& state) {
  texture(state, NoiseKind::Marble);
}
void BM_NoiseTexture_Skin(benchmark::State& state) {
  texture(state, NoiseKind::Skin);
}
void BM_NoiseTexture_Woodrings(benchmark::State& state) {
  texture(state, NoiseKind::Woodrings);
}

void BM_NoiseWalk_Lines(benchmark::State& state) {
  const NoiseWalkSettings s{NoiseKind::Lines, NoiseWalkMode::Tree, 4, 8, 4, false, false};
  PlaneBuffer target(kWidth, kHeight, 3);
  for (auto _ : state) {
    // The generator is recreated inside the loop, so every iteration walks the same paths.
    RandomGenerator rng(23);
    NoiseWalker walker(s, page().view(), {0, 0, kWidth, kHeight}, target.view(), 0, 0, rng);
    for (int r = 0; r < walker.originRows(); ++r) walker.walkOriginRow();
  }
}

}  // namespace

#define Q24_NOISE(name) BENCHMARK(name)->UseRealTime()->Unit(benchmark::kMillisecond)
Q24_NOISE(BM_NoiseUniform);
Q24_NOISE(BM_NoiseUniform_Peer);
Q24_NOISE(BM_NoiseGaussian);
Q24_NOISE(BM_NoiseGaussian_Peer);
Q24_NOISE(BM_NoiseTexture_Linear2D);
Q24_NOISE(BM_NoiseTexture_Turbulence);
Q24_NOISE(BM_NoiseTexture_Marble);
Q24_NOISE(BM_NoiseTexture_Skin);
Q24_NOISE(BM_NoiseTexture_Woodrings);
Q24_NOISE(BM_NoiseWalk_Lines);

}  // namespace q24
