/*
 * Tests the whole-image forms against a started App with a patterned page open. Each test builds a
 * form, either directly or through the registry, and finds its children by objectName. It then
 * presses buttons, types into spin boxes or moves sliders. The results are checked in the app's
 * whole-image settings, in the raw image bytes and in the undo state.
 */
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/Dialogs.h"
#include "core/pages/NewImage.h"
#include "core/pages/PageOps.h"
#include "core/pages/undo/Undo.h"
#include "gui/app/DialogRegistry.h"
#include "gui/testing/GuiTestSupport.h"
#include "gui/testing/NamedChild.h"
#include "gui/wholeimage/TConvertBWForm.h"
#include "gui/wholeimage/TEnlargeForm.h"
#include "gui/wholeimage/TGrayScaleForm.h"
#include "gui/wholeimage/TReduceBits.h"
#include "gui/wholeimage/TResizeForm.h"

namespace q24 {
namespace {

using testing::child;

// Members are built in declaration order: the GUI application first, then the port, then the App
// that uses it. startup runs only after all three exist.
class WholeImageForms : public ::testing::Test {
 protected:
  WholeImageForms() { app.startup({}); }

  // A page whose pixels all differ in every channel, committed, so that the
  // previews have something to change.
  void openPage(int width, int height) {
    acceptNewImageDialog(app, 0, width, height);
    ASSERT_TRUE(newPage(app, QStringLiteral("Untitled1.bmp")));
    const PlaneView& image = app.pages.current()->image.view();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = image.pixel(x, y);
        // The byte casts wrap modulo 256; for example, x = 40, y = 0 gives 280 for red, stored as
        // 24.
        p[0] = std::uint8_t(x * 7 + y * 3);
        p[1] = std::uint8_t(x * 5 + y * 11);
        p[2] = std::uint8_t(x * 13 + y * 2);
      }
    commitImage(app);
  }
  std::vector<std::uint8_t> imageBytes() {
    const PlaneBuffer& image = app.pages.current()->image;
    // Copies stride times height bytes, so any row padding is compared too.
    return {image.data(), image.data() + std::size_t(image.stride()) * std::size_t(image.height())};
  }

