#pragma once

#include <QDialog>

#include "core/wholeimage/WholeImageDialogs.h"

namespace q24 {

class App;
class DialogRegistry;
class ParamBinder;

// "Image tilling": how many times the image repeats across and down.
class TTileForm : public QDialog {
  Q_OBJECT
 public:
  explicit TTileForm(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

 private:
  void finish();

  TileDialog model_;
  ParamBinder* binder_ = nullptr;
};

}  // namespace q24
