/*
 * Implements the page clipboard commands: copying the current page's committed picture out,
 * clearing the clipboard, and pasting as a new page. A paste as new takes its picture from the
 * system clipboard or from a region buffer supplied through ClipboardState. It makes an untitled
 * page with the new-image settings switched for the moment to the picture's size and the
 * background colour. It then writes the picture into the page's image plane, commits it and
 * refreshes the view.
 */
#include "core/pages/clipboard/Clipboard.h"

#include <new>

#include "core/app/App.h"
#include "core/pages/NewImage.h"
#include "core/pages/PageOps.h"
#include "core/pages/PlaneImages.h"
#include "kernels/imaging/Composite.h"

namespace q24 {
namespace {

constexpr int kBackgroundColorChoice = 3;

// A new page of the given size filled with the background colour, made with
// the new-image settings of the user left as they were. True when made.
bool newPageOfSize(App& app, const QString& name, int width, int height) {
  // Every field changed here is restored afterwards, but the untitled counter is not, so each page
  // made moves it on by one.
  const NewImageSettings remembered = app.newImage;
  app.newImage.width = width;
  app.newImage.height = height;
  app.newImage.colorIndex = kBackgroundColorChoice;
  app.newImage.backgroundColor = app.colors.background;
  const bool made = newPage(app, name);
  if (made) ++app.newImage.untitledCounter;
  app.newImage.width = remembered.width;
  app.newImage.height = remembered.height;
  app.newImage.colorIndex = remembered.colorIndex;
  app.newImage.backgroundColor = remembered.backgroundColor;
  return made;
}

std::optional<PlaneBuffer> readClipboard(App& app) {
  const std::optional<QImage> image = app.ui().clipboardImage();
  // An empty clipboard returns silently. A picture that cannot be converted or allocated is
  // treated the same way.
  if (!image) return std::nullopt;
  try {
    PlaneBuffer plane = planeFromImage(*image);
    if (plane.empty()) return std::nullopt;
    return plane;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

void pasteClipboardAsNew(App& app, const QString& name) {
  std::optional<PlaneBuffer> picture = readClipboard(app);
  if (!picture) return;
  if (!newPageOfSize(app, name, picture->width(), picture->height())) return;
  app.pages.current()->image.copyFrom(*picture);
  commitImage(app);
  app.refreshView();
}

void pasteBufferAsNew(App& app, const QString& name) {
  if (!app.clipboard.regionBuffer) return;
  const std::optional<RegionBufferView> buffer = app.clipboard.regionBuffer(app);
  if (!buffer || !buffer->rgb.valid()) return;
  if (!newPageOfSize(app, name, buffer->rgb.width, buffer->rgb.height)) return;
  // The new page is already filled with the background colour; the buffer
  // goes over it by its own alpha.
  const imaging::Image plane = imaging::imageOf(app.pages.current()->image.view());
  const imaging::Image alpha = imaging::imageOf(buffer->alpha);
  // Compositing with the buffer's alpha replaces the background where alpha is 255 and leaves it
  // where alpha is 0, as the region-buffer test shows.
  imaging::alphaComposite(imaging::imageOf(buffer->rgb), plane, plane, imaging::CompositeType::Plus,
                          &alpha);
  commitImage(app);
  app.refreshView();
}

}  // namespace

void copyImageToClipboard(App& app) {
  const PageRecord* page = app.pages.current();
  if (!app.pages.pageOpen() || page->backup.empty()) return;
  const QImage image = imageFromPlane(page->backup.view());
  if (!image.isNull()) app.ui().setClipboardImage(image);
}

void clearClipboard(App& app) {
  app.ui().clearClipboard();
}

void pasteAsNew(App& app) {
  // The name is taken from the counter before asking, so declining message 12 neither uses nor
  // advances the counter.
  const QString name = untitledName(app.newImage.untitledCounter);
  if (!app.showMsg(12)) return;
  if (app.clipboard.pasteFromClipboard)
    pasteClipboardAsNew(app, name);
  else
    pasteBufferAsNew(app, name);
}

void pasteAsNewFromClipboard(App& app) {
  const bool source = app.clipboard.pasteFromClipboard;
  app.clipboard.pasteFromClipboard = true;
  pasteAsNew(app);
  app.clipboard.pasteFromClipboard = source;
}

}  // namespace q24
