/*
 * Draws a page's overlay items over a view, mapping each item from image coordinates to viewport
 * coordinates through the view geometry. Small helpers turn the core's colour, pen-style and
 * brush-style values into Qt ones, and penOf decides whether an outline's width follows the zoom.
 * paintOverlay saves the painter state and walks the overlay's entries. For each visible item it
 * sets the composition mode, pen and brush, then draws the item's shape. It restores the painter
 * at the end, so the caller's painter settings are unchanged afterwards.
 */
#include "gui/pages/OverlayPainter.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>

#include "core/view/Overlay.h"
#include "core/view/ViewGeometry.h"

namespace q24 {
namespace {

// Only the red, green and blue channels are carried over, so the resulting Qt colour is always
// fully opaque.
QColor toQColor(const ColorRecord& c) {
  return QColor(c.red(), c.green(), c.blue());
}

// Solid and InsideFrame both fall through to a solid line, and Clear gives no outline at all.
Qt::PenStyle qtPenStyle(PenStyle style) {
  switch (style) {
    case PenStyle::Dash:
      return Qt::DashLine;
    case PenStyle::Dot:
      return Qt::DotLine;
    case PenStyle::DashDot:
      return Qt::DashDotLine;
    case PenStyle::DashDotDot:
      return Qt::DashDotDotLine;
    case PenStyle::Clear:
      return Qt::NoPen;
    case PenStyle::Solid:
    case PenStyle::InsideFrame:
      break;
  }
  return Qt::SolidLine;
}

// Clear breaks out of the switch and ends as no brush, which leaves the shape's inside unfilled.
Qt::BrushStyle qtBrushStyle(BrushStyle style) {
  switch (style) {
    case BrushStyle::Solid:
      return Qt::SolidPattern;
    case BrushStyle::Horizontal:
      return Qt::HorPattern;
    case BrushStyle::Vertical:
      return Qt::VerPattern;
    case BrushStyle::FDiagonal:
      return Qt::FDiagPattern;
    case BrushStyle::BDiagonal:
      return Qt::BDiagPattern;
    case BrushStyle::Cross:
      return Qt::CrossPattern;
    case BrushStyle::DiagCross:
      return Qt::DiagCrossPattern;
    case BrushStyle::Clear:
      break;
  }
  return Qt::NoBrush;
}

// A scaling pen grows with the zoom but never drops below one pixel: width 2 at scale 0.25 gives
// 0.5, which is raised to 1.0. A fixed pen keeps its integer width, at least 1, and is cosmetic,
// so any painter transform does not widen it.
QPen penOf(const OverlayItem& item, double scale) {
  QPen pen(toQColor(item.pen));
  pen.setStyle(qtPenStyle(item.penStyle));
  if (item.penScales) {
    pen.setWidthF(std::max(1.0, item.penWidth * scale));
  } else {
    pen.setWidth(std::max(1, item.penWidth));
    pen.setCosmetic(true);
  }
  return pen;
}

}  // namespace

void paintOverlay(QPainter& painter, const Overlay& overlay, const ViewGeometry& g) {
  const auto toView = [&g](QPointF p) { return QPointF(g.viewX(p.x()), g.viewY(p.y())); };
  painter.save();
  for (const Overlay::Entry& entry : overlay.entries()) {
    const OverlayItem& item = entry.item;
    if (!item.visible) continue;
    // Inverting items XOR their source pixels with what is already drawn beneath them; all other
    // items blend normally over it.
    painter.setCompositionMode(item.invert ? QPainter::RasterOp_SourceXorDestination
                                           : QPainter::CompositionMode_SourceOver);
    painter.setPen(penOf(item, g.scale()));
    painter.setBrush(QBrush(toQColor(item.brush), qtBrushStyle(item.brushStyle)));
    // The box is mapped corner by corner, so its size on screen follows the zoom and its position
    // follows the scroll origin.
    const QRectF box(toView(item.box.topLeft()), toView(item.box.bottomRight()));
    switch (item.shape) {
      case OverlayShape::Line:
      case OverlayShape::Polyline: {
        QPolygonF line;
        for (QPointF p : item.points) line << toView(p);
        // A one-point item is drawn as a dot, so it still shows instead of being passed to
        // drawPolyline.
        if (line.size() == 1)
          painter.drawPoint(line.first());
        else
          painter.drawPolyline(line);
        break;
      }
      case OverlayShape::Rectangle:
        painter.drawRect(box);
        break;
      case OverlayShape::Ellipse:
        painter.drawEllipse(box);
        break;
      case OverlayShape::Mask:
        // Black leaves what is below alone; white inverts it.
        painter.drawImage(box, item.image.convertToFormat(QImage::Format_RGB32));
        break;
      case OverlayShape::Handles:
        // Handles are placed at mapped points but sized in view pixels. Each one is a square of
        // side kHandleSize - 1 that starts half a handle up and to the left of its point, so
        // handles keep the same size at any zoom.
        for (QPointF p : item.points) {
          const QPointF c = toView(p);
          const double half = kHandleSize / 2.0;
          painter.drawRect(QRectF(c.x() - half, c.y() - half, kHandleSize - 1, kHandleSize - 1));
        }
        break;
    }
  }
  // Undoes the composition mode, pen and brush set for the last item.
  painter.restore();
}

}  // namespace q24
