/*
 * Times two drawing primitives through a DrawingContext: a line walked in fixed point across a
 * one-channel plane, plotting each visited pixel, and an ellipse filled into a three-channel
 * plane.
 */
#include <benchmark/benchmark.h>

#include "kernels/planes/Plane.h"
#include "kernels/surface/DrawingContext.h"
#include "kernels/surface/LineWalker.h"

namespace q24 {
namespace {

// A stroke-length diagonal across a 4000 x 3000 weight plane, one byte per pixel.
void BM_WalkLine(benchmark::State& state) {
  PlaneBuffer weight(4000, 3000, 1);
  DrawingContext context(weight.view());
  context.setColorIndex(255);
  for (auto _ : state) {
    walkLine(pixelToFixed16(5), pixelToFixed16(7), pixelToFixed16(3990), pixelToFixed16(2991),
             [&context](int x, int y) { context.putPixel(x, y); });
    benchmark::ClobberMemory();
  }
  // The x extent, 3990 - 5 + 1 = 3986, exceeds the y extent, 2991 - 7 + 1 = 2985, so the count
  // assumes one plotted pixel per column.
  state.SetItemsProcessed(std::int64_t(state.iterations()) * 3986);
}
BENCHMARK(BM_WalkLine);

void BM_FillDisc24(benchmark::State& state) {
  PlaneBuffer image(1000, 1000, 3);
  DrawingContext context(image.view());
  context.setColorRgb(0x336699);
  for (auto _ : state) {
    context.fillEllipse(500, 500, 200, 200);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillDisc24);

}  // namespace
}  // namespace q24
