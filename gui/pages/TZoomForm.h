#pragma once

#include <QDialog>

class QLabel;
class QSlider;

namespace q24 {

class App;
class DialogRegistry;

// "Zooming..." (dialog 15): a slider of whole percents that the current view
// follows at once. "OK" stores the slider value as the zoom factor, "Reset
// to 1:1" stores 100; both close with OK. What closing does to the view is
// the core's (runFloatZoom).
class TZoomForm : public QDialog {
  Q_OBJECT
 public:
  TZoomForm(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

 private:
  App& app_;
  QSlider* slider_ = nullptr;
  QLabel* label_ = nullptr;
};

}  // namespace q24
