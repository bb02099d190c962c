/*
 * Places the clipboard picture into a 3-channel target, either resized to fill it or drawn at a
 * chosen position with an optional transparent colour. pasteInto reads the clipboard and asks the
 * matching dialog. Only after the dialog is accepted does page mode save an undo step before
 * drawing and call restoreImage after it. pasteResized and pastePositioned target the current
 * page's backup plane.
 */
#include "core/pages/clipboard/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "core/app/App.h"
#include "core/pages/PageOps.h"
#include "core/pages/PlaneImages.h"
#include "core/pages/clipboard/PasteOptions.h"
#include "core/pages/undo/Undo.h"
#include "kernels/imaging/Geometry.h"

namespace q24 {
namespace {

// The field order matches the planes' byte order, so a Bgr compares directly with bytes 0, 1 and 2
// of a pixel.
struct Bgr {
  std::uint8_t blue, green, red;
};

// Draws `picture` onto `target` with its top-left pixel at `at` (image
// coordinates), cut to the target. Pixels of the transparent colour, when
// there is one, leave the target as it was.
void drawPicture(const PlaneView& picture, const PlaneView& target, QPoint at,
                 std::optional<Bgr> transparent) {
  // The picture's rectangle is cut to the target. For example, a 7×6 picture at (−2,−2) on a 5×4
  // target draws x 0..5 and y 0..4, starting from picture pixel (2,2).
  const int x0 = std::max(0, at.x());
  const int y0 = std::max(0, at.y());
  const int x1 = std::min(target.width, at.x() + picture.width);
  const int y1 = std::min(target.height, at.y() + picture.height);
  if (x1 <= x0 || y1 <= y0) return;
  const std::size_t spanBytes = std::size_t(x1 - x0) * 3;
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* from = picture.pixel(x0 - at.x(), y - at.y());
    std::uint8_t* to = target.pixel(x0, y);
    // Without a transparent colour each row is one copy; otherwise pixels are compared one by one.
    if (!transparent) {
      std::memcpy(to, from, spanBytes);
      continue;
    }
    for (int x = x0; x < x1; ++x, from += 3, to += 3) {
      if (from[0] == transparent->blue && from[1] == transparent->green &&
          from[2] == transparent->red)
        continue;
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
}

void pasteResizedPicture(const PlaneView& picture, const PlaneView& target, const PasteSizes& sizes,
                         imaging::Interpolation interpolation) {
  if (sizes.equal()) {
    drawPicture(picture, target, {0, 0}, std::nullopt);
    return;
  }
  imaging::resize(imaging::imageOf(picture), imaging::imageOf(target),
                  {sizes.targetWidth, sizes.clipboardWidth},
                  {sizes.targetHeight, sizes.clipboardHeight}, {interpolation});
}

std::optional<Bgr> transparentColor(App& app, const PlaneView& picture,
                                    PasteTransparency transparency) {
  switch (transparency) {
    case PasteTransparency::None:
      break;
    case PasteTransparency::Background: {
      const ColorRecord& c = app.colors.background;
      return Bgr{c.blue(), c.green(), c.red()};
    }
    case PasteTransparency::Auto: {
      // The bottom-left pixel exists because pasteInto returns earlier for an empty picture.
      const std::uint8_t* p = picture.pixel(0, picture.height - 1);
      return Bgr{p[0], p[1], p[2]};
    }
  }
  return std::nullopt;
}

}  // namespace

bool pasteInto(App& app, const PlaneView& target, PasteKind kind, PasteMode mode) {
  if (!target.valid() || target.channels != 3) return false;
  const std::optional<QImage> image = app.ui().clipboardImage();
  if (!image) return false;
  PlaneBuffer picture;
  try {
    picture = planeFromImage(*image);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (picture.empty()) return false;
  const PasteSizes sizes{picture.width(), picture.height(), target.width, target.height};

  if (kind == PasteKind::Resize) {
    const std::optional<PasteResizedChoice> choice = app.ui().askPasteResized(sizes);
    if (!choice) return false;
    // Saving only after the dialog is accepted keeps a cancel from leaving an undo step.
    if (mode == PasteMode::Page) saveUndo(app);
    pasteResizedPicture(picture.view(), target, sizes, choice->interpolation);
  } else {
    const std::optional<PastePositionedChoice> choice = app.ui().askPastePositioned(sizes);
    if (!choice) return false;
    if (mode == PasteMode::Page) saveUndo(app);
    drawPicture(picture.view(), target, pastePosition(choice->position, sizes),
                transparentColor(app, picture.view(), choice->transparency));
  }
  // The paste drew into the backup plane; restoreImage then brings the image plane in line with
  // it, dropping any unfinished preview.
  if (mode == PasteMode::Page) restoreImage(app);
  return true;
}

void pasteResized(App& app) {
  PageRecord* page = app.pages.current();
  // Nothing is asked without an open page that has a backup plane.
  if (!app.pages.pageOpen() || page->backup.empty()) return;
  if (pasteInto(app, page->backup.view(), PasteKind::Resize, PasteMode::Page)) app.refreshView();
}

void pastePositioned(App& app) {
  PageRecord* page = app.pages.current();
  if (!app.pages.pageOpen() || page->backup.empty()) return;
  if (pasteInto(app, page->backup.view(), PasteKind::Position, PasteMode::Page)) app.refreshView();
}

}  // namespace q24
