/*
 * Drives the Adjust and Colors panels through the main window fixture. Each test opens its panel
 * with the Common_LBClick handler, then moves controls and checks that the action blocks,
 * captions, labels and book pages follow. The Colors test also answers the colour dialog with
 * whenModalShown, checking that a swatch press presets the dialog and stores the chosen colour.
 */
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include "gui/actions/TMenuAdjust.h"
#include "gui/actions/TMenuColors.h"
#include "gui/app/ColorSwatch.h"
#include "gui/testing/GuiTestSupport.h"
#include "gui/testing/NamedChild.h"

namespace q24 {
namespace {

using testing::child;

TEST(MenuAdjust, SlidersLabelsCaptionsAndTheLock) {
  testing::MainWindowFixture f;
  // Amounts are set before the panel opens, so it must show stored values rather than defaults.
  f.app.actions.blocks.adjust.amounts = {10, -20, 30};
  f.app.runHandler(QStringLiteral("Common_LBClick"), 1);
  auto* panel = f.window.findChild<TMenuAdjust*>();
  ASSERT_NE(panel, nullptr);
  // Opening shows the stored positions; a slider's position is -amount.
  EXPECT_EQ(child<QSlider>(panel, "Adjust_trk2")->value(), 20);
  EXPECT_EQ(child<QLabel>(panel, "Adjust_lab3")->text(), "30");

  // Kind 5 changes the first caption to R and the first label to 2.95 for the same amount 10. It
  // also hides the Max switch.
  child<QListWidget>(panel, "Adjust_LB1")->setCurrentRow(5);
  EXPECT_EQ(f.app.actions.blocks.adjust.kind, 5);
  EXPECT_EQ(child<QPushButton>(panel, "Adjust_btn1")->text(), "R");
  EXPECT_EQ(child<QLabel>(panel, "Adjust_lab1")->text(), "2.95");
  EXPECT_FALSE(child<QRadioButton>(panel, "Adjust_rbt2")->isVisibleTo(panel));
  child<QListWidget>(panel, "Adjust_LB1")->setCurrentRow(3);
  EXPECT_EQ(child<QPushButton>(panel, "Adjust_btn2")->text(), "S");
  EXPECT_TRUE(child<QRadioButton>(panel, "Adjust_rbt2")->isVisibleTo(panel));
  child<QRadioButton>(panel, "Adjust_rbt2")->click();
  EXPECT_TRUE(f.app.actions.blocks.adjust.maxMode);

  // With the lock on, moving the second slider to -40 (amount 40) sets all three amounts to 40.
  // The third slider follows to -40.
  child<QCheckBox>(panel, "Adjust_chk1")->setChecked(true);
  child<QSlider>(panel, "Adjust_trk2")->setValue(-40);
  EXPECT_EQ(f.app.actions.blocks.adjust.amounts, (std::array{40, 40, 40}));
  EXPECT_EQ(child<QSlider>(panel, "Adjust_trk3")->value(), -40);
  // Still locked, resetting the first slider zeroes all three amounts.
  child<QPushButton>(panel, "Adjust_btn1")->click();
  EXPECT_EQ(f.app.actions.blocks.adjust.amounts, (std::array{0, 0, 0}));
  EXPECT_EQ(child<QLabel>(panel, "Adjust_lab2")->text(), "0");
}

TEST(MenuColors, TheBookFollowsTheOperationAndSwatchesAskForColours) {
  testing::MainWindowFixture f;
  f.app.runHandler(QStringLiteral("Common_LBClick"), 2);
  auto* panel = f.window.findChild<TMenuColors*>();
  ASSERT_NE(panel, nullptr);
  auto* list = child<QListWidget>(panel, "Colors_LB1");
  ASSERT_EQ(list->count(), 17);
  EXPECT_EQ(list->item(6)->text(), "Max (Red, Green. Blue)");
  auto* book = child<QStackedWidget>(panel, "ColorsBook");
  // The stored operation at start opens the empty page at index 2.
  EXPECT_EQ(book->currentIndex(), 2);
  list->setCurrentRow(14);
  EXPECT_EQ(book->currentIndex(), 0);
  child<QSpinBox>(panel, "Colors_ed2")->setValue(12);
  EXPECT_EQ(f.app.actions.blocks.colors.tolerance, 12);

  list->setCurrentRow(15);
  EXPECT_EQ(book->currentIndex(), 1);
  // Colors_shp23 is the fourth swatch: hidden for operation 15, shown for 16 with yellow.
  auto* upper = child<ColorSwatch>(panel, "Colors_shp23");
  EXPECT_TRUE(upper->isHidden());
  list->setCurrentRow(16);
  EXPECT_FALSE(upper->isHidden());
  EXPECT_EQ(upper->color(), QColor(255, 255, 0));

  // The answer is registered before the press because the colour dialog is modal and would block
  // the test.
  testing::whenModalShown([](QWidget* w) {
    auto* dialog = qobject_cast<QColorDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->currentColor(), QColor(255, 0, 0)) << "preset to the swatch";
    dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
    dialog->accept();
  });
  // Colors_shp22 is the third swatch. The dialog opens preset to its red, and accepting 0x123456
  // stores that value in castingColor.
  emit child<ColorSwatch>(panel, "Colors_shp22")->pressed();
  EXPECT_EQ(f.app.actions.blocks.colors.castingColor, 0x123456u);
}

}  // namespace
}  // namespace q24
