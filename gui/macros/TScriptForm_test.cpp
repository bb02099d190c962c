/*
 * Tests the macro window through the main-window fixture. Each test starts with the window opened
 * by command 204 and with macro files kept in a fresh temporary folder. The tests check the named
 * buttons, captions, tooltips and grid columns, and editing steps with the buttons. They also
 * check that a double-click shows a step in its panel, that macro files save and load, and what
 * closing does. Hooks set before a button press answer the modal questions and file dialogs.
 */
#include "gui/macros/TScriptForm.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/macros/MacroTable.h"
#include "gui/actions/TMenuAdjust.h"
#include "gui/testing/GuiTestSupport.h"
#include "gui/testing/NamedChild.h"

namespace q24 {
namespace {

using testing::acceptNextModal;
using testing::child;
using testing::rejectNextModal;
using testing::settle;

// Category indices as passed to Common_LBClick. The grid's prefix is the index plus one: kDraw
// gives "1.   Draw" and kColors gives "3.   Color manipulation".
constexpr int kDraw = 0;
constexpr int kAdjust = 1;
constexpr int kColors = 2;
// A category whose step Add does not record, so adding it leaves the grid unchanged.
constexpr int kVectors = 15;

class ScriptFormTest : public ::testing::Test {
 protected:
  ScriptFormTest() {
    // Macro files of this test only.
    f.app.userFiles.setDirectory(userFolder.path());
    f.app.userFiles.scan();
    open();
  }
  void open() {
    // settle lets the queued events run, so the window exists before the main window is asked for
    // it.
    f.app.settingsClick(204);
    settle();
    form = f.window.scriptForm();
    ASSERT_NE(form, nullptr);
  }
  template <class W>
  W* find(const char* name) {
    return child<W>(form, QLatin1String(name));
  }
  QTableWidget* grid() { return find<QTableWidget>("ScriptGrid"); }
  void press(const char* button) { find<QPushButton>(button)->click(); }
  // Makes `category` current as its list in the tool panel does, then "Add ".
  void addStep(int category) {
    // Runs the category list's click handler with the category's row, which makes that category
    // current.
    f.app.runHandler(QStringLiteral("Common_LBClick"), category);
    press("AddAct_btn");
  }
  // Column 0 of every grid row.
  QStringList actions() {
    QStringList texts;
    for (int r = 0; r < grid()->rowCount(); ++r) texts << grid()->item(r, 0)->text();
    return texts;
  }
  void doubleClickRow(int row) {
    QWidget* viewport = grid()->viewport();
    // The centre of the row's first cell, in viewport coordinates, which is where the table takes
    // mouse events.
    const QPoint at = grid()->visualItemRect(grid()->item(row, 0)).center();
    // Press, release, double-click and release is the sequence a real double-click produces, and
    // it makes the table emit cellDoubleClicked.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
      // No button is held after a release; the left button is held for the other events.
      const Qt::MouseButtons held =
          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
      QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(viewport, &event);
    }
  }

  testing::MainWindowFixture f;
  QTemporaryDir userFolder;
  TScriptForm* form = nullptr;
};

TEST_F(ScriptFormTest, OneOnTopWindowWithTheNamedControls) {
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->isModal());
  EXPECT_EQ(form->windowTitle(), "Macros...");
  // windowType() masks the flags down to the window type, so Tool compares equal even with the
  // stay-on-top hint set.
  EXPECT_EQ(form->windowType(), Qt::Tool);
  EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(f.app.shell.macroOpen);

