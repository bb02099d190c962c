/*
 * Tests TRestrictForm on a fixture App. Cancel must leave the stored mode alone, and OK must store
 * mode and epsilon and show the mode in status text 4. Default must reset the mode to 0, epsilon
 * to 0 and the low range colour to 0 at once.
 */
#include "gui/paint/TRestrictForm.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

class RestrictFormTest : public ::testing::Test {
 protected:
  // Looks up a child widget of type T by its object name; null when none matches.
  template <class T>
  static T* child(QWidget& w, const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
  }
  testing::GuiApplicationInit init;
  QtUiPort port;
  App app{port};
};

TEST_F(RestrictFormTest, OkStoresModeAndEpsilonCancelLeavesThem) {
  // Mode 3, epsilon 10.
  app.paint.restriction = {3, 10};
  {
    TRestrictForm form(app);
    EXPECT_EQ(form.windowTitle(), "Color restrictions ...");
    EXPECT_TRUE(child<QRadioButton>(form, "Rest3")->isChecked());
    EXPECT_EQ(child<QRadioButton>(form, "Rest16")->text(), "16. Color range restriction:");
    child<QRadioButton>(form, "Rest9")->setChecked(true);
    child<QSlider>(form, "TrackEpsi")->setValue(40);
    EXPECT_EQ(child<QLabel>(form, "LabEpsi")->text(), "Epsilon: 40");
    child<QPushButton>(form, "CancelBtn")->click();
  }
  EXPECT_EQ(app.paint.restriction.mode, 3);
  TRestrictForm form(app);
  child<QRadioButton>(form, "Rest9")->setChecked(true);
  child<QSlider>(form, "TrackEpsi")->setValue(40);
  child<QPushButton>(form, "OKbtn")->click();
  EXPECT_EQ(app.paint.restriction.mode, 9);
  EXPECT_EQ(app.paint.restriction.epsilon, 40);
  // Accepting also writes "Restrict: <mode>" into status slot 4.
  EXPECT_EQ(app.shell.statusTexts[4], "Restrict: 9");
}

TEST_F(RestrictFormTest, DefaultResetsAndTicksRest0) {
  app.paint.restriction = {16, 5};
  app.colors.restrictLow.set(0x101010);
  TRestrictForm form(app);
  child<QPushButton>(form, "DefBtn")->click();
  EXPECT_TRUE(child<QRadioButton>(form, "Rest0")->isChecked());
  EXPECT_EQ(child<QSlider>(form, "TrackEpsi")->value(), 0);
  EXPECT_EQ(app.colors.restrictLow.windows, 0u);
}

}  // namespace
}  // namespace q24
