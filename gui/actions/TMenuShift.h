#pragma once

#include <QWidget>

namespace q24 {

class App;
class ParamBinder;

// The "Pixels shifting" panel: the 23 modes, "Complement", bit shifting,
// bump scale, the zero-gradient choice and nine direction buttons that step
// the offsets shown in `ShiftLR` and `ShiftUD`.
class TMenuShift : public QWidget {
  Q_OBJECT
 public:
  explicit TMenuShift(App& app, QWidget* parent = nullptr);

 private:
  void shiftClick(int tag);  // ShiftClick and, for the centre, Shift00Click

  App& app_;
  ParamBinder* binder_ = nullptr;
};

}  // namespace q24
