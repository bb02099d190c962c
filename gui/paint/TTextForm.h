#pragma once

#include <QDialog>

#include "core/app/UiPort.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace q24 {

class App;
class DialogRegistry;
class SpinTrack;

// "Edit Text": the text tool's text, font, super-sampling and rotation. OK
// stores them for the core, which renders the text mask.
class TTextForm : public QDialog {
  Q_OBJECT
 public:
  explicit TTextForm(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

  void accept() override;

 private:
  void changeFont();
  void placeAtPointer();

  App& app_;
  FontSpec font_;
  QLineEdit* text_ = nullptr;
  QLabel* fontLabel_ = nullptr;
  QRadioButton* aliased_ = nullptr;
  QRadioButton* superSampled_ = nullptr;
  QSpinBox* superFactor_ = nullptr;
  QCheckBox* rotate_ = nullptr;
  SpinTrack* angle_ = nullptr;
};

}  // namespace q24
