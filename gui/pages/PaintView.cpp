/*
 * Shows one page slot in a scroll area. The visible part of the page's image plane is converted
 * pixel by pixel into a reused scratch image, the overlay is drawn on top, and the background
 * fills whatever the image doesn't cover. The scroll bars hold the origin: syncFromPage pushes the
 * page's view state into them, and scrollContentsBy writes the user's scrolling back. The syncing_
 * flag keeps the first from being echoed by the second. Mouse events are converted to image
 * coordinates and passed to the app's page mouse handlers for this slot. Once detached, the slot
 * is -1 and page() gives null, so nothing is drawn or sent.
 */
#include "gui/pages/PaintView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/app/App.h"
#include "core/paint/strokes/StrokeTools.h"
#include "gui/pages/OverlayPainter.h"

namespace q24 {
namespace {

// Any button other than right or middle, including no button at all, counts as left.
MouseButton buttonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return MouseButton::Left;
  }
}

// The background constant is read as a Windows colour value.
QColor viewBackground() {
  const ColorRecord c = ColorRecord::fromWindows(kViewBackground);
  return QColor(c.red(), c.green(), c.blue());
}

}  // namespace

PaintView::PaintView(App& app, int slot, QWidget* parent)
    : QAbstractScrollArea(parent), app_(app), slot_(slot) {
  setObjectName(QStringLiteral("PaintView"));
  setFrameStyle(QFrame::NoFrame);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

// A detached slot, a free page and a page without an image all give null, and callers treat them
// alike.
PageRecord* PaintView::page() const {
  if (slot_ < 0) return nullptr;
  PageRecord& page = app_.pages.record(slot_);
  return page.free || !page.hasImage() ? nullptr : &page;
}

ViewGeometry PaintView::viewGeometry() const {
  const PageRecord* p = page();
  if (!p) return {};
  ViewGeometry g = viewGeometryOf(*p, viewport()->width(), viewport()->height());
  // What shows is what the scroll bars say; the page record follows them.
  g.originX = horizontalScrollBar()->value();
  g.originY = verticalScrollBar()->value();
  return g;
}

QSize PaintView::displaySize() const {
  const ViewGeometry g = viewGeometry();
  return {g.displayWidth(), g.displayHeight()};
}

// Floor rather than truncation sends a position just left of or above the viewport to the previous
// pixel. For example, -0.5 becomes -1, where int() would give 0.
QPoint PaintView::toImage(QPointF viewportPos) const {
  const ViewGeometry g = viewGeometry();
  return {g.imageColumn(int(std::floor(viewportPos.x()))),
          g.imageRow(int(std::floor(viewportPos.y())))};
}

// The ranges end at the geometry's largest origin. The page step is the viewport size, so one
// click in the trough scrolls a full view.
void PaintView::updateScrollRanges() {
  const ViewGeometry g = viewGeometry();
  const QSize room = viewport()->size();
  horizontalScrollBar()->setRange(0, g.maxOriginX());
  verticalScrollBar()->setRange(0, g.maxOriginY());
  horizontalScrollBar()->setPageStep(room.width());
  verticalScrollBar()->setPageStep(room.height());
  horizontalScrollBar()->setSingleStep(16);
  verticalScrollBar()->setSingleStep(16);
}

// syncing_ stays set while both bars are being set. This stops scrollContentsBy from writing an
// origin back to the page while only one bar has its new value. Scroll bars stay off unless the
// page asks for them.
void PaintView::syncFromPage() {
  PageRecord* p = page();
  syncing_ = true;
  const Qt::ScrollBarPolicy policy =
      p && p->view.scrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  setHorizontalScrollBarPolicy(policy);
  setVerticalScrollBarPolicy(policy);
  updateScrollRanges();
  if (p) {
    horizontalScrollBar()->setValue(p->view.originX);
    verticalScrollBar()->setValue(p->view.originY);
    // The view keeps the origin inside the image, as the scroll bars allow.
    p->view.originX = horizontalScrollBar()->value();
    p->view.originY = verticalScrollBar()->value();
  }
  syncing_ = false;
  viewport()->update();
}

// A new viewport size changes the largest origin and the page step.
void PaintView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollRanges();
}

// The deltas are ignored; the origin is read from both bars as they now stand.
void PaintView::scrollContentsBy(int, int) {
  if (PageRecord* p = page(); p && !syncing_) {
    p->view.originX = horizontalScrollBar()->value();
    p->view.originY = verticalScrollBar()->value();
  }
  viewport()->update();
}

