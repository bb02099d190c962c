// Applying an action through the framework on a 4000 x 3000 page: Draw in
// "ADD" with the foreground colour at transparency 50 %, raw undo snapshots.
// The peer is the bare Draw row pass followed by OpenCV's weighted sum with
// the image as it was, the work the apply does besides its bookkeeping.

#include <benchmark/benchmark.h>

#include <cstring>

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "core/actions/ActionEngine.h"
#include "core/actions/ApplyPipeline.h"
#include "core/actions/RowBands.h"
#include "core/app/NullPort.h"
#include "core/pages/NewImage.h"
#include "core/paint/ActionPrep.h"
#include "core/regions/Contour.h"
#include "kernels/actions/Filter3x3.h"
#include "kernels/actions/PixelShift.h"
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
    // Each byte gets (i * 7 + y * 13) >> 2, truncated to 8 bits, over the row's width * 3 bytes;
    // any stride padding is left as it was. For example, byte 4 of row 1 is (28 + 13) >> 2 = 10.
    for (int i = 0; i < plane.width * 3; ++i) row[i] = std::uint8_t((i * 7 + y * 13) >> 2);
  }
}

// An App with one photo-like page, Draw "ADD" at 50 %.
struct ApplyBench {
  // newPage builds the page from app.newImage, so width and height must be set before the call.
  explicit ApplyBench(int width, int height) : app(port) {
    app.newImage.width = width;
    app.newImage.height = height;
    newPage(app, QStringLiteral("bench.bmp"));
    PageRecord& page = *app.pages.current();
    photoLike(page.image.view());
    // The backup starts equal to the photo-like image, giving the transparency mix a "before"
    // plane to read.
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
  // port is declared before app, so it is constructed first and app(port) in the initializer list
  // receives a built object; swapping these two members would hand App an unconstructed port.
  NullPort port;
  App app;
};

// Nothing resets the image between iterations, so each apply starts from the previous iteration's
// output. The byte count is width * height * 3 per iteration with stride excluded; for the 1 x 1
// case that is only 3 bytes, so its time, not its rate, is the figure to read.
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
  // Both planes are three-channel and the same size as the framework's page, so the peer touches
  // the same amount of memory.
  PlaneBuffer image(kWidth, kHeight, 3), backup(kWidth, kHeight, 3);
  photoLike(image.view());
  backup.copyFrom(image);
  // These cv::Mat headers wrap the planes' memory with their stride and do not copy, so OpenCV
  // writes land in the image plane itself.
  const cv::Mat mi(kHeight, kWidth, CV_8UC3, image.data(), std::size_t(image.stride()));
  const cv::Mat mb(kHeight, kWidth, CV_8UC3, backup.data(), std::size_t(backup.stride()));
  DrawPassSettings s;
  s.mode = CombineMode::Add;
  s.colour = {3, 2, 1};
  RandomGenerator rng(1);
  // The DrawPass is built inside the loop over image.view(); with rng created once, its state
  // carries on from one iteration to the next.
  for (auto _ : state) {
    const DrawPass pass(s, image.view(), rng);
    pass.runAll();
    // The weights 128/255 and 127/255 sum to 1. A pass result of 200 over a backup of 100 gives
    // 200 * 128 / 255 + 100 * 127 / 255 ≈ 100.4 + 49.8, stored as 150. The output aliases mi, so
    // the mix is written back into the image plane.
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
    // The mask and its bounds are refilled with timing paused, so every timed apply starts from
    // the same full mask whatever the previous apply left.
    page.mask.fill(255);
    // The first pair spans the page height and the second the width, so the bounds cover the whole
    // page.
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
  // The contour is created once, outside the loop, and every iteration applies through that same
  // contour.
  createContour(b.app);
  for (auto _ : state) {
    appContureClick(b.app, 16);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 3);
}

// The colour categories' whole-image pass as "Image" runs it (its rows on
// every core), without the undo step and the commit, with default settings
// but for `set`. The peers
// are the closest OpenCV calls from the backup plane into the image plane.
template <class Set>
void colourPass(benchmark::State& state, int category, Set&& set, bool allCores = true) {
  ApplyBench b(kWidth, kHeight);
  // With transparency 0, no mix with the backup enters these passes unless `set` changes it.
  b.app.paint.channels.transparency = 0;
  // The category selects the engine below; `set` runs after it, so its changes override the
  // defaults already in the blocks.
  b.app.actions.currentCategory = category;
  set(b.app);
  // Indexing the engine table by category needs the index to be within app.actions.engines; the
  // reference is taken once and reused by every iteration.
  const CategoryEngine& engine = *b.app.actions.engines[std::size_t(category)];
  for (auto _ : state) {
    // The settings are prepared and a fresh pass is built on each iteration, so both are timed;
    // the unique_ptr destroys the pass at the end of the iteration.
    prepareActionSettings(b.app);
    const std::unique_ptr<ActionPass> pass = engine.prepare(b.app, ApplyPath::Image);
    const auto row = [&](int r) { pass->imageRow(r); };
    // Rows run in bands across cores only when the caller allows it and the pass reports
    // parallelRows(); otherwise they run on one thread in order through runRowsWithProgress.
    if (allCores && pass->parallelRows())
      runRowsInBands(b.app, kHeight, row);
    else
      runRowsWithProgress(b.app, kHeight, row);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 3);
}

void adjustPass(benchmark::State& state, AdjustKind kind) {
  // Category 1 with the given AdjustKind; colorsPass below uses category 2 with an operation
  // number.
  colourPass(state, 1, [kind](App& app) { app.actions.blocks.adjust.kind = int(kind); });
}

void colorsPass(benchmark::State& state, int operation) {
  colourPass(state, 2, [operation](App& app) { app.actions.blocks.colors.operation = operation; });
}

// Planes for the peers, as cv::Mat over the same memory.
struct PeerPlanes {
  // The backup gets the pattern and the image a copy of it, so every peer reads from the backup
  // and writes into the image.
  PeerPlanes() : image(kWidth, kHeight, 3), backup(kWidth, kHeight, 3) {
    photoLike(backup.view());
    image.copyFrom(backup);
  }
  cv::Mat mat(PlaneBuffer& p) {
    return cv::Mat(kHeight, kWidth, CV_8UC3, p.data(), std::size_t(p.stride()));
  }
  template <class Call>
  void run(benchmark::State& state, Call&& call) {
    // `to` is passed to each call by value, but it shares the image's memory. OpenCV writes in
    // place only when the output's size and type match; otherwise it would allocate into the
    // lambda's own header.
    const cv::Mat from = mat(backup), to = mat(image);
    for (auto _ : state) {
      call(from, to);
      benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 3);
  }
  PlaneBuffer image, backup;
};

void lutPeer(benchmark::State& state) {
  PeerPlanes p;
  cv::Mat table(1, 256, CV_8UC3);
  // Channel 0 is inverted, channel 1 kept and channel 2 halved; entry 100 is (155, 100, 50).
  // cv::LUT applies each of the table's channels to the matching image channel.
  for (int i = 0; i < 256; ++i) table.at<cv::Vec3b>(i) = cv::Vec3b(255 - i, i, i / 2);
  p.run(state, [&](const cv::Mat& from, cv::Mat to) { cv::LUT(from, table, to); });
}

void transformPeer(benchmark::State& state) {
  PeerPlanes p;
  // Each output channel is a row of the matrix dotted with the input pixel, saturated to 8 bits;
  // pixel (100, 50, 200) gives (95, 55, 180).
  const cv::Matx33f m(0.9f, 0.1f, 0, 0, 1.1f, 0, 0.2f, 0, 0.8f);
  p.run(state, [&](const cv::Mat& from, cv::Mat to) { cv::transform(from, to, m); });
}

void BM_AdjustBrightness(benchmark::State& state) {
  adjustPass(state, AdjustKind::Brightness);
}
void BM_AdjustBrightness_Peer(benchmark::State& state) {
  // The brightness, colour-stretch, gamma and threshold benches share this one table lookup as
  // their peer.
  lutPeer(state);
}
void BM_AdjustColorStretch(benchmark::State& state) {
  adjustPass(state, AdjustKind::ColorStretch);
}
void BM_AdjustColorStretch_Peer(benchmark::State& state) {
  lutPeer(state);
}
void BM_AdjustGamma(benchmark::State& state) {
  adjustPass(state, AdjustKind::Gamma);
}
void BM_AdjustGamma_Peer(benchmark::State& state) {
  lutPeer(state);
}
void BM_ColorsThreshold(benchmark::State& state) {
  colorsPass(state, kThreshold);
}
void BM_ColorsThreshold_Peer(benchmark::State& state) {
  lutPeer(state);
}

void BM_AdjustHSV(benchmark::State& state) {
  adjustPass(state, AdjustKind::Hsv);
}
void BM_AdjustHSV_Peer(benchmark::State& state) {
  PeerPlanes p;
  // The HSV scratch Mat is allocated on the first call and reused afterwards; the _FULL
  // conversions spread hue over 0..255.
  cv::Mat hsv;
  p.run(state, [&](const cv::Mat& from, cv::Mat to) {
    cv::cvtColor(from, hsv, cv::COLOR_BGR2HSV_FULL);
    cv::cvtColor(hsv, to, cv::COLOR_HSV2BGR_FULL);
  });
}

void BM_AdjustMinMedMax(benchmark::State& state) {
  adjustPass(state, AdjustKind::MinMedMax);
}
void BM_AdjustMinMedMax_Peer(benchmark::State& state) {
  transformPeer(state);
}
void BM_AdjustLMH(benchmark::State& state) {
  adjustPass(state, AdjustKind::Lmh);
}
void BM_AdjustLMH_Peer(benchmark::State& state) {
  transformPeer(state);
}
void BM_ColorsMinMax(benchmark::State& state) {
  colorsPass(state, 11);
}
void BM_ColorsMinMax_Peer(benchmark::State& state) {
  transformPeer(state);
}

void BM_ColorsExchange(benchmark::State& state) {
  colorsPass(state, 0);
}
void BM_ColorsExchange_Peer(benchmark::State& state) {
  PeerPlanes p;
  // Each pair is (source channel, destination channel): 0 goes to 0, 1 to 2 and 2 to 1, swapping
  // the last two channels.
  const int pairs[] = {0, 0, 1, 2, 2, 1};
  p.run(state,
        [&](const cv::Mat& from, cv::Mat to) { cv::mixChannels(&from, 1, &to, 1, pairs, 3); });
}

// One thread in storage order: variation draws random numbers.
void BM_AdjustBrightness_Restricted(benchmark::State& state) {
  // allCores stays true here, so running on one thread depends on the pass's own parallelRows
  // answer.
  colourPass(state, 1, [](App& app) {
    app.paint.restriction = {4, 10};
    app.paint.channels.pixelVary = 10;
  });
}

// The neighbourhood categories on one thread, beside one-thread peers.
void filterPass(benchmark::State& state, int preset, FilterKind kind) {
  colourPass(
      state, 6,
      [preset, kind](App& app) {
        // The preset is loaded first and the kind assigned after it, so the kind given here wins
        // over any kind the preset sets.
        loadFilter3x3Preset(app.actions.blocks.filter3x3, preset);
        app.actions.blocks.filter3x3.kind = int(kind);
      },
      false);
}

void BM_Filter3x3_Linear(benchmark::State& state) {
  filterPass(state, 2, FilterKind::Linear);  // "Sharpen"
}
void BM_Filter3x3_ClColor(benchmark::State& state) {
  filterPass(state, 10, FilterKind::ClosestColour);
}
void BM_Filter3x3_Difference(benchmark::State& state) {
  filterPass(state, 15, FilterKind::Difference);
}
void BM_Filter3x3_MinMax(benchmark::State& state) {
  filterPass(state, 17, FilterKind::MinMax);
}
void BM_Filter3x3_ArithBool(benchmark::State& state) {
  filterPass(state, 24, FilterKind::ArithBool);
}
void BM_Filter3x3_Dislocate(benchmark::State& state) {
  filterPass(state, 26, FilterKind::Dislocate);
}
// "Sharpen" as cv::filter2D sees it: k / Div, border replicated.
void BM_Filter3x3_Linear_Peer(benchmark::State& state) {
  // One OpenCV thread matches the one-thread filter pass; -1 on the last line restores OpenCV's
  // default thread count for the benches that follow.
  cv::setNumThreads(1);
  PeerPlanes p;
  const cv::Matx33f kernel(-1, -1, -1, -1, 12, -1, -1, -1, -1);
  // The centre 12 and eight -1 entries sum to 4, so dividing by 4 makes the kernel sum 1. A flat
  // area of 100 gives (1200 - 800) / 4 = 100 and stays unchanged.
  const cv::Mat k = cv::Mat(kernel) / 4.0f;
  p.run(state, [&](const cv::Mat& from, cv::Mat to) {
    cv::filter2D(from, to, -1, k, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
  });
  cv::setNumThreads(-1);
}

void shiftPass(benchmark::State& state, CombineMode mode, int lr, double bumpScale = 1) {
  colourPass(
      state, 5,
      [=](App& app) {
        ShiftOptions& s = app.actions.blocks.shift;
        s.mode = int(mode);
        s.lr = lr;
        s.bumpScale = bumpScale;
      },
      false);
}

void BM_ShiftPass_Normal(benchmark::State& state) {
  shiftPass(state, CombineMode::Normal, 1);
}
void BM_ShiftPass_Add(benchmark::State& state) {
  shiftPass(state, CombineMode::Add, 1);
}
void BM_ShiftPass_ZeroGradient(benchmark::State& state) {
  shiftPass(state, CombineMode::Normal, 0);
}
void BM_ShiftPass_Bump(benchmark::State& state) {
  shiftPass(state, CombineMode::Bump, 1, 2);
}
void BM_ShiftPass_Peer(benchmark::State& state) {
  PeerPlanes p;
  for (auto _ : state) {
    // A plain copy of the backup into the image plane: the cost of moving the bytes with no
    // shifting or merging.
    std::memcpy(p.image.data(), p.backup.data(), p.image.view().byteSize());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 3);
}

}  // namespace

// Real time is used because row bands can run on other threads, whose work the calling thread's
// CPU time would not count.
BENCHMARK(BM_ApplyImage_Draw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyImage_Draw_Peer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyImage_Draw_1x1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ApplyMask_Draw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyContour_Draw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace q24

namespace q24 {
// Registers `name` and `name##_Peer` together, so each use needs a matching _Peer function.
#define Q24_COLOUR_BENCH(name)                                   \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime(); \
  BENCHMARK(name##_Peer)->Unit(benchmark::kMillisecond)->UseRealTime()
Q24_COLOUR_BENCH(BM_AdjustBrightness);
Q24_COLOUR_BENCH(BM_AdjustColorStretch);
Q24_COLOUR_BENCH(BM_AdjustGamma);
Q24_COLOUR_BENCH(BM_ColorsThreshold);
Q24_COLOUR_BENCH(BM_AdjustHSV);
Q24_COLOUR_BENCH(BM_AdjustMinMedMax);
Q24_COLOUR_BENCH(BM_AdjustLMH);
Q24_COLOUR_BENCH(BM_ColorsMinMax);
Q24_COLOUR_BENCH(BM_ColorsExchange);
BENCHMARK(BM_AdjustBrightness_Restricted)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace q24

namespace q24 {
BENCHMARK(BM_Filter3x3_Linear)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filter3x3_Linear_Peer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filter3x3_ClColor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filter3x3_Difference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filter3x3_MinMax)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filter3x3_ArithBool)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filter3x3_Dislocate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShiftPass_Normal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShiftPass_Add)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShiftPass_Peer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShiftPass_ZeroGradient)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShiftPass_Bump)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace q24
