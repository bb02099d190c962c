#pragma once

#include <QDialog>
#include <array>

#include "core/wholeimage/WholeImageDialogs.h"

class QLabel;
class QSlider;

namespace q24 {

class App;
class DialogRegistry;
class ParamBinder;

// "Convert to GrayScale": the mode and the share of each channel, coupled as
// the mode has it. Another command opens the same form as "Auto mask image".
class TGrayScaleForm : public QDialog {
  Q_OBJECT
 public:
  TGrayScaleForm(App& app, QWidget* parent = nullptr, bool autoMaskCaption = false);
  static void registerIn(DialogRegistry& registry);

 private:
  // The model's shares into the sliders and their labels.
  void showShares();
  void finish();

  GreyDialog model_;
  ParamBinder* binder_ = nullptr;
  std::array<QSlider*, 3> tracks_{};
  std::array<QLabel*, 3> percents_{};
};

}  // namespace q24
