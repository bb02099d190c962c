#include "gui/pages/PaintView.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "core/app/App.h"

namespace q24 {
namespace {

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

}  // namespace

PaintView::PaintView(App& app, int slot, QWidget* parent)
    : QAbstractScrollArea(parent), app_(app), slot_(slot) {
  setObjectName(QStringLiteral("PaintView"));
  setFrameStyle(QFrame::NoFrame);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setBackgroundRole(QPalette::Button);
}

PageRecord* PaintView::page() const {
  if (slot_ < 0) return nullptr;
  PageRecord& page = app_.pages.record(slot_);
  return page.free || !page.hasImage() ? nullptr : &page;
}

double PaintView::scale() const {
  const PageRecord* p = page();
  return p && p->view.zoom > 0 ? p->view.zoom / 100.0 : 1.0;
}

QSize PaintView::displaySize() const {
  const PageRecord* p = page();
  if (!p) return {};
  const double z = scale();
  return {int(std::ceil(p->image.width() * z)), int(std::ceil(p->image.height() * z))};
}

QPointF PaintView::imageOffset() const {
  const PageRecord* p = page();
  const QSize shown = displaySize();
  const QSize room = viewport()->size();
  const bool centered = p && p->view.centered;
  const double x = centered && shown.width() < room.width() ? (room.width() - shown.width()) / 2
                                                            : -horizontalScrollBar()->value();
  const double y = centered && shown.height() < room.height() ? (room.height() - shown.height()) / 2
                                                              : -verticalScrollBar()->value();
  return {x, y};
}

QPoint PaintView::toImage(QPointF viewportPos) const {
  const QPointF offset = imageOffset();
  const double z = scale();
  return {int(std::floor((viewportPos.x() - offset.x()) / z)),
          int(std::floor((viewportPos.y() - offset.y()) / z))};
}

void PaintView::updateScrollRanges() {
  const QSize shown = displaySize();
  const QSize room = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, shown.width() - room.width()));
  verticalScrollBar()->setRange(0, std::max(0, shown.height() - room.height()));
  horizontalScrollBar()->setPageStep(room.width());
  verticalScrollBar()->setPageStep(room.height());
  horizontalScrollBar()->setSingleStep(16);
  verticalScrollBar()->setSingleStep(16);
}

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

void PaintView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollRanges();
}

void PaintView::scrollContentsBy(int, int) {
  if (PageRecord* p = page(); p && !syncing_) {
    p->view.originX = horizontalScrollBar()->value();
    p->view.originY = verticalScrollBar()->value();
  }
  viewport()->update();
}

void PaintView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect exposed = event->rect();
  painter.fillRect(exposed, palette().color(QPalette::Button));
  const PageRecord* p = page();
  if (!p) return;
  const PlaneView& plane = p->image.view();
  const double z = scale();
  const QPointF offset = imageOffset();

  // Stored row 0 is the bottom image row: flip while scaling.
  QTransform toScreen;
  toScreen.translate(offset.x(), offset.y() + plane.height * z);
  toScreen.scale(z, -z);
  const QRectF wanted = toScreen.inverted().mapRect(QRectF(exposed));
  const int x0 = std::clamp(int(std::floor(wanted.left())), 0, plane.width);
  const int x1 = std::clamp(int(std::ceil(wanted.right())), 0, plane.width);
  const int y0 = std::clamp(int(std::floor(wanted.top())), 0, plane.height);
  const int y1 = std::clamp(int(std::ceil(wanted.bottom())), 0, plane.height);
  if (x0 >= x1 || y0 >= y1) return;

  // Wrap just the stored rows in view, whole width, over the plane's memory.
  const QImage rows(static_cast<const uchar*>(plane.storedRow(y0)), plane.width, y1 - y0,
                    plane.stride, QImage::Format_BGR888);
  painter.setTransform(toScreen);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRectF(x0, y0, x1 - x0, y1 - y0), rows, QRectF(x0, 0, x1 - x0, y1 - y0));
}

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
  routeMouse(event, MouseStep::Down);
}
void PaintView::mouseMoveEvent(QMouseEvent* event) {
  routeMouse(event, MouseStep::Move);
}
void PaintView::mouseReleaseEvent(QMouseEvent* event) {
  routeMouse(event, MouseStep::Up);
}

// The view's popups come with the drawing tools; the notebook's must not show here.
void PaintView::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
}

}  // namespace q24
