#pragma once

#include <QDialog>

#include "core/wholeimage/WholeImagePreview.h"

namespace q24 {

class App;
class DialogRegistry;
class ParamBinder;

// "Reduce Color Bits": dithering, noise and levels, previewed in the image by
// "Apply". Every ending but "Accept" puts the image back.
class TReduceBits : public QDialog {
  Q_OBJECT
 public:
  explicit TReduceBits(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

  void done(int result) override;

 private:
  ReduceBitsDialog model_;
  ParamBinder* binder_ = nullptr;
};

}  // namespace q24