// Only the exposed rectangle is painted. The part outside the image's display rectangle gets the
// background, and the part inside gets image pixels. A non-empty overlay is then drawn over the
// whole view.
void PaintView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect exposed = event->rect();
  const PageRecord* p = page();
  if (!p) {
    painter.fillRect(exposed, viewBackground());
    return;
  }
  const ViewGeometry g = viewGeometry();
  const QRect shown =
      exposed & QRect(g.offsetX(), g.offsetY(), g.displayWidth(), g.displayHeight());
  for (const QRect& rest : QRegion(exposed).subtracted(shown))
    painter.fillRect(rest, viewBackground());
  if (!shown.isEmpty()) paintImage(painter, *p, g, shown);
  if (!p->overlay.empty()) paintOverlay(painter, p->overlay, g);
}

// Each view column's source byte offset is computed once per repaint, at 3 bytes per pixel, and
// clamped to the plane. Each view row then costs one table lookup per column.
void PaintView::paintImage(QPainter& painter, const PageRecord& page, const ViewGeometry& g,
                           const QRect& area) {
  const PlaneView& plane = page.image.view();
  const int w = area.width();
  const int h = area.height();
  // The scratch image only grows, so repaints of the same size or smaller don't reallocate.
  if (scratch_.width() < w || scratch_.height() < h)
    scratch_ =
        QImage(std::max(w, scratch_.width()), std::max(h, scratch_.height()), QImage::Format_RGB32);
  columnOffsets_.resize(std::size_t(w));
  for (int i = 0; i < w; ++i)
    columnOffsets_[std::size_t(i)] =
        std::clamp(g.imageColumn(area.left() + i), 0, plane.width - 1) * 3;

  uchar* const bits = scratch_.bits();
  const qsizetype lineBytes = scratch_.bytesPerLine();
  const std::uint8_t* previousSource = nullptr;
  for (int j = 0; j < h; ++j) {
    const std::uint8_t* source =
        plane.row(std::clamp(g.imageRow(area.top() + j), 0, plane.height - 1));
    auto* line = reinterpret_cast<std::uint32_t*>(bits + j * lineBytes);
    if (source == previousSource) {
      // Magnified: the row above shows the same image row.
      std::memcpy(line, bits + (j - 1) * lineBytes, std::size_t(w) * 4);
      continue;
    }
    previousSource = source;
    const int* offsets = columnOffsets_.data();
    for (int i = 0; i < w; ++i) {
      const std::uint8_t* px = source + offsets[i];  // bytes blue, green, red
      // Packs an opaque 0xAARRGGBB value as RGB32 expects. For example, blue 1, green 2 and red 3
      // give 0xFF030201.
      line[i] = 0xFF000000u | std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
    }
  }
  // Wraps the scratch bits as a w-by-h image with scratch's full stride, so only the painted area
  // is drawn.
  const QImage part(bits, w, h, lineBytes, QImage::Format_RGB32);
  painter.drawImage(area.topLeft(), part);
}

// A detached view drops mouse events instead of sending them for slot -1.
void PaintView::routeMouse(QMouseEvent* event, MouseStep step) {
  if (slot_ < 0) return;
  const QPoint at = toImage(event->position());
  const QPoint screen = event->globalPosition().toPoint();
  const Qt::KeyboardModifiers mods = event->modifiers();
  MouseInput in{at.x(),
                at.y(),
                screen.x(),
                screen.y(),
                buttonOf(event->button()),
                (mods & Qt::ShiftModifier) != 0,
                (mods & Qt::ControlModifier) != 0,
                (mods & Qt::AltModifier) != 0};
  // A move reports no button of its own: take the one held, if any.
  if (step == MouseStep::Move) {
    // held & -held keeps only the lowest set button bit. For example, left (1) plus right (2)
    // gives 3, which becomes 1, so left. With nothing held the result is 0, and buttonOf maps that
    // to left.
    const int held = event->buttons().toInt();
    in.button = buttonOf(Qt::MouseButton(held & -held));
  }
  const int slot = slot_;
  switch (step) {
    case MouseStep::Down:
      app_.pageMouseDown(slot, in);
      break;
    case MouseStep::Move:
      app_.pageMouseMove(slot, in);
      break;
    case MouseStep::Up:
      app_.pageMouseUp(slot, in);
      break;
  }
}

void PaintView::mousePressEvent(QMouseEvent* event) {
  // The view takes the keyboard with the press, so Esc reaches a drag.
  setFocus(Qt::MouseFocusReason);
  routeMouse(event, MouseStep::Down);
}

// Esc is consumed only when cancelStrokeDrag reports that it cancelled a drag. Otherwise the key
// goes to the scroll area as usual.
void PaintView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && cancelStrokeDrag(app_)) {
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}
void PaintView::mouseMoveEvent(QMouseEvent* event) {
  routeMouse(event, MouseStep::Move);
}
void PaintView::mouseReleaseEvent(QMouseEvent* event) {
  routeMouse(event, MouseStep::Up);
}

// The view's popups come with the drawing tools; the notebook's must not show here.
void PaintView::contextMenuEvent(QContextMenuEvent* event) {
  // Accepting the event keeps it from going on to the parent widgets.
  event->accept();
}

}  // namespace q24
