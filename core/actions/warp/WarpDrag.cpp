/*
 * Runs the mouse drag of the warp category. A press records the start point S and the page in
 * app.actions, marks the page as in a warp drag and shows an inverted overlay preview. Each move
 * redraws the preview to the pointer, and a release removes it, warps from S to the release point
 * and returns the page to idle. draggedPage makes moves and releases act only while the current
 * page is the page the drag began on. runWarp does the actual warp for both the drag and the
 * headless batch run.
 */
#include "core/actions/warp/WarpDrag.h"

#include <cmath>

#include "core/actions/warp/WarpAction.h"
#include "core/app/App.h"
#include "core/app/MouseInput.h"
#include "core/pages/PageOps.h"
#include "core/pages/undo/Undo.h"
#include "core/paint/ActionPrep.h"
#include "kernels/actions/Warps.h"

namespace q24 {
namespace {

QPointF centreOf(QPoint p) {
  // The middle of a pixel: (3, 4) becomes (3.5, 4.5), so preview lines run between pixel centres.
  return QPointF(p.x() + 0.5, p.y() + 0.5);
}

OverlayItem previewItem(OverlayShape shape) {
  // Every part of the preview shares one id, so a single removeId clears all of it; the inverted
  // white pen keeps it visible on any image.
  OverlayItem item;
  item.id = kStrokePreviewId;
  item.shape = shape;
  item.pen = ColorRecord::fromWindows(0xFFFFFF);
  item.invert = true;
  item.brushStyle = BrushStyle::Clear;
  return item;
}

// A line from S to the pointer with a handle at each end; around S a circle
// of the radius the warp will use for Splash, Blob and Blub.
void showWarpPreview(App& app, PageRecord& page, QPoint to) {
  const QPoint from = app.actions.dragStart;
  // The old preview goes first, so there is only ever one set of preview items.
  page.overlay.removeId(kStrokePreviewId);
  if (warp::previewsCircle(app.actions.blocks.warp.kind)) {
    OverlayItem circle = previewItem(OverlayShape::Ellipse);
    // The radius is the distance from S to the pointer: S (0, 0) and pointer (3, 4) give r = 5 and
    // a 10 x 10 box centred on S's pixel centre.
    const double r = std::hypot(to.x() - from.x(), to.y() - from.y());
    circle.box = QRectF(centreOf(from) - QPointF(r, r), centreOf(from) + QPointF(r, r));
    page.overlay.add(std::move(circle));
  }
  OverlayItem line = previewItem(OverlayShape::Line);
  line.points = {centreOf(from), centreOf(to)};
  OverlayItem handles = previewItem(OverlayShape::Handles);
  handles.points = line.points;
  page.overlay.add(std::move(line));
  page.overlay.add(std::move(handles));
  app.refreshView();
}

// The page of the drag under way, when it is the current one.
PageRecord* draggedPage(App& app) {
  PageRecord* page = app.pages.current();
  // Nothing is returned when the user has switched pages during the drag.
  if (!page || page->dragState != kDragWarp || app.actions.dragPage != page) return nullptr;
  return page;
}

// The preview goes; the drag state is idle once nothing of the drag is left.
void removePreview(App& app, PageRecord& page) {
  // The view is refreshed only when some preview item was actually removed.
  if (page.overlay.removeId(kStrokePreviewId) > 0) app.refreshView();
}

void endDrag(PageRecord& page, App& app) {
  // Only the warp drag state is cleared, so any other drag state is left alone.
  if (page.dragState == kDragWarp) page.dragState = kDragIdle;
  app.actions.dragPage = nullptr;
}

}  // namespace

void warpPress(App& app, const MouseInput& in) {
  PageRecord* page = app.pages.current();
  if (!page || !page->hasImage() || !warp::isDragDriven(app.actions.blocks.warp.kind)) return;
  endWarpPreview(app);  // a drag cut short, say by panning, leaves nothing behind
  // The state is set after endWarpPreview, which would otherwise clear it together with dragPage.
  page->dragState = kDragWarp;
  app.actions.dragStart = QPoint(in.x, in.y);
  app.actions.dragPage = page;
  showWarpPreview(app, *page, app.actions.dragStart);
}

void warpMove(App& app, const MouseInput& in) {
  if (PageRecord* page = draggedPage(app)) showWarpPreview(app, *page, QPoint(in.x, in.y));
}

void warpRelease(App& app, const MouseInput& in) {
  PageRecord* page = draggedPage(app);
  if (!page) return;
  // The preview goes before the warp, so the refresh after the warp shows only the result.
  removePreview(app, *page);
  runWarp(app, app.actions.dragStart, QPoint(in.x, in.y));
  endDrag(*page, app);
}

void endWarpPreview(App& app) {
  // Every slot is checked, because the dragged page need not be the current one any more.
  for (int slot = 0; slot < kPageSlots; ++slot) {
    PageRecord& page = app.pages.record(slot);
    if (!page.free && &page == app.actions.dragPage) {
      removePreview(app, page);
      endDrag(page, app);
    }
  }
  // Cleared even when no open page matched, e.g. after the dragged page was freed.
  app.actions.dragPage = nullptr;
}

bool runWarp(App& app, QPoint start, QPoint end) {
  PageRecord* page = app.pages.current();
  const WarpOptions& o = app.actions.blocks.warp;
  // An early false leaves the cursor, undo and image untouched.
  if (!page || !page->hasImage() || !warp::isDragDriven(o.kind)) return false;
  app.setCursor(CursorKind::Busy);
  prepareActionSettings(app);
  const double s = warp::warpFactor(o.kind, warpStrength(o, o.kind));
  // Undo is saved before either kernel writes the image; the kernels read from the backup plane.
  saveUndo(app);
  const warp::Drag drag{page->width,       page->height,    double(start.x()),
                        double(start.y()), double(end.x()), double(end.y())};
  const ChannelWriteSettings write = channelWriteOf(app);
  // Drag kinds move pixels along the drag and use the channel limits and transparency; the other
  // kinds remap the whole image and can fill from the background colour.
  if (warp::isDragKind(o.kind)) {
    const warp::DragSettings settings{
        o.kind, s, o.antialias, {write.channels, write.limits, app.paint.work.transparency}};
    warp::dragWarp(settings, drag, page->image.view(), page->backup.view());
  } else {
    warp::RemapSettings settings;
    settings.kind = o.kind;
    settings.factor = s;
    settings.wavesHorizontal = o.waves == 1;
    settings.backFilled = o.backFilled;
    settings.background = bgrOf(app.colors.background);
    settings.channels = write.channels;
    warp::remapWarp(settings, drag, page->image.view(), page->backup.view(), programRandom());
  }
  commitImage(app);
  app.refreshView();
  app.setCursor(CursorKind::Default);
  return true;
}

bool runWarpHeadless(App& app) {
  // The batch drag uses the block's start and end, set by the "start" and "end" arguments.
  const WarpOptions& o = app.actions.blocks.warp;
  return runWarp(app, QPoint(o.start[0], o.start[1]), QPoint(o.end[0], o.end[1]));
}

}  // namespace q24
