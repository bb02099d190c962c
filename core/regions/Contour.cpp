/*
 * Keeps the current page's contour, an 8-bit plane of the page's size. It builds the contour from
 * one channel of the image and inverts it. It turns the contour into the weight plane, and answers
 * whether a stroke has reached a contour pixel through a per-page latch. It also reports the
 * contour state in status panel 3 and draws a max-reduced preview for the contour dialog. Each
 * function works on whatever page `app.pages` currently holds.
 */
#include "core/regions/Contour.h"

#include <algorithm>
#include <new>

#include "core/app/App.h"
#include "kernels/imaging/Arithmetic.h"
#include "kernels/regions/ContourWeights.h"

namespace q24 {
bool createContour(App& app) {
  PageRecord* page = app.pages.currentImage();
  if (!page) return false;
  deleteContour(app);
  try {
    // The new plane is allocated width × height × 1. A failed allocation returns false.
    page->contour = PlaneBuffer(page->width, page->height, 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // A single channel of the image is copied byte for byte into the contour; the test shows that it
  // is the blue one.
  const imaging::Image blue = imaging::withChannel(imaging::imageOf(page->image.view()), 1);
  imaging::copy(blue, imaging::imageOf(page->contour.view()));
  return true;
}

void deleteContour(App& app) {
  if (PageRecord* page = app.pages.current()) page->contour = PlaneBuffer{};
}

bool hasContour(const App& app) {
  const PageRecord* page = app.pages.currentImage();
  return page && !page->contour.empty();
}

void invertContour(App& app) {
  if (!hasContour(app)) return;
  const imaging::Image c = imaging::imageOf(app.pages.current()->contour.view());
  // Source and destination are the same plane, so each byte is flipped in place. For example, 200
  // becomes 55 and 0 becomes 255.
  imaging::xorS(c, c, 255);
  app.refreshView();
}

bool prepareContourWeights(App& app) {
  if (!hasContour(app)) return false;
  const PageRecord& page = *app.pages.current();
  const ContourSettings& s = app.contourSettings;
  return contourWeights(page.contour.view(), page.weight.view(), s.blur,
                        std::clamp(s.blurKernel, 3, 15));
}

bool contourClips(const App& app) {
  return app.contourSettings.clip && hasContour(app);
}

bool contourHit(App& app, int x, int y) {
  if (!app.contourSettings.clip) return false;
  PageRecord* page = app.pages.currentImage();
  if (!page || page->contour.empty()) return false;
  // The latch is checked before the bounds, so once it is set, even a point outside the image
  // answers true.
  if (page->contourHitLatch) return true;
  if (x < 0 || x > page->width - 1 || y < 0 || y > page->height - 1) return false;
  if (page->contour.view().row(y)[x] != 0) page->contourHitLatch = true;
  return page->contourHitLatch;
}

void clearContourLatch(App& app) {
  if (PageRecord* page = app.pages.current()) clearContourLatch(*page);
}

void clearContourLatch(PageRecord& page) {
  page.contourHitLatch = false;
}

void updateContourStatus(App& app) {
  if (!app.pages.pageOpen()) return;
  QString text = QStringLiteral("Contour: OFF");
  if (hasContour(app))
    text =
        app.contourSettings.clip ? QStringLiteral("Contour: CLIP") : QStringLiteral("Contour: ON");
  app.setStatus(3, text);
}

QRect contourPreviewRect(const App& app) {
  if (!hasContour(app)) return {};
  const PageRecord& page = *app.pages.current();
  // The products are formed in 64 bits. For example, a 400 × 100 page gives 150 × (150·100/400 =
  // 37), with the half-pixel dropped.
  const long long longer = std::max(page.width, page.height);
  return QRect(0, 0, int(kContourPreviewSide * (long long)page.width / longer),
               int(kContourPreviewSide * (long long)page.height / longer));
}

QImage contourPreviewPicture(const App& app) {
  const QRect target = contourPreviewRect(app);
  if (target.isEmpty()) return {};
  const PlaneView c = app.pages.current()->contour.view();
  QImage picture(target.size(), QImage::Format_Grayscale8);
  if (picture.isNull()) return {};
  const int w = target.width();
  const int h = target.height();
  for (int py = 0; py < h; ++py) {
    const int y0 = int(std::int64_t(py) * c.height / h);
    // Each preview row covers at least one page row. For example, with 100 page rows and 37
    // preview rows, preview row 0 takes rows 0–1 and preview row 1 takes rows 2–4.
    const int y1 = std::max(y0 + 1, int(std::int64_t(py + 1) * c.height / h));
    std::uint8_t* out = picture.scanLine(py);
    for (int px = 0; px < w; ++px) {
      const int x0 = int(std::int64_t(px) * c.width / w);
      const int x1 = std::max(x0 + 1, int(std::int64_t(px + 1) * c.width / w));
      std::uint8_t m = 0;
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = c.row(y);
        for (int x = x0; x < x1; ++x) m = std::max(m, row[x]);
      }
      out[px] = m;
    }
  }
  return picture;
}

QString contourPreviewCaption(const App& app) {
  return hasContour(app) ? QStringLiteral("Current contour") : QStringLiteral("Contour empty");
}

void registerContour(App& app) {
  // The lambda captures `app` by reference, so `app` must outlive the registration.
  app.resetGroups.registerGroup(kContourResetGroup,
                                [&app] { resetParams(&app.contourSettings, contourParams()); });
}

}  // namespace q24
