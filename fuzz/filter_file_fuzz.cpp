// Any bytes as a ".F33" user filter: the file read through the user files,
// its block decoded and taken the way the panel takes it, then every filter
// kind run with it on a 7 x 5 page, on the image and through the merge step.
// A block with a kind outside 1..6 is refused and changes nothing.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>

#include "core/actions/filter3x3/FilterAction.h"
#include "core/app/App.h"
#include "core/app/NullPort.h"
#include "kernels/actions/Filter3x3.h"
#include "kernels/planes/Plane.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The settings and data of the App go to a scratch folder too.
struct Scratch {
  QTemporaryDir dir;
  Scratch() {
    qputenv("Q24_SETTINGS_FILE", (dir.path() + QStringLiteral("/settings.ini")).toLocal8Bit());
    qputenv("Q24_DATA_HOME", dir.path().toLocal8Bit());
  }
};

struct World {
  Scratch scratch;
  QTemporaryDir dir;
  q24::NullPort port;
  q24::App app{port};
  World() { app.userFiles.setDirectory(dir.path()); }
};

World& world() {
  static int argc = 1;
  static char name[] = "fuzz_filter_file";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  static World w;
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = world();
  {
    QFile file(QDir(w.dir.path()).filePath(QStringLiteral("fuzz.F33")));
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  static const bool scanned = (w.app.userFiles.scan(), true);  // the same file every run
  (void)scanned;
  q24::Filter3x3Options& block = w.app.actions.blocks.filter3x3;
  q24::loadFilter3x3Preset(block, 0);
  const q24::Filter3x3Options before = block;
  if (!q24::chooseFilter3x3File(w.app, 0)) {
    check(block.k == before.k && block.div == before.div && block.kind == before.kind);
    return 0;
  }
  check(block.kind >= 0 && block.kind < q24::kFilterKinds);

  q24::PlaneBuffer image(7, 5, 3), backup(7, 5, 3), weight(7, 5, 1), mask(7, 5, 1);
  for (int y = 0; y < 5; ++y)
    for (int i = 0; i < 21; ++i)
      backup.view().storedRow(y)[i] = std::uint8_t(data[std::size_t(y * 21 + i) % size] * 7 + i);
  weight.fill(200);
  q24::RandomGenerator rng(size);
  for (int kind = 0; kind < q24::kFilterKinds; ++kind)
    for (bool wrap : {false, true}) {
      q24::Filter3x3Options o = block;
      o.kind = kind;
      o.wrap = wrap;
      const q24::Filter3x3Work work = q24::prepareFilter3x3(o, {255, 255, 255}, {0, 9, 255}, {});
      image.copyFrom(backup);
      mask.fill(0);
      for (int r = 0; r < 5; ++r) {
        q24::filter3x3ImageRow(work, image.view(), backup.view(), r, {}, rng);
        const q24::InPlaceMergeRow row{
            image.view(), backup.view(), weight.view(), mask.view(), {}, r, 0, 7};
        q24::filter3x3MergeRow(work, row, {}, {}, rng);
      }
    }
  return 0;
}
