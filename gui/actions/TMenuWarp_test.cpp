/*
 * Takes the warp panel through Move, Blob, Waves and Mesh, checking the page each one shows, how
 * the presets drive the strength edit, and that BackFilled is visible only for Waves.
 */
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include "core/actions/warp/WarpAction.h"
#include "gui/actions/TMenuWarp.h"
#include "gui/testing/GuiTestSupport.h"
#include "gui/testing/NamedChild.h"

namespace q24 {
namespace {

using testing::child;

TEST(MenuWarp, KindsPagesPresetsAndTheStrengthEdit) {
  testing::MainWindowFixture f;
  f.app.runHandler(QStringLiteral("Common_LBClick"), kWarpCategory);
  auto* panel = f.window.findChild<TMenuWarp*>();
  ASSERT_NE(panel, nullptr);
  auto* kinds = child<QListWidget>(panel, QStringLiteral("Warp_LB1"));
  auto* book = child<QStackedWidget>(panel, QStringLiteral("WarpBook"));
  auto* strength = child<QSpinBox>(panel, QStringLiteral("Warp_ed1"));
  ASSERT_EQ(kinds->count(), 20);
  EXPECT_EQ(kinds->item(18)->text(), "Expolode");
  EXPECT_EQ(book->currentWidget()->objectName(), "Warp_p3") << "Move shows the empty page";

  kinds->setCurrentRow(warp::kBlob);
  EXPECT_EQ(book->currentWidget()->objectName(), "Warp_p1");
  // Blob opens on a fixed preset: strength 100 with the edit disabled, and rbt1 gives 200.
  EXPECT_EQ(strength->value(), 100);
  EXPECT_FALSE(strength->isEnabled());
  child<QRadioButton>(panel, QStringLiteral("Warp_rbt1"))->click();
  EXPECT_EQ(strength->value(), 200);
  // Only rbt4 enables the edit, and the typed 333 lands in strength[kBlob].
  child<QRadioButton>(panel, QStringLiteral("Warp_rbt4"))->click();
  EXPECT_TRUE(strength->isEnabled());
  strength->setValue(333);
  EXPECT_EQ(f.app.actions.blocks.warp.strength[warp::kBlob], 333);
  child<QRadioButton>(panel, QStringLiteral("Warp_rbt3"))->click();
  // Back on rbt3 the effective strength is 50, read through warpStrength rather than from the
  // edit.
  EXPECT_EQ(warpStrength(f.app.actions.blocks.warp, warp::kBlob), 50);

  kinds->setCurrentRow(warp::kWaves);
  auto* backFilled = child<QCheckBox>(panel, QStringLiteral("Warp_chk2"));
  EXPECT_EQ(book->currentWidget()->objectName(), "Warp_p3");
  EXPECT_FALSE(backFilled->isHidden());
  backFilled->click();
  EXPECT_TRUE(f.app.actions.blocks.warp.backFilled);
  kinds->setCurrentRow(warp::kMesh);
  EXPECT_EQ(book->currentWidget()->objectName(), "Warp_p5");
  // Mesh shows Warp_p5 and hides BackFilled again.
  EXPECT_TRUE(backFilled->isHidden());
}

}  // namespace
}  // namespace q24
