/*
 * Drives the Edit Text dialog through its named widgets. One test seeds the app's text settings,
 * checks that they show, changes every field and clicks OK. The other test checks that Return in
 * the text field accepts the dialog and stores the typed text.
 */
#include "gui/paint/TTextForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

TEST(TextForm, ShowsTheLastSettingsAndOkKeepsTheNewOnes) {
  testing::GuiApplicationInit init;
  QtUiPort port;
  App app{port};
  app.strokes.text.text = QStringLiteral("last");
  app.strokes.text.font = FontSpec{QStringLiteral("DejaVu Sans"), 12, true};
  TTextForm form(app);
  EXPECT_EQ(form.windowTitle(), "Edit Text");
  EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("TextEdit"))->text(), "last");
  // The label text comes from fontDescription; a bold font is shown with "bold" before the family
  // name.
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LabFont"))->text(), "Font: bold DejaVu Sans");
  EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("PPnormal"))->isChecked());

  form.findChild<QLineEdit*>(QStringLiteral("TextEdit"))->setText(QStringLiteral("new"));
  form.findChild<QRadioButton*>(QStringLiteral("PPsuper"))->setChecked(true);
  form.findChild<QSpinBox*>(QStringLiteral("PPsuperEdit"))->setValue(4);
  form.findChild<QCheckBox*>(QStringLiteral("PPRoto"))->setChecked(true);
  // Moving the slider must carry the value to the paired spin box, since accept reads the spin
  // box.
  form.findChild<QSlider*>(QStringLiteral("PPRoto_track"))->setValue(-45);
  EXPECT_EQ(form.findChild<QSpinBox*>(QStringLiteral("PPRotoEdit"))->value(), -45);
  form.findChild<QPushButton*>(QStringLiteral("OKbtn"))->click();

  const TextSettings& s = app.strokes.text;
  EXPECT_EQ(s.text, "new");
  EXPECT_TRUE(s.superSampling);
  EXPECT_EQ(s.superFactor, 4);
  EXPECT_TRUE(s.rotate);
  EXPECT_EQ(s.angle, -45);
  EXPECT_TRUE(s.font.bold);
}

TEST(TextForm, EnterIsOk) {
  testing::GuiApplicationInit init;
  QtUiPort port;
  App app{port};
  TTextForm form(app);
  form.show();
  auto* text = form.findChild<QLineEdit*>(QStringLiteral("TextEdit"));
  text->setFocus();
  text->setText(QStringLiteral("typed"));
  // OK must be the default button, and the font button must not be auto-default, so that it cannot
  // take the default role once it has focus.
  EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("OKbtn"))->isDefault());
  EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("FontBtn"))->autoDefault());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // A line edit passes Return on to its dialog, which clicks the default button; here that is OK,
  // which runs accept.
  QCoreApplication::sendEvent(text, &enter);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(app.strokes.text.text, "typed");
}

}  // namespace
}  // namespace q24
