/*
 * Tests the preview dialog against two files the fixture writes into a temporary folder: a real
 * 400 x 200 PCX picture and a ".png" that holds only text. One test calls showPreview and drives
 * the list view directly. The other goes through QtUiPort's open and save choosers, with a hook
 * that inspects each modal dialog and then closes or accepts it.
 */
#include "gui/app/PreviewFileDialog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/pages/imagefiles/ImageIO.h"
#include "core/testing/TestImages.h"
#include "gui/testing/GuiTestSupport.h"
#include "gui/testing/NamedChild.h"

namespace q24 {
namespace {

using testing::child;

class PreviewFileDialogTest : public ::testing::Test {
 protected:
  // Failed writes are only expectations here, so the test body still runs and reports its own
  // failures.
  PreviewFileDialogTest() {
    QString error;
    EXPECT_TRUE(imagefiles::saveImageFile(picture, testimages::photo(400, 200).view(), {}, error))
        << error.toStdString();
    QFile file(junk);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture in here");
  }

  // Members are built in declaration order, so this is set up before the folder, the paths and the
  // port.
  testing::GuiApplicationInit init;
  QTemporaryDir folder;
  // This reads folder, which must stay declared above it.
  const QString picture = folder.filePath(QStringLiteral("wide.pcx"));
  const QString junk = folder.filePath(QStringLiteral("junk.png"));
  QtUiPort port;
};

TEST_F(PreviewFileDialogTest, ThePaneShowsTheHighlightedFileOrWhyItDoesNotRead) {
  PreviewFileDialog dialog(nullptr, QStringLiteral("Open"), folder.path(), QStringLiteral("*"));
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
  auto* image = child<QLabel>(&dialog, QStringLiteral("PreviewPicture"));
  auto* text = child<QLabel>(&dialog, QStringLiteral("PreviewText"));
  ASSERT_TRUE(image && text);

  dialog.showPreview(picture);
  // Scaling 400 x 200 so its longer side is 160 gives 160 x 80.
  EXPECT_EQ(image->pixmap().size(), QSize(160, 80));
  EXPECT_EQ(text->text(), "400 x 200");

  dialog.showPreview(junk);
  EXPECT_TRUE(image->pixmap().isNull());
  EXPECT_FALSE(text->text().isEmpty());
  EXPECT_FALSE(text->text().contains(folder.path())) << "the file, not its whole path";

  // A folder is not a file, so both labels stay empty.
  dialog.showPreview(folder.path());
  EXPECT_TRUE(image->pixmap().isNull());
  EXPECT_TRUE(text->text().isEmpty());

  // Highlighting a file in the list, as a click or the arrow keys do, shows it.
  dialog.show();
  auto* list = child<QListView>(&dialog, QStringLiteral("listView"));
  auto* files = qobject_cast<QFileSystemModel*>(list->model());
  ASSERT_TRUE(files);
  QElapsedTimer waited;
  waited.start();
  while (!files->index(picture).isValid() && waited.elapsed() < 5000) testing::settle();
  // Changing the list's current index makes the dialog emit currentChanged, which calls
  // showPreview.
  list->setCurrentIndex(files->index(picture));
  EXPECT_EQ(image->pixmap().size(), QSize(160, 80));
  EXPECT_EQ(text->text(), "400 x 200");
}

TEST_F(PreviewFileDialogTest, TheOpenDialogAlwaysHasThePaneTheSaveDialogWhenAsked) {
  // Runs `run` with a hook that, once a modal widget shows, records whether it contains the
  // preview pane and rejects it so the chooser returns.
  const auto hasPane = [&](const std::function<void()>& run) {
    bool pane = false;
    testing::whenModalShown([&pane](QWidget* modal) {
      pane = modal->findChild<QWidget*>(QStringLiteral("PreviewPane")) != nullptr;
      qobject_cast<QDialog*>(modal)->reject();
    });
    run();
    return pane;
  };
  int filter = 0;
  const QString filters = QStringLiteral("PaintBrush (PCX)|*.pcx");
  // chooseOpenFile always builds a PreviewFileDialog. chooseSaveFile builds one only when its last
  // argument is true; otherwise it uses the static getSaveFileName, which has no pane.
  EXPECT_TRUE(hasPane([&] { port.chooseOpenFile("Open", filters, folder.path()); }));
  EXPECT_TRUE(hasPane([&] {
    EXPECT_FALSE(port.chooseSaveFile("Save As", filters, folder.path(), "x.pcx", filter, true));
  }));
  EXPECT_FALSE(hasPane([&] {
    // The dialog was rejected, so chooseSaveFile returns no value.
    EXPECT_FALSE(port.chooseSaveFile("Save As", filters, folder.path(), "x.pcx", filter, false));
  }));

  // Typing a name and pressing Save.
  testing::whenModalShown([](QWidget* modal) {
    child<QLineEdit>(modal, QStringLiteral("fileNameEdit"))->setText(QStringLiteral("new.pcx"));
    // The hook only has a QWidget pointer, so accept is invoked by name through the meta-object.
    QMetaObject::invokeMethod(modal, "accept");
  });
  filter = 0;
  EXPECT_EQ(port.chooseSaveFile("Save As", filters, folder.path(), "x.pcx", filter, true),
            folder.filePath(QStringLiteral("new.pcx")));
  // The single filter is entry 0 and stays selected, so 0 is written back.
  EXPECT_EQ(filter, 0);
}

}  // namespace
}  // namespace q24
