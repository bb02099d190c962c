#pragma once

#include <QDialog>

#include "core/wholeimage/WholeImageDialogs.h"

namespace q24 {

class App;
class DialogRegistry;
class ParamBinder;

// "Rotate image...": the angle, the centre of rotation (within the image)
// and the interpolation.
class TRotateForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRotateForm(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

 private:
  void finish();

  RotateDialog model_;
  ParamBinder* binder_ = nullptr;
};

}  // namespace q24
