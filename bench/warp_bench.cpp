// The warp category's kinds on a 4000 x 3000 page with drags covering most of
// it, each beside cv::remap with the same positions as a map made outside the
// timed loop over the same region: INTER_LINEAR with BORDER_REPLICATE (our
// clamp) for the drag kinds, BORDER_TRANSPARENT for the remap kinds.

#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include "kernels/actions/Warps.h"
#include "kernels/actions/testing/WarpReference.h"

namespace q24::warp {
namespace {

// Page dimensions used by every drag in dragFor and by the peer's full-page region; at 3 bytes a
// pixel each plane is 4000 × 3000 × 3 = 36 000 000 bytes.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// The backup plane gets a fixed byte pattern and image starts as a copy of it; the warps read
// backup and write image.
struct Planes {
  PlaneBuffer image{kWidth, kHeight, 3};
  PlaneBuffer backup{kWidth, kHeight, 3};
  Planes() {
    for (int r = 0; r < kHeight; ++r) {
      std::uint8_t* row = backup.view().storedRow(r);
      // The pattern varies along and across rows, truncated to a byte; for example, r = 0 and i =
      // 10 give 70 >> 2 = 17.
      for (int i = 0; i < 3 * kWidth; ++i) row[i] = std::uint8_t((i * 7 + r * 13) >> 2);
    }
    image.copyFrom(backup);
  }
};
// This is a function-local static, so the two planes (72 000 000 bytes) are built by whichever
// benchmark calls it first and are shared by every later one, peers included.
Planes& planes() {
  static Planes p;
  return p;
}

// The Mat wraps the plane's memory without copying it and uses the plane's stride as its row step,
// so anything written through the Mat lands in the plane.
cv::Mat matOf(const PlaneView& p) {
  return cv::Mat(p.height, p.width, CV_8UC3, p.data, std::size_t(p.stride));
}

// Screen drags; the region kinds reach about 1400 pixels from S.
Drag dragFor(int kind) {
  // Each drag is the page size followed by two points; the region kinds put about 1400 between
  // them, e.g. twirls go from (2000, 1500) to (2000, 100) and the default from (2000, 1500) to
  // (3400, 1500).
  switch (kind) {
    case kMove:
      return {kWidth, kHeight, 1500, 1500, 2000, 1200};
    case kSmear:
      return {kWidth, kHeight, 2000, 1500, 2500, 1000};  // L 707, s 2: C 1414
    case kRipples:
      return {kWidth, kHeight, 2000, 1500, 2300, 1500};
    case kInsideTwirl:
    case kOutsideTwirl:
    case kFullTwirl:
      return {kWidth, kHeight, 2000, 1500, 2000, 100};
    case kDoubleBalloon:
      return {kWidth, kHeight, 2000, 2900, 3400, 2900};
    case kDisorder:
    case kMotion:
    case kExpolode:
    case kImplode:
    case kWaves:
      // This is a short drag of about 36 pixels (30 across, 20 up) for the kinds listed just
      // above.
      return {kWidth, kHeight, 2000, 1500, 2030, 1480};
    default:
      return {kWidth, kHeight, 2000, 1500, 3400, 1500};
  }
}

// With redHalf, blending is limited to the third channel and the transparency is set to 1 << 21 =
// 2097152; otherwise the blend block stays value-initialised.
DragSettings settingsFor(int kind, bool redHalf) {
  DragSettings s{kind, warpFactor(kind, 100), true, {}};
  if (redHalf) {
    s.blend.channels = {false, false, true};
    s.blend.transparency = 1 << 21;
  }
  return s;
}

// Remap kinds go through remapWarp with a generator seeded once before the loop, so each iteration
// draws further numbers instead of repeating the same ones; drag kinds go through dragWarp with
// fixed settings.
void BM_Warp(benchmark::State& state, int kind, bool redHalf) {
  Planes& p = planes();
  const DragSettings settings = settingsFor(kind, redHalf);
  const Drag drag = dragFor(kind);
  RandomGenerator random(1);
  RemapSettings remap{kind, warpFactor(kind, 100)};
  for (auto _ : state) {
    if (isRemapKind(kind))
      remapWarp(remap, drag, p.image.view(), p.backup.view(), random);
    else
      dragWarp(settings, drag, p.image.view(), p.backup.view());
    // ClobberMemory keeps the writes into image from being optimised away between iterations.
    benchmark::ClobberMemory();
  }
}

// The same positions as maps over the region, then one cv::remap.
void BM_Warp_Peer(benchmark::State& state, int kind) {
  Planes& p = planes();
  const Drag drag = dragFor(kind);
  // The region starts as the full page and stays that way for remap kinds; drag kinds narrow it to
  // dragRegion.
  cv::Rect region(0, 0, kWidth, kHeight);
  cv::Mat mapX, mapY;
  int border = cv::BORDER_TRANSPARENT;
  // Remap kinds take per-pixel source positions from remapSource in row-major order, using their
  // own seed-1 generator; BORDER_TRANSPARENT leaves untouched any destination pixel that maps
  // outside the source.
  if (isRemapKind(kind)) {
    mapX.create(kHeight, kWidth, CV_32F);
    mapY.create(kHeight, kWidth, CV_32F);
    RandomGenerator random(1);
    const RemapSource source = remapSource({kind, warpFactor(kind, 100)}, drag);
    for (int r = 0; r < kHeight; ++r)
      for (int x = 0; x < kWidth; ++x)
        source(x, r, random, mapX.at<float>(r, x), mapY.at<float>(r, x));
  } else {
    border = cv::BORDER_REPLICATE;
    const DragSettings settings = settingsFor(kind, false);
    const Rect rect = dragRegion(kind, Frame(drag), settings.factor);
    region = cv::Rect(rect.left, rect.top, rect.width(), rect.height());
    mapX.create(region.height, region.width, CV_32F);
    mapY.create(region.height, region.width, CV_32F);
    // The maps start as the identity, so pixels in the region that forEachSource does not visit
    // copy themselves; the positions are absolute page coordinates because the source is the whole
    // backup.
    for (int r = 0; r < region.height; ++r)
      for (int x = 0; x < region.width; ++x) {
        mapX.at<float>(r, x) = float(region.x + x);
        mapY.at<float>(r, x) = float(region.y + r);
      }
    // forEachSource reports page coordinates (x, r) with their source (u, v); subtracting the
    // region's corner turns them into map indices.
    reference::forEachSource(settings, drag, [&](int x, int r, double u, double v) {
      mapX.at<float>(r - region.y, x - region.x) = float(u);
      mapY.at<float>(r - region.y, x - region.x) = float(v);
    });
  }
  const cv::Mat source = matOf(p.backup.view());
  for (auto _ : state) {
    // This header covers only the region of image; because it already has the map's size and type,
    // cv::remap writes into the plane's memory instead of allocating.
    cv::Mat out = matOf(p.image.view())(region);
    cv::remap(source, out, mapX, mapY, cv::INTER_LINEAR, border);
    benchmark::ClobberMemory();
  }
}

struct Named {
  const char* name;
  int kind;
};
// The name fields become the suffixes of the registered benchmark names, and benchmarks are
// registered in this order.
constexpr Named kKindsTimed[] = {
    {"Move", kMove},
    {"Smear", kSmear},
    {"Ripples", kRipples},
    {"LongRipple", kLongRipple},
    {"Balloon", kBalloon},
    {"DoubleBalloon", kDoubleBalloon},
    {"Splash", kSplash},
    {"Blob", kBlob},
    {"Blub", kBlub},
    {"InsideTwirl", kInsideTwirl},
    {"OutsideTwirl", kOutsideTwirl},
    {"FullTwirl", kFullTwirl},
    {"Disorder", kDisorder},
    {"Motion", kMotion},
    {"Waves", kWaves},
    {"Expolode", kExpolode},
    {"Implode", kImplode},
};

// The lambda runs during static initialisation, before main, registering BM_Warp_<Name> and
// BM_Warp_<Name>_Peer for every kind, plus BM_Warp_<Name>_RedHalf for the drag kinds, all timed in
// wall time.
const bool registered = [] {
  for (const Named& k : kKindsTimed) {
    const std::string name = std::string("BM_Warp_") + k.name;
    benchmark::RegisterBenchmark(name.c_str(), BM_Warp, k.kind, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((name + "_Peer").c_str(), BM_Warp_Peer, k.kind)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (isDragKind(k.kind))
      benchmark::RegisterBenchmark((name + "_RedHalf").c_str(), BM_Warp, k.kind, true)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
  }
  return true;
}();

}  // namespace
}  // namespace q24::warp
