// Repainting a page view: an offscreen grab of a 1200 x 800 viewport onto a
// 4000 x 3000 page, at 100 %, 50 % and 1600 % (the argument).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include "core/app/NullPort.h"
#include "core/pages/NewImage.h"
#include "gui/pages/PaintView.h"

namespace q24 {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr QSize kViewport(1200, 800);

void ensureOffscreenApplication() {
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "q24_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives until the program ends
}

void fillPattern(const PlaneView& plane) {
  for (int y = 0; y < plane.height; ++y) {
    std::uint8_t* row = plane.row(y);
    for (int x = 0; x < plane.width; ++x) {
      row[3 * x] = std::uint8_t(x);
      row[3 * x + 1] = std::uint8_t(y);
      row[3 * x + 2] = std::uint8_t(x ^ y);
    }
  }
}

void BM_Repaint(benchmark::State& state) {
  ensureOffscreenApplication();
  NullPort port;
  App app(port);
  app.newImage.width = kWidth;
  app.newImage.height = kHeight;
  newPage(app, QStringLiteral("bench.bmp"));
  PageRecord& page = *app.pages.current();
  fillPattern(page.image.view());
  page.view.zoom = double(state.range(0));
  PaintView view(app, app.pages.currentSlot());
  view.resize(kViewport);
  view.syncFromPage();
  // Somewhere in the middle of the image.
  page.view.originX = std::max(0, view.viewGeometry().displayWidth() / 2 - kViewport.width() / 2);
  page.view.originY = std::max(0, view.viewGeometry().displayHeight() / 2 - kViewport.height() / 2);
  view.syncFromPage();
  for (auto _ : state) {
    QPixmap shot = view.viewport()->grab();
    benchmark::DoNotOptimize(shot.cacheKey());
  }
  state.SetItemsProcessed(state.iterations() * kViewport.width() * kViewport.height());
}
BENCHMARK(BM_Repaint)->Arg(100)->Arg(50)->Arg(1600)->Unit(benchmark::kMillisecond);

// The floor: grabbing a widget of the same size that paints a ready-made
// 1200 x 800 picture, i.e. the grab and one blit without any conversion.
class PictureWidget : public QWidget {
 public:
  explicit PictureWidget(QImage picture) : picture_(std::move(picture)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }

 private:
  QImage picture_;
};

void BM_Repaint_Peer(benchmark::State& state) {
  ensureOffscreenApplication();
  QImage picture(kViewport, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  PictureWidget widget(picture);
  widget.resize(kViewport);
  for (auto _ : state) {
    QPixmap shot = widget.grab();
    benchmark::DoNotOptimize(shot.cacheKey());
  }
  state.SetItemsProcessed(state.iterations() * kViewport.width() * kViewport.height());
}
BENCHMARK(BM_Repaint_Peer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace q24
