// Playing a three-step macro (Draw "ADD", Adjust brightness, the first 3x3
// filter) on a 4000 x 3000 page, against the same three applies made with
// the blocks set directly and undo saving switched the same way: the player's
// own cost is decoding the steps and keeping and restoring the settings.

#include <benchmark/benchmark.h>

#include "core/actions/ApplyPipeline.h"
#include "core/app/NullPort.h"
#include "core/macros/MacroTable.h"
#include "core/pages/NewImage.h"
#include "core/pages/undo/Undo.h"
#include "kernels/paint/CombineModes.h"

namespace q24 {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kDraw = 0;
constexpr int kAdjust = 1;
constexpr int kFilter3x3 = 6;

struct MacroBench {
  MacroBench() : app(port) {
    app.newImage.width = kWidth;
    app.newImage.height = kHeight;
    newPage(app, QStringLiteral("bench.bmp"));
    PageRecord& page = *app.pages.current();
    const PlaneView v = page.image.view();
    for (int y = 0; y < v.height; ++y)
      for (int i = 0; i < v.width * 3; ++i) v.storedRow(y)[i] = std::uint8_t((i * 7 + y * 13) >> 2);
    page.backup.copyFrom(page.image);
    app.undo.bufferType = 0;
    app.colors.foreground.set(0x101820);
    app.paint.draw.combineMode = int(CombineMode::Add);
    app.actions.blocks.adjust = {0, false, false, {20, 20, 20}};
    for (int c : kSteps) {
      app.actions.currentCategory = c;
      macroAdd(app);
    }
    app.actions.currentCategory = kDraw;
  }
  static constexpr int kSteps[] = {kDraw, kAdjust, kFilter3x3};
  NullPort port;
  App app;
};

void BM_MacroReplay(benchmark::State& state) {
  MacroBench b;
  for (auto _ : state) {
    macroPlay(b.app, kMacroPlayImage);
    benchmark::ClobberMemory();
  }
}

void BM_MacroReplay_Peer(benchmark::State& state) {
  MacroBench b;
  for (auto _ : state) {
    const int category = b.app.actions.currentCategory;
    const bool saving = undoSaving(b.app);
    bool first = true;
    for (int c : MacroBench::kSteps) {
      b.app.actions.currentCategory = c;
      appImageClick(b.app);
      if (first) setUndoSaving(b.app, false);
      first = false;
    }
    setUndoSaving(b.app, saving);
    b.app.actions.currentCategory = category;
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_MacroReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacroReplay_Peer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace q24
