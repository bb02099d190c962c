// Page creation and switching on a 4000 x 3000 image.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/app/NullPort.h"
#include "core/pages/NewImage.h"
#include "core/pages/PageOps.h"

namespace q24 {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// CreatePage + BuildPlanes + StorePage, i.e. what "&New..." costs, then close.
void BM_CreatePage_BuildPlanes(benchmark::State& state) {
  NullPort port;
  App app(port);
  app.newImage.width = kWidth;
  app.newImage.height = kHeight;
  for (auto _ : state) {
    newPage(app, QStringLiteral("bench.bmp"));
    benchmark::DoNotOptimize(app.pages.current()->image.data());
    state.PauseTiming();
    closeAllPages(app);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * 8);
}
BENCHMARK(BM_CreatePage_BuildPlanes)->Unit(benchmark::kMillisecond);

// The floor for the above: allocating and touching the same bytes (two
// 24-bit planes, two 8-bit planes) with memset.
void BM_CreatePage_BuildPlanes_Peer(benchmark::State& state) {
  const std::size_t bytes = std::size_t(kWidth) * kHeight * 8;
  for (auto _ : state) {
    auto* p = new std::uint8_t[bytes];
    std::memset(p, 0xFF, bytes);
    benchmark::DoNotOptimize(p);
    delete[] p;
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
}
BENCHMARK(BM_CreatePage_BuildPlanes_Peer)->Unit(benchmark::kMillisecond);

// Switching between two big pages: references only, no pixel copy.
void BM_SwitchToPage(benchmark::State& state) {
  NullPort port;
  App app(port);
  app.newImage.width = kWidth;
  app.newImage.height = kHeight;
  newPage(app, QStringLiteral("a.bmp"));
  newPage(app, QStringLiteral("b.bmp"));
  int slot = 0;
  for (auto _ : state) {
    switchToPage(app, slot);
    slot ^= 1;
    benchmark::DoNotOptimize(app.pages.current());
  }
}
BENCHMARK(BM_SwitchToPage);

}  // namespace
}  // namespace q24
