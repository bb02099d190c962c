#pragma once

#include <QColor>
#include <initializer_list>
#include <utility>

#include "kernels/color/ColorRecord.h"

class QHBoxLayout;
class QWidget;

namespace q24 {

class ColorSwatch;

inline QColor qColorOf(const ColorRecord& c) {
  return QColor(c.red(), c.green(), c.blue());
}

// A clickable colour patch of the painting dialogs.
ColorSwatch* colourSwatch(const char* name, QWidget* parent);

// A row of push buttons, right-aligned: (object name, caption) each; the
// first is the default button.
QHBoxLayout* dialogButtons(QWidget* parent,
                           std::initializer_list<std::pair<const char*, const char*>> buttons);

}  // namespace q24
