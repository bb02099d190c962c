#pragma once

#include <QDialog>

class QLabel;
class QListWidget;

namespace q24 {

class App;
class PatternPicker;

// "Background Tiles..." (`TBackForm`) and "Textures..." (`TTextureForm`): one
// form over either picker. The strip `MView1` holds the folder's thumbnails;
// a click shows the picture in `View1` with its size and index. Whatever the
// form shows is the picker's; the caller builds the tile or texture once the
// form has closed.
class TBackForm : public QDialog {
  Q_OBJECT
 public:
  TBackForm(App& app, PatternPicker& picker, QWidget* parent = nullptr);

  static constexpr int kViewSide = 240;

 private:
  void fillStrip();
  void showChosen();

  App& app_;
  PatternPicker& picker_;
  QListWidget* strip_ = nullptr;
  QLabel* view_ = nullptr;
  QLabel* width_ = nullptr;
  QLabel* height_ = nullptr;
  QLabel* index_ = nullptr;
  QLabel* folder_ = nullptr;
};

}  // namespace q24
