/*
 * Drives the file commands through AppFixture's scripted port: settingsClick numbers run the menu
 * commands, queued answers stand in for the file, message, item and dialog choices, and vectors
 * such as messagesShown and fileRequests record what the commands asked. Files are written into
 * the fixture's dir, either as real pictures via saveImageFile or as raw broken bytes. Results are
 * then checked on the page records and by reading the written files back from disk.
 */
#include "core/pages/FileCommands.h"

#include <QDir>
#include <QFile>

#include "core/pages/PageOps.h"
#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/ImageIO.h"
#include "core/pages/imagefiles/MultiFrame.h"
#include "core/testing/AppFixture.h"
#include "core/testing/TestImages.h"

namespace q24 {
namespace {

using imagefiles::FormatParameters;
using testimages::maxDifference;

class FileCommandsTest : public AppFixture {
 protected:
  // The full path of name inside the fixture's dir.
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  // A failed write is reported through EXPECT together with the error text; the path is returned
  // either way.
  QString writeImage(const char* name, const PlaneView& image, const FormatParameters& p = {}) {
    QString error;
    EXPECT_TRUE(imagefiles::saveImageFile(path(name), image, p, error)) << error.toStdString();
    return path(name);
  }

  // Writes bytes unchanged, for cut or junk files that are meant not to decode.
  QString writeBytes(const char* name, const QByteArray& bytes) {
    QFile f(path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path(name);
  }

  imagefiles::LoadResult reload(const QString& file) { return imagefiles::loadImageFile(file); }

  // The current page; only call this once a page is open.
  PageRecord& page() { return *app->pages.current(); }
};

TEST_F(FileCommandsTest, OpenShowsTheFilterAndRemembersTheFolder) {
  const PlaneBuffer image = testimages::photo(12, 8);
  const QString file = writeImage("photo.png", image.view());
  port.openFileAnswers = {file};
  // Click 2 runs Open, which takes the path from openFileAnswers.
  app->settingsClick(2);

  ASSERT_EQ(app->pages.count(), 1);
  EXPECT_EQ(port.fileRequests.back().filter, imagefiles::openFilter());
  EXPECT_EQ(page().fileName, file);
  EXPECT_FALSE(page().noFile);
  EXPECT_EQ(maxDifference(page().image.view(), image.view()), 0);
  // The title is the shell prefix, " - ", then the full path.
  EXPECT_EQ(port.title, "Quorvia_24  - " + file);
  EXPECT_EQ(app->directories.imageOpen, dir.path() + "/");
  EXPECT_EQ(app->imageFiles.recent.entries(), QStringList{file});
  ASSERT_EQ(page().formatParameters.size(), 1u);

  // A nullopt answer is a cancelled dialog.
  port.openFileAnswers = {std::nullopt};  // cancelled: nothing changes
  app->settingsClick(2);
  EXPECT_EQ(app->pages.count(), 1);
}

// A bad file shows message 6 and leaves every page, and which one is
// current, as it was.
TEST_F(FileCommandsTest, UnreadableFilesShowMessage6AndChangeNothing) {
  const PlaneBuffer image = testimages::photo(20, 20);
  std::vector<std::uint8_t> jpeg;
  QString error;
  ASSERT_TRUE(imagefiles::encodeForName("x.jpg", image.view(), {}, jpeg, error));
  const QByteArray whole(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size()));
  ASSERT_TRUE(newImage());
  ASSERT_TRUE(newImage());
  // With two pages open and the first one current, the test can show that a failed open neither
  // adds a page nor switches to another.
  switchToPage(*app, 0);
  // Four ways to fail: a truncated JPEG, text with a picture extension, an empty file and a path
  // that does not exist.
  const QStringList bad = {writeBytes("cut.jpg", whole.left(whole.size() / 2)),
                           writeBytes("junk.png", "not a picture at all"),
                           writeBytes("empty.bmp", {}), path("missing.tif")};
  for (const QString& file : bad) {
    port.messagesShown.clear();
    EXPECT_FALSE(openImageFile(*app, file, true)) << file.toStdString();
    EXPECT_EQ(port.messagesShown, std::vector<int>{6});
    EXPECT_EQ(app->pages.count(), 2);
    EXPECT_EQ(app->pages.currentSlot(), 0);
  }
  // A failed open never enters the recent list.
  EXPECT_EQ(app->imageFiles.recent.count(), 0);
}

TEST_F(FileCommandsTest, OneBitTiffOpensAs24BitPage) {
  PlaneBuffer image(16, 4, 3);
  image.fill(255, 255, 255);
  std::fill_n(image.view().pixel(3, 1), 3, std::uint8_t(0));
  FormatParameters p;
  // Compression 4 writes one bit per pixel; the page still gets three channels, and bitsPerPixel 1
  // is recorded in its parameters.
  p.tiffCompression = 4;  // G4 fax: 1 bit per pixel
  const QString file = writeImage("fax.tif", image.view(), p);
  ASSERT_TRUE(openImageFile(*app, file, true));
  EXPECT_EQ(page().image.channels(), 3);
  EXPECT_EQ(page().formatParameters.front().bitsPerPixel, 1);
  EXPECT_EQ(maxDifference(page().image.view(), image.view()), 0);
}

// Until the sequence panel exists a multi-frame file opens its first frame;
// the panel's hook is asked for GIF and TIFF files of two or more pictures
// and for every AVI.
TEST_F(FileCommandsTest, MultiFrameFilesOpenTheirFirstFrameOrGoToTheSequenceHook) {
  const PlaneBuffer a = testimages::posterized(10, 10, 3);
  const PlaneBuffer b = testimages::posterized(10, 10, 7);
  const std::vector<imagefiles::FrameRef> two = {{a.view(), 50}, {b.view(), 50}};
  QString error;
  FormatParameters raw;
  raw.aviUncompressed = true;
  ASSERT_TRUE(imagefiles::writeFramesToFile(path("two.gif"), two, {}, error));
  ASSERT_TRUE(imagefiles::writeFramesToFile(path("two.tif"), two, {}, error));
  ASSERT_TRUE(imagefiles::writeFramesToFile(path("one.avi"), {two.data(), 1}, raw, error));
  const QString single = writeImage("one.gif", a.view());

  // With no hook set, each multi-frame file opens as its first frame, a.
  for (const char* name : {"two.gif", "two.tif", "one.avi"}) {
    ASSERT_TRUE(openImageFile(*app, path(name), true)) << name;
    EXPECT_EQ(maxDifference(page().image.view(), a.view()), 0) << name;
  }
  std::vector<QString> taken;
  // Once a hook is set it records which files reach it and builds blank 10x10 planes; one.gif
  // holds a single picture, so it is opened directly.
  app->imageFiles.openAsSequence = [&](App& a2, const QString& file) {
    taken.push_back(QFileInfo(file).fileName());
    return buildPlanes(a2, PlaneBuffer(10, 10, 3));
  };
  for (const char* name : {"two.gif", "two.tif", "one.avi", "one.gif"})
    ASSERT_TRUE(openImageFile(*app, path(name), true)) << name;
  EXPECT_EQ(taken, (std::vector<QString>{"two.gif", "two.tif", "one.avi"}));
  (void)single;
}

TEST_F(FileCommandsTest, SaveOnAnUntitledPageIsSaveAs) {
  ASSERT_TRUE(newImage(6, 5));
  app->imageFiles.formatParameters.pngCompression = 9;
  port.saveFileAnswers = {path("first.png")};
  app->settingsClick(3);
  // An untitled page skips message 9 and goes straight to the save dialog.
  EXPECT_TRUE(port.messagesShown.empty());  // no message 9 on the way
  EXPECT_EQ(port.fileRequests.back().fileName, "Untitled1.bmp");
  EXPECT_EQ(port.fileRequests.back().filter, imagefiles::saveFilter());
  EXPECT_EQ(page().fileName, path("first.png"));
  EXPECT_FALSE(page().noFile);
  EXPECT_EQ(port.title, "Quorvia_24  - " + path("first.png"));
  EXPECT_EQ(app->directories.imageSave, dir.path() + "/");
  ASSERT_TRUE(reload(path("first.png")).picture);

  // Now it has a file: a plain save asks message 9 and writes in place.
  page().image.fill(1, 2, 3);
  commitImage(*app);
  // The first plain save is answered "no", so the file keeps its old pixels; the second click
  // writes the 1,2,3 fill, and blue comes first in the pixel.
  port.messageAnswers = {false};
  app->settingsClick(3);
  EXPECT_EQ(port.messagesShown.back(), 9);
  EXPECT_NE(reload(path("first.png")).picture->image.view().pixel(0, 0)[0], 1);
  app->settingsClick(3);
  EXPECT_EQ(reload(path("first.png")).picture->image.view().pixel(0, 0)[0], 1);
}

TEST_F(FileCommandsTest, SaveAsWithoutExtensionWritesTheChosenType) {
  ASSERT_TRUE(newImage(6, 5));
  port.saveFileAnswers = {path("plain")};
  app->settingsClick(4);
  // Index 5 is the BMP filter, picked from the preset name "Untitled1.bmp".
  EXPECT_EQ(port.fileRequests.back().filterIndex, 5) << "BMP shown first for an untitled page";
  EXPECT_EQ(page().fileName, path("plain.bmp"));

  port.saveFileAnswers = {path("picture")};
  // A name without an extension is completed from the chosen filter: index 4 gives "picture.png".
  port.saveFilterAnswers = {4};  // "Portable Network Graphics (PNG)"
  app->settingsClick(4);
  EXPECT_EQ(port.fileRequests.back().filterIndex, 5) << "the page's own name is plain.bmp";
  EXPECT_EQ(page().fileName, path("picture.png"));
  ASSERT_TRUE(reload(path("picture.png")).picture);
}

// What is written is the committed image; the unfinished preview goes.
TEST_F(FileCommandsTest, SavingAfterAnUnfinishedPreviewWritesTheCommittedImage) {
  ASSERT_TRUE(newImage(8, 8));
  page().image.fill(10, 20, 30);
  commitImage(*app);
  // This fill is not committed, so it is only a preview.
  page().image.fill(200, 200, 200);  // a preview, not committed
  port.saveFileAnswers = {path("committed.png")};
  app->settingsClick(4);
  const auto back = reload(path("committed.png"));
  ASSERT_TRUE(back.picture);
  EXPECT_EQ(back.picture->image.view().pixel(4, 4)[0], 10);
  // After the save the page shows the committed image as well.
  EXPECT_EQ(page().image.view().pixel(4, 4)[0], 10);
}

TEST_F(FileCommandsTest, AFailedSaveShowsWhyAndLeavesThePageAsItWas) {
  ASSERT_TRUE(newImage(8, 8));
  page().image.fill(200, 200, 200);  // an unfinished preview stays too
  const QString saveFolder = app->directories.imageSave;
  // Each target fails: a folder that does not exist and an icon file.
  for (const char* target : {"no/such/folder/x.png", "icon.ico"}) {
    port.messageTexts.clear();
    port.saveFileAnswers = {path(target)};
    app->settingsClick(4);
    ASSERT_EQ(port.messageTexts.size(), 1u) << target;
    EXPECT_TRUE(port.messageTexts[0].startsWith("Save error: ")) << target;
    EXPECT_EQ(page().fileName, "Untitled1.bmp");
    EXPECT_TRUE(page().noFile);
    EXPECT_EQ(page().image.view().pixel(0, 0)[0], 200);
    EXPECT_EQ(app->directories.imageSave, saveFolder);
  }
  // Neither failure left a file behind.
  EXPECT_EQ(QDir(dir.path()).entryList({"*.png", "*.ico"}, QDir::Files), QStringList{});
}

// Revert of a page without a file clears it to the colour of the last
// confirmed "New" dialog, not to white.
TEST_F(FileCommandsTest, RevertingAnUntitledPageClearsToTheLastNewImageColour) {
  app->colors.background.set(0x00102030);
  // The New dialog is scripted to accept, so it records the background at that moment, 0x00102030.
  port.acceptDialog(2, [](App& a) { acceptNewImageDialog(a, 3, 6, 6); });
  ASSERT_TRUE(createNewImage(*app));
  page().image.fill(0, 0, 0);
  page().mask.fill(9);
  // Changing the background after New must not affect Revert.
  app->colors.background.set(0x00FFFFFF);  // later changes do not count
  app->settingsClick(5);
  EXPECT_EQ(port.messagesShown.back(), 2);
  const std::uint8_t* px = page().image.view().pixel(2, 2);
  EXPECT_EQ(px[0], 0x10);
  EXPECT_EQ(px[1], 0x20);
  EXPECT_EQ(px[2], 0x30);
  EXPECT_EQ(page().backup.view().pixel(2, 2)[0], 0x10);
  EXPECT_EQ(page().mask.view().pixel(1, 1)[0], 0);
  // Status slot 3 reads "Contour: OFF" once fillPage has cleared the contour latch.
  EXPECT_EQ(port.status[3], "Contour: OFF");
}

TEST_F(FileCommandsTest, RevertingAFilePageReloadsItOrClosesItWhenTheFileWentBad) {
  const PlaneBuffer image = testimages::photo(7, 7);
  const QString file = writeImage("revert.png", image.view());
  ASSERT_TRUE(openImageFile(*app, file, true));
  page().image.fill(0, 0, 0);
  commitImage(*app);
  app->settingsClick(5);
  ASSERT_EQ(app->pages.count(), 1);
  EXPECT_EQ(maxDifference(page().image.view(), image.view()), 0);

  // Overwriting the file with junk makes the next Revert fail, which closes the page and leaves
  // none open.
  writeBytes("revert.png", "broken");
  app->settingsClick(5);
  EXPECT_EQ(port.messagesShown.back(), 6);
  EXPECT_EQ(app->pages.count(), 0);
}

TEST_F(FileCommandsTest, ClearImageFillsWithTheBackgroundColourAfterAnUndoStep) {
  ASSERT_TRUE(newImage(5, 5));
  app->colors.background.set(0x00405060);  // blue 0x40, red 0x60
  app->settingsClick(14);
  // Clear took exactly one undo step, and red 0x60 sits in channel 2.
  EXPECT_EQ(app->undoStores.pages[std::size_t(app->pages.currentSlot())].count, 1);
  EXPECT_EQ(page().image.view().pixel(0, 0)[2], 0x60);
  EXPECT_EQ(page().backup.view().pixel(4, 4)[0], 0x40);
}

TEST_F(FileCommandsTest, AcquireScansFromTheTestScannerIntoAnUntitledPage) {
  ASSERT_TRUE(app->shell.scannerAvailable);
  EXPECT_TRUE(app->commands.enabled("AcquireItem"));
  EXPECT_TRUE(app->commands.enabled("SelectSourceItem"));
  // newImage takes number 1, so the scan gets "Untitled2.bmp" and the counter ends at 3.
  ASSERT_TRUE(newImage(4, 4));  // uses number 1
  app->settingsClick(9);
  ASSERT_EQ(app->pages.count(), 2);
  EXPECT_EQ(page().fileName, "Untitled2.bmp");
  EXPECT_TRUE(page().noFile);
  EXPECT_EQ(page().untitledNumber, 0);
  EXPECT_GT(page().width, 100);
  EXPECT_GT(page().height, 100);
  EXPECT_EQ(port.status[0], "Acquiring");
  EXPECT_EQ(app->newImage.untitledCounter, 3);

  // Esc cancels the transfer: the page goes silently and the number stays.
  port.escapes = {true};
  port.messagesShown.clear();
  app->settingsClick(9);
  EXPECT_EQ(app->pages.count(), 2);
  EXPECT_TRUE(port.messagesShown.empty());
  EXPECT_EQ(app->newImage.untitledCounter, 3);
}

TEST_F(FileCommandsTest, SelectSourceListsTheScannersAndKeepsTheChoice) {
  port.itemAnswers = {0};
  app->settingsClick(10);
  ASSERT_EQ(port.itemLists.size(), 1u);
  ASSERT_EQ(port.itemLists[0].size(), 1);
  // The test scanner's only device is "test:0".
  EXPECT_EQ(app->imageFiles.scannerDevice, "test:0");
  // A cancelled list keeps the device chosen before.
  port.itemAnswers = {std::nullopt};
  app->settingsClick(10);
  EXPECT_EQ(app->imageFiles.scannerDevice, "test:0");
}

TEST_F(FileCommandsTest, RecentFilesReopenAndPersistAcrossRuns) {
  const PlaneBuffer image = testimages::photo(5, 5);
  const QString a = writeImage("a.png", image.view());
  const QString b = writeImage("b.png", image.view());
  ASSERT_TRUE(openImageFile(*app, a, true));
  ASSERT_TRUE(openImageFile(*app, b, true));
  // The newest file comes first in the recent list.
  EXPECT_EQ(app->imageFiles.recent.entries(), (QStringList{b, a}));
  reopenRecentFile(*app, 1);
  EXPECT_EQ(app->pages.count(), 3);
  EXPECT_EQ(page().fileName, a);
  // Reopening moves a to the front again.
  EXPECT_EQ(app->imageFiles.recent.entries(), (QStringList{a, b}));
  ASSERT_TRUE(app->saveSettings());

  // A second App with its own port reads the saved settings: startup opens its first argument, and
  // the recent list comes back in the same order.
  ScriptedPort port2;
  App second(port2);
  second.startup({b});
  EXPECT_EQ(second.pages.count(), 1);  // the first command-line argument opened
  EXPECT_EQ(second.pages.current()->fileName, b);
  EXPECT_EQ(second.imageFiles.recent.entries(), (QStringList{b, a}));
}

}  // namespace
}  // namespace q24
