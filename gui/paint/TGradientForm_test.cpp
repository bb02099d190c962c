/*
 * Tests the gradient form through the dialog registry and the palette editor's grid. The first
 * test checks the mapping between the slider and spin box in both directions and the red label of
 * the record they select. The second sends a synthetic mouse press to the palette grid and checks
 * the index and RGB labels of the square hit.
 */
#include "gui/paint/TGradientForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "core/app/Dialogs.h"
#include "gui/app/DialogRegistry.h"
#include "gui/paint/TPaletteForm.h"
#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

TEST(GradientForm, TrackAndIndexShowTheRecordTheyEdit) {
  testing::GuiApplicationInit init;
  QtUiPort port;
  App app{port};
  DialogRegistry registry;
  registerFormDialogs(registry);
  const auto form = registry.create(kGradientDialog, app, nullptr);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->windowTitle(), "Palette Settings...");
  auto* track = form->findChild<QSlider*>(QStringLiteral("GradientTrack"));
  auto* index = form->findChild<QSpinBox*>(QStringLiteral("GradientIndex"));
  auto* red = form->findChild<QLabel*>(QStringLiteral("Red_lab"));
  ASSERT_TRUE(track && index && red);
  EXPECT_EQ(form->findChild<QListWidget*>(QStringLiteral("Grad_LB2"))->currentRow(), 0);

  const struct {
    int track, index;
    const char* red;
  } cases[] = {{128, 127, "Red: 0"}, {0, 255, "Red: 128"}, {255, 0, "Red: 255"}};
  EXPECT_EQ(track->value(), cases[0].track);
  EXPECT_EQ(index->value(), cases[0].index);
  for (const auto& c : cases) {
    track->setValue(c.track);
    EXPECT_EQ(index->value(), c.index);
    EXPECT_EQ(red->text(), c.red);
    // Moved away first so valueChanged fires even when the spin box already holds c.index; e.g.
    // 128 then 127.
    index->setValue(255 - c.index);
    index->setValue(c.index);
    EXPECT_EQ(track->value(), c.track);
  }
}

TEST(PaletteForm, AClickSelectsTheSquareUnderTheMouse) {
  testing::GuiApplicationInit init;
  QtUiPort port;
  App app{port};
  TPaletteForm form(app);
  auto* grid = form.findChild<QWidget*>(QStringLiteral("PaletteGrid"));
  ASSERT_TRUE(grid);
  // 392 = 2 * 4 border + 16 * 24 squares.
  EXPECT_EQ(grid->size(), QSize(392, 392));
  // Column 1, row 4: record 65.
  const QPointF at(4 + 24 + 23, 4 + 4 * 24);
  QMouseEvent press(QEvent::MouseButtonPress, at, grid->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(grid, &press);
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("I_lab"))->text(), "Color index: 65");
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("C_lab"))->text(), "RGB: 126, 65, 0");
}

}  // namespace
}  // namespace q24
