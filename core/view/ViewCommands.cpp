/*
 * Implements the View menu commands. Each toggle flips a flag in app.view, mirrors it on its menu
 * check, and then pushes it to the current page or the shell before asking the UI to refresh pages
 * or layout. Zoom steps read and write the shared shell factor together with the current page's
 * zoom through setZoom, so the two stay equal. They return early when no page is open, because
 * setZoom dereferences the current page.
 */
#include "core/view/ViewCommands.h"

#include "core/app/App.h"

namespace q24 {

void toggleScrollBars(App& app) {
  app.view.scrollBars = !app.view.scrollBars;
  app.commands.setChecked(QStringLiteral("ScrollItem"), app.view.scrollBars);
  // Only the current page is written here; other pages keep their own flag.
  if (PageRecord* page = app.pages.current()) page->view.scrollBars = app.view.scrollBars;
  app.ui().pagesChanged();
}

void toggleHorizontalRuler(App& app) {
  app.view.horizontalRuler = !app.view.horizontalRuler;
  app.commands.setChecked(QStringLiteral("HRulerItem"), app.view.horizontalRuler);
  if (PageRecord* page = app.pages.current()) page->view.horizontalRuler = app.view.horizontalRuler;
  app.ui().pagesChanged();
}

void toggleVerticalRuler(App& app) {
  app.view.verticalRuler = !app.view.verticalRuler;
  app.commands.setChecked(QStringLiteral("VRulerItem"), app.view.verticalRuler);
  if (PageRecord* page = app.pages.current()) page->view.verticalRuler = app.view.verticalRuler;
  app.ui().pagesChanged();
}

void togglePageTabs(App& app) {
  app.view.pageTabs = !app.view.pageTabs;
  app.commands.setChecked(QStringLiteral("PageTabsItem"), app.view.pageTabs);
  app.shell.tabStripVisible = app.view.pageTabs;
  app.ui().layoutChanged();
}

void toggleToolbar(App& app) {
  app.view.toolbar = !app.view.toolbar;
  app.commands.setChecked(QStringLiteral("ToolbarItem"), app.view.toolbar);
  app.shell.toolPanelVisible = app.view.toolbar;
  app.ui().layoutChanged();
}

void toggleToolbarSide(App& app) {
  app.shell.toolPanelRight = !app.shell.toolPanelRight;
  // No menu check is kept for the side, only the stored view setting.
  app.view.toolsRight = app.shell.toolPanelRight;
  app.ui().layoutChanged();
}

void toggleCenterImage(App& app) {
  app.view.centerImage = !app.view.centerImage;
  app.commands.setChecked(QStringLiteral("CenterItem"), app.view.centerImage);
  app.commands.setChecked(QStringLiteral("repan"), app.view.centerImage);
  // Without a page, only the two checks change.
  if (!app.pages.pageOpen()) return;
  for (int slot : app.pages.usedSlots())
    app.pages.record(slot).view.centered = app.view.centerImage;
  app.pages.current()->view.originX = 0;
  app.pages.current()->view.originY = 0;
  app.ui().pagesChanged();
}

namespace {
void setZoom(App& app, double zoom) {
  app.shell.zoomFactor = zoom;
  app.pages.current()->view.zoom = zoom;
  app.ui().pagesChanged();
}
}  // namespace

void zoomIn(App& app) {
  if (!app.pages.pageOpen()) return;
  // The limit is checked before doubling, so a factor just under 1600 can still double past it:
  // 1599 becomes 3198.
  if (app.shell.zoomFactor < 1600) setZoom(app, app.shell.zoomFactor * 2);
}

void zoomOut(App& app) {
  if (!app.pages.pageOpen()) return;
  // Likewise, 10.5 halves to 5.25, and nothing below 10 halves again.
  if (app.shell.zoomFactor > 10) setZoom(app, app.shell.zoomFactor / 2);
}

void zoomReset(App& app) {
  if (!app.pages.pageOpen()) return;
  app.pages.current()->view.originX = 0;
  app.pages.current()->view.originY = 0;
  setZoom(app, 100);
}

}  // namespace q24
