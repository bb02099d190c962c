#pragma once

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace q24 {

class App;
class ParamBinder;

// The "Color manipulation" panel: the operation list and `ColorsBook` below
// it with the "FB tolerance" page, the colours page and an empty page.
// Clicking a swatch asks for a colour through the main window's dialog.
class TMenuColors : public QWidget {
  Q_OBJECT
 public:
  explicit TMenuColors(App& app, QWidget* parent = nullptr);

 private:
  void showOperation();

  App& app_;
  ParamBinder* binder_ = nullptr;
  QStackedWidget* book_ = nullptr;
};

}  // namespace q24
