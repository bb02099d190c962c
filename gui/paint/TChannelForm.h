#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QSlider;

namespace q24 {

class App;
class ColorSwatch;
class DialogRegistry;
struct ColorRecord;

// "Transparency & channels of interest": channels, transparency, pixel
// variation, mutation and the scaling and limit colours. The swatches store
// their colour at once; the rest is stored however the dialog closes.
class TChannelForm : public QDialog {
  Q_OBJECT
 public:
  explicit TChannelForm(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

  void done(int result) override;

 private:
  void load();
  QSlider* addTrack(const char* trackName, const char* labelName, const char* caption,
                    const char* unit);
  void bindSwatch(ColorSwatch* swatch, ColorRecord& colour);

  App& app_;
  QCheckBox* channels_[3] = {};  // blue, green, red
  QSlider* transparency_ = nullptr;
  QSlider* pixelVary_ = nullptr;
  QSlider* mutation_ = nullptr;
  ColorSwatch* divisor_ = nullptr;
  ColorSwatch* low_ = nullptr;
  ColorSwatch* high_ = nullptr;
};

}  // namespace q24
