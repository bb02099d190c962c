/*
 * Checks the file side of the palette. The app starts on the default ramp with choice 0, and a
 * save and load round-trips all 257 records. A file one byte short or 12 bytes long is refused
 * whole, and reset group 21 brings back the default.
 */
#include "core/paint/palette/PaletteFiles.h"

#include <QDir>
#include <QFile>

#include "core/paint/palette/Palette.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

class PaletteFilesTest : public AppFixture {
 protected:
  QString pathOf(const QString& fileName) const {
    return QDir(app->userFiles.directory()).filePath(fileName);
  }
};

TEST_F(PaletteFilesTest, StartsWithTheDefaultAndRoundTripsThroughAFile) {
  EXPECT_EQ(app->palette.records, makeDefaultPalette());
  EXPECT_EQ(app->palette.choice, 0);
  app->palette.records[10].set(0x010203);
  // Record 256 is saved and loaded too, though the ramp never picks it.
  app->palette.records[256].set(0x0A0B0C);
  const PaletteRecords saved = app->palette.records;
  ASSERT_TRUE(savePaletteFile(*app, QStringLiteral("warm"), QStringLiteral("warm ramp")));
  // 3114 bytes: the 3084-byte record block plus 30 more for the description.
  EXPECT_EQ(QFile(pathOf(QStringLiteral("warm.QXP"))).size(), 3114);

  useDefaultPalette(app->palette);
  // Only the saved file is listed, so its path is the first of the palette files.
  EXPECT_EQ(paletteFileDescriptions(*app).size(), 1);
  EXPECT_EQ(loadPaletteFile(*app, app->userFiles.files(kUserKindPalette).front()).trimmed(),
            "warm ramp");
  EXPECT_EQ(app->palette.records, saved);
}

TEST_F(PaletteFilesTest, AWrongSizeIsRejectedWholeWithMessage30) {
  ASSERT_TRUE(savePaletteFile(*app, QStringLiteral("good"), QStringLiteral("good")));
  QFile good(pathOf(QStringLiteral("good.QXP")));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray bytes = good.readAll();
  // The two wrong sizes are 3113 and 3126 bytes, one byte short of 3114 and one extra record
  // beyond it.
  for (const QByteArray& wrong : {bytes.left(3113), bytes + QByteArray(12, '\0')}) {
    QFile bad(pathOf(QStringLiteral("bad.QXP")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write(wrong);
    bad.close();
    // Changed on each pass so that a partial load from the bad file would show up against before.
    app->palette.records[5].set(0xFFFFFF);
    const PaletteRecords before = app->palette.records;
    port.messagesShown.clear();
    EXPECT_EQ(loadPaletteFile(*app, pathOf(QStringLiteral("bad.QXP"))), "0");
    EXPECT_EQ(port.messagesShown, std::vector<int>{30});
    EXPECT_EQ(app->palette.records, before);
  }
}

TEST_F(PaletteFilesTest, ResetGroup21RestoresTheDefault) {
  app->palette.records[3].set(0);
  app->palette.choice = 2;
  // 21 is the group registerPaletteRecords adds for the palette.
  app->resetGroups.reset(21, true);
  EXPECT_EQ(app->palette.records, makeDefaultPalette());
  EXPECT_EQ(app->palette.choice, 0);
}

}  // namespace
}  // namespace q24
