/*
 * Tests the pattern dialog over a temporary folder that serves as both the tiles and the textures
 * folder, holding JPEGs of 10 x 10 and 20 x 10. One test drives the form directly through its
 * named children. The other runs the form as a modal dialog through a settings command and checks
 * the texture that is built after OK.
 */
#include "gui/paint/TBackForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/pages/imagefiles/ImageIO.h"
#include "core/paint/palette/PatternPicker.h"
#include "core/testing/TestImages.h"
#include "gui/testing/GuiTestSupport.h"
#include "gui/testing/NamedChild.h"

namespace q24 {
namespace {

using testing::child;

class BackFormTest : public ::testing::Test {
 protected:
  BackFormTest() {
    app.directories.tiles = folder.path();
    app.directories.textures = folder.path();
    writeJpeg(QStringLiteral("a.jpg"), 10, 10);
    writeJpeg(QStringLiteral("b.jpg"), 20, 10);
  }
  void writeJpeg(const QString& name, int width, int height) {
    QString error;
    // An ASSERT inside this helper ends only the helper. A failure is still reported, with the
    // save error attached.
    ASSERT_TRUE(imagefiles::saveImageFile(folder.filePath(name),
                                          testimages::photo(width, height).view(), {}, error))
        << error.toStdString();
  }

  // Declared first so the GUI application exists before the folder, port and App are built,
  // because members are constructed in declaration order.
  testing::GuiApplicationInit init;
  QTemporaryDir folder;
  QtUiPort port;
  App app{port};
};

TEST_F(BackFormTest, TheStripChoosesAndClearForgets) {
  PatternPicker& picker = app.palette.tilePicker;
  // The picker is activated before the form exists, because the constructor fills the strip from
  // the picker's entries.
  picker.activate(app);
  TBackForm form(app, picker);
  EXPECT_EQ(form.windowTitle(), "Background Tiles...");
  EXPECT_EQ(form.objectName(), "BackForm");
  auto* strip = child<QListWidget>(&form, QStringLiteral("MView1"));
  auto* width = child<QLabel>(&form, QStringLiteral("Width_lab"));
  auto* height = child<QLabel>(&form, QStringLiteral("Height_lab"));
  auto* index = child<QLabel>(&form, QStringLiteral("Index_lab"));
  auto* view = child<QLabel>(&form, QStringLiteral("View1"));
  ASSERT_TRUE(strip && width && height && index && view);
  ASSERT_EQ(strip->count(), 2);
  EXPECT_EQ(strip->item(1)->text(), "b.jpg");
  // With nothing chosen, the index label shows -1.
  EXPECT_EQ(index->text(), "-1");

  // Selecting row 1 fires itemSelectionChanged, which calls picker.select(1) and then showChosen.
  strip->setCurrentRow(1);
  EXPECT_EQ(picker.selected(), 1);
  EXPECT_EQ(width->text(), "20");
  EXPECT_EQ(height->text(), "10");
  EXPECT_EQ(index->text(), "1");
  // The 20 x 10 picture is shown at its own size, since it is smaller than the 240 view.
  EXPECT_EQ(view->pixmap().size(), QSize(20, 10));

  child<QPushButton>(&form, QStringLiteral("ClearBtn"))->click();
  EXPECT_EQ(picker.selected(), PatternPicker::kNone);
  EXPECT_TRUE(strip->selectedItems().isEmpty());
  // After Clear, the size labels show 0.
  EXPECT_EQ(width->text(), "0");
  EXPECT_EQ(height->text(), "0");
  EXPECT_EQ(index->text(), "-1");
  EXPECT_TRUE(view->pixmap().isNull());

  writeJpeg(QStringLiteral("c.jpg"), 5, 5);
  child<QPushButton>(&form, QStringLiteral("ReloadBtn"))->click();
  // The third file appears only after Reload, not when it is written.
  EXPECT_EQ(strip->count(), 3);
}

TEST_F(BackFormTest, TheCommandRunsTheFormAndBuildsTheChoiceOnOk) {
  // The handler runs once the modal form is shown. It chooses row 0, a.jpg, and presses OK.
  testing::whenModalShown([](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), "Textures...");
    child<QListWidget>(form, QStringLiteral("MView1"))->setCurrentRow(0);
    child<QPushButton>(form, QStringLiteral("OKbtn"))->click();
  });
  // Command 202 opens the textures form as a modal dialog and, after OK, builds the texture.
  app.settingsClick(202);
  ASSERT_TRUE(app.palette.texture.loaded());
  // The 10-pixel width is a.jpg's, which shows that row 0 was the one built.
  EXPECT_EQ(app.palette.texture.width(), 10);
}

}  // namespace
}  // namespace q24
