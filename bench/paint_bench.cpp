#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "kernels/numerics/Random.h"
#include "kernels/paint/DrawPass.h"
#include "kernels/paint/PixelMerge.h"
#include "kernels/planes/Plane.h"

namespace q24 {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A photo-like plane: every byte different from its neighbours.
PlaneBuffer testPlane() {
  PlaneBuffer plane(kWidth, kHeight, 3);
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = plane.view().storedRow(y);
    for (int i = 0; i < kWidth * 3; ++i) row[i] = std::uint8_t((i * 7 + y * 13) >> 2);
  }
  return plane;
}

void drawPass(benchmark::State& state, const DrawPassSettings& settings) {
  PlaneBuffer image = testPlane();
  RandomGenerator rng(1);
  for (auto _ : state) {
    const DrawPass pass(settings, image.view(), rng);
    pass.runAll();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 3);
}

DrawPassSettings addForeground() {
  DrawPassSettings s;
  s.mode = CombineMode::Add;
  s.colour = {3, 2, 1};
  return s;
}

// "ADD" with the foreground colour, no restriction, all channels, no variation.
void BM_DrawPass_Add(benchmark::State& state) {
  drawPass(state, addForeground());
}
BENCHMARK(BM_DrawPass_Add)->Unit(benchmark::kMillisecond);

// The saturating add of a constant colour over the same plane, in place.
void BM_DrawPass_Add_Peer(benchmark::State& state) {
  PlaneBuffer image = testPlane();
  cv::Mat m(kHeight, kWidth, CV_8UC3, image.data(), std::size_t(image.stride()));
  for (auto _ : state) {
    cv::add(m, cv::Scalar(3, 2, 1), m);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 3);
}
BENCHMARK(BM_DrawPass_Add_Peer)->Unit(benchmark::kMillisecond);

// Restriction mode 4 (greys within epsilon) and pixel variation 10.
void BM_DrawPass_Add_Restricted(benchmark::State& state) {
  DrawPassSettings s = addForeground();
  s.restriction.mode = 4;
  s.restriction.epsilon = 20;
  s.combine.write.variation = 10;
  drawPass(state, s);
}
BENCHMARK(BM_DrawPass_Add_Restricted)->Unit(benchmark::kMillisecond);

// A region pass of the plain merge over the whole plane with weight 200.
void BM_PixelMerge(benchmark::State& state) {
  PlaneBuffer image = testPlane();
  PlaneBuffer backup = testPlane();
  PlaneBuffer weight(kWidth, kHeight, 1);
  PlaneBuffer mask(kWidth, kHeight, 1);
  weight.fill(200);
  const MergeSettings settings;
  const std::uint8_t colour[3] = {30, 60, 90};
  RandomGenerator rng(1);
  for (auto _ : state) {
    state.PauseTiming();
    mask.fill(0);
    state.ResumeTiming();
    mergeRegionPlain(settings, image.view(), backup.view(), weight.view(), mask.view(),
                     {0, 0, kWidth, kHeight}, colour, rng);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 3);
}
BENCHMARK(BM_PixelMerge)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace q24
