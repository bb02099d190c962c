#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QListWidget;
class QSpinBox;

namespace q24 {

class App;

// The Draw category's panel: combine mode, colour source, edit style, bit
// shift and "Wrap FH". Each change goes straight into the core's Draw block.
class TMenuDraw : public QWidget {
  Q_OBJECT
 public:
  explicit TMenuDraw(App& app, QWidget* parent = nullptr);

 private:
  void load();

  App& app_;
  QListWidget* modes_ = nullptr;
  QListWidget* sources_ = nullptr;
  QButtonGroup* style_ = nullptr;
  QSpinBox* shift_ = nullptr;
  QCheckBox* wrap_ = nullptr;
};

}  // namespace q24
