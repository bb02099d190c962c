#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace q24 {

class App;
class ParamBinder;

// The "Adjust colors" panel: the kind, "Current %" / "Max %", "Lock" and
// three vertical sliders with their reset buttons and value labels. Changes
// go straight into the category's block; the lock and the labels follow the
// core's panel rules.
class TMenuAdjust : public QWidget {
  Q_OBJECT
 public:
  explicit TMenuAdjust(App& app, QWidget* parent = nullptr);

 private:
  void changed(const QString& name);
  void resetSlider(int slider);
  void showBlock();

  App& app_;
  ParamBinder* binder_ = nullptr;
  std::array<QPushButton*, 3> resets_{};
  std::array<QLabel*, 3> labels_{};
  bool showing_ = false;
};

}  // namespace q24
