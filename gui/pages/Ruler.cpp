/*
 * Draws a ruler strip along one edge of a page view. The strip has a fixed thickness and a
 * midlight background. Its first extent pixels are filled in the ruler colour with ticks every
 * kTickEvery units, and ticks at multiples of labelEvery are longer and carry a number. setExtent
 * repaints only when the extent actually changes.
 */
#include "gui/pages/Ruler.h"

#include <QPaintEvent>
#include <QPainter>

namespace q24 {
namespace {

// The ruler colour, 0x00C0DCC0 as a BGR colour value.
const QColor kRulerColor(0xC0, 0xDC, 0xC0);

}  // namespace

// Orientation fixes only the thickness; the length follows the layout.
Ruler::Ruler(Qt::Orientation orientation, int labelEvery, QWidget* parent)
    : QWidget(parent), orientation_(orientation), labelEvery_(labelEvery) {
  if (orientation == Qt::Horizontal)
    setFixedHeight(kHorizontalThickness);
  else
    setFixedWidth(kVerticalThickness);
}

void Ruler::setExtent(int extent) {
  if (extent == extent_) return;
  extent_ = extent;
  update();
}

void Ruler::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(event->rect(), palette().color(QPalette::Midlight));
  const bool horizontal = orientation_ == Qt::Horizontal;
  const int length = horizontal ? width() : height();
  const int thickness = horizontal ? height() : width();
  // Drawing stops at the widget's length, and an extent of zero or less leaves only the
  // background.
  const int end = std::min(extent_, length);
  if (end <= 0) return;
  p.fillRect(horizontal ? QRect(0, 0, end, thickness) : QRect(0, 0, thickness, end), kRulerColor);

  QFont font = p.font();
  font.setPixelSize(9);
  p.setFont(font);
  p.setPen(palette().color(QPalette::WindowText));
  for (int unit = 0; unit <= end; unit += kTickEvery) {
    // Labelled ticks are half the thickness and other ticks a quarter. With a thickness of 16, for
    // example, they are 8 and 4 pixels long.
    const bool labelled = unit % labelEvery_ == 0;
    const int tick = labelled ? thickness / 2 : thickness / 4;
    if (horizontal) {
      p.drawLine(unit, thickness - tick, unit, thickness - 1);
      if (labelled) p.drawText(unit + 2, 11, QString::number(unit));
    } else {
      p.drawLine(0, unit, tick - 1, unit);
      // Vertical labels are right-aligned in an 11-pixel-high box just below their tick.
      if (labelled)
        p.drawText(QRect(1, unit + 1, thickness - 2, 11), Qt::AlignRight, QString::number(unit));
    }
  }
}

}  // namespace q24
