/*
 * Runs the page lifecycle over the page table. createPage takes a free slot and makes it current.
 * buildPlanes or installPagePlanes then gives the page its four planes, and storePage derives
 * sizes and strides and refreshes the title, status panel 2, command states and page windows.
 * switchToPage and closePage move the current page, ending a drag left on another page first
 * through endDragBeyond. Closing releases the slot and makes the lowest used slot current. The
 * commands below step tabs, dock pages and clone the current page through newPage.
 */
#include "core/pages/PageOps.h"

#include <algorithm>
#include <new>

#include "core/actions/ActionEngine.h"
#include "core/actions/CategorySwitch.h"
#include "core/app/App.h"
#include "core/app/Messages.h"
#include "core/pages/NewImage.h"
#include "core/pages/undo/Undo.h"
#include "core/regions/Contour.h"

namespace q24 {
namespace {

// A category's drag under way on a page other than `slot` ends without a
// change when another page becomes current or its page closes.
void endDragBeyond(App& app, int slot) {
  // The engine of the current category is the one whose preview gets ended.
  const CategoryEngine* engine = app.actions.engines[std::size_t(app.actions.currentCategory)];
  // A slot of -1 matches no page, so any drag under way ends; closePage relies on this.
  const void* target = slot >= 0 ? &app.pages.record(slot) : nullptr;
  if (app.actions.dragPage && app.actions.dragPage != target && engine && engine->endPreview)
    engine->endPreview(app);
}

void showRulersByChecks(App& app, PageRecord& page) {
  page.view.horizontalRuler = app.view.horizontalRuler;
  page.view.verticalRuler = app.view.verticalRuler;
}

void showPageTitleAndSize(App& app, const PageRecord& page) {
  // The window title is the shell prefix, " - " and the file name.
  app.setTitle(app.shell.titlePrefix + QStringLiteral(" - ") + page.fileName);
  app.setStatus(2, QStringLiteral("%1 * %2").arg(page.width).arg(page.height));
}

void checkShapeMode(App& app, int mode) {
  // Array position matches shapeMode 0, 1 and 2. Both the menu item and the toolbar button of each
  // mode are set.
  static const char* const kItems[] = {"StShapesItem", "MarqueeItem", "SpShapesItem"};
  static const char* const kButtons[] = {"stshapes", "marquee", "spshapes"};
  for (int i = 0; i < 3; ++i) {
    app.commands.setChecked(QString::fromLatin1(kItems[i]), i == mode);
    app.commands.setChecked(QString::fromLatin1(kButtons[i]), i == mode);
  }
}

void resetPendingShape(PageRecord& page) {
  page.pendingShape = 0;
  page.firstPointMarker = true;
}

}  // namespace

void reportNoFreeSlot(App& app) {
  app.ui().showMessage(
      -1, MessageKind::Error, MessageButtons::Ok,
      QStringLiteral("All %1 image pages are in use. Close an image first.").arg(kPageSlots));
}

bool createPage(App& app, const QString& fileName) {
  const int slot = app.pages.firstFreeSlot();
  if (slot < 0) return false;
  app.pages.occupy(slot);
  PageRecord& page = app.pages.record(slot);
  page.fileName = fileName;
  // For example, slot 0 gets the page name "Duruv0".
  page.pageName = QStringLiteral("Duruv%1").arg(slot);
  page.docked = true;
  showRulersByChecks(app, page);
  page.view.centered = app.view.centerImage;
  page.view.scrollBars = app.view.scrollBars;
  // The drag check runs before the new slot becomes current.
  endDragBeyond(app, slot);
  app.pages.setCurrent(slot);
  app.pages.appendTab(slot);
  app.ui().pagesChanged();
  return true;
}

int buildPlanes(App& app, PlaneBuffer image) {
  PageRecord* page = app.pages.current();
  // -5 when there is no current page or the image is empty or not 3 channels.
  if (!page || image.empty() || image.channels() != 3) return -5;
  try {
    // All three new buffers are allocated before anything is moved into the page, so running out
    // of memory leaves the page as it was.
    PlaneBuffer backup(image.width(), image.height(), 3);
    // The backup starts equal to the image, so restoreImage right after a load gives back the
    // loaded picture.
    backup.copyFrom(image);
    PlaneBuffer mask(image.width(), image.height(), 1);
    PlaneBuffer weight(image.width(), image.height(), 1);
    page->image = std::move(image);
    page->backup = std::move(backup);
    page->mask = std::move(mask);
    page->weight = std::move(weight);
    page->contour = PlaneBuffer{};
    page->selection = ViewSelection{};
    clearContourLatch(*page);
  } catch (const std::bad_alloc&) {
    return -5;
  }
  app.setStatus(3, QStringLiteral("Contour: OFF"));
  resetPendingShape(*page);
  return 0;
}

void storePage(App& app, int slot) {
  app.pages.setCurrent(slot);
  PageRecord& page = app.pages.record(slot);
  page.width = page.image.width();
  page.height = page.image.height();
  // The last valid indices: a width of 5 gives lastColumn 4.
  page.lastColumn = page.width - 1;
  page.lastRow = page.height - 1;
  // Width 5 gives 15 bytes per 24-bit row, padding 1 and stride 16. The 8-bit rows get padding 3
  // and stride 8.
  page.padding24 = rowPadding(3 * page.width);
  page.stride24 = 3 * page.width + page.padding24;
  page.padding8 = rowPadding(page.width);
  page.stride8 = page.width + page.padding8;
  page.maskBounds = MaskBounds::emptyFor(page.width, page.height);
  page.view.rulerWidth = page.width;
  page.view.rulerHeight = page.height;
  // Every store resets the zoom to 100%, resizes included.
  page.view.zoom = 100.0;
  app.shell.zoomFactor = 100.0;
  showPageTitleAndSize(app, page);
  app.updateImageCommands(app.pages.count());
  app.ui().pagesChanged();
  app.refreshView();
}

void switchToPage(App& app, int slot) {
  // Out-of-range and free slots are ignored.
  if (slot < 0 || slot >= kPageSlots || app.pages.record(slot).free) return;
  endDragBeyond(app, slot);
  app.pages.setCurrent(slot);
  PageRecord& page = app.pages.record(slot);
  showRulersByChecks(app, page);
  // The shell zoom takes the page's own stored zoom.
  app.shell.zoomFactor = page.view.zoom;
  showPageTitleAndSize(app, page);
  checkShapeMode(app, page.shapeMode);
  updateUndoCommands(app);
  updateContourStatus(app);
  actionsOnPageSwitch(app);
  app.publishCommandStates();
  app.ui().pagesChanged();
}

void releasePlanes(App& app, int slot) {
  PageRecord& page = app.pages.record(slot);
  // Both hooks are optional and run before the planes are dropped.
  if (app.hooks.releaseStrokeTemporaries) app.hooks.releaseStrokeTemporaries(app, slot);
  if (app.hooks.clearCloneSourceIfPage) app.hooks.clearCloneSourceIfPage(app);
  page.image = PlaneBuffer{};
  page.backup = PlaneBuffer{};
  page.mask = PlaneBuffer{};
  page.weight = PlaneBuffer{};
  page.contour = PlaneBuffer{};
  page.selection = ViewSelection{};
}

void closePage(App& app, int slot, bool /*destroyWindow*/) {
  if (slot < 0 || slot >= kPageSlots || app.pages.record(slot).free) return;
  // -1 ends any drag, whichever page it is on.
  endDragBeyond(app, -1);
  app.pages.setCurrent(slot);
  clearUndo(app, slot);
  app.pages.release(slot);
  // The lowest used slot becomes current, not a tab neighbour. Closing slot 0 of pages 0, 1 and 2
  // makes slot 1 current.
  if (app.pages.count() > 0) {
    switchToPage(app, app.pages.lowestUsedSlot());
  } else {
    // No pointer position and no size without a page.
    app.setStatus(1, QStringLiteral("X =  Y ="));
    app.setStatus(2, QString());
  }
  app.updateImageCommands(app.pages.count());
  app.ui().pagesChanged();
}

void closeAllPages(App& app) {
  while (app.pages.count() > 0) {
    const int slot = app.pages.lowestUsedSlot();
    // Each page is made current before its planes are released and it is closed. The loop ends
    // when count reaches 0.
    if (slot != app.pages.currentSlot()) switchToPage(app, slot);
    releasePlanes(app, slot);
    closePage(app, slot, true);
  }
}

std::optional<PagePlanes> allocatePagePlanes(int width, int height) {
  // A width or height below 1 gives nullopt.
  if (width < 1 || height < 1) return std::nullopt;
  try {
    // All four buffers come from one expression, so if any allocation throws, nothing reaches a
    // page.
    return PagePlanes{PlaneBuffer(width, height, 3), PlaneBuffer(width, height, 3),
                      PlaneBuffer(width, height, 1), PlaneBuffer(width, height, 1)};
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

void installPagePlanes(App& app, PagePlanes planes) {
  PageRecord* page = app.pages.current();
  if (!page) return;
  page->image = std::move(planes.image);
  page->backup = std::move(planes.backup);
  page->mask = std::move(planes.mask);
  page->weight = std::move(planes.weight);
  page->contour = PlaneBuffer{};
  page->selection = ViewSelection{};
  clearContourLatch(*page);
  // The view origin goes back to the top-left corner for the new size.
  page->view.originX = 0;
  page->view.originY = 0;
  // storePage re-derives width, height, strides and mask bounds from the new image.
  storePage(app, app.pages.currentSlot());
  app.setStatus(3, QStringLiteral("Contour: OFF"));
}

bool resizePlanes(App& app, int width, int height) {
  if (!app.pages.current()) return false;
  std::optional<PagePlanes> planes = allocatePagePlanes(width, height);
  if (!planes) return false;
  installPagePlanes(app, std::move(*planes));
  return true;
}

void commitImage(App& app) {
  PageRecord* page = app.pages.current();
  // Copies only when both planes exist.
  if (page && !page->backup.empty() && !page->image.empty()) page->backup.copyFrom(page->image);
}

void restoreImage(App& app) {
  PageRecord* page = app.pages.current();
  if (app.pages.pageOpen() && !page->backup.empty()) page->image.copyFrom(page->backup);
}

namespace {
void stepTab(App& app, int delta) {
  const auto& tabs = app.pages.tabs();
  if (tabs.empty()) return;
  const int n = int(tabs.size());
  int index = app.pages.currentTabIndex();
  // The index wraps both ways. With 3 tabs at index 0 and delta -1, ((−1) % 3 + 3) % 3 = 2. With
  // no current tab, index 0 is used as it is.
  index = index < 0 ? 0 : ((index + delta) % n + n) % n;
  app.paintBookPageChanged(index);
}
}  // namespace

void nextImage(App& app) {
  stepTab(app, +1);
}
void previousImage(App& app) {
  stepTab(app, -1);
}

void dockOrUndock(App& app) {
  PageRecord* page = app.pages.current();
  if (!page) return;
  const int slot = app.pages.currentSlot();
  // An undocked page leaves the tab list. Docking again appends its tab at the end.
  if (page->docked) {
    page->docked = false;
    app.pages.removeTab(slot);
  } else {
    page->docked = true;
    app.pages.appendTab(slot);
  }
  app.ui().pagesChanged();
}

void cloneImage(App& app) {
  PageRecord* source = app.pages.current();
  if (!app.pages.pageOpen()) return;
  if (app.pages.firstFreeSlot() < 0) {
    reportNoFreeSlot(app);
    return;
  }
  const int sourceSlot = app.pages.currentSlot();
  // The dialog opens with the source size and background-colour choice (index 3). The remembered
  // New settings are put back at the end.
  const NewImageSettings remembered = app.newImage;
  app.newImage.width = source->width;
  app.newImage.height = source->height;
  app.newImage.colorIndex = 3;
  if (!app.showDialog(2)) return;
  // The clone takes the source's file name, while newPage marks it as having no file.
  if (!newPage(app, app.pages.record(sourceSlot).fileName)) return;

  // The dialog may have changed the size: copy the overlap, top-left aligned.
  const PlaneView from = app.pages.record(sourceSlot).image.view();
  PageRecord& clone = *app.pages.current();
  const PlaneView to = clone.image.view();
  const int w = std::min(from.width, to.width);
  const int h = std::min(from.height, to.height);
  // Rows are copied at 3 bytes per pixel. A 7×4 source into a 5×6 clone copies 5×4 pixels.
  for (int y = 0; y < h; ++y) std::copy_n(from.row(y), std::size_t(w) * 3, to.row(y));
  // The clone's backup is matched to the copied image.
  commitImage(app);
  app.newImage.width = remembered.width;
  app.newImage.height = remembered.height;
  app.newImage.colorIndex = remembered.colorIndex;
  app.refreshView();
}

}  // namespace q24
