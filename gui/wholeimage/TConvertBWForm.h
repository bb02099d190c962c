#pragma once

#include <QDialog>

#include "core/wholeimage/WholeImagePreview.h"

class QComboBox;

namespace q24 {

class App;
class DialogRegistry;
class ParamBinder;

// "Convert to B/W": the method and its threshold, and the clean-ups after
// it, previewed in the image by "Apply". Every ending but an accepted
// "Accept" puts the image back.
class TConvertBWForm : public QDialog {
  Q_OBJECT
 public:
  explicit TConvertBWForm(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

  void done(int result) override;

 private:
  void storeValues();

  ConvertBwDialog model_;
  ParamBinder* binder_ = nullptr;
  QComboBox* colour_ = nullptr;
};

}  // namespace q24
