#pragma once

#include <QDialog>

class QButtonGroup;
class QSpinBox;

namespace q24 {

class App;
class DialogRegistry;

// "Create new image...": size and background of the next new image. Opens
// with the remembered choice; OK stores it in the core.
class TNewImage : public QDialog {
  Q_OBJECT
 public:
  TNewImage(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

  void accept() override;

 private:
  App& app_;
  QSpinBox* width_ = nullptr;
  QSpinBox* height_ = nullptr;
  QButtonGroup* background_ = nullptr;
};

}  // namespace q24
