/*
 * Tests TChannelForm against a live App. A form that is edited and then rejected still writes its
 * channel ticks, transparency and mutation into app.paint.channels, and a second form opened on
 * the same App shows them again. Default resets both the stored upper limit colour and the
 * controls.
 */
#include "gui/paint/TChannelForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

TEST(ChannelForm, ClosingInAnyWayStoresTheValues) {
  testing::GuiApplicationInit init;
  QtUiPort port;
  App app{port};
  TChannelForm form(app);
  EXPECT_EQ(form.windowTitle(), "Transparency & channels of interest");
  form.findChild<QCheckBox*>(QStringLiteral("CGreen"))->setChecked(false);
  form.findChild<QSlider*>(QStringLiteral("TrackTrans"))->setValue(30);
  form.findChild<QSlider*>(QStringLiteral("TrackMutate"))->setValue(13);
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LabTrans"))->text(), "Transparency: 30 %");
  // Closing by reject, not OK, is the case under test: the values must be stored even so.
  form.reject();
  EXPECT_EQ(app.paint.channels.channels, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(app.paint.channels.transparency, 30);
  EXPECT_EQ(app.paint.channels.mutation, 13);

  // Upper limit is moved off white first, so that Default is seen to reset it to 0xFFFFFF.
  app.colors.upperLimit.set(0x808080);
  TChannelForm again(app);
  EXPECT_FALSE(again.findChild<QCheckBox*>(QStringLiteral("CGreen"))->isChecked());
  again.findChild<QPushButton*>(QStringLiteral("DefBtn"))->click();
  EXPECT_EQ(app.colors.upperLimit.windows, 0xFFFFFFu);
  EXPECT_TRUE(again.findChild<QCheckBox*>(QStringLiteral("CGreen"))->isChecked());
  EXPECT_EQ(again.findChild<QSlider*>(QStringLiteral("TrackTrans"))->value(), 0);
}

}  // namespace
}  // namespace q24
