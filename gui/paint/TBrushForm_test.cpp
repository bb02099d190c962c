/*
 * Drives the brush window through the main window fixture and checks it against the brush record
 * the app holds. Each fixture points user files at a fresh temporary folder, opens the window with
 * command 21 and lets pending events settle before fetching the form, so every test starts with a
 * visible window and an empty file list. Tests set values on named child widgets, then read back
 * both the record and the twin controls, showing that edits flow into the record and refreshes
 * flow back out.
 */
#include "gui/paint/TBrushForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/paint/brush/BrushFiles.h"
#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

class BrushFormTest : public ::testing::Test {
 protected:
  BrushFormTest() {
    // Brush files of this test only.
    fixture.app.userFiles.setDirectory(userFolder.path());
    fixture.app.userFiles.scan();
    // Command 21 shows the form; settling lets the show and its queued work finish before
    // brushForm() is read.
    fixture.app.settingsClick(21);
    testing::settle();
    form = fixture.window.brushForm();
  }
  template <class W>
  W* find(const char* name) {
    W* w = form->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  BrushRecord& record() { return fixture.app.brush.current.record; }

  testing::MainWindowFixture fixture;
  QTemporaryDir userFolder;
  TBrushForm* form = nullptr;
};

TEST_F(BrushFormTest, Command21ShowsTheOneLongLivedWindowWithItsNamedControls) {
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->windowTitle(), "Brush specifications...");
  EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
  fixture.app.settingsClick(21);
  // A second command 21 reuses the existing window instead of making another, so exactly one
  // TBrushForm child exists.
  EXPECT_EQ(fixture.window.findChildren<TBrushForm*>().size(), 1);

