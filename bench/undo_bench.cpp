// Undo snapshots of a 4000 x 3000 page: taking one (raw copy, PNG level 1 and
// 4) beside a plain memcpy and libpng writing the same plane with the same
// settings, and "&Undo" for each kind. The PNG figures report the bytes one
// snapshot keeps, for a photo-like and for a flat page.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/app/NullPort.h"
#include "core/pages/NewImage.h"
#include "core/pages/undo/Undo.h"
#include "core/pages/undo/UndoPng.h"
#include "core/testing/TestImages.h"

namespace q24 {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

enum Picture { kPhoto, kFlat };

const PlaneBuffer& picture(Picture which) {
  static const PlaneBuffer photo = testimages::photo(kWidth, kHeight);
  static const PlaneBuffer flat = [] {
    PlaneBuffer p(kWidth, kHeight, 3);
    p.fill(200, 150, 100);
    return p;
  }();
  return which == kPhoto ? photo : flat;
}

// A headless App with one page showing the picture, snapshots of one type.
struct UndoPage {
  NullPort port;
  App app{port};

  UndoPage(int bufferType, Picture which) {
    app.newImage.width = kWidth;
    app.newImage.height = kHeight;
    newPage(app, QStringLiteral("bench.bmp"));
    initUndo(app);
    app.undo.bufferType = bufferType;
    page().backup.copyFrom(picture(which));
    page().image.copyFrom(picture(which));
  }
  PageRecord& page() { return *app.pages.current(); }
  PageUndoStore& store() { return app.undoStores.pages[std::size_t(app.pages.currentSlot())]; }
  std::size_t newestBytes() {
    const UndoEntry& e = store().entries[std::size_t(store().currentIndex)];
    return e.type == kUndoRaw ? e.raw.view().byteSize() : e.png.size();
  }
};

std::int64_t planeBytes() {
  return std::int64_t(picture(kPhoto).view().byteSize());
}

void BM_SaveUndo_Raw(benchmark::State& state) {
  auto p = std::make_unique<UndoPage>(kUndoRaw, kPhoto);
  // Fill the ring first: from then on each snapshot reuses an entry's memory.
  for (int i = 0; i < p->app.undo.maxBuffers; ++i) saveUndo(p->app);
  for (auto _ : state) {
    saveUndo(p->app);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * planeBytes());
  state.counters["bytes_per_snapshot"] = double(p->newestBytes());
}
BENCHMARK(BM_SaveUndo_Raw)->Unit(benchmark::kMillisecond);

void BM_SaveUndo_Raw_Peer(benchmark::State& state) {
  const PlaneBuffer& from = picture(kPhoto);
  std::vector<std::uint8_t> to(from.view().byteSize(), 1);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * planeBytes());
}
BENCHMARK(BM_SaveUndo_Raw_Peer)->Unit(benchmark::kMillisecond);

void saveUndoPng(benchmark::State& state, int bufferType, Picture which) {
  auto p = std::make_unique<UndoPage>(bufferType, which);
  for (int i = 0; i < p->app.undo.maxBuffers; ++i) saveUndo(p->app);
  for (auto _ : state) saveUndo(p->app);
  state.SetBytesProcessed(state.iterations() * planeBytes());
  state.counters["bytes_per_snapshot"] = double(p->newestBytes());
}

void BM_SaveUndo_Png1(benchmark::State& state, Picture which) {
  saveUndoPng(state, kUndoPngLow, which);
}
BENCHMARK_CAPTURE(BM_SaveUndo_Png1, photo, kPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveUndo_Png1, flat, kFlat)->Unit(benchmark::kMillisecond);

void BM_SaveUndo_Png4(benchmark::State& state, Picture which) {
  saveUndoPng(state, kUndoPngMedium, which);
}
BENCHMARK_CAPTURE(BM_SaveUndo_Png4, photo, kPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveUndo_Png4, flat, kFlat)->Unit(benchmark::kMillisecond);

void appendBytes(png_structp png, png_bytep bytes, png_size_t count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), bytes, bytes + count);
}

// libpng alone: the same plane rows, level, filter, strategy and chunk size,
// into a vector whose memory is kept from one run to the next.
void BM_SaveUndo_Png1_Peer(benchmark::State& state, Picture which) {
  const PlaneView plane = picture(which).view();
  const int level = undoPngLevel(kUndoPngLow);
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    png_set_compression_strategy(png, undoPngStrategy(level));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, undoPngFilters(level));
    png_set_compression_buffer_size(png, std::size_t(1) << 20);
    png_write_info(png, info);
    for (int y = 0; y < kHeight; ++y) png_write_row(png, plane.row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * planeBytes());
  state.counters["bytes_per_snapshot"] = double(out.size());
}
BENCHMARK_CAPTURE(BM_SaveUndo_Png1_Peer, photo, kPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveUndo_Png1_Peer, flat, kFlat)->Unit(benchmark::kMillisecond);

// "&Undo" of the photo: restore the entry into the backup plane, then the
// image plane from it. The entry stays; between runs it is made undoable again.
void undoLastOf(benchmark::State& state, int bufferType) {
  auto p = std::make_unique<UndoPage>(bufferType, kPhoto);
  saveUndo(p->app);
  for (auto _ : state) {
    undoLast(p->app);
    state.PauseTiming();
    p->store().currentIndex = 0;
    p->store().count = 1;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * planeBytes());
}

void BM_UndoLast_Raw(benchmark::State& state) {
  undoLastOf(state, kUndoRaw);
}
BENCHMARK(BM_UndoLast_Raw)->Unit(benchmark::kMillisecond);

void BM_UndoLast_Png1(benchmark::State& state) {
  undoLastOf(state, kUndoPngLow);
}
BENCHMARK(BM_UndoLast_Png1)->Unit(benchmark::kMillisecond);

void BM_UndoLast_Png4(benchmark::State& state) {
  undoLastOf(state, kUndoPngMedium);
}
BENCHMARK(BM_UndoLast_Png4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace q24
