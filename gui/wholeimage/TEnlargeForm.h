#pragma once

#include <QDialog>

#include "core/wholeimage/WholeImageDialogs.h"

class QButtonGroup;
class QPushButton;

namespace q24 {

class App;
class DialogRegistry;
class ParamBinder;

// "Canvas actions...": enlarge the canvas around the image (new size and
// where the image sits in it) or cut margins off it; each group ends the
// dialog with its own button.
class TEnlargeForm : public QDialog {
  Q_OBJECT
 public:
  explicit TEnlargeForm(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

 private:
  QWidget* makeEnlargeGroup();
  QWidget* makeCutGroup();
  void edited(const QString& name);
  // The model's values into the controls after a handler.
  void showValues();
  void finish(bool cut);

  CanvasDialog model_;
  ParamBinder* binder_ = nullptr;
  QButtonGroup* position_ = nullptr;
  QPushButton* enlarge_ = nullptr;
  QPushButton* cut_ = nullptr;
};

}  // namespace q24
