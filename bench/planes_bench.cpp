/*
 * Times two whole-plane operations on a 4000 x 3000 three-channel plane: filling it with one
 * colour, and copying one such plane into another. Throughput is each plane's byteSize per
 * iteration.
 */
#include <benchmark/benchmark.h>

#include "kernels/planes/Plane.h"

namespace q24 {
namespace {

void BM_FillPlane24(benchmark::State& state) {
  PlaneBuffer plane(4000, 3000, 3);
  for (auto _ : state) {
    plane.fill(0x12, 0x34, 0x56);
    // Marking the data as used and clobbering memory keep the fill's stores from being optimised
    // away.
    benchmark::DoNotOptimize(plane.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(plane.view().byteSize()));
}
BENCHMARK(BM_FillPlane24)->Unit(benchmark::kMillisecond);

void BM_CopyPlane24(benchmark::State& state) {
  PlaneBuffer from(4000, 3000, 3);
  PlaneBuffer to(4000, 3000, 3);
  for (auto _ : state) {
    copyPlane(from.view(), to.view());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(from.view().byteSize()));
}
BENCHMARK(BM_CopyPlane24)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace q24
