#pragma once

#include <QDialog>

#include "core/wholeimage/WholeImageDialogs.h"

class QLabel;
class QSlider;

namespace q24 {

class App;
class DialogRegistry;
class ParamBinder;

// "Resize image...": the new size, with the aspect ratio kept on request;
// the zoom track bar and buttons preview the size on the view and set both
// sides. The model puts the view's zoom back when the form goes.
class TResizeForm : public QDialog {
  Q_OBJECT
 public:
  explicit TResizeForm(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

 private:
  void edited(const QString& name);
  // After a zoom handler: the zoom and both sides back into the controls.
  void showZoom();
  void finish();

  ResizeDialog model_;
  ParamBinder* binder_ = nullptr;
  QSlider* zoom_ = nullptr;
  QLabel* zoomText_ = nullptr;
};

}  // namespace q24
