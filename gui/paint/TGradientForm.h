#pragma once

#include <QDialog>

#include "core/paint/palette/GradientDialog.h"

class QLabel;
class QListWidget;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace q24 {

class App;
class ColorSwatch;
class DialogRegistry;
class GradientBar;
class HsvBox;

// "Palette Settings...": the palette as a vertical ramp, the record being
// edited, the palette files and the editor. The records change as the user
// works; OK stores the list's choice.
class TGradientForm : public QDialog {
  Q_OBJECT
 public:
  explicit TGradientForm(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

  void accept() override;

 private:
  void fillList();
  void showSelection();
  // Track, spin edit, swatch, colour box, labels and bar after any change.
  void showCurrent();
  void editPalette();

  App& app_;
  GradientDialog model_;
  GradientBar* bar_ = nullptr;
  QSlider* track_ = nullptr;
  QSpinBox* index_ = nullptr;
  ColorSwatch* shape_ = nullptr;
  HsvBox* hsv_ = nullptr;
  QLabel* red_ = nullptr;
  QLabel* green_ = nullptr;
  QLabel* blue_ = nullptr;
  QRadioButton* linear_ = nullptr;
  QRadioButton* quadratic_ = nullptr;
  QListWidget* list_ = nullptr;
};

}  // namespace q24
