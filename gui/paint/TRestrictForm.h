#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QSlider;

namespace q24 {

class App;
class ColorSwatch;
class DialogRegistry;

// "Color restrictions ...": the restriction mode, epsilon and the range
// colours. The swatches store their colour at once; OK stores mode and epsilon.
class TRestrictForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRestrictForm(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

  void accept() override;

 private:
  void load();
  void pickRangeColour(bool high);

  App& app_;
  QButtonGroup* modes_ = nullptr;
  QSlider* epsilon_ = nullptr;
  QLabel* epsilonLabel_ = nullptr;
  ColorSwatch* low_ = nullptr;
  ColorSwatch* high_ = nullptr;
};

}  // namespace q24
