/*
 * Tests the pattern picker end to end through the App. The fixture points the tiles and textures
 * folders at empty folders, tests write small pictures into them, and `run` queues an action for
 * the dialog before clicking its command, so the action can inspect or drive the picker before the
 * close builds the tile or texture. The checks cover which files enter the strip and in what
 * order, the status texts and messages for unreadable or missing pictures, the size and index
 * labels, the rebuild at every close, and that strokes, the mask apply and the aligned texture
 * repeat the pattern from stored row 0 and column 0.
 */
#include "core/paint/palette/PatternPicker.h"

#include <QDir>
#include <QFile>

#include "core/pages/imagefiles/ImageIO.h"
#include "core/paint/DrawCategory.h"
#include "core/paint/brush/BrushModel.h"
#include "core/paint/strokes/Dabs.h"
#include "core/testing/AppFixture.h"
#include "core/testing/TestImages.h"
#include "kernels/numerics/Random.h"
#include "kernels/paint/ColourSources.h"

namespace q24 {
namespace {

using Action = std::function<void(App&, PatternPicker&)>;

// A tiles folder and a textures folder of small pictures written with the
// program's own writers.
class PatternPickerTest : public AppFixture {
 protected:
  // Each test gets its own subfolders under the fixture's `dir`, and the App reads from exactly
  // these, so every test starts with two empty folders.
  PatternPickerTest() {
    tiles = dir.path() + QStringLiteral("/tiles");
    textures = dir.path() + QStringLiteral("/textures");
    QDir().mkpath(tiles);
    QDir().mkpath(textures);
    app->directories.tiles = tiles;
    app->directories.textures = textures;
  }

  // ASSERT_TRUE inside a void helper only returns from the helper, so a failed write still lets
  // the calling test run on, with the writer's error text attached.
  static void writePicture(const QString& path, const PlaneView& image) {
    imagefiles::FormatParameters params;
    params.jpegQuality = 95;
    QString error;
    ASSERT_TRUE(imagefiles::saveImageFile(path, image, params, error)) << error.toStdString();
  }
  // The writer follows the name's extension.
  static void writePhoto(const QString& folder, const QString& name, int width, int height) {
    writePicture(folder + QLatin1Char('/') + name, testimages::photo(width, height).view());
  }
  static void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // EXPECT rather than ASSERT, so a picture that fails to read records the failure and yields an
  // empty buffer instead of leaving the function without a value.
  static PlaneBuffer readFile(const QString& path) {
    imagefiles::LoadResult loaded = imagefiles::loadImageFile(path);
    EXPECT_TRUE(loaded.picture) << loaded.error.toStdString();
    return loaded.picture ? std::move(loaded.picture->image) : PlaneBuffer();
  }
  static std::vector<QString> namesOf(const PatternPicker& picker) {
    std::vector<QString> names;
    for (const PatternEntry& e : picker.entries()) names.push_back(e.name);
    return names;
  }

  // The dialog of `tag` (29 tiles, 202 textures) worked by `action`.
  void run(int tag, Action action = {}) {
    // The action is queued before the click because the tests read the results right after `run`
    // returns; an empty action leaves the dialog to close as it opened.
    port.patternDialogActions.push_back(std::move(action));
    app->settingsClick(tag);
  }
  // The dialog with the strip's picture `name` chosen.
  void choose(int tag, const QString& name) {
    // Selects by name rather than by index because the strip is sorted; when no entry has the
    // name, nothing is selected.
    run(tag, [name](App&, PatternPicker& picker) {
      for (std::size_t i = 0; i < picker.entries().size(); ++i)
        if (picker.entries()[i].name == name) picker.select(int(i));
    });
  }
  bool maskTileEnabled() const { return app->commands.enabled(QStringLiteral("MaskTile")); }
  PatternPicker& tilePicker() { return app->palette.tilePicker; }

