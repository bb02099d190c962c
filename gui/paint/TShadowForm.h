#pragma once

#include <QDialog>

#include "kernels/color/ColorRecord.h"

class QButtonGroup;
class QCheckBox;
class QFrame;

namespace q24 {

class App;
class ColorSwatch;
class DialogRegistry;
class SpinTrack;

// "Shadow settings...": kind, offsets, blur, colour and capacity, with a
// preview of the shadow (Shape1) beside the object (Shape2). OK stores.
class TShadowForm : public QDialog {
  Q_OBJECT
 public:
  explicit TShadowForm(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

  void accept() override;

 private:
  void load();
  void placePreview();
  void showColour();

  App& app_;
  QButtonGroup* kind_ = nullptr;
  SpinTrack* x_ = nullptr;
  SpinTrack* y_ = nullptr;
  QCheckBox* blur_ = nullptr;
  SpinTrack* blurSize_ = nullptr;
  SpinTrack* capacity_ = nullptr;
  ColorSwatch* colourSwatch_ = nullptr;
  ColorRecord colour_;
  QFrame* shadowShape_ = nullptr;
  QFrame* objectShape_ = nullptr;
};

}  // namespace q24
