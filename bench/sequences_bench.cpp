// Saving a 100-frame 640 x 480 sequence as an animated GIF through the
// sequence save, against giflib alone doing the same per frame (median-cut
// palette, image descriptor, one line at a time), on photo-like frames and
// on flat frames of a few colours. BM_SequenceOpenMemory reports the peak
// resident size with a 300-frame sequence open next to its raw frame bytes;
// run it on its own (--benchmark_filter=Memory) for a meaningful figure.

#include <benchmark/benchmark.h>

#include <gif_lib.h>
#include <QDir>
#include <QTemporaryDir>
#include <cstring>

#include "core/app/App.h"
#include "core/app/NullPort.h"
#include "core/pages/FileCommands.h"
#include "core/pages/NewImage.h"
#include "core/pages/PageOps.h"
#include "core/pages/imagefiles/MultiFrame.h"
#include "core/sequences/Sequence.h"
#include "core/sequences/SequenceCommands.h"

namespace q24 {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 100;

void paint(const PlaneView& v, int frame, bool flat) {
  for (int y = 0; y < v.height; ++y) {
    std::uint8_t* row = v.storedRow(y);
    for (int x = 0; x < v.width; ++x, row += 3) {
      if (flat) {
        const int cell = ((x + frame * 4) / 80 + y / 60) & 7;
        row[0] = std::uint8_t(cell * 30);
        row[1] = std::uint8_t(255 - cell * 20);
        row[2] = std::uint8_t(cell * 11);
      } else {
        row[0] = std::uint8_t(x + frame * 3 + ((x * y) >> 7));
        row[1] = std::uint8_t(y * 2 - frame + ((x ^ y) & 15));
        row[2] = std::uint8_t((x + y) / 3 + frame * 5);
      }
    }
  }
}

std::vector<PlaneBuffer>& frames(bool flat) {
  static std::vector<PlaneBuffer> photo, flats;
  std::vector<PlaneBuffer>& set = flat ? flats : photo;
  if (set.empty())
    for (int i = 0; i < kFrames; ++i) {
      set.emplace_back(kWidth, kHeight, 3);
      paint(set.back().view(), i, flat);
    }
  return set;
}

void saveThroughSequence(benchmark::State& state, bool flat) {
  QTemporaryDir dir;
  NullPort port;
  App app(port);
  app.newImage.width = kWidth;
  app.newImage.height = kHeight;
  newPage(app, QStringLiteral("bench.bmp"));
  createSequence(app);
  Sequence& s = *app.pages.current()->sequence;
  s.frames.clear();
  for (const PlaneBuffer& p : frames(flat)) s.frames.push_back(frameOf(s, p, 40));
  s.current = 0;
  PageRecord& page = *app.pages.current();
  page.fileName = dir.filePath(QStringLiteral("bench.gif"));
  page.noFile = false;
  for (auto _ : state)
    if (!saveSequence(app, false)) state.SkipWithError("save failed");
}

void saveThroughGiflib(benchmark::State& state, bool flat) {
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("peer.gif")));
  const std::size_t n = std::size_t(kWidth) * kHeight;
  std::vector<GifByteType> r(n), g(n), b(n), indexes(n);
  std::vector<GifColorType> colors(256);
  for (auto _ : state) {
    int code = 0;
    GifFileType* gif = EGifOpenFileName(path.constData(), false, &code);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, nullptr);
    for (const PlaneBuffer& p : frames(flat)) {
      const PlaneView v = p.view();
      std::size_t k = 0;
      for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t* px = v.row(y);
        for (int x = 0; x < kWidth; ++x, px += 3, ++k) {
          b[k] = px[0];
          g[k] = px[1];
          r[k] = px[2];
        }
      }
      int size = 256;
      GifQuantizeBuffer(kWidth, kHeight, &size, r.data(), g.data(), b.data(), indexes.data(),
                        colors.data());
      ColorMapObject* map = GifMakeMapObject(256, colors.data());
      GraphicsControlBlock gcb{DISPOSE_DO_NOT, false, 4, NO_TRANSPARENT_COLOR};
      GifByteType ext[4];
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&gcb, ext)), ext);
      EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, map);
      for (int y = 0; y < kHeight; ++y) EGifPutLine(gif, &indexes[std::size_t(y) * kWidth], kWidth);
      GifFreeMapObject(map);
    }
    EGifCloseFile(gif, &code);
  }
}

void BM_SequenceSaveGif_Photo(benchmark::State& state) {
  saveThroughSequence(state, false);
}
void BM_SequenceSaveGif_Photo_Peer(benchmark::State& state) {
  saveThroughGiflib(state, false);
}
void BM_SequenceSaveGif_Flat(benchmark::State& state) {
  saveThroughSequence(state, true);
}
void BM_SequenceSaveGif_Flat_Peer(benchmark::State& state) {
  saveThroughGiflib(state, true);
}

// A /proc/self/status figure in MiB.
double residentMB(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(int(std::strlen(key))).trimmed().split(' ')[0].toDouble() / 1024.0;
  return 0;
}

// A 300-frame 640 x 480 sequence opened from a TIFF written beforehand: the
// resident size it adds once open, and the peak while opening, both above
// what the process held before.
void BM_SequenceOpenMemory(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.tif"));
  {
    std::vector<imagefiles::FrameRef> refs;
    for (int i = 0; i < 300; ++i)
      refs.push_back({frames(false)[std::size_t(i % kFrames)].view(), 40});
    QString error;
    if (!imagefiles::writeFramesToFile(path, refs, {}, error)) state.SkipWithError("no file");
  }
  NullPort port;
  App app(port);
  // The high-water mark from here on: writing 5 to clear_refs resets it.
  if (QFile refs(QStringLiteral("/proc/self/clear_refs")); refs.open(QIODevice::WriteOnly))
    refs.write("5");
  const double before = residentMB("VmRSS:");
  for (auto _ : state) {
    openImageFile(app, path, true);
    state.counters["open_MB"] = residentMB("VmRSS:") - before;
    closePage(app, app.pages.currentSlot());
  }
  state.counters["peak_MB"] = residentMB("VmHWM:") - before;
  state.counters["frames_MB"] = 300.0 * kWidth * kHeight * 3 / (1024.0 * 1024.0);
}

BENCHMARK(BM_SequenceSaveGif_Photo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceSaveGif_Photo_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceSaveGif_Flat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceSaveGif_Flat_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceOpenMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace q24
