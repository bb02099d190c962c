/*
 * Exercises the shift and 3x3-filter panels in the main window. Arrow steps, edits and radio
 * choices must reach the shift block at once. Presets, coefficient edits, kinds and the User
 * button must reach the filter3x3 block.
 */
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include "gui/actions/TMenuFilterA.h"
#include "gui/actions/TMenuShift.h"
#include "gui/testing/GuiTestSupport.h"
#include "gui/testing/NamedChild.h"

namespace q24 {
namespace {

using testing::child;

TEST(MenuShift, DirectionButtonsEditsAndTheZeroGradient) {
  testing::MainWindowFixture f;
  f.app.runHandler(QStringLiteral("Common_LBClick"), 5);
  auto* panel = f.window.findChild<TMenuShift*>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(child<QListWidget>(panel, QStringLiteral("Shift_LB1"))->count(), 23);
  // Two NE steps and one S step leave LR at 2 and UD at 1, in both the offset labels and the
  // block.
  child<QPushButton>(panel, QStringLiteral("Shift_btn2"))->click();  // NE
  child<QPushButton>(panel, QStringLiteral("Shift_btn2"))->click();
  child<QPushButton>(panel, QStringLiteral("Shift_btn7"))->click();  // S
  EXPECT_EQ(child<QLabel>(panel, QStringLiteral("ShiftLR"))->text(), "2");
  EXPECT_EQ(child<QLabel>(panel, QStringLiteral("ShiftUD"))->text(), "1");
  EXPECT_EQ(f.app.actions.blocks.shift.lr, 2);
  child<QDoubleSpinBox>(panel, QStringLiteral("Shift_ed2"))->setValue(2.75);
  EXPECT_EQ(f.app.actions.blocks.shift.bumpScale, 2.75);
  child<QRadioButton>(panel, QStringLiteral("Shift_rbt1"))->click();
  EXPECT_EQ(f.app.actions.blocks.shift.zeroGradient, 1) << "Shift_rbt1 is \"Lowest\"";
  EXPECT_EQ(child<QRadioButton>(panel, QStringLiteral("Shift_rbt2"))->text(), "Highest");
  // The centre button, tag 4, brings LR back to 0.
  child<QPushButton>(panel, QStringLiteral("Shift_btn4"))->click();
  EXPECT_EQ(child<QLabel>(panel, QStringLiteral("ShiftLR"))->text(), "0");
}

TEST(MenuFilterA, PresetsFillTheEditsAndEditsGoIntoTheBlock) {
  testing::MainWindowFixture f;
  f.app.runHandler(QStringLiteral("Common_LBClick"), 6);
  auto* panel = f.window.findChild<TMenuFilterA*>();
  ASSERT_NE(panel, nullptr);
  // k4 is the centre of the grid, counting row-major from k0 at the upper left.
  EXPECT_EQ(child<QLineEdit>(panel, QStringLiteral("FilterA_k4"))->text(), "9") << "Soften";
  // Choosing row 6 loads that preset's coefficients and div through showBlock.
  child<QListWidget>(panel, QStringLiteral("FilterA_LB1"))->setCurrentRow(6);
  EXPECT_EQ(child<QLineEdit>(panel, QStringLiteral("FilterA_k1"))->text(), "-2");
  EXPECT_EQ(child<QLineEdit>(panel, QStringLiteral("FilterA_k7"))->text(), "2");
  EXPECT_EQ(f.app.actions.blocks.filter3x3.div, 1);
  auto* k0 = child<QLineEdit>(panel, QStringLiteral("FilterA_k0"));
  k0->setText(QStringLiteral("x"));
  // setText alone does not emit textEdited, so the test emits it to act like typing.
  emit k0->textEdited(k0->text());
  EXPECT_EQ(f.app.actions.blocks.filter3x3.k[0], 0) << "not a number counts as 0";
  child<QListWidget>(panel, QStringLiteral("FilterA_LB3"))->setCurrentRow(4);
  EXPECT_EQ(f.app.actions.blocks.filter3x3.kind, 4);
  // User sets userActive and shows the user-file page, FilterA_LB2.
  child<QPushButton>(panel, QStringLiteral("FilterA_btn2"))->click();
  EXPECT_TRUE(f.app.actions.blocks.filter3x3.userActive);
  EXPECT_EQ(panel->findChild<QStackedWidget*>()->currentWidget()->objectName(), "FilterA_LB2");
}

}  // namespace
}  // namespace q24
