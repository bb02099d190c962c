#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QStackedWidget;

namespace q24 {

class App;
class ParamBinder;

// The "13. Noise" panel: the kind list, and one of three pages by kind: the
// walks (walk mode, Step, Range, Iterations), the library noise ("Low" and
// "High", captioned "Mean" and "StDev" for "Gaussian") and the textures
// (colour scheme, "8va", "Scale", "Normalize", "Invert" and "Kernel").
class TMenuNoise : public QWidget {
  Q_OBJECT
 public:
  explicit TMenuNoise(App& app, QWidget* parent = nullptr);

 private:
  void showBlock();
  void showKindPage();
  void storeLibraryPair();

  App& app_;
  ParamBinder* binder_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QLabel* firstCaption_ = nullptr;
  QLabel* secondCaption_ = nullptr;
  QDoubleSpinBox* first_ = nullptr;   // Noise_ed32
  QDoubleSpinBox* second_ = nullptr;  // Noise_ed33
  bool showing_ = false;
};

}  // namespace q24
