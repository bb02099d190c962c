/*
 * Puts the rubber band of a shape drag, or a mask image, into the current page's overlay under the
 * single id kStrokePreviewId. Because of that shared id, hidePreview can remove whichever preview
 * is shown. The stroke state's previewShown and lastPreviewEnd record what is on screen. A pixel
 * at (x, y) covers x..x+1, so lines join pixel centres and boxes cover both corner pixels.
 */
#include "core/paint/strokes/Previews.h"

#include <algorithm>
#include <cstdlib>

#include "core/app/App.h"
#include "core/paint/strokes/StrokeState.h"

namespace q24 {
namespace {

// Pixel (x, y) spans x..x+1: a box covers both corner pixels whole.
QRectF boxSpanning(QPoint a, QPoint b) {
  // Example: points (5, 5) and (2, 8) give the box (2, 5) to (6, 9).
  return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                QPointF(std::max(a.x(), b.x()) + 1, std::max(a.y(), b.y()) + 1));
}

QPointF centreOf(QPoint p) {
  return QPointF(p.x() + 0.5, p.y() + 0.5);
}

// Gradient and the thin filled tools always preview 1 pixel wide.
bool widePreview(int dragState) {
  switch (dragState) {
    case kToolGradient:
    case kToolRectFilledThin:
    case kToolEllipseFilledThin:
    case kToolCircleFilledThin:
      return false;
    default:
      return true;
  }
}

}  // namespace

OverlayItem shapePreviewItem(int dragState, QPoint anchor, QPoint to, int penSize) {
  OverlayItem item;
  item.id = kStrokePreviewId;
  item.pen = ColorRecord::fromWindows(0xFFFFFF);
  item.invert = true;
  item.brushStyle = BrushStyle::Clear;
  item.penWidth = widePreview(dragState) ? std::max(1, penSize) : 1;
  // Only a pen wider than 1 scales with the view.
  item.penScales = item.penWidth > 1;
  switch (dragState) {
    case kToolLine:
    case kToolGradient:
      item.shape = OverlayShape::Line;
      item.points = {centreOf(anchor), centreOf(to)};
      break;
    case kToolRectFilled:
    case kToolRectOutlined:
    case kToolRectFilledThin:
      item.shape = OverlayShape::Rectangle;
      item.box = boxSpanning(anchor, to);
      break;
    case kToolEllipseFilled:
    case kToolEllipseOutlined:
    case kToolEllipseFilledThin:
      item.shape = OverlayShape::Ellipse;
      item.box = boxSpanning(anchor, to);
      break;
    default: {
      // Circle tools, and any tool not listed above, fall here. For example, anchor (10, 10)
      // dragged to (13, 6) gives r = 4 and a box from (6, 6) to (15, 15).
      item.shape = OverlayShape::Ellipse;
      const int r = std::max(std::abs(to.x() - anchor.x()), std::abs(to.y() - anchor.y()));
      item.box = boxSpanning(anchor - QPoint(r, r), anchor + QPoint(r, r));
      break;
    }
  }
  return item;
}

void showShapePreview(App& app, int dragState, QPoint to) {
  PageRecord* page = app.pages.current();
  if (!page) return;
  StrokeState& s = app.strokes;
  page->overlay.put(shapePreviewItem(dragState, s.anchor, to, app.brush.current.record.penSize));
  s.previewShown = true;
  s.lastPreviewEnd = to;
  app.refreshView();
}

void showMaskPreview(App& app, const QImage& mask, const QRect& box) {
  PageRecord* page = app.pages.current();
  if (!page) return;
  OverlayItem item;
  item.id = kStrokePreviewId;
  item.shape = OverlayShape::Mask;
  item.image = mask;
  item.box = QRectF(box);
  item.invert = true;
  page->overlay.put(std::move(item));
  app.strokes.previewShown = true;
  app.refreshView();
}

void hidePreview(App& app) {
  PageRecord* page = app.pages.current();
  // The view is repainted only if an item was removed, but the flag is cleared either way.
  if (page && page->overlay.removeId(kStrokePreviewId) > 0) app.refreshView();
  app.strokes.previewShown = false;
}

}  // namespace q24
