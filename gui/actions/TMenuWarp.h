#pragma once

#include <QWidget>

class QButtonGroup;
class QSpinBox;
class QStackedWidget;

namespace q24 {

class App;
class ParamBinder;

// The "Warp image" panel: the twenty kinds, the strength page (`Warp_p1`:
// `Warp_ed1` and the presets `Warp_rbt1..4`), "BackFilled" on the otherwise
// empty page for "Waves", and "Antialias". The control-point pages stay empty
// until those warps come.
class TMenuWarp : public QWidget {
  Q_OBJECT
 public:
  explicit TMenuWarp(App& app, QWidget* parent = nullptr);

 private:
  void warpClick();                // the kind list
  void warpRbtsClick(int preset);  // Warp_rbtsClick
  void warpChange(int value);      // WarpChange, the strength edit
  void showKind();

  App& app_;
  ParamBinder* binder_ = nullptr;
  QStackedWidget* book_ = nullptr;
  QSpinBox* strength_ = nullptr;
  QButtonGroup* presets_ = nullptr;
  bool loading_ = false;
};

}  // namespace q24
