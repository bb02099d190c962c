// Brush strokes on a 4000 x 3000 page: a 1000-sample free-hand stroke, the
// samples 10 pixels apart on a gentle curve, drawn through the whole dab
// pipeline (stamps into the weight plane, dab box, merge pass). The counter
// `per_sample` is the time of one sample. The peer draws the same path with
// libmypaint into a fixed tiled surface of the same size, one dab per pixel.

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

extern "C" {
#include <mypaint-brush.h>
#include <mypaint-fixed-tiled-surface.h>
}

#include "core/app/NullPort.h"
#include "core/pages/NewImage.h"
#include "core/paint/DrawCategory.h"
#include "core/paint/brush/BrushModel.h"
#include "core/paint/strokes/Dabs.h"

namespace q24 {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kSamples = 1000;

struct Point {
  int x;
  int y;
};

// An arc of radius 1300 around the middle of the page, a sample every 10 pixels.
std::vector<Point> strokePath() {
  std::vector<Point> path;
  const double radius = 1300;
  for (int i = 0; i <= kSamples; ++i) {
    const double angle = i * 10.0 / radius;
    path.push_back({int(std::lround(kWidth / 2 + radius * std::cos(angle))),
                    int(std::lround(kHeight / 2 + radius * std::sin(angle)))});
  }
  return path;
}

void reportPerSample(benchmark::State& state) {
  state.counters["per_sample"] = benchmark::Counter(
      kSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A pen size 50 brush of kind 1 (linear falloff 100 %), step 1, full capacity,
// then whatever `adjust` changes; the Draw category in "Normal" with the
// foreground colour.
// With `contour`, the page has a contour that the stroke never meets, and
// clipping is on: every position is tested against it.
template <class Adjust>
void strokeBenchmark(benchmark::State& state, Adjust&& adjust, bool contour = false) {
  NullPort port;
  App app(port);
  app.newImage.width = kWidth;
  app.newImage.height = kHeight;
  newPage(app, QStringLiteral("bench.bmp"));
  PageRecord& page = *app.pages.current();
  app.colors.foreground.set(0x3060C0);
  resetBrushFromDialog(app.brush.current);
  setBrushControl(app.brush.current, BrushControl::PenSize, 50);
  setBrushControl(app.brush.current, BrushControl::Step, 1);
  adjust(app.brush.current);
  if (contour) page.contour = PlaneBuffer(kWidth, kHeight, 1);
  const std::vector<Point> path = strokePath();

  for (auto _ : state) {
    state.PauseTiming();
    page.weight.fill(0);
    page.mask.fill(0);
    drawSetup(app);
    state.ResumeTiming();
    strokeStartPens(app, path[0].x, path[0].y);
    for (int i = 1; i <= kSamples; ++i) {
      ShapeGeometry g;
      g.code = ShapeCode::Line;
      g.x0 = g.boxX0 = path[std::size_t(i - 1)].x;
      g.y0 = g.boxY0 = path[std::size_t(i - 1)].y;
      g.x1 = g.boxX1 = path[std::size_t(i)].x;
      g.y1 = g.boxY1 = path[std::size_t(i)].y;
      plotShape(app, g);
    }
    benchmark::ClobberMemory();
  }
  reportPerSample(state);
}

void BM_Stroke_Soft50(benchmark::State& state) {
  strokeBenchmark(state, [](BrushPair&) {});
}
BENCHMARK(BM_Stroke_Soft50)->Unit(benchmark::kMillisecond);

void BM_Stroke_Soft50_Clip(benchmark::State& state) {
  strokeBenchmark(
      state, [](BrushPair&) {}, true);
}
BENCHMARK(BM_Stroke_Soft50_Clip)->Unit(benchmark::kMillisecond);

// libmypaint: radius 25, hardness 0.5, opaque 1, 25 dabs per actual radius
// (one dab per pixel of path, as step 1 stamps every pixel).
void BM_Stroke_Soft50_Peer(benchmark::State& state) {
  MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(kWidth, kHeight);
  MyPaintSurface* s = mypaint_fixed_tiled_surface_interface(surface);
  MyPaintBrush* brush = mypaint_brush_new();
  mypaint_brush_from_defaults(brush);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC,
                               float(std::log(25.0)));
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_HARDNESS, 0.5f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_OPAQUE, 1.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_ACTUAL_RADIUS, 25.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_BASIC_RADIUS, 0.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_SECOND, 0.0f);
  const std::vector<Point> path = strokePath();

  for (auto _ : state) {
    mypaint_brush_reset(brush);
    mypaint_brush_new_stroke(brush);
    for (int i = 0; i <= kSamples; ++i) {
      mypaint_surface_begin_atomic(s);
      mypaint_brush_stroke_to(brush, s, float(path[std::size_t(i)].x),
                              float(path[std::size_t(i)].y), 1.0f, 0.0f, 0.0f, 0.015);
      MyPaintRectangle roi;
      mypaint_surface_end_atomic(s, &roi);
    }
    benchmark::ClobberMemory();
  }
  reportPerSample(state);
  mypaint_brush_unref(brush);
  mypaint_surface_unref(s);
}
BENCHMARK(BM_Stroke_Soft50_Peer)->Unit(benchmark::kMillisecond);

// Kind 3 with its defaults: density 80 (five passes), 25 points, thickness 1.
void BM_Stroke_Spray(benchmark::State& state) {
  strokeBenchmark(state, [](BrushPair& pair) { selectBrushKind(pair, 3); });
}
BENCHMARK(BM_Stroke_Spray)->Unit(benchmark::kMillisecond);

// Kind 5 with its defaults: 25 fixed bristles of thickness 1.
void BM_Stroke_Bristles(benchmark::State& state) {
  strokeBenchmark(state, [](BrushPair& pair) { selectBrushKind(pair, 5); });
}
BENCHMARK(BM_Stroke_Bristles)->Unit(benchmark::kMillisecond);

// The soft brush with "Median" 5 and "Blur kernel" 3 over every dab box.
void BM_Stroke_Filtered(benchmark::State& state) {
  strokeBenchmark(state, [](BrushPair& pair) {
    setBrushControl(pair, BrushControl::MedianSize, 5);
    setBrushControl(pair, BrushControl::Median, 1);
    setBrushControl(pair, BrushControl::BlurSize, 3);
    setBrushControl(pair, BrushControl::Blur, 1);
  });
}
BENCHMARK(BM_Stroke_Filtered)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace q24
