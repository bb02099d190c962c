// A plug-in run on a 4000 x 3000 page: the program copies the page's planes
// into a shared segment, starts the runner, which loads the library and calls
// it, and copies the writable planes back. The no-op plug-in shows that cost
// next to a plain copy of the same planes into a fresh buffer and back; the
// invert sample runs next to the same library called in this process on the
// page's own planes. Undo saving is off on both sides.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstring>
#include <memory>

#include "core/app/NullPort.h"
#include "core/pages/NewImage.h"
#include "core/pages/undo/Undo.h"
#include "core/plugins/Plugins.h"
#include "sdk/include/quorvia24_plugin.h"

namespace q24 {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

struct PluginBench {
  explicit PluginBench(const char* folder) : app(port) {
    app.plugins.runnerPath = QStringLiteral(Q24_PLUGIN_RUNNER);
    app.newImage.width = kWidth;
    app.newImage.height = kHeight;
    newPage(app, QStringLiteral("bench.bmp"));
    const PlaneView v = app.pages.current()->image.view();
    for (int y = 0; y < v.height; ++y)
      for (int i = 0; i < v.width * 3; ++i) v.storedRow(y)[i] = std::uint8_t((i * 7 + y * 13) >> 2);
    setUndoSaving(app, false);
    discoverPlugIns(app, PluginKind::Image, {QString::fromLatin1(folder)});
  }
  std::vector<const PlaneBuffer*> writablePlanes() {
    const PageRecord& p = *app.pages.current();
    return {&p.image, &p.backup, &p.mask, &p.weight};
  }
  NullPort port;
  App app;
};

void BM_PluginRun_Noop(benchmark::State& state) {
  PluginBench b(Q24_BENCH_PLUGINS);
  for (auto _ : state) {
    if (!runPlugIn(b.app, 0, PluginKind::Image)) state.SkipWithError("the run failed");
    benchmark::ClobberMemory();
  }
}

void BM_PluginRun_Noop_Peer(benchmark::State& state) {
  PluginBench b(Q24_BENCH_PLUGINS);
  const std::vector<const PlaneBuffer*> planes = b.writablePlanes();
  std::size_t bytes = 0;
  for (const PlaneBuffer* p : planes) bytes += p->view().byteSize();
  for (auto _ : state) {
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes]);
    std::size_t at = 0;
    for (const PlaneBuffer* p : planes) {
      std::memcpy(copy.get() + at, p->data(), p->view().byteSize());
      at += p->view().byteSize();
    }
    benchmark::ClobberMemory();
    at = 0;
    for (const PlaneBuffer* p : planes) {
      std::memcpy(p->data(), copy.get() + at, p->view().byteSize());
      at += p->view().byteSize();
    }
    benchmark::ClobberMemory();
  }
}

void BM_PluginRun_Invert(benchmark::State& state) {
  PluginBench b(Q24_SAMPLE_PLUGINS);
  for (auto _ : state) {
    if (!runPlugIn(b.app, 0, PluginKind::Image)) state.SkipWithError("the run failed");
    benchmark::ClobberMemory();
  }
}

Q24Plane planeOf(const PlaneBuffer& b) {
  return {b.data(), b.width(), b.height(), b.stride(), b.channels(), 0, 0};
}

PluginBench* inProcess = nullptr;

std::int32_t inProcessRequest(Q24HostRecord*, std::uint32_t code) {
  PageRecord& page = *inProcess->app.pages.current();
  if (code == Q24_REQUEST_COMMIT) page.backup.copyFrom(page.image);
  return 1;
}

void BM_PluginRun_Invert_Peer(benchmark::State& state) {
  PluginBench b(Q24_SAMPLE_PLUGINS);
  inProcess = &b;
  void* library = ::dlopen(Q24_SAMPLE_PLUGINS "/invert.QPI", RTLD_NOW | RTLD_LOCAL);
  auto execute =
      library ? reinterpret_cast<Q24ExecuteFn>(::dlsym(library, "QPI_Execute")) : nullptr;
  if (!execute) {
    state.SkipWithError("invert.QPI did not load");
    return;
  }
  const PageRecord& page = *b.app.pages.current();
  for (auto _ : state) {
    Q24HostRecord record{};
    record.struct_size = sizeof record;
    record.abi_version = Q24_PLUGIN_ABI_VERSION;
    record.page_open = 1;
    record.image = planeOf(page.image);
    record.backup = planeOf(page.backup);
    record.mask = planeOf(page.mask);
    record.weight = planeOf(page.weight);
    execute(&record, &inProcessRequest);
    benchmark::ClobberMemory();
  }
  ::dlclose(library);
}

BENCHMARK(BM_PluginRun_Noop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PluginRun_Noop_Peer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PluginRun_Invert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PluginRun_Invert_Peer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace q24
