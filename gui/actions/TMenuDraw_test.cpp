/*
 * Checks that the Draw panel sits in the action book and that each of its controls writes into the
 * app's draw options at once, with no apply step.
 */
#include "gui/actions/TMenuDraw.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

TEST(MenuDraw, ChangesGoStraightIntoTheDrawBlock) {
  testing::MainWindowFixture f;
  auto* panel = f.window.findChild<TMenuDraw*>();
  ASSERT_NE(panel, nullptr) << "shown in the action book";
  EXPECT_EQ(panel->parentWidget()->objectName(), "APageAction");
  auto* modes = panel->findChild<QListWidget*>(QStringLiteral("Draw_LB1"));
  // The mode list holds 21 entries, with "A x B" at row 19.
  ASSERT_EQ(modes->count(), 21);
  EXPECT_EQ(modes->item(19)->text(), "A x B");
  EXPECT_EQ(panel->findChild<QListWidget*>(QStringLiteral("Draw_LB2"))->item(9)->text(),
            "Image Fixed");
  // Each control is set in turn, then every field is read back from app.paint.draw. The Draw_rbt2
  // click is what makes complement true, and the -3 shows the bit shift edit takes negative
  // values.
  modes->setCurrentRow(6);
  panel->findChild<QListWidget*>(QStringLiteral("Draw_LB2"))->setCurrentRow(2);
  panel->findChild<QRadioButton*>(QStringLiteral("Draw_rbt2"))->click();
  panel->findChild<QSpinBox*>(QStringLiteral("Draw_ed1"))->setValue(-3);
  panel->findChild<QCheckBox*>(QStringLiteral("Draw_chk1"))->setChecked(true);
  const DrawOptions& d = f.app.paint.draw;
  EXPECT_EQ(d.combineMode, 6);
  EXPECT_EQ(d.colourSource, 2);
  EXPECT_TRUE(d.complement);
  EXPECT_EQ(d.bitShift, -3);
  EXPECT_TRUE(d.wrapFreeHand);
}

}  // namespace
}  // namespace q24
