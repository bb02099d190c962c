#pragma once

#include <QDialog>

#include "core/wholeimage/WholeImageDialogs.h"

namespace q24 {

class App;
class DialogRegistry;
class ParamBinder;

// "Decrease colors number": the number of palette entries, or the colours of
// the current palette with the way pixels map onto them.
class TDecrColors : public QDialog {
  Q_OBJECT
 public:
  explicit TDecrColors(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

 private:
  void finish();

  DecreaseColorsDialog model_;
  ParamBinder* binder_ = nullptr;
};

}  // namespace q24
