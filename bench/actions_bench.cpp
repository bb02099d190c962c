// Applying an action through the framework on a 4000 x 3000 page: Draw in
// "ADD" with the foreground colour at transparency 50 %, raw undo snapshots.
// The peer is the bare Draw row pass followed by OpenCV's weighted sum with
// the image as it was, the work the apply does besides its bookkeeping.

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "core/actions/ApplyPipeline.h"
#include "core/app/NullPort.h"
#include "core/pages/NewImage.h"
#include "core/regions/Contour.h"
#include "kernels/numerics/Random.h"
#include "kernels/paint/CombineModes.h"
#include "kernels/paint/DrawPass.h"

namespace q24 {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

void photoLike(const PlaneView& plane) {
  for (int y = 0; y < plane.height; ++y) {
    std::uint8_t* row = plane.storedRow(y);
    for (int i = 0; i < plane.width * 3; ++i) row[i] = std::uint8_t((i * 7 + y * 13) >> 2);
  }
}

// An App with one photo-like page, Draw "ADD" at 50 %.
struct ApplyBench {
  explicit ApplyBench(int width, int height) : app(port) {
    app.newImage.width = width;
    app.newImage.height = height;
    newPage(app, QStringLiteral("bench.bmp"));
    PageRecord& page = *app.pages.current();
    photoLike(page.image.view());
    page.backup.copyFrom(page.image);
    app.undo.bufferType = 0;
    app.colors.foreground.set(0x010203);
    app.paint.draw.combineMode = int(CombineMode::Add);
    app.paint.channels.transparency = 50;
  }
  // "Normal" at transparency 0: the region passes' plain merge.
  void plainNormal() {
    app.paint.channels.transparency = 0;
    app.paint.draw.combineMode = int(CombineMode::Normal);
  }
  NullPort port;
  App app;
};

void applyImage(benchmark::State& state, int width, int height) {
  ApplyBench b(width, height);
  for (auto _ : state) {
    appImageClick(b.app);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * width * height * 3);
}

void BM_ApplyImage_Draw(benchmark::State& state) {
  applyImage(state, kWidth, kHeight);
}

// Everything but the pass itself: the apply of a 1 x 1 page.
void BM_ApplyImage_Draw_1x1(benchmark::State& state) {
  applyImage(state, 1, 1);
}

void BM_ApplyImage_Draw_Peer(benchmark::State& state) {
  PlaneBuffer image(kWidth, kHeight, 3), backup(kWidth, kHeight, 3);
  photoLike(image.view());
  backup.copyFrom(image);
  const cv::Mat mi(kHeight, kWidth, CV_8UC3, image.data(), std::size_t(image.stride()));
  const cv::Mat mb(kHeight, kWidth, CV_8UC3, backup.data(), std::size_t(backup.stride()));
  DrawPassSettings s;
  s.mode = CombineMode::Add;
  s.colour = {3, 2, 1};
  RandomGenerator rng(1);
  for (auto _ : state) {
    const DrawPass pass(s, image.view(), rng);
    pass.runAll();
    cv::addWeighted(mi, 128.0 / 255, mb, 127.0 / 255, 0, mi);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 3);
}

// "Normal" through a full mask (the plain merge of BM_PixelMerge plus the
// apply's bookkeeping), and through a contour with a 3 x 3 weight blur.
void BM_ApplyMask_Draw(benchmark::State& state) {
  ApplyBench b(kWidth, kHeight);
  b.plainNormal();
  PageRecord& page = *b.app.pages.current();
  for (auto _ : state) {
    state.PauseTiming();
    page.mask.fill(255);
    page.maskBounds = {0, kHeight, 0, kWidth};
    state.ResumeTiming();
    appContureClick(b.app, 17);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 3);
}

void BM_ApplyContour_Draw(benchmark::State& state) {
  ApplyBench b(kWidth, kHeight);
  b.plainNormal();
  createContour(b.app);
  for (auto _ : state) {
    appContureClick(b.app, 16);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 3);
}

}  // namespace

BENCHMARK(BM_ApplyImage_Draw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyImage_Draw_Peer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyImage_Draw_1x1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ApplyMask_Draw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyContour_Draw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace q24
