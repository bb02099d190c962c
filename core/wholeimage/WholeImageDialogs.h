#pragma once

#include "core/wholeimage/WholeImageSettings.h"

namespace q24 {

class App;

// The Image menu's dialogs without their widgets. Each model starts from the
// application's kept settings and the current image; the form shows
// `values`, writes the user's changes into it and calls the handlers. OK
// stores the values back into app.wholeImage (clamped); the dispatcher then
// runs the command.

// "Resize image..." (dialog 8).
class ResizeDialog {
 public:
  explicit ResizeDialog(App& app);
  ~ResizeDialog();  // the view's zoom as it was before the dialog

  ResizeSettings values;
  int zoom = 100;  // "Zoom:" 10..500 %

  int imageWidth() const { return imageWidth_; }
  int imageHeight() const { return imageHeight_; }
  // "Maintain aspect ratio" couples the other side: height = round(width / q),
  // width = round(height * q), q = the image's width / height.
  void setWidth(int width);
  void setHeight(int height);
  // The track bar: previews the zoom on the view and sets both sides.
  void setZoom(int percent);
  void zoomOneToOne();  // "1:1"
  void zoomDouble();    // "1->2"
  void zoomHalf();      // "2->1"
  // OK: stores the values. False when the size is unchanged (Cancel).
  bool accept();

 private:
  App& app_;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
  double savedZoom_ = 100;
};

// "Rotate image..." (dialog 7): the centre starts at the middle.
class RotateDialog {
 public:
  explicit RotateDialog(App& app);
  RotateSettings values;
  int maxX() const { return maxX_; }  // image width - 1
  int maxY() const { return maxY_; }
  // OK: stores the values. False for an angle of 0 (Cancel).
  bool accept();

 private:
  App& app_;
  int maxX_ = 0;
  int maxY_ = 0;
};

// "Canvas actions..." (dialog 9): enlarge the canvas or cut margins.
class CanvasDialog {
 public:
  explicit CanvasDialog(App& app);
  CanvasSettings values;

  int imageWidth() const { return imageWidth_; }
  int imageHeight() const { return imageHeight_; }
  void setWidth(int width);  // ratio coupling as resize, at least the image size
  void setHeight(int height);
  void oneToOne();    // "1:1": back to the image size
  void doubleSize();  // "1->2": both doubled, without the coupling
  // A margin edit (0 left, 1 right, 2 top, 3 bottom); "Proportional margins"
  // sets all four.
  void setMargin(int which, int value);
  // Whether the margins leave at least 1 x 1 ("Cut Margins" enabled).
  bool canCut() const;
  // "Enlarge Canvas" / "Cut Margins": store the values and the choice; false
  // when there is nothing to do (Cancel).
  bool enlarge();
  bool cut();

 private:
  App& app_;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
};

// "Image tilling" (dialog 16).
class TileDialog {
 public:
  explicit TileDialog(App& app);
  TileSettings values;
  long long resultWidth() const;
  long long resultHeight() const;
  // OK: a result over 2,000,000 pixels asks message 14 first; No means
  // Cancel. Stores the factors only when it returns true.
  bool accept();

 private:
  App& app_;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
};

// "Decrease colors number" (dialog 22).
class DecreaseColorsDialog {
 public:
  explicit DecreaseColorsDialog(App& app);
  DecreaseColorsSettings values;
  // "Nearest color" / "Pseudo colors" are enabled while the palette is used.
  bool mappingEnabled() const { return values.usePalette; }
  void accept();

 private:
  App& app_;
};

// "Convert to GrayScale" (dialog 10), also captioned "Auto mask image".
class GreyDialog {
 public:
  explicit GreyDialog(App& app);
  GreySettings values;
  // "Luminance" sets 30/59/11, "All channels equal" 33/33/33, "Custom" keeps.
  void setMode(int mode);
  // A slider moved (0 red, 1 green, 2 blue): luminance keeps 30 : 59 : 11,
  // equal moves all three, custom only this one.
  void moveSlider(int channel, int value);
  void accept();

 private:
  App& app_;
};

}  // namespace q24
