/*
 * Tests both paste dialogs by finding their children by object name. It checks the size labels,
 * whether the choice groups show for equal and differing sizes, whether the super-sampling radio
 * is enabled, the radio captions in order, and that choice() follows the checked radio. The last
 * test runs Paste positioned from a command. A modal hook answers the dialog, and the test then
 * checks the drawn pixels.
 */
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "gui/dialogs/TPastePositioned.h"
#include "gui/dialogs/TPasteResized.h"
#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

using imaging::Interpolation;

// Adds a test failure that names the missing child, so a wrong object name is reported by its
// name.
template <typename T>
T* child(const QWidget& parent, const char* name) {
  T* found = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_TRUE(found) << name;
  return found;
}

// Returns the captions in the order findChildren gives them, which the assertions compare against
// the order of the specs.
QStringList radioTexts(const QGroupBox& group) {
  QStringList texts;
  for (const QRadioButton* radio : group.findChildren<QRadioButton*>()) texts << radio->text();
  return texts;
}

TEST(PasteDialogs, ResizedOffersInterpolationsOnlyForOtherSizes) {
  testing::GuiApplicationInit init;
  struct Case {
    PasteSizes sizes;
    bool groupShown;
    bool superSampling;
  };
  // Each row gives the sizes, whether the interpolation group shows and whether super-sampling is
  // enabled. The last two rows make the clipboard narrower or lower than the 40 by 30 target,
  // which disables super-sampling.
  const Case cases[] = {
      {{40, 30, 40, 30}, false, true},
      {{80, 60, 40, 30}, true, true},
      {{39, 60, 40, 30}, true, false},  // narrower
      {{80, 29, 40, 30}, true, false},  // lower
  };
  for (const Case& c : cases) {
    TPasteResized dialog(c.sizes);
    EXPECT_EQ(dialog.windowTitle(), "Paste Resized");
    EXPECT_EQ(child<QLabel>(dialog, "ClipWidthLabel")->text().toInt(), c.sizes.clipboardWidth);
    EXPECT_EQ(child<QLabel>(dialog, "DestHeightLabel")->text().toInt(), c.sizes.targetHeight);
    // isHidden reads the widget's explicit hide flag, which is meaningful even though the dialog
    // is never shown; isVisible would be false in every case.
    EXPECT_EQ(!child<QGroupBox>(dialog, "InterpolationGroup")->isHidden(), c.groupShown);
    EXPECT_EQ(child<QRadioButton>(dialog, "SuperSamplingRadio")->isEnabled(), c.superSampling);
  }

  TPasteResized dialog({80, 60, 40, 30});
  EXPECT_EQ(radioTexts(*child<QGroupBox>(dialog, "InterpolationGroup")),
            (QStringList{"Nearest neighbour", "Cubic convolution", "Linear interpolation",
                         "Super-sampling"}));
  EXPECT_EQ(child<QPushButton>(dialog, "PasteBtn")->text(), "Paste");
  EXPECT_EQ(child<QPushButton>(dialog, "CancelBtn")->text(), "Cancel");
  // Before any click, radioGroup has checked the first spec, so the choice is Nearest.
  EXPECT_EQ(dialog.choice().interpolation, Interpolation::Nearest);
  const std::pair<const char*, Interpolation> radios[] = {
      {"CubicRadio", Interpolation::Cubic},
      {"LinearRadio", Interpolation::Linear},
      {"SuperSamplingRadio", Interpolation::SuperSampling}};
  for (const auto& [name, interpolation] : radios) {
    // The group is exclusive, so checking each radio unchecks the one before it, and choice()
    // follows each in turn.
    child<QRadioButton>(dialog, name)->setChecked(true);
    EXPECT_EQ(dialog.choice().interpolation, interpolation) << name;
  }
}

TEST(PasteDialogs, PositionedHidesThePositionAtEqualSizeAndReturnsTheChoice) {
  testing::GuiApplicationInit init;
  TPastePositioned same({40, 30, 40, 30});
  EXPECT_EQ(same.windowTitle(), "Paste positioned");
  EXPECT_TRUE(child<QGroupBox>(same, "PositionGroup")->isHidden());
  EXPECT_FALSE(child<QGroupBox>(same, "TransparencyGroup")->isHidden());

  // A clipboard three columns wider than the target is enough for the sizes to differ, so the
  // position group is shown.
  TPastePositioned dialog({43, 30, 40, 30});
  EXPECT_FALSE(child<QGroupBox>(dialog, "PositionGroup")->isHidden());
  EXPECT_EQ(radioTexts(*child<QGroupBox>(dialog, "TransparencyGroup")),
            (QStringList{"None", "Background", "Auto"}));
  EXPECT_EQ(radioTexts(*child<QGroupBox>(dialog, "PositionGroup")),
            (QStringList{"Top-left corner", "Top-right corner", "Bottom-left corner",
                         "Bottom-right corner", "Centered"}));
  EXPECT_EQ(dialog.choice().transparency, PasteTransparency::None);
  EXPECT_EQ(dialog.choice().position, PastePosition::TopLeft);
  child<QRadioButton>(dialog, "AutoRadio")->setChecked(true);
  child<QRadioButton>(dialog, "CenteredRadio")->setChecked(true);
  EXPECT_EQ(dialog.choice().transparency, PasteTransparency::Auto);
  EXPECT_EQ(dialog.choice().position, PastePosition::Centered);
}

TEST(PasteDialogs, PastePositionedFromTheMenuDrawsTheClipboardPicture) {
  testing::MainWindowFixture f;
  // Makes a 6 by 4 image with background index 1.
  f.newImage(6, 4, 1);  // black
  QImage clip(3, 2, QImage::Format_RGB888);
  clip.fill(qRgb(200, 100, 50));
  f.port.setClipboardImage(clip);

  // The hook acts once the modal dialog opens: it picks the bottom-right corner and presses Paste,
  // so the test does not stay blocked on the dialog.
  testing::whenModalShown([](QWidget* modal) {
    modal->findChild<QRadioButton*>(QStringLiteral("BottomRightRadio"))->setChecked(true);
    modal->findChild<QPushButton*>(QStringLiteral("PasteBtn"))->click();
  });
  // Command 123 is what opens the positioned dialog in this test.
  f.app.settingsClick(123);
  testing::settle();

  const PlaneView image = f.app.pages.current()->image.view();
  // A 3 by 2 clip at the bottom-right of a 6 by 4 image covers x 3..5 and y 2..3. Index 2 holds
  // the clip's red 200 and index 0 its blue 50, while (2,3) to its left and (5,1) above it stay 0.
  EXPECT_EQ(image.pixel(5, 3)[2], 200);
  EXPECT_EQ(image.pixel(3, 2)[0], 50);
  EXPECT_EQ(image.pixel(2, 3)[2], 0);
  EXPECT_EQ(image.pixel(5, 1)[2], 0);
}

}  // namespace
}  // namespace q24
