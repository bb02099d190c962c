/*
 * Small widget factories shared by the painting dialogs: a fixed-size colour swatch with a
 * pointing-hand cursor, and a right-aligned row of named push buttons built from (name, caption)
 * pairs.
 */
#include "gui/paint/PaintWidgets.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "gui/app/ColorSwatch.h"

namespace q24 {

ColorSwatch* colourSwatch(const char* name, QWidget* parent) {
  auto* swatch = new ColorSwatch(parent);
  swatch->setObjectName(QString::fromLatin1(name));
  // 40 x 24 pixels, so every swatch in a dialog has the same size.
  swatch->setFixedSize(40, 24);
  swatch->setCursor(Qt::PointingHandCursor);
  return swatch;
}

QHBoxLayout* dialogButtons(QWidget* parent,
                           std::initializer_list<std::pair<const char*, const char*>> buttons) {
  auto* row = new QHBoxLayout;
  // The stretch goes in first and pushes the buttons to the right.
  row->addStretch(1);
  bool first = true;
  for (const auto& [name, caption] : buttons) {
    // Each button is parented to `parent`, because the returned layout has no widget until the
    // caller adds it.
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter means the first button (OK) wherever the focus is.
    button->setDefault(first);
    first = false;
    row->addWidget(button);
  }
  return row;
}

}  // namespace q24
