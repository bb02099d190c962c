/*
 * Makes blank pages for the "New..." command. acceptNewImageDialog stores the dialog's clamped
 * choices in app.newImage. newPage builds a filled page from those values, and createNewImage runs
 * dialog 2 around it and hands out "UntitledN.bmp" numbers. The counter only advances once a page
 * exists, so a cancelled dialog or a failed allocation uses up no number.
 */
#include "core/pages/NewImage.h"

#include <algorithm>
#include <new>

#include "core/app/App.h"
#include "core/pages/PageOps.h"

namespace q24 {

QString untitledName(int number) {
  return QStringLiteral("Untitled%1.bmp").arg(number);
}

void acceptNewImageDialog(App& app, int colorIndex, int width, int height) {
  auto& s = app.newImage;
  // Index 0 is white, 1 black, 2 the foreground colour and 3 the background colour. Sizes are held
  // to 2..9999, so a width of 1 becomes 2.
  s.colorIndex = std::clamp(colorIndex, 0, 3);
  s.width = std::clamp(width, 2, 9999);
  s.height = std::clamp(height, 2, 9999);
  switch (s.colorIndex) {
    case 0:
      s.backgroundColor = ColorRecord::fromWindows(0xFFFFFF);
      break;
    case 1:
      s.backgroundColor = ColorRecord::fromWindows(0);
      break;
    case 2:
      s.backgroundColor = app.colors.foreground;
      break;
    default:
      s.backgroundColor = app.colors.background;
      break;
  }
}

bool newPage(App& app, const QString& name) {
  if (app.pages.firstFreeSlot() < 0) {
    reportNoFreeSlot(app);
    return false;
  }
  app.setCursor(CursorKind::Busy);
  createPage(app, name);
  const int slot = app.pages.currentSlot();
  app.pages.record(slot).noFile = true;
  // -5 is the failure code, the same one buildPlanes returns.
  int result = -5;
  try {
    PlaneBuffer image(app.newImage.width, app.newImage.height, 3);
    const ColorRecord& c = app.newImage.backgroundColor;
    // Bytes are stored blue, green, red. A background of red 0x11, green 0x22, blue 0x33 gives
    // pixel bytes 0x33, 0x22, 0x11.
    image.fill(c.blue(), c.green(), c.red());
    result = buildPlanes(app, std::move(image));
  } catch (const std::bad_alloc&) {
    result = -5;
  }
  app.setCursor(CursorKind::Default);
  // On failure, the page createPage just made is undone: message 6 is shown, its planes are
  // dropped and its slot is closed.
  if (result < 0) {
    app.showMsg(6);
    releasePlanes(app, slot);
    closePage(app, slot, true);
    return false;
  }
  // storePage derives sizes and strides and updates the title and status for the new page.
  storePage(app, slot);
  return true;
}

bool createNewImage(App& app) {
  if (app.pages.firstFreeSlot() < 0) {
    reportNoFreeSlot(app);
    return false;
  }
  // The number is read before the dialog, but it is only consumed after newPage succeeds.
  const int number = app.newImage.untitledCounter;
  const QString name = untitledName(number);
  if (!app.showDialog(2)) return false;
  if (!newPage(app, name)) return false;
  app.pages.current()->untitledNumber = number;
  ++app.newImage.untitledCounter;
  return true;
}

}  // namespace q24
