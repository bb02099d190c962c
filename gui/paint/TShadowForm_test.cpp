/*
 * Checks the shadow dialog through its named child widgets: the default kind, how the preview
 * frames follow the offsets, the slider-to-spin-box sync, and that clicking OK writes the kind,
 * the offset and the capacity into the app's paint state.
 */
#include "gui/paint/TShadowForm.h"

#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

TEST(ShadowForm, OffsetsMoveThePreviewAndOkStores) {
  testing::GuiApplicationInit init;
  QtUiPort port;
  App app{port};
  TShadowForm form(app);
  EXPECT_EQ(form.windowTitle(), "Shadow settings...");
  EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("ShNOP"))->isChecked());
  auto* shadow = form.findChild<QFrame*>(QStringLiteral("Shape1"));
  auto* object = form.findChild<QFrame*>(QStringLiteral("Shape2"));
  // The preview places the shadow frame relative to the object frame by the offsets, so this
  // difference is the offset the dialog starts with.
  EXPECT_EQ(shadow->pos() - object->pos(), QPoint(4, 4));
  form.findChild<QSlider*>(QStringLiteral("X_track"))->setValue(-12);
  EXPECT_EQ(form.findChild<QSpinBox*>(QStringLiteral("XEdit"))->value(), -12);
  // Only the x offset moved, so only the horizontal distance between the frames changes.
  EXPECT_EQ(shadow->pos() - object->pos(), QPoint(-12, 4));
  form.findChild<QRadioButton*>(QStringLiteral("ShBDrop"))->setChecked(true);
  form.findChild<QSpinBox*>(QStringLiteral("QpctEdit"))->setValue(60);
  form.findChild<QPushButton*>(QStringLiteral("OKbtn"))->click();
  // The ShBDrop radio button is stored as kind 2.
  EXPECT_EQ(app.paint.shadow.kind, 2);
  EXPECT_EQ(app.paint.shadow.offsetX, -12);
  EXPECT_EQ(app.paint.shadow.capacity, 60);
}

}  // namespace
}  // namespace q24