  QString tiles;
  QString textures;
};

TEST_F(PatternPickerTest, TheStripTakesEveryJpgByNameAndLeavesOutWhatDoesNotRead) {
  writePhoto(tiles, QStringLiteral("b.JPG"), 20, 10);
  writePhoto(tiles, QStringLiteral("a.jpg"), 10, 10);
  writePhoto(tiles, QStringLiteral("C.Jpg"), 300, 150);
  writePhoto(tiles, QStringLiteral("other.jpeg"), 8, 8);
  writePhoto(tiles, QStringLiteral("photo.bmp"), 8, 8);
  // Other content under the name is read by what it is.
  writePhoto(tiles, QStringLiteral("d.png"), 12, 6);
  // After the rename, "d.jpg" holds PNG bytes, and it still enters the strip because it is read by
  // its content.
  QFile::rename(tiles + QStringLiteral("/d.png"), tiles + QStringLiteral("/d.jpg"));
  writeBytes(tiles + QStringLiteral("/bad.jpg"), QByteArray("not a picture"));
  // A folder whose name ends in ".jpg" is neither listed nor named in the status, which holds only
  // "bad.jpg".
  QDir(tiles).mkdir(QStringLiteral("folder.jpg"));

  std::vector<QString> seen;
  run(29, [&](App&, PatternPicker& picker) { seen = namesOf(picker); });
  EXPECT_EQ(port.patternDialogsRun, std::vector<QString>{"Background Tiles..."});
  // The order ignores case: "b.JPG" comes before "C.Jpg".
  EXPECT_EQ(seen, (std::vector<QString>{"a.jpg", "b.JPG", "C.Jpg", "d.jpg"}));
  EXPECT_TRUE(port.messagesShown.empty());
  EXPECT_TRUE(port.status[0].startsWith(QLatin1String("\"bad.jpg\" left out: ")))
      << port.status[0].toStdString();

  const struct {
    int entry, width, height, thumbWidth, thumbHeight;
  } sizes[] = {{0, 10, 10, 10, 10}, {1, 20, 10, 20, 10}, {2, 300, 150, 96, 48}, {3, 12, 6, 12, 6}};
  for (const auto& s : sizes) {
    const PatternEntry& e = tilePicker().entries()[std::size_t(s.entry)];
    EXPECT_EQ(e.width, s.width) << e.name.toStdString();
    EXPECT_EQ(e.height, s.height) << e.name.toStdString();
    EXPECT_EQ(e.thumbnail.size(), QSize(s.thumbWidth, s.thumbHeight)) << e.name.toStdString();
  }

  // Only the first opening reads the folder; "Reload" reads it again.
  writeBytes(tiles + QStringLiteral("/worse.jpg"), QByteArray("\xFF\xD8\xFF"));
  run(29);
  EXPECT_EQ(tilePicker().entries().size(), 4u);
  tilePicker().reload(*app);
  EXPECT_EQ(tilePicker().entries().size(), 4u);
  EXPECT_EQ(port.status[0], "2 pictures left out: bad.jpg, worse.jpg");

  // Pictures past the readers' limits are refused, read small or not.
  imagefiles::pixelLimit() = 150;
  tilePicker().reload(*app);
  imagefiles::pixelLimit() = imagefiles::kMaxPixels;
  EXPECT_EQ(namesOf(tilePicker()), (std::vector<QString>{"a.jpg", "d.jpg"}));
  EXPECT_EQ(port.status[0], "4 pictures left out: b.JPG, bad.jpg, C.Jpg, worse.jpg");
}

// Each case reloads a folder that yields no picture: a path that does not exist, the empty tiles
// folder, a folder holding only a PNG name, and no folder at all. Each must show message 0 exactly
// once and leave the strip and the choice empty.
TEST_F(PatternPickerTest, AFolderWithoutPicturesShowsMessageZero) {
  writePhoto(textures, QStringLiteral("kept.png"), 4, 4);
  const struct {
    const char* label;
    QString folder;
  } cases[] = {{"missing", dir.path() + QStringLiteral("/none")},
               {"empty", tiles},
               {"no jpg", textures},
               {"no folder named", QString()}};
  for (const auto& c : cases) {
    // Cleared for each case so the check sees only that reload's messages.
    port.messagesShown.clear();
    app->directories.tiles = c.folder;
    tilePicker().reload(*app);
    EXPECT_EQ(port.messagesShown, std::vector<int>{0}) << c.label;
    EXPECT_TRUE(tilePicker().entries().empty()) << c.label;
    EXPECT_EQ(tilePicker().selected(), PatternPicker::kNone) << c.label;
  }
}

TEST_F(PatternPickerTest, SelectionShowsThePictureAndClearShowsNone) {
  writePhoto(tiles, QStringLiteral("a.jpg"), 10, 10);
  writePhoto(tiles, QStringLiteral("b.jpg"), 200, 80);
  PatternPicker& picker = tilePicker();
  // `activate` fills the strip directly, without the dialog or a close.
  picker.activate(*app);
  ASSERT_EQ(picker.entries().size(), 2u);

  picker.select(1);
  EXPECT_EQ(picker.widthText(), "200");
  EXPECT_EQ(picker.heightText(), "80");
  EXPECT_EQ(picker.indexText(), "1");
  // A 200 x 80 picture read with its longer side at most 100 gives 100 x 40.
  EXPECT_EQ(picker.chosenPicture(100).size(), QSize(100, 40));
  // Index 5 is out of range, so the choice is cleared: the index shows -1 and there is no picture.
  picker.select(5);
  EXPECT_EQ(picker.indexText(), "-1");
  EXPECT_TRUE(picker.chosenPicture(100).isNull());

  // The choice follows its file across a reload.
  picker.select(1);
  // "0.jpg" sorts before both files, so "b.jpg" moves from place 1 to place 2 and the index
  // follows it.
  writePhoto(tiles, QStringLiteral("0.jpg"), 4, 4);
  picker.reload(*app);
  EXPECT_EQ(picker.indexText(), "2");

  picker.close(*app);
  ASSERT_TRUE(app->palette.tile.active());
  ASSERT_TRUE(maskTileEnabled());
  picker.clear(*app);
  EXPECT_EQ(picker.widthText(), "0");
  EXPECT_EQ(picker.heightText(), "0");
  EXPECT_EQ(picker.indexText(), "-1");
  EXPECT_FALSE(app->palette.tile.active());
  EXPECT_FALSE(maskTileEnabled());
}

// The tile must equal `greyTileOf` applied to the file as read, pixel by pixel in stored rows, and
// it is rebuilt from the file at every close, not kept from the last one.
TEST_F(PatternPickerTest, EveryCloseBuildsTheChosenPictureAgain) {
  writePhoto(tiles, QStringLiteral("tile.jpg"), 10, 7);
  const QString path = tiles + QStringLiteral("/tile.jpg");
  EXPECT_FALSE(maskTileEnabled());

  choose(29, QStringLiteral("tile.jpg"));
  const BackgroundTile& tile = app->palette.tile;
  ASSERT_TRUE(tile.active());
  EXPECT_TRUE(maskTileEnabled());
  const PlaneBuffer picture = readFile(path);
  const PlaneBuffer grey = greyTileOf(picture.view());
  ASSERT_EQ(tile.width(), 10);
  ASSERT_EQ(tile.height(), 7);
  for (int row = 0; row < 7; ++row)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(tile.valueAt(row, x), grey.view().storedRow(row)[x]) << row << "," << x;

  // Closed without a change: the same picture again.
  run(29);
  EXPECT_TRUE(tile.active());

  // The file gone by the close: no tile, and the mask command off.
  QFile::remove(path);
  // Cleared so only the close's message 6 for the vanished file is counted.
  port.messagesShown.clear();
  run(29);
  EXPECT_FALSE(tile.active());
  EXPECT_FALSE(maskTileEnabled());
  EXPECT_EQ(port.messagesShown, std::vector<int>{6});
  EXPECT_TRUE(port.status[0].startsWith(QLatin1String("\"tile.jpg\" could not be read")))
      << port.status[0].toStdString();

  // Nothing chosen.
  writePhoto(tiles, QStringLiteral("tile.jpg"), 10, 7);
  choose(29, QStringLiteral("tile.jpg"));
  ASSERT_TRUE(tile.active());
  run(29, [](App& a, PatternPicker& picker) { picker.clear(a); });
  EXPECT_FALSE(tile.active());
  EXPECT_FALSE(maskTileEnabled());
}

// The texture is the picture as read, with no grey conversion (difference 0). Closing the texture
// dialog neither creates a tile nor enables the mask command.
TEST_F(PatternPickerTest, TheTextureIsThePictureAsItReads) {
  writePhoto(textures, QStringLiteral("t.jpg"), 7, 5);
  choose(202, QStringLiteral("t.jpg"));
  EXPECT_EQ(port.patternDialogsRun, std::vector<QString>{"Textures..."});
  const Texture& texture = app->palette.texture;
  ASSERT_TRUE(texture.loaded());
  const PlaneBuffer picture = readFile(textures + QStringLiteral("/t.jpg"));
  ASSERT_EQ(texture.width(), 7);
  ASSERT_EQ(texture.height(), 5);
  EXPECT_EQ(testimages::maxDifference(texture.view(), picture.view()), 0);
  EXPECT_FALSE(app->palette.tile.active());
  EXPECT_FALSE(maskTileEnabled()) << "the texture leaves the menu alone";

  run(202, [](App& a, PatternPicker& picker) { picker.clear(a); });
  EXPECT_FALSE(texture.loaded());
}

// A 60 x 45 grey page, the Draw category in "Normal" with a red foreground,
// and a 10 x 10 tile of varied greys chosen in the dialog. The height is not
// a multiple of the tile's, so a tile laid from the top would not match one
// laid from the bottom.
class TilePaintingTest : public PatternPickerTest {
 protected:
  // The tile is chosen through the dialog before the page exists. The backup copy makes the merge
  // start from the same grey, and seed 17 makes the brush's random draws repeat from run to run.
  TilePaintingTest() {
    writePhoto(tiles, QStringLiteral("tile.jpg"), 10, 10);
    choose(29, QStringLiteral("tile.jpg"));
    EXPECT_TRUE(app->palette.tile.active());
    EXPECT_TRUE(newImage(kW, kH));
    page().image.fill(100, 100, 100);
    page().backup.copyFrom(page().image);
    app->colors.foreground.set(0x0000FF);
    drawSetup(*app);
    programRandom().seed(17);
  }
  static constexpr int kW = 60;
  static constexpr int kH = 45;
  PageRecord& page() { return *app->pages.current(); }
  // Every pixel of the stored rows and columns given equals the one a tile's
  // width and height further in; the values differ across one tile.
  void expectRepeatsEveryTen(const PlaneView& plane, int rows, int columns) {
    // Each pixel is compared with its counterpart at stored row `row % 10` and column `x % 10`, so
    // the check holds only for a tile anchored at the bottom row. Collecting more than 10 distinct
    // values rules out a flat image, which would pass trivially.
    std::set<std::vector<std::uint8_t>> values;
    const int n = plane.channels;
    for (int row = 0; row < rows; ++row)
      for (int x = 0; x < columns; ++x) {
        const std::uint8_t* p = plane.storedRow(row) + x * n;
        const std::uint8_t* first = plane.storedRow(row % 10) + (x % 10) * n;
        ASSERT_TRUE(std::equal(p, p + n, first)) << "stored row " << row << ", column " << x;
        values.insert(std::vector<std::uint8_t>(p, p + n));
      }
    EXPECT_GT(values.size(), 10u);
  }
};

// A hard pen of size 80 on a line through row 22 covers the whole 60 x 45 page, so every weight
// starts at 255 and is lowered to the tile's grey, a zero grey included.
TEST_F(TilePaintingTest, AStrokeTakesTheTileEveryTenPixels) {
  BrushPair& brush = app->brush.current;
  resetBrushFromDialog(brush);
  brush.record.kind = 2;
  brush.record.step = 1;
  setBrushControl(brush, BrushControl::PenSize, 80);
  page().weight.fill(0);
  page().mask.fill(0);
  strokeStartPens(*app, 0, 22);
  ShapeGeometry line;
  line.code = ShapeCode::Line;
  line.x0 = line.boxX0 = 0;
  line.y0 = line.boxY0 = 22;
  line.x1 = line.boxX1 = kW - 1;
  line.y1 = line.boxY1 = 22;
  ASSERT_TRUE(plotShape(*app, line));

  const BackgroundTile& tile = app->palette.tile;
  const PlaneView weight = page().weight.view();
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(weight.storedRow(row)[x], tile.valueAt(row, x)) << row << "," << x;
  expectRepeatsEveryTen(page().image.view(), kH, kW);
}

TEST_F(TilePaintingTest, TheMaskApplyTakesTheTileEveryTenPixels) {
  // A full mask over the whole page, so the apply handler paints every pixel through the tile.
  page().mask.fill(255);
  page().maskBounds = {0, kH, 0, kW};
  app->runHandler(QStringLiteral("AppContureClick"), 17);
  expectRepeatsEveryTen(page().image.view(), kH, kW);
  // Grey 0 of the tile leaves a pixel as it was, 255 paints it red.
  const std::uint8_t* bottomLeft = page().image.view().storedRow(0);
  const int grey = app->palette.tile.valueAt(0, 0);
  EXPECT_GT(bottomLeft[2], 100);
  EXPECT_NEAR(bottomLeft[0], 100 - 100 * grey / 255, 1);
}

// A 7 x 4 texture on a 17 x 9 page, so neither side divides evenly. Each pixel must match stored
// row `row % 4` and column `x % 7` of the picture, which shows the texture is laid from the
// bottom-left.
TEST_F(PatternPickerTest, TheAlignedTextureTilesFromTheBottomLeft) {
  writePhoto(textures, QStringLiteral("t.jpg"), 7, 4);
  choose(202, QStringLiteral("t.jpg"));
  ASSERT_TRUE(app->palette.texture.loaded());
  ASSERT_TRUE(newImage(17, 9));
  app->paint.draw.colourSource = int(ColourSource::TextureAligned);
  app->runHandler(QStringLiteral("AppImageClick"));
  const PlaneView image = app->pages.current()->image.view();
  const PlaneBuffer picture = readFile(textures + QStringLiteral("/t.jpg"));
  for (int row = 0; row < 9; ++row)
    for (int x = 0; x < 17; ++x) {
      const std::uint8_t* p = image.storedRow(row) + 3 * x;
      const std::uint8_t* t = picture.view().storedRow(row % 4) + 3 * (x % 7);
      ASSERT_TRUE(std::equal(p, p + 3, t)) << "stored row " << row << ", column " << x;
    }
}

}  // namespace
}  // namespace q24