  const char* names[] = {
      "SizeEdit",      "TrackSize",      "QpctEdit",       "TrackQpct",     "BrushShape1",
      "BrushShape2",   "BrushShp",       "BrBt_1",         "BrBt_7",        "BrushBook",
      "Br1_track1",    "Br1_lab1",       "Br1_rad1",       "Br1_rad3",      "Br1_track2",
      "Br3_track1",    "Br3_track2",     "Br3_track3",     "Br3_chk1",      "Br3_track4",
      "Br4_chk1",      "Br5_track3",     "Br6_track1",     "Br6_track2",    "Br6_track3",
      "Br6_track4",    "Br6_rad1",       "Br6_rad2",       "Br6_lab4",      "Br7_track2",
      "JitterEdit",    "TrackJitter",    "LoopEdit",       "TrackLoop",     "SizeVaryEdit",
      "TrackSizeVary", "CapVaryEdit",    "TrackCapVary",   "ColorVaryEdit", "TrackColorVary",
      "StepEdit",      "TrackStep",      "SFadeEdit",      "TrackSFade",    "CFadeEdit",
      "TrackCFade",    "FH_combo1",      "FH_combo2",      "FH_chk1",       "Br_rand",
      "Br_invert",     "Br_edii",        "Br_blur",        "Br_edit",       "Br_median",
      "Br_edmed",      "Br_close",       "Br_edclo",       "Br_bump",       "Br_edit1",
      "Br_track1",     "Br_edit2",       "Br_track2",      "Br_edit3",      "Br_track3",
      "ShiftNW",       "Shift00",        "ShiftSE",        "ShiftUD",       "ShiftLR",
      "BrS_comb1",     "BrS_track1",     "BrS_lab1",       "BrS_track2",    "BrS_lab2",
      "BrDefs_LB1",    "BrDefsLoad_btn", "BrDefsSave_btn", "BrushDef"};
  for (const char* name : names)
    EXPECT_NE(form->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
}

// On a fresh start the window shows what the brush record holds, so the
// first strokes are as soft as the window says.
TEST_F(BrushFormTest, AFreshStartShowsTheRecord) {
  EXPECT_TRUE(find<QAbstractButton>("BrBt_1")->isChecked());
  EXPECT_EQ(record().kind, 1);
  EXPECT_EQ(find<QSlider>("Br1_track1")->value(), record().falloffPercent);
  EXPECT_EQ(find<QSpinBox>("SizeEdit")->value(), record().penSize);
  EXPECT_EQ(find<QSpinBox>("StepEdit")->value(), record().step);
}

TEST_F(BrushFormTest, ControlsChangeTheRecordAndTheirTwins) {
  // Setting the edit drives both the record and its twin track; this size of 20 is also what the
  // median margin below is computed from.
  find<QSpinBox>("SizeEdit")->setValue(20);
  EXPECT_EQ(record().penSize, 20);
  EXPECT_EQ(find<QSlider>("TrackSize")->value(), 20);

  find<QAbstractButton>("BrBt_3")->click();
  EXPECT_EQ(record().kind, 3);
  EXPECT_EQ(find<QStackedWidget>("BrushBook")->currentIndex(), 2);
  find<QSlider>("Br3_track4")->setValue(50);
  // The track value is not stored as is: 50 on this track becomes a spacing of 10 in the record,
  // and the model's control states then leave Br3_track3 disabled.
  EXPECT_EQ(record().spraySpacing, 10);
  EXPECT_FALSE(find<QSlider>("Br3_track3")->isEnabled()) << "automatic points";

  find<QSpinBox>("JitterEdit")->setValue(50);
  // The record and the track take 20 rather than 50, while the edit keeps 50 because a refresh
  // skips the control being edited.
  EXPECT_EQ(record().jitter, 20);
  EXPECT_EQ(find<QSlider>("TrackJitter")->value(), 20);
  EXPECT_EQ(find<QSpinBox>("JitterEdit")->value(), 50) << "the edit keeps what was typed";

  find<QCheckBox>("Br_median")->setChecked(true);
  // Turning the median on sets the filter margin from the pen size: 3 + 20 / 4 = 8 with the size
  // of 20 set above.
  EXPECT_EQ(record().filterMargin, 3 + 20 / 4);

  find<QAbstractButton>("ShiftNE")->click();
  EXPECT_EQ(find<QLabel>("ShiftLR")->text(), "2");
  EXPECT_EQ(find<QLabel>("ShiftUD")->text(), "0");

  // BrushDef restores the defaults of kind 1, full falloff and size 50, and the falloff label
  // shows the new value with its percent suffix.
  find<QAbstractButton>("BrushDef")->click();
  EXPECT_EQ(record().kind, 1);
  EXPECT_EQ(record().falloffPercent, 100);
  EXPECT_EQ(find<QLabel>("Br1_lab1")->text(), "100%");
  EXPECT_EQ(find<QSpinBox>("SizeEdit")->value(), 50);
}

TEST_F(BrushFormTest, ReloadsAfterPanicAndLoadsTheChosenFile) {
  find<QSpinBox>("SizeEdit")->setValue(33);
  ASSERT_TRUE(saveBrushFile(fixture.app, QStringLiteral("size33"), QStringLiteral("thirty-three")));
  // panicReset alone brings the edit back to 50 without a reload; reload then refills the file
  // list, which now holds the file saved just before.
  fixture.app.panicReset();
  EXPECT_EQ(find<QSpinBox>("SizeEdit")->value(), 50);

  form->reload();
  auto* list = find<QListWidget>("BrDefs_LB1");
  ASSERT_EQ(list->count(), 1);
  // List items show the file's description rather than its file name, and the comparison trims any
  // padding.
  EXPECT_EQ(list->item(0)->text().trimmed(), "thirty-three");
  find<QAbstractButton>("BrDefsLoad_btn")->click();
  EXPECT_EQ(record().penSize, 33);
  EXPECT_EQ(find<QSpinBox>("SizeEdit")->value(), 33);
}

TEST_F(BrushFormTest, SaveRunsTheUserSaveDialogAndRefillsTheList) {
  QString caption;
  // The hook answers the modal save dialog as soon as it is shown, recording its title and
  // accepting it, so the click below returns instead of blocking.
  testing::whenModalShown([&caption](QWidget* modal) {
    caption = modal->windowTitle();
    static_cast<QDialog*>(modal)->accept();
  });
  find<QAbstractButton>("BrDefsSave_btn")->click();
  EXPECT_EQ(caption, "Save brush configuration...");
  auto* list = find<QListWidget>("BrDefs_LB1");
  // After saving, the list is refilled with the new file as the current row, showing whatever
  // description the accepted dialog held.
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(list->item(0)->text().trimmed(), "user description");
}

}  // namespace
}  // namespace q24
