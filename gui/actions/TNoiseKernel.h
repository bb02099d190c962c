#pragma once

#include <QDialog>

#include "core/actions/noise/NoiseAction.h"

class QCheckBox;
class QSpinBox;

namespace q24 {

class App;
class DialogRegistry;

// "Noise kernel...": the size of the kernel the Noise textures read.
class TNoiseKernel : public QDialog {
  Q_OBJECT
 public:
  explicit TNoiseKernel(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

 private:
  void showModel();

  NoiseKernelDialog model_;
  QSpinBox* width_ = nullptr;
  QSpinBox* height_ = nullptr;
  QCheckBox* square_ = nullptr;
  bool showing_ = false;
};

}  // namespace q24