  struct Button {
    const char* name;
    const char* caption;
    const char* hint;
  };
  const Button buttons[] = {
      {"AddAct_btn", "Add ", "add action"},
      {"RepAct_btn", "Replace", "replace with new action"},
      {"DelAct_btn", "Delete", "delete current"},
      {"DelAll_btn", "Clear", "clear all"},
      {"Execute_btn", "Image", "Apply macro on image"},
      {"Contour_btn", "Contour", "Apply macro through contour"},
      {"Mask_btn", "Mask", "Apply action through mask"},
      {"ScriptDefsLoad_btn", "Load", "load macro"},
      {"ScriptDefsSave_btn", "Save", "save macro"},
  };
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.name);
    auto* button = find<QPushButton>(b.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), b.caption);
    EXPECT_EQ(button->toolTip(), b.hint);
    // Whole captions: the button is at least as wide as its text.
    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
  }
  ASSERT_NE(find<QListWidget>("ScriptDefs_LB1"), nullptr);

  QTableWidget* g = grid();
  ASSERT_EQ(g->columnCount(), 12);
  const int widths[] = {138, 167, 93, 83, 80, 82, 64, 64, 64, 64, 64, 64};
  for (int c = 0; c < 12; ++c) {
    EXPECT_EQ(g->columnWidth(c), widths[c]) << c;
    EXPECT_EQ(g->horizontalHeaderItem(c)->text(), c == 0   ? "Action"
                                                  : c == 1 ? "Method"
                                                           : QString())
        << c;
  }
  EXPECT_EQ(g->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(g->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
  // An empty table draws as a single row that reads "Empty" and is blank in its other columns.
  EXPECT_EQ(actions(), QStringList{"Empty"});
  for (int c = 1; c < 12; ++c) EXPECT_TRUE(g->item(0, c)->text().isEmpty()) << c;

  // The command again restores the one window from minimised.
  form->setWindowState(Qt::WindowMinimized);
  // Running the command again brings the one existing window back instead of making a second.
  f.app.settingsClick(204);
  settle();
  EXPECT_EQ(f.window.scriptForm(), form);
  EXPECT_EQ(f.window.findChildren<TScriptForm*>().size(), 1);
  EXPECT_FALSE(form->windowState() & Qt::WindowMinimized);
}

TEST_F(ScriptFormTest, EditButtonsRedrawTheGridOnTheEditedStep) {
  addStep(kDraw);
  addStep(kAdjust);
  // The prefix follows the category, not the row: kDraw, index 0, shows "1." and kAdjust, index 1,
  // shows "2.".
  EXPECT_EQ(actions(), (QStringList{"1.   Draw", "2.   Adjust colors"}));
  EXPECT_EQ(grid()->currentRow(), 1) << "an added step is selected";
  EXPECT_EQ(grid()->item(0, 0)->toolTip(), "Action");
  EXPECT_EQ(grid()->item(0, 1)->toolTip(), "Method");

  // Selecting a row is what Replace and Delete act on.
  grid()->setCurrentCell(0, 3);
  // Row 0 in the grid is step 1 in the core.
  EXPECT_EQ(f.app.macros.selectedStep, 1);
  addStep(kVectors);
  EXPECT_EQ(actions(), (QStringList{"1.   Draw", "2.   Adjust colors"})) << "not recorded";
  f.app.runHandler(QStringLiteral("Common_LBClick"), kColors);
  press("RepAct_btn");
  // Replace puts the kColors step in place of step 1, so its prefix is 3 from index 2, and row 0
  // stays selected.
  EXPECT_EQ(actions(), (QStringList{"3.   Color manipulation", "2.   Adjust colors"}));
  EXPECT_EQ(grid()->currentRow(), 0);

  // Deleting the selected first step moves the remaining step to row 0, which becomes selected.
  press("DelAct_btn");
  EXPECT_EQ(actions(), QStringList{"2.   Adjust colors"});
  EXPECT_EQ(macroStepCount(f.app.macros.table), 1);
  EXPECT_EQ(grid()->currentRow(), 0);

  // Refusing the question leaves the table as it was.
  rejectNextModal();
  press("DelAll_btn");
  EXPECT_EQ(actions(), QStringList{"2.   Adjust colors"});
  QString asked;
  acceptNextModal(&asked);
  press("DelAll_btn");
  EXPECT_EQ(asked, "Clear all actions from current macro?");
  EXPECT_EQ(actions(), QStringList{"Empty"});
  EXPECT_EQ(macroStepCount(f.app.macros.table), 0);
}

TEST_F(ScriptFormTest, DoubleClickShowsTheStepInItsPanel) {
  // The amounts in place when Add runs are stored in the step. Zeroing them afterwards means the
  // double-click must bring back -10, 5 and 90.
  f.app.actions.blocks.adjust.amounts = {-10, 5, 90};
  addStep(kAdjust);
  f.app.actions.blocks.adjust.amounts = {0, 0, 0};
  addStep(kDraw);
  ASSERT_EQ(f.app.actions.currentCategory, kDraw);

  // Row 0 holds the adjust step, so Adjust becomes the current category again and its panel shows
  // the stored amounts.
  doubleClickRow(0);
  EXPECT_EQ(f.app.actions.currentCategory, kAdjust);
  EXPECT_EQ(f.app.actions.blocks.adjust.amounts, (std::array{-10, 5, 90}));
  EXPECT_EQ(f.app.macros.selectedStep, 1);
  EXPECT_EQ(grid()->currentRow(), 0);
  auto* panel = f.window.findChild<TMenuAdjust*>();
  ASSERT_NE(panel, nullptr) << "the step's panel is in the action book";
  // The panel's label for the third amount reads 90.
  EXPECT_EQ(child<QLabel>(panel, "Adjust_lab3")->text(), "90");
}

TEST_F(ScriptFormTest, SaveRefillsTheListAndLoadReadsTheSelectedFile) {
  auto* list = find<QListWidget>("ScriptDefs_LB1");
  EXPECT_EQ(list->count(), 0);
  addStep(kAdjust);
  // The list is empty, so Load returns early and the grid keeps its step.
  press("ScriptDefsLoad_btn");  // no saved macros: nothing happens
  EXPECT_EQ(actions(), QStringList{"2.   Adjust colors"});

  const auto saveAs = [this](const QString& name, const QString& description) {
    testing::whenModalShown([=](QWidget* dialog) {
      dialog->findChild<QComboBox*>(QStringLiteral("FileName"))->setEditText(name);
      dialog->findChild<QLineEdit*>(QStringLiteral("FilterName"))->setText(description);
      dialog->findChild<QPushButton*>(QStringLiteral("OKbtn"))->click();
    });
    press("ScriptDefsSave_btn");
  };
  // The hook fills in the save dialog's file name and description and presses OK; after the save
  // the list is refilled and row 0 is selected.
  saveAs(QStringLiteral("adjust"), QStringLiteral("one adjust"));
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentRow(), 0);
  // Descriptions are padded to 30 characters, so this one is trimmed here, and leftJustified pads
  // the one searched for below.
  EXPECT_EQ(list->item(0)->text().trimmed(), "one adjust");

  addStep(kDraw);
  saveAs(QStringLiteral("both"), QStringLiteral("adjust then draw"));
  ASSERT_EQ(list->count(), 2);
  // The list order is not assumed: the test looks up the index of "adjust then draw", and 1 - both
  // is the other file.
  const int both = int(
      macroFileDescriptions(f.app).indexOf(QStringLiteral("adjust then draw").leftJustified(30)));
  ASSERT_GE(both, 0);

  // Clearing first, with its question accepted, means each load must rebuild the grid from the
  // file.
  acceptNextModal();
  press("DelAll_btn");
  list->setCurrentRow(both);
  press("ScriptDefsLoad_btn");
  // Loading brings back both steps in the order they were saved.
  EXPECT_EQ(actions(), (QStringList{"2.   Adjust colors", "1.   Draw"}));
  list->setCurrentRow(1 - both);
  press("ScriptDefsLoad_btn");
  EXPECT_EQ(actions(), QStringList{"2.   Adjust colors"});
  // After a load, drawGrid selects the row of the core's selected step, here row 0.
  EXPECT_EQ(grid()->currentRow(), 0);
}

TEST_F(ScriptFormTest, ClosingFreesTheWindowAndTheMacroStays) {
  addStep(kAdjust);
  // The close deletes the window; settle runs the deletion, which Qt carries out later.
  form->close();
  settle();
  EXPECT_FALSE(f.app.shell.macroOpen);
  EXPECT_EQ(f.window.scriptForm(), nullptr);
  EXPECT_TRUE(f.window.findChildren<TScriptForm*>().isEmpty()) << "freed";
  // The table lives in the App, so the recorded step survives the window.
  EXPECT_EQ(macroStepCount(f.app.macros.table), 1);

  // Reopening builds a new window, and its grid shows the step that was kept.
  open();
  EXPECT_TRUE(f.app.shell.macroOpen);
  EXPECT_EQ(actions(), QStringList{"2.   Adjust colors"});

  // The main window closes it when the program ends.
  acceptNextModal();
  f.window.close();
  settle();
  EXPECT_FALSE(f.app.shell.macroOpen);
  EXPECT_EQ(f.window.scriptForm(), nullptr);
}

}  // namespace
}  // namespace q24
