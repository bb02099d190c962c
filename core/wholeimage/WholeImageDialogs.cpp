/*
 * Models of the Image menu dialogs, separate from their widgets. Each constructor copies its block
 * of kept settings from `app.wholeImage` and reads the current page's size. The setters clamp and
 * couple the values while the form edits them. `accept`, `enlarge` and `cut` store the block with
 * `storeWholeImageBlock` and report whether the dispatcher should run the command. Only
 * `ResizeDialog` touches the view: it previews zoom changes there, and its destructor puts the
 * zoom back.
 */
#include "core/wholeimage/WholeImageDialogs.h"

#include <algorithm>
#include <cmath>

#include "core/app/App.h"
#include "core/app/Messages.h"
#include "core/view/FloatZoom.h"
#include "core/wholeimage/WholeImageCommands.h"
#include "core/wholeimage/WholeImageOps.h"

namespace q24 {
namespace {

// `lround` rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int roundToInt(double v) {
  return int(std::lround(v));
}

// Resize sides stay within 2..kMaxImageSide, the same range as the resize width and height
// parameters.
int clampSide(int v) {
  return std::clamp(v, 2, kMaxImageSide);
}

}  // namespace

// Without a current page the image sizes stay 0, so the ratio coupling and the zoom both yield the
// minimum side of 2.
ResizeDialog::ResizeDialog(App& app) : values(app.wholeImage.resize), app_(app) {
  if (const PageRecord* page = app.pages.current()) {
    imageWidth_ = page->width;
    imageHeight_ = page->height;
    savedZoom_ = page->view.zoom;
  }
  // The dialog always opens at the image's own size, whatever size was kept from the last run.
  values.width = imageWidth_;
  values.height = imageHeight_;
}

ResizeDialog::~ResizeDialog() {
  PageRecord* page = app_.pages.current();
  // `pageOpen()` is tested first, so `page` is dereferenced only while a page is open; an
  // unchanged zoom avoids a needless view update.
  if (!app_.pages.pageOpen() || page->view.zoom == savedZoom_) return;
  page->view.zoom = savedZoom_;
  app_.ui().pagesChanged();
}

void ResizeDialog::setWidth(int width) {
  values.width = clampSide(width);
  // With a 400 × 300 image and the ratio on, a width of 200 gives height round(200 × 300 / 400) =
  // 150; the positive-size test keeps the division away from zero.
  if (values.ratio && imageWidth_ > 0 && imageHeight_ > 0)
    values.height = clampSide(roundToInt(values.width * double(imageHeight_) / imageWidth_));
}

void ResizeDialog::setHeight(int height) {
  values.height = clampSide(height);
  if (values.ratio && imageWidth_ > 0 && imageHeight_ > 0)
    values.width = clampSide(roundToInt(values.height * double(imageWidth_) / imageHeight_));
}

void ResizeDialog::setZoom(int percent) {
  // The zoom is clamped before it is previewed, and both sides follow from it: a 400 × 300 image
  // at 150 % gives 600 × 450.
  zoom = std::clamp(percent, kFloatZoomMin, kFloatZoomMax);
  previewFloatZoom(app_, zoom);
  values.width = clampSide(roundToInt(imageWidth_ * zoom / 100.0));
  values.height = clampSide(roundToInt(imageHeight_ * zoom / 100.0));
}

void ResizeDialog::zoomOneToOne() {
  setZoom(100);
}

void ResizeDialog::zoomDouble() {
  // Doubling 400 gives 800, which the clamp in `setZoom` lowers to the maximum.
  setZoom(zoom * 2);
}

void ResizeDialog::zoomHalf() {
  // Integer halving rounds down, so 15 becomes 7, and `setZoom` raises anything below the minimum
  // back to it.
  setZoom(zoom / 2);
}

bool ResizeDialog::accept() {
  // The comparison reads the stored block rather than `values`, so any adjustment made while
  // storing is part of the result.
  storeWholeImageBlock(app_.wholeImage, &WholeImageSettings::resize, values, "resize");
  const ResizeSettings& stored = app_.wholeImage.resize;
  return stored.width != imageWidth_ || stored.height != imageHeight_;
}

RotateDialog::RotateDialog(App& app) : values(app.wholeImage.rotate), app_(app) {
  if (const PageRecord* page = app.pages.current()) {
    // `maxX_` and `maxY_` are the last valid column and row, never negative; with a width of 101
    // the centre starts at 50.
    maxX_ = std::max(page->width - 1, 0);
    maxY_ = std::max(page->height - 1, 0);
  }
  values.centreX = maxX_ / 2;
  values.centreY = maxY_ / 2;
}

bool RotateDialog::accept() {
  // The centre is kept inside the image before it is stored, because the field accepts values up
  // to 19999 whatever the image size.
  values.centreX = std::clamp(values.centreX, 0, maxX_);
  values.centreY = std::clamp(values.centreY, 0, maxY_);
  storeWholeImageBlock(app_.wholeImage, &WholeImageSettings::rotate, values, "rotate");
  return app_.wholeImage.rotate.angle != 0;
}

CanvasDialog::CanvasDialog(App& app) : values(app.wholeImage.canvas), app_(app) {
  if (const PageRecord* page = app.pages.current()) {
    imageWidth_ = page->width;
    imageHeight_ = page->height;
  }
  values.width = imageWidth_;
  values.height = imageHeight_;
}

void CanvasDialog::setWidth(int width) {
  // The canvas can only grow, so the lower bound is the image's width; the coupled height likewise
  // stays at least the image's height.
  values.width = std::clamp(width, imageWidth_, kMaxImageSide);
  if (values.ratio && imageWidth_ > 0)
    values.height = std::clamp(roundToInt(values.width * double(imageHeight_) / imageWidth_),
                               imageHeight_, kMaxImageSide);
}

