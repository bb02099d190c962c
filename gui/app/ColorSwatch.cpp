/*
 * Fills its contents with one colour and then lets QFrame draw the sunken frame over it. Setting
 * an unchanged colour skips the repaint, and a left-button press emits pressed().
 */
#include "gui/app/ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace q24 {

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
}

void ColorSwatch::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void ColorSwatch::paintEvent(QPaintEvent* event) {
  {
    // The painter is scoped so it ends before QFrame paints the frame.
    QPainter p(this);
    p.fillRect(contentsRect(), color_);
  }
  QFrame::paintEvent(event);
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pressed();
  QFrame::mousePressEvent(event);
}

}  // namespace q24
