#pragma once

#include <QWidget>

class QListWidget;
class QStackedWidget;

namespace q24 {

class App;
class ParamBinder;

// The "Simple 3x3 filters" panel: nine coefficient edits in a 3x3 grid,
// Bias, Div, "Wrap", the six kinds, and below them the presets or the user
// files ("Filters" / "User") with "Save".
class TMenuFilterA : public QWidget {
  Q_OBJECT
 public:
  explicit TMenuFilterA(App& app, QWidget* parent = nullptr);

 private:
  void showBlock();
  void showUserList(bool user);
  void fillUserList();
  void presetChosen(int row);
  void userFileChosen(int row);
  void save();

  App& app_;
  ParamBinder* binder_ = nullptr;
  QStackedWidget* lists_ = nullptr;
  QListWidget* userList_ = nullptr;
  bool showing_ = false;
};

}  // namespace q24