  testing::GuiApplicationInit init;
  QtUiPort port;
  App app{port};
};

// Replaces the spin box's text key by key, as a person types it.
void typeInto(QSpinBox* spin, const QString& text) {
  // All current text is selected so the typed digits replace it instead of being added to it.
  spin->selectAll();
  for (const QChar ch : text) {
    // The key code is offset from Key_0, so the text must contain only digits; for example, '3'
    // gives Key_3.
    const int key = Qt::Key_0 + (ch.unicode() - '0');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
    QApplication::sendEvent(spin, &press);
    QApplication::sendEvent(spin, &release);
  }
}

// Both the objectName and the title identify the form each registered number builds. The auto-mask
// title can only be reached through the constructor flag, because the registry's factory never
// sets it.
TEST_F(WholeImageForms, EachDialogNumberMakesItsForm) {
  openPage(40, 30);
  DialogRegistry registry;
  registerFormDialogs(registry);
  struct Case {
    int number;
    const char* name;
    const char* title;
  };
  for (const Case c : {Case{kRotateDialog, "RotateForm", "Rotate image..."},
                       Case{kResizeDialog, "ResizeForm", "Resize image..."},
                       Case{kEnlargeDialog, "EnlargeForm", "Canvas actions..."},
                       Case{kGrayScaleDialog, "GrayScaleForm", "Convert to GrayScale"},
                       Case{kTileDialog, "TileForm", "Image tilling"},
                       Case{kDecreaseColorsDialog, "DecrColors", "Decrease colors number"},
                       Case{kReduceBitsDialog, "ReduceBits", "Reduce Color Bits"},
                       Case{kConvertBWDialog, "ConvertBWForm", "Convert to B/W"}}) {
    const std::unique_ptr<QDialog> form = registry.create(c.number, app, nullptr);
    ASSERT_NE(form, nullptr) << c.number;
    EXPECT_EQ(form->objectName(), c.name);
    EXPECT_EQ(form->windowTitle(), c.title);
  }
  EXPECT_EQ(TGrayScaleForm(app, nullptr, true).windowTitle(), "Auto mask image");
}

// Typing goes key by key so the edit reaches the form the way a person's would. The stored size is
// 160 by 120, not the 320 typed first.
TEST_F(WholeImageForms, ResizeKeepsTheAspectRatioAsTheWidthIsTyped) {
  openPage(640, 480);
  TResizeForm form(app);
  auto* width = child<QSpinBox>(&form, QStringLiteral("EdXord"));
  auto* height = child<QSpinBox>(&form, QStringLiteral("EdYord"));
  ASSERT_TRUE(child<QCheckBox>(&form, QStringLiteral("Ratio"))->isChecked());
  typeInto(width, QStringLiteral("320"));
  EXPECT_EQ(width->value(), 320);
  EXPECT_EQ(height->value(), 240);
  typeInto(height, QStringLiteral("120"));
  EXPECT_EQ(width->value(), 160);

  child<QPushButton>(&form, QStringLiteral("OK_btn"))->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(app.wholeImage.resize.width, 160);
  EXPECT_EQ(app.wholeImage.resize.height, 120);
}

// Half of 59 is 29.5 and half of 11 is 5.5, so EXPECT_NEAR with 0.5 accepts either rounding. The
// final check compares against what was actually shown.
TEST_F(WholeImageForms, GreyLuminanceSlidersKeepTheirProportions) {
  openPage(8, 8);
  TGrayScaleForm form(app);
  std::array<QSlider*, 3> tracks{};
  std::array<QLabel*, 3> labels{};
  const char* const trackNames[] = {"TrackRed", "TrackGreen", "TrackBlue"};
  const char* const labelNames[] = {"LabRed", "LabGreen", "LabBlue"};
  for (std::size_t c = 0; c < 3; ++c) {
    tracks[c] = child<QSlider>(&form, QString::fromLatin1(trackNames[c]));
    labels[c] = child<QLabel>(&form, QString::fromLatin1(labelNames[c]));
  }
  const auto expectShown = [&](int red, int green, int blue) {
    const int want[] = {red, green, blue};
    for (std::size_t c = 0; c < 3; ++c) {
      EXPECT_EQ(tracks[c]->value(), want[c]) << trackNames[c];
      EXPECT_EQ(labels[c]->text(), QString::number(want[c]) + "%") << labelNames[c];
    }
  };

  child<QRadioButton>(&form, QStringLiteral("Gray_rbt0"))->click();
  expectShown(30, 59, 11);
  tracks[0]->setValue(15);  // half of each share, rounded
  EXPECT_EQ(tracks[0]->value(), 15);
  EXPECT_NEAR(tracks[1]->value(), 29.5, 0.5);
  EXPECT_NEAR(tracks[2]->value(), 5.5, 0.5);
  expectShown(tracks[0]->value(), tracks[1]->value(), tracks[2]->value());

  // What the sliders showed must be exactly what OK stores.
  const int shown[] = {tracks[0]->value(), tracks[1]->value(), tracks[2]->value()};
  child<QPushButton>(&form, QStringLiteral("OK_btn"))->click();
  EXPECT_EQ(app.wholeImage.grey.mode, 0);
  EXPECT_EQ(app.wholeImage.grey.red, shown[0]);
  EXPECT_EQ(app.wholeImage.grey.green, shown[1]);
  EXPECT_EQ(app.wholeImage.grey.blue, shown[2]);
}

// On a 3x3 page, Cut is enabled only while at least one column and one row remain. For example,
// margins of 2 and 1 across leave none, and so do 1 and 2 down.
TEST_F(WholeImageForms, CutMarginsOnlyWhileAPixelIsLeft) {
  openPage(3, 3);
  TEnlargeForm form(app);
  const char* const names[] = {"Margin_edL", "Margin_edR", "Margin_edT", "Margin_edB"};
  auto* cut = child<QPushButton>(&form, QStringLiteral("Cut_btn"));
  struct Case {
    int margins[4];  // left, right, top, bottom
    bool enabled;
  };
  for (const Case& c :
       {Case{{2, 0, 0, 0}, true}, Case{{2, 1, 0, 0}, false}, Case{{0, 0, 1, 1}, true},
        Case{{0, 0, 1, 2}, false}, Case{{1, 1, 1, 1}, true}}) {
    // All four margins are set in every case, so no value carries over from the case before.
    for (std::size_t i = 0; i < 4; ++i)
      child<QSpinBox>(&form, QString::fromLatin1(names[i]))->setValue(c.margins[i]);
    EXPECT_EQ(cut->isEnabled(), c.enabled)
        << c.margins[0] << " " << c.margins[1] << " " << c.margins[2] << " " << c.margins[3];
  }
}

// Apply must change the bytes, and Discard must restore them without leaving anything to undo.
TEST_F(WholeImageForms, ReduceBitsDiscardLeavesTheImageAndNoUndoStep) {
  openPage(16, 12);
  const std::vector<std::uint8_t> before = imageBytes();
  TReduceBits form(app);
  child<QPushButton>(&form, QStringLiteral("Apply_btn"))->click();
  EXPECT_NE(imageBytes(), before) << "the preview shows in the image";
  child<QPushButton>(&form, QStringLiteral("Discard_btn"))->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(imageBytes(), before);
  EXPECT_FALSE(undoPossible(app));
}

TEST_F(WholeImageForms, ClosingBwFormAfterApplyRestoresTheImage) {
  openPage(16, 12);
  const std::vector<std::uint8_t> before = imageBytes();
  TConvertBWForm form(app);
  // Shown first, because QDialog's close event rejects only a visible dialog.
  form.show();
  child<QPushButton>(&form, QStringLiteral("Apply_btn"))->click();
  EXPECT_NE(imageBytes(), before) << "the preview shows in the image";
  form.close();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(imageBytes(), before);
  EXPECT_FALSE(undoPossible(app));
}

}  // namespace
}  // namespace q24
