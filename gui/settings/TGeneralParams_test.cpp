/*
 * Tests the general-parameters dialog built through the dialog registry. One test opens it over
 * preset App values and checks each page's controls, captions, ranges and starting values. The
 * other test changes each kind of control and checks that only OK writes them back into App. The
 * fixture points one folder setting at an existing temporary folder and another at a path inside
 * it that does not exist, so both states of the folder warning mark are seen. Controls are found
 * by objectName through child(), which fails the test when a name is missing.
 */
#include "gui/settings/TGeneralParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/app/Dialogs.h"
#include "core/pages/undo/UndoPng.h"
#include "gui/app/DialogRegistry.h"
#include "gui/testing/GuiTestSupport.h"
#include "gui/testing/NamedChild.h"

namespace q24 {
namespace {

using testing::child;

// Collects the texts of the combo's items in order, so a whole list compares as one QStringList.
QStringList itemsOf(QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// True when any QLabel under form shows exactly this text; captions are found by their text, not
// by name.
bool hasLabel(QWidget* form, const QString& text) {
  for (const QLabel* label : form->findChildren<QLabel*>())
    if (label->text() == text) return true;
  return false;
}

class GeneralParamsTest : public ::testing::Test {
 protected:
  GeneralParamsTest() {
    app.directories.tiles = folder.path();
    app.directories.textures = folder.filePath(QStringLiteral("missing"));
  }
  // A fresh registry is filled by registerFormDialogs on each call, so the registration under
  // kPreferencesDialog is part of what is tested.
  std::unique_ptr<QDialog> open() {
    DialogRegistry registry;
    registerFormDialogs(registry);
    return registry.create(kPreferencesDialog, app, nullptr);
  }

  // Declared first so the QApplication exists before the temporary folder, the port and the App
  // are built.
  testing::GuiApplicationInit init;
  QTemporaryDir folder;
  QtUiPort port;
  App app{port};
};

TEST_F(GeneralParamsTest, TheFourPagesShowTheSettings) {
  // Each preset shows up below: PCX version 3 becomes combo index 2 ("Ver 3."), and buffer type 1
  // checks UndoPNG1. The preview flag set false here is still shown checked.
  app.imageFiles.formatParameters.pcxVersion = 3;
  app.undo.bufferType = 1;
  app.shell.saveDialogPreview = false;
  const auto form = open();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->objectName(), "GeneralParams");
  EXPECT_EQ(form->windowTitle(), "General Program Parameters...");
  auto* book = child<QTabWidget>(form.get(), QStringLiteral("GenBook"));
  ASSERT_TRUE(book);
  QStringList pages;
  for (int i = 0; i < book->count(); ++i) pages << book->tabText(i);
  EXPECT_EQ(pages, QStringList({"Directories", "File Formats", "Undo Buffers", "Misc."}));

  // "Directories": the five fields with their labels and buttons; a field
  // naming no existing folder carries the mark.
  for (const PreferenceFolder& f : PreferencesModel::folders()) {
    SCOPED_TRACE(f.edit);
    EXPECT_TRUE(hasLabel(form.get(), QString::fromLatin1(f.caption)));
    ASSERT_TRUE(child<QPushButton>(form.get(), QString::fromLatin1(f.button)));
    auto* edit = child<QLineEdit>(form.get(), QString::fromLatin1(f.edit));
    ASSERT_TRUE(edit);
    // A fresh PreferencesModel over the same App gives the text each field must start with.
    EXPECT_EQ(edit->text(), PreferencesModel(app).folder(f.tag));
  }
  const auto mark = [&](const char* edit) {
    return child<QLabel>(form.get(), QString::fromLatin1(edit) + "_mark");
  };
  // The fixture gave one of these two fields an existing folder and the other a missing one; only
  // the missing one shows its mark.
  EXPECT_TRUE(mark("DirectoryEdit3")->isHidden());
  EXPECT_FALSE(mark("DirectoryEdit4")->isHidden());
  EXPECT_EQ(mark("DirectoryEdit4")->toolTip(), "No such folder");
  // Typing a path to a folder that does not exist shows the mark at once, before any OK.
  child<QLineEdit>(form.get(), QStringLiteral("DirectoryEdit3"))->setText(folder.filePath("gone"));
  EXPECT_FALSE(mark("DirectoryEdit3")->isHidden());

  // "File Formats".
  auto* preview = child<QCheckBox>(form.get(), QStringLiteral("CheckBox1"));
  EXPECT_EQ(preview->text(), "SaveAs dialog with preview");
  // Checked although the fixture set the preference false; the other test checks this at a later
  // opening too.
  EXPECT_TRUE(preview->isChecked());
  const struct {
    const char* combo;
    const char* label;
    QStringList items;
    int current;
  } combos[] = {
      {"GIFCombo", "GIF format version:", {"GIF89a", "GIF87a"}, 0},
      {"BMPCombo", "BMP format version:", {"Win OLD", "Win NEW", "OS/2 v.1.x", "OS/2 v.2.x"}, 1},
      {"PCXCombo", "PCX format version:", {"Ver 1.", "Ver 2.", "Ver 3.", "Ver 4.", "Ver 5."}, 2},
  };
  // Stored values map to these starting indices: BMP 1 is index 1, and PCX 3 is index 2 (version
  // minus one).
  for (const auto& c : combos) {
    SCOPED_TRACE(c.combo);
    auto* combo = child<QComboBox>(form.get(), QString::fromLatin1(c.combo));
    ASSERT_TRUE(combo);
    EXPECT_EQ(itemsOf(combo), c.items);
    EXPECT_EQ(combo->currentIndex(), c.current);
    EXPECT_TRUE(hasLabel(form.get(), QString::fromLatin1(c.label)));
  }

  // "Undo Buffers".
  auto* buffers = child<QSpinBox>(form.get(), QStringLiteral("UndoNumber"));
  EXPECT_EQ(buffers->minimum(), 1);
  EXPECT_EQ(buffers->maximum(), 10);
  // Five buffers here and four recent files below are the App's starting values, which the Cancel
  // round of the next test also expects.
  EXPECT_EQ(buffers->value(), 5);
  EXPECT_EQ(child<QSpinBox>(form.get(), QStringLiteral("UndoStrokes"))->maximum(), 999);
  EXPECT_TRUE(hasLabel(form.get(), "Number of undo buffers in memory"));
  EXPECT_TRUE(hasLabel(form.get(), "Number of strokes and shapes for undo"));
  EXPECT_TRUE(hasLabel(form.get(), PreferencesModel::undoBuffersNote()));
  const char* radios[][2] = {{"UndoBMP", "Use uncomressed bitmap for saving undo data"},
                             {"UndoPNG1", "Use low level PNG compression for saving undo data "},
                             {"UndoPNG2", "Use medium level PNG compression for saving undo data"}};
  for (const auto& r : radios) {
    auto* radio = child<QRadioButton>(form.get(), QString::fromLatin1(r[0]));
    ASSERT_TRUE(radio);
    EXPECT_EQ(radio->text(), QString::fromLatin1(r[1]));
    // Exactly one of the three is checked: UndoPNG1, for the preset buffer type 1.
    EXPECT_EQ(radio->isChecked(), QLatin1String(r[0]) == QLatin1String("UndoPNG1"));
  }

  // "Misc.", with its red note.
  auto* recent = child<QSpinBox>(form.get(), QStringLiteral("RUFList_ed"));
  EXPECT_EQ(recent->maximum(), 10);
  EXPECT_EQ(recent->value(), 4);
  EXPECT_TRUE(hasLabel(form.get(), "Number of file names in recently used file list"));
  auto* note = child<QLabel>(form.get(), QStringLiteral("RUFNote"));
  // Polishing applies style and palette, so the colour read next is the one the label shows.
  note->ensurePolished();
  EXPECT_EQ(note->text(),
            "NOTE: Changes to RUF list will take effect after Quorvia 24 is restarted!");
  EXPECT_EQ(note->palette().color(note->foregroundRole()), QColor(Qt::red));

  EXPECT_EQ(child<QPushButton>(form.get(), QStringLiteral("OKBtn"))->text(), "OK");
  EXPECT_EQ(child<QPushButton>(form.get(), QStringLiteral("CancelBtn"))->text(), "Cancel");
}

// Runs Cancel first and then OK, each on a fresh dialog with the same edits. The Cancel round
// therefore sees App still at its starting values, and the OK round shows that each control is
// written.
TEST_F(GeneralParamsTest, OkStoresTheControlsAndCancelStoresNothing) {
  const QString typed = folder.filePath(QStringLiteral("typed"));
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    const auto form = open();
    child<QLineEdit>(form.get(), QStringLiteral("DirectoryEdit5"))->setText(typed);
    child<QCheckBox>(form.get(), QStringLiteral("CheckBox1"))->setChecked(false);
    child<QComboBox>(form.get(), QStringLiteral("GIFCombo"))->setCurrentIndex(1);
    child<QComboBox>(form.get(), QStringLiteral("BMPCombo"))->setCurrentIndex(2);
    child<QComboBox>(form.get(), QStringLiteral("PCXCombo"))->setCurrentIndex(4);
    child<QSpinBox>(form.get(), QStringLiteral("UndoNumber"))->setValue(3);
    child<QSpinBox>(form.get(), QStringLiteral("UndoStrokes"))->setValue(77);
    child<QRadioButton>(form.get(), QStringLiteral("UndoPNG2"))->click();
    child<QSpinBox>(form.get(), QStringLiteral("RUFList_ed"))->setValue(7);
    // The click ends the dialog through accept or reject, which set result() even though the
    // dialog was never shown modally.
    child<QPushButton>(form.get(), QString::fromLatin1(ok ? "OKBtn" : "CancelBtn"))->click();
    EXPECT_EQ(form->result(), ok ? QDialog::Accepted : QDialog::Rejected);

    // Typed folder text is stored only by OK; no folder button is pressed here.
    EXPECT_EQ(app.directories.psPlugDir == typed, ok);
    EXPECT_EQ(app.shell.saveDialogPreview, !ok);
    const imagefiles::FormatParameters& p = app.imageFiles.formatParameters;
    // Combo indices become stored values: GIF index 1 is "GIF87a", BMP index 2 is 2, and PCX index
    // 4 is version 5. The Cancel round keeps the starting values instead.
    EXPECT_EQ(p.gifVersion, ok ? "GIF87a" : "GIF89a");
    EXPECT_EQ(p.bmpVersion, ok ? 2 : 1);
    EXPECT_EQ(p.pcxVersion, 5);
    EXPECT_EQ(app.undo.maxBuffers, ok ? 3 : 5);
    EXPECT_EQ(app.undo.maxStrokes, ok ? 77 : 10);
    // Clicking UndoPNG2 gives buffer type 2, against 0 before.
    EXPECT_EQ(app.undo.bufferType, ok ? 2 : 0);
    EXPECT_EQ(app.misc.recentFileCount, ok ? 7 : 4);
  }
  // Buffer type 2, left by the OK round, maps to PNG level 4 in the undo code.
  EXPECT_EQ(undoPngLevel(app.undo.bufferType), 4);

  // The OK round stored saveDialogPreview false, yet a new dialog opens with the box checked.
  const auto again = open();
  EXPECT_TRUE(child<QCheckBox>(again.get(), QStringLiteral("CheckBox1"))->isChecked())
      << "checked at every opening";
}

}  // namespace
}  // namespace q24
