/*
 * Tests PreferencesModel on an AppFixture application. The fixture's port records folder, file and
 * status requests and answers choosers from queued answers; with nothing queued, a chooser counts
 * as cancelled. The cases cover what the dialog shows on opening, the immediate storing of a
 * chosen folder, and the order and separate effects of OK's steps. They also show the format
 * versions reaching both the writer and the open pages, a GIF version change surviving both kinds
 * of save, the preview flag reaching the save dialog, and which folder texts are stored or marked.
 */
#include "core/settings/PreferencesModel.h"

#include <QDir>
#include <QFile>

#include "core/pages/FileCommands.h"
#include "core/pages/imagefiles/ImageIO.h"
#include "core/pages/undo/Undo.h"
#include "core/pages/undo/UndoPng.h"
#include "core/testing/AppFixture.h"
#include "core/testing/TestImages.h"

namespace q24 {
namespace {

using OkStep = PreferencesModel::OkStep;

class PreferencesModelTest : public AppFixture {
 protected:
  // A failed mkpath fails the test without stopping it; the path is returned either way.
  QString makeFolder(const char* name) const {
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }
  // The version a GIF file declares in its first six bytes.
  static QByteArray gifVersionOf(const QString& path) {
    QFile file(path);
    // Returns an empty array when the file cannot be opened, so the comparison fails instead of
    // the test crashing.
    return file.open(QIODevice::ReadOnly) ? file.read(6) : QByteArray();
  }
};

// Only exactly "GIF89a" shows as item 0; lower case and empty texts show as 1. Setting
// saveDialogPreview false on each pass shows that the box opens checked regardless.
TEST_F(PreferencesModelTest, OpeningShowsTheSettingsAndTheBoxChecked) {
  const struct {
    const char* stored;
    int shown;
  } gifCases[] = {{"GIF89a", 0}, {"GIF87a", 1}, {"gif89a", 1}, {"", 1}};
  app->imageFiles.formatParameters.bmpVersion = 3;
  app->imageFiles.formatParameters.pcxVersion = 2;
  app->undo = {.maxBuffers = 7, .maxStrokes = 120, .bufferType = 1};
  app->misc.recentFileCount = 9;
  app->directories.tiles = QStringLiteral("/typed/as/is");
  for (const auto& c : gifCases) {
    SCOPED_TRACE(c.stored);
    app->imageFiles.formatParameters.gifVersion = QString::fromLatin1(c.stored);
    app->shell.saveDialogPreview = false;
    const PreferencesModel model(*app);
    EXPECT_EQ(model.value("GIFCombo"), c.shown);
    EXPECT_EQ(model.value("CheckBox1"), 1) << "whatever was chosen before";
    EXPECT_EQ(model.value("BMPCombo"), 3);
    // Stored PCX version 2 shows as item 1.
    EXPECT_EQ(model.value("PCXCombo"), 1);
    EXPECT_EQ(model.value("UndoNumber"), 7);
    EXPECT_EQ(model.value("UndoStrokes"), 120);
    EXPECT_EQ(model.value("UndoBMP"), 1);
    EXPECT_EQ(model.value("RUFList_ed"), 9);
    EXPECT_EQ(model.folder(0), app->directories.imageUser);
    EXPECT_EQ(model.folder(2), "/typed/as/is");
    EXPECT_EQ(model.folder(4), app->directories.psPlugDir);
  }
}

TEST_F(PreferencesModelTest, AChosenFolderIsStoredAtOnceAndSurvivesCancel) {
  const QString before = app->directories.tiles;
  const QString chosen = makeFolder("my tiles");
  {
    PreferencesModel model(*app);
    // With no answer queued the chooser is cancelled, but the request is still recorded, hence two
    // requests below.
    EXPECT_FALSE(model.chooseFolder(2)) << "chooser cancelled";
    EXPECT_EQ(app->directories.tiles, before);
    port.folderAnswers = {chosen};
    ASSERT_TRUE(model.chooseFolder(2));
    ASSERT_EQ(port.folderRequests.size(), 2u);
    EXPECT_EQ(port.folderRequests.back().folder, before) << "starts at the setting's folder";
    // The chooser caption is the folder's caption without its trailing colon.
    EXPECT_EQ(port.folderRequests.back().caption, "Background canvas tiles");
    EXPECT_EQ(model.folder(2), chosen);
    EXPECT_EQ(app->directories.tiles, chosen);
    // Changed without OK: dropped when the model goes out of scope, so bmpVersion stays 1.
    model.setValue("BMPCombo", 0);
  }  // closed without OK
  EXPECT_EQ(app->directories.tiles, chosen);
  EXPECT_EQ(app->imageFiles.formatParameters.bmpVersion, 1) << "nothing else is stored";

  // The user folder's button also moves the user files and their lists.
  const QString user = makeFolder("user");
  // A brush file in the new user folder; it appears as "Soft" right after the chooser, with no OK.
  QFile brush(QDir(user).filePath("Soft.QBR"));
  ASSERT_TRUE(brush.open(QIODevice::WriteOnly));
  brush.write(QByteArray(int(kUserDescriptionSize) + 1084, ' '));
  brush.close();
  PreferencesModel model(*app);
  port.folderAnswers = {user};
  ASSERT_TRUE(model.chooseFolder(0));
  EXPECT_EQ(app->directories.imageUser, user);
  EXPECT_EQ(app->userFiles.directory(), user);
  EXPECT_EQ(app->userFiles.comboNames(kUserKindBrush), QStringList{"Soft"});
}

// Each step of OK changes its own settings only, so running them one by one
// shows the order: the user files' lists come from the new folder before the
// other folders are stored, and so on.
TEST_F(PreferencesModelTest, OkRunsItsStepsInOrder) {
  // Pins the order the rest of the test relies on.
  EXPECT_EQ(PreferencesModel::kOkOrder,
            (std::array{OkStep::UserFolder, OkStep::OtherFolders, OkStep::SaveDialogPreview,
                        OkStep::FileFormats, OkStep::Undo, OkStep::RecentFiles}));
  const QString user = makeFolder("user");
  // A LUT file in the new user folder, so the UserFolder step's rescan can be seen in the LUT
  // list.
  QFile lut(QDir(user).filePath("Warm.LUT"));
  ASSERT_TRUE(lut.open(QIODevice::WriteOnly));
  lut.write(QByteArray(int(kUserDescriptionSize) + 1024, ' '));
  lut.close();
  const QString tiles = makeFolder("tiles2");

  PreferencesModel model(*app);
  model.setFolder(0, user);
  model.setFolder(2, tiles);
  model.setValue("CheckBox1", 0);
  model.setValue("PCXCombo", 2);
  model.setValue("UndoStrokes", 3);
  model.setValue("RUFList_ed", 10);

  // applied(step) is true once that step's effect is visible in App. After applying step i,
  // exactly steps 0..i must read true.
  const auto applied = [&](OkStep step) {
    switch (step) {
      case OkStep::UserFolder:
        return app->directories.imageUser == user &&
               app->userFiles.comboNames(kUserKindLut) == QStringList{"Warm"};
      case OkStep::OtherFolders:
        return app->directories.tiles == tiles;
      case OkStep::SaveDialogPreview:
        return !app->shell.saveDialogPreview;
      case OkStep::FileFormats:
        // PCXCombo 2 becomes pcxVersion 3.
        return app->imageFiles.formatParameters.pcxVersion == 3;
      case OkStep::Undo:
        return app->undo.maxStrokes == 3;
      case OkStep::RecentFiles:
        return app->misc.recentFileCount == 10;
    }
    return false;
  };
  const auto& order = PreferencesModel::kOkOrder;
  for (std::size_t i = 0; i < order.size(); ++i) {
    model.apply(order[i]);
    for (std::size_t j = 0; j < order.size(); ++j)
      EXPECT_EQ(applied(order[j]), j <= i) << "after step " << i << ", step " << j;
  }
  // The stored count is 10, but the recent list's capacity stays at 4.
  EXPECT_EQ(app->imageFiles.recent.capacity(), 4) << "the list takes the count at the next start";
}

// One page opened from a file and one made by newImage, with an undo buffer saved so its survival
// can be checked.
TEST_F(PreferencesModelTest, VersionsAndUndoGoToTheWriterThePagesAndTheUndoStore) {
  const QString file = dir.filePath("a.pcx");
  QString error;
  ASSERT_TRUE(imagefiles::saveImageFile(file, testimages::photo(8, 8).view(), {}, error))
      << error.toStdString();
  ASSERT_TRUE(openImageFile(*app, file, true));
  ASSERT_TRUE(newImage());  // a page made in memory writes with the stored settings
  saveUndo(*app);
  ASSERT_TRUE(undoPossible(*app));

  PreferencesModel unchanged(*app);
  // OK with unchanged values must not empty the undo buffers.
  unchanged.accept();
  EXPECT_TRUE(undoPossible(*app)) << "the same number keeps the buffers";

  PreferencesModel model(*app);
  model.setValue("BMPCombo", 2);
  model.setValue("PCXCombo", 4);
  model.setValue("UndoBMP", 2);
  model.setValue("UndoNumber", 8);
  model.accept();
  ASSERT_EQ(app->pages.record(0).formatParameters.size(), 1u);
  for (const imagefiles::FormatParameters* p :
       {&app->imageFiles.formatParameters, &app->pages.record(0).formatParameters.front()}) {
    EXPECT_EQ(p->bmpVersion, 2);
    // PCXCombo 4 becomes pcxVersion 5 in both the writer settings and the page record.
    EXPECT_EQ(p->pcxVersion, 5);
  }
  EXPECT_EQ(app->undo.bufferType, 2);
  EXPECT_EQ(undoPngLevel(app->undo.bufferType), 4);
  EXPECT_EQ(app->undo.maxBuffers, 8);
  EXPECT_FALSE(undoPossible(*app)) << "a new number empties every undo buffer";
}

// Both the stored version and the opened page's record start as GIF87a. Choosing 89a rewrites
// both, so "&Save" of the page and a "Save As" copy both write GIF89a.
TEST_F(PreferencesModelTest, AfterGif89aEveryNextGifIs89a) {
  // A page opened from a GIF87a file, with the stored version 87a as well.
  imagefiles::FormatParameters old;
  old.gifVersion = QStringLiteral("GIF87a");
  app->imageFiles.formatParameters = old;
  const QString original = dir.filePath("old.gif");
  QString error;
  ASSERT_TRUE(imagefiles::saveImageFile(original, testimages::photo(16, 12).view(), old, error))
      << error.toStdString();
  ASSERT_EQ(gifVersionOf(original), "GIF87a");
  ASSERT_TRUE(openImageFile(*app, original, true));
  ASSERT_EQ(app->pages.current()->formatParameters.front().gifVersion, "GIF87a");

  PreferencesModel model(*app);
  ASSERT_EQ(model.value("GIFCombo"), 1);
  model.setValue("GIFCombo", 0);
  model.accept();
  EXPECT_EQ(app->imageFiles.formatParameters.gifVersion, "GIF89a");

  saveImage(*app, false);  // "&Save", message 9 answered Yes
  EXPECT_EQ(gifVersionOf(original), "GIF89a");

  const QString copy = dir.filePath("copy.gif");
  port.saveFileAnswers = {copy};
  saveImage(*app, true);
  EXPECT_EQ(gifVersionOf(copy), "GIF89a");
  // The preview box opened checked and was not changed, so the save dialog is asked for a preview.
  EXPECT_TRUE(port.fileRequests.back().preview);
}

// A cancelled "Save As" still records its request, which carries the preview flag.
TEST_F(PreferencesModelTest, ThePreviewChoiceReachesTheSaveDialog) {
  ASSERT_TRUE(newImage());
  for (const bool preview : {false, true}) {
    PreferencesModel model(*app);
    model.setValue("CheckBox1", preview ? 1 : 0);
    model.accept();
    saveImage(*app, true);  // cancelled
    ASSERT_FALSE(port.fileRequests.empty());
    EXPECT_EQ(port.fileRequests.back().preview, preview);
  }
}

// An existing folder is stored without a mark, and a missing one is stored but marked. Empty,
// blank, tabbed and over-long texts are marked, not stored, and leave a status message.
TEST_F(PreferencesModelTest, FoldersAreKeptAsTypedUnlessUnusable) {
  const QString existing = makeFolder("plugins");
  const struct {
    QString text;
    bool stored;
    bool marked;
  } cases[] = {
      {existing, true, false},
      {dir.filePath("no such folder"), true, true},
      {QString(), false, true},
      {QStringLiteral("   "), false, true},
      {QStringLiteral("bad\tname"), false, true},
      {QString(kMaxSettingText + 1, QLatin1Char('a')), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.left(40).toStdString());
    // The chained assignment sets both psPlugDir and before to the same path.
    const QString before = app->directories.psPlugDir = dir.filePath("before");
    port.status[0].clear();
    PreferencesModel model(*app);
    model.setFolder(4, c.text);
    EXPECT_EQ(PreferencesModel::folderWarning(c.text).isEmpty(), !c.marked);
    model.accept();
    EXPECT_EQ(app->directories.psPlugDir, c.stored ? c.text : before);
    // Status slot 0 is cleared on each pass, so it is empty exactly when the text was stored.
    EXPECT_EQ(port.status[0].isEmpty(), c.stored) << port.status[0].toStdString();
  }
}

}  // namespace
}  // namespace q24
