/*
 * Drives the noise panel and its kernel dialog through the main-window fixture. It checks the page
 * chosen for each kind, that each library pair is stored separately by kind, and that the kernel
 * sizes follow the square setting until OK writes them to the app.
 */
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include "gui/actions/TMenuNoise.h"
#include "gui/actions/TNoiseKernel.h"
#include "gui/testing/GuiTestSupport.h"
#include "gui/testing/NamedChild.h"

namespace q24 {
namespace {

using testing::child;

TEST(MenuNoise, KindsShowTheirPageAndTheLibraryPairByKind) {
  testing::MainWindowFixture f;
  // Category 12 is opened before the panel is looked up.
  f.app.runHandler(QStringLiteral("Common_LBClick"), 12);
  auto* panel = f.window.findChild<TMenuNoise*>();
  ASSERT_NE(panel, nullptr);
  auto* kinds = child<QListWidget>(panel, QStringLiteral("Noise_LB1"));
  EXPECT_EQ(kinds->count(), 10);
  auto* pages = panel->findChild<QStackedWidget*>();
  auto* first = child<QDoubleSpinBox>(panel, QStringLiteral("Noise_ed32"));
  auto* second = child<QDoubleSpinBox>(panel, QStringLiteral("Noise_ed33"));
  // The starting kind shows the walk page, which holds Noise_ed1.
  EXPECT_TRUE(
      pages->currentWidget()->isAncestorOf(child<QSpinBox>(panel, QStringLiteral("Noise_ed1"))));

  kinds->setCurrentRow(3);  // Uniform
  EXPECT_TRUE(pages->currentWidget()->isAncestorOf(first));
  second->setValue(40);
  EXPECT_EQ(f.app.actions.blocks.noise.high, 40);
  kinds->setCurrentRow(4);  // Gaussian: its own pair, other captions and bounds
  // Gaussian's second edit shows stdDev, here 1, not the 40 just stored in high.
  EXPECT_EQ(second->value(), 1);
  EXPECT_EQ(second->maximum(), 9999);
  EXPECT_EQ(second->minimum(), 0);
  second->setValue(12.5);
  EXPECT_EQ(f.app.actions.blocks.noise.stdDev, 12.5);
  // Setting StDev must leave the uniform pair's high untouched.
  EXPECT_EQ(f.app.actions.blocks.noise.high, 40);
  bool meanShown = false;
  for (auto* label : pages->currentWidget()->findChildren<QLabel*>())
    meanShown |= label->text() == QLatin1String("Mean");
  EXPECT_TRUE(meanShown);

  kinds->setCurrentRow(7);  // Marble
  auto* scheme = child<QListWidget>(panel, QStringLiteral("Noise_LB2"));
  // Marble, a texture kind, switches to the page holding the scheme list.
  EXPECT_TRUE(pages->currentWidget()->isAncestorOf(scheme));
  EXPECT_EQ(scheme->item(5)->text(), "Save as mask");
  EXPECT_TRUE(child<QCheckBox>(panel, QStringLiteral("Noise_chk24"))->isChecked());
}

TEST(NoiseKernelForm, SquareSizesAndOkRebuildsTheKernel) {
  testing::MainWindowFixture f;
  TNoiseKernel form(f.app);
  auto* width = child<QSpinBox>(&form, QStringLiteral("KernelWidth"));
  auto* height = child<QSpinBox>(&form, QStringLiteral("KernelHeight"));
  // Width starts at 40 from the model. While square is on, setting width to 64 also sets height to
  // 64.
  EXPECT_EQ(width->value(), 40);
  width->setValue(64);
  EXPECT_EQ(height->value(), 64);
  // Once square is cleared, height changes alone. The OK click is what copies 64 x 10 into the
  // app's noise kernel.
  child<QCheckBox>(&form, QStringLiteral("SquareKernel"))->setChecked(false);
  height->setValue(10);
  EXPECT_EQ(width->value(), 64);
  child<QPushButton>(&form, QStringLiteral("OKBtn"))->click();
  EXPECT_EQ(f.app.actions.noiseKernel.width, 64);
  EXPECT_EQ(f.app.actions.noiseKernel.height, 10);
}

}  // namespace
}  // namespace q24