void CanvasDialog::setHeight(int height) {
  values.height = std::clamp(height, imageHeight_, kMaxImageSide);
  if (values.ratio && imageHeight_ > 0)
    values.width = std::clamp(roundToInt(values.height * double(imageWidth_) / imageHeight_),
                              imageWidth_, kMaxImageSide);
}

void CanvasDialog::oneToOne() {
  values.width = imageWidth_;
  values.height = imageHeight_;
}

void CanvasDialog::doubleSize() {
  // Each side is doubled on its own and capped at kMaxImageSide, so a 15000 × 100 image gives
  // 20000 × 200 and loses its aspect ratio.
  values.width = std::min(2 * imageWidth_, kMaxImageSide);
  values.height = std::min(2 * imageHeight_, kMaxImageSide);
}

void CanvasDialog::setMargin(int which, int value) {
  const int v = std::clamp(value, 0, 10);
  int* margins[] = {&values.left, &values.right, &values.top, &values.bottom};
  // With proportional margins any edit sets all four margins to the same value, whichever margin
  // it came from.
  if (values.proportional) {
    for (int* m : margins) *m = v;
  } else if (which >= 0 && which < 4) {
    *margins[which] = v;
  }
}

// This is the same test `cutMargins` uses before it runs, so an enabled Cut Margins button is not
// refused for lack of pixels.
bool CanvasDialog::canCut() const {
  return imageWidth_ - values.left - values.right >= 1 &&
         imageHeight_ - values.top - values.bottom >= 1;
}

bool CanvasDialog::enlarge() {
  values.width = std::clamp(values.width, imageWidth_, kMaxImageSide);
  values.height = std::clamp(values.height, imageHeight_, kMaxImageSide);
  // Clearing `lastCut` makes the dispatcher resolve tag 77 to the canvas op, and setting it in
  // `cut` makes tag 77 resolve to the cut op.
  values.lastCut = false;
  storeWholeImageBlock(app_.wholeImage, &WholeImageSettings::canvas, values, "canvas");
  return values.width != imageWidth_ || values.height != imageHeight_;
}

bool CanvasDialog::cut() {
  // A cut is stored only when it leaves at least one pixel; it then returns true whatever the
  // margins are.
  if (!canCut()) return false;
  values.lastCut = true;
  storeWholeImageBlock(app_.wholeImage, &WholeImageSettings::canvas, values, "cut");
  return true;
}

TileDialog::TileDialog(App& app) : values(app.wholeImage.tile), app_(app) {
  if (const PageRecord* page = app.pages.current()) {
    imageWidth_ = page->width;
    imageHeight_ = page->height;
  }
}

long long TileDialog::resultWidth() const {
  // The factors are clamped exactly as `tileImage` clamps them and multiplied in `long long`, so a
  // 500 × 20000 product cannot overflow.
  return (long long)std::clamp(values.across, 1, 500) * imageWidth_;
}

long long TileDialog::resultHeight() const {
  return (long long)std::clamp(values.down, 1, 500) * imageHeight_;
}

bool TileDialog::accept() {
  const long long w = resultWidth(), h = resultHeight();
  // A size the command would refuse is not worth a question.
  if (!checkResultSize(app_, w, h)) return false;
  if (w * h > kLargeImagePixels) {
    const MessageDecl& m = messageDecl(14);
    // Declining message 14 returns false without storing anything, so the kept tile factors stay
    // as they were.
    if (!app_.ui().showMessage(14, m.kind, m.buttons, tileSizeMessage(int(w), int(h))))
      return false;
  }
  storeWholeImageBlock(app_.wholeImage, &WholeImageSettings::tile, values, "tile");
  return true;
}

DecreaseColorsDialog::DecreaseColorsDialog(App& app) : values(app.wholeImage.colors), app_(app) {}

void DecreaseColorsDialog::accept() {
  storeWholeImageBlock(app_.wholeImage, &WholeImageSettings::colors, values, "colors");
}

namespace {
// The percentages used for luminance mode; they sum to 100.
constexpr int kLuminanceWeights[3] = {30, 59, 11};
}

GreyDialog::GreyDialog(App& app) : values(app.wholeImage.grey), app_(app) {}

void GreyDialog::setMode(int mode) {
  values.mode = std::clamp(mode, 0, 2);
  // Only modes 0 and 1 preset the sliders; custom mode (2) keeps whatever values they already had.
  if (values.mode == 0) {
    values.red = kLuminanceWeights[0];
    values.green = kLuminanceWeights[1];
    values.blue = kLuminanceWeights[2];
  } else if (values.mode == 1) {
    values.red = values.green = values.blue = 33;
  }
}

// A channel outside 0..2 is ignored. In luminance mode, moving red to 60 gives a factor of min(2,
// 100/59 ≈ 1.695), so red becomes 51, green 100 and blue 19; green at 59 gives back exactly
// 30/59/11.
void GreyDialog::moveSlider(int channel, int value) {
  if (channel < 0 || channel > 2) return;
  const int v = std::clamp(value, 0, 100);
  int* sliders[] = {&values.red, &values.green, &values.blue};
  if (values.mode == 0) {
    // Keeps 30 : 59 : 11; green reaches 100 first.
    const double factor = std::min(double(v) / kLuminanceWeights[channel], 100.0 / 59.0);
    for (int c = 0; c < 3; ++c) *sliders[c] = roundToInt(kLuminanceWeights[c] * factor);
  } else if (values.mode == 1) {
    for (int* s : sliders) *s = v;
  } else {
    *sliders[channel] = v;
  }
}

void GreyDialog::accept() {
  storeWholeImageBlock(app_.wholeImage, &WholeImageSettings::grey, values, "grey");
}

}  // namespace q24
