/*
 * Exercises the brush file round trip and its failure cases, starting from a fixture helper that
 * edits both records. The tests cover the built-in brush, the exact byte layout of a saved file,
 * and the cutting and padding of descriptions. They also cover rejection of wrongly sized files,
 * clamping of loaded values, the save dialog's brush mode, the panic reset with command 21, and
 * persistence through the settings file.
 */
#include "core/paint/brush/BrushFiles.h"

#include <QDir>
#include <QFile>

#include "core/paint/brush/BrushCommands.h"
#include "core/paint/brush/BrushModel.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

using C = BrushControl;

class BrushFilesTest : public AppFixture {
 protected:
  QString folder() const { return app->userFiles.directory(); }
  QString pathOf(const QString& fileName) const { return QDir(folder()).filePath(fileName); }
  QByteArray read(const QString& fileName) const {
    QFile file(pathOf(fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void write(const QString& fileName, const QByteArray& bytes) const {
    ASSERT_TRUE(QDir().mkpath(folder()));  // made by the first save otherwise
    QFile file(pathOf(fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A brush that differs from the built-in one in both records.
  void editBrush() {
    BrushPair& pair = app->brush.current;
    // Pen 24 and kind 3 with density 40 give a spray spacing of (100 - 40) * 24 / 100 = 14 after
    // truncation. shiftBump with tag 8 moves the bump from 1, -1 to 2, -2.
    setBrushControl(pair, C::PenSize, 24);
    setBrushControl(pair, C::Kind, 3);
    setBrushControl(pair, C::K3Density, 40);
    setBrushControl(pair, C::Median, 1);
    setBrushControl(pair, C::CapacityVary, 15);
    shiftBump(pair.record, 8);
  }
};

// The built-in brush with its kind page applied: the soft brush's falloff
// is the soft page's 100 %, as the brush window shows it.
TEST_F(BrushFilesTest, StartsWithTheBuiltInBrush) {
  // resetBrushFromDialog applies the kind-1 page, so falloff becomes the page's 100 rather than
  // the 0 that resetBrush sets.
  BrushPair expected;
  resetBrushFromDialog(expected);
  EXPECT_TRUE(app->brush.current == expected);
  EXPECT_EQ(app->brush.current.record.kind, 1);
  EXPECT_EQ(app->brush.current.record.falloffPercent, app->brush.current.kinds.k1FalloffPercent);
  EXPECT_EQ(app->brush.current.record.falloffPercent, 100);
}

TEST_F(BrushFilesTest, SaveAndLoadRoundTripBothRecords) {
  editBrush();
  const BrushPair saved = app->brush.current;
  // The padded name is trimmed to spray.QBR, and the 5-character description is padded with 25
  // spaces.
  ASSERT_TRUE(saveBrushFile(*app, QStringLiteral(" spray "), QStringLiteral("short")));

  const QByteArray bytes = read(QStringLiteral("spray.QBR"));
  // 1114 bytes: 30 of description, 564 of brush record and the remaining 520 of kind record.
  ASSERT_EQ(bytes.size(), 1114);
  EXPECT_EQ(bytes.left(30), QByteArray("short") + QByteArray(25, ' '));
  std::array<std::uint8_t, kBrushRecordSize> record{};
  storeBrushRecord(saved.record, record);
  EXPECT_EQ(bytes.mid(30, 564), QByteArray(reinterpret_cast<const char*>(record.data()), 564));
  EXPECT_EQ(app->userFiles.files(kUserKindBrush).size(), 1) << "lists rescanned after a save";

  resetBrush(app->brush.current);
  // Loading index 0 restores both records exactly and returns the padded description.
  EXPECT_EQ(loadBrushFileAt(*app, 0), QStringLiteral("short") + QString(25, QLatin1Char(' ')));
  EXPECT_TRUE(app->brush.current == saved);
  EXPECT_EQ(brushFileDescriptions(*app).size(), 1);
}

TEST_F(BrushFilesTest, LongDescriptionsAreCutTo30) {
  ASSERT_TRUE(saveBrushFile(*app, QStringLiteral("long"), QString(40, QLatin1Char('d'))));
  // Only 30 characters are kept; the next byte is the record's first, which is zero for this
  // brush.
  EXPECT_EQ(read(QStringLiteral("long.QBR")).left(31), QByteArray(30, 'd') + char(0));
}

TEST_F(BrushFilesTest, AWrongSizeIsRejectedWholeWithMessage30) {
  editBrush();
  ASSERT_TRUE(saveBrushFile(*app, QStringLiteral("good"), QStringLiteral("good")));
  const QByteArray good = read(QStringLiteral("good.QBR"));
  // A file one byte short and a file one byte long are both rejected, since a brush file must be
  // exactly 1114 bytes.
  write(QStringLiteral("short.QBR"), good.left(1113));
  write(QStringLiteral("long.QBR"), good + QByteArray(1, '\0'));
  app->userFiles.scan();
  resetBrush(app->brush.current);
  const BrushPair before = app->brush.current;

  for (const char* name : {"short.QBR", "long.QBR"}) {
    port.messagesShown.clear();
    // A wrong size gives "0" with message 30, and the brush still compares equal to before.
    EXPECT_EQ(loadBrushFile(*app, pathOf(QLatin1String(name))), QStringLiteral("0")) << name;
    EXPECT_EQ(port.messagesShown, std::vector<int>{30}) << name;
    EXPECT_TRUE(app->brush.current == before) << name << ": nothing half applied";
  }
  port.messagesShown.clear();
  // A missing file gives "?" and shows no message.
  EXPECT_EQ(loadBrushFile(*app, pathOf(QStringLiteral("missing.QBR"))), QStringLiteral("?"));
  EXPECT_TRUE(port.messagesShown.empty());
  EXPECT_TRUE(app->brush.current == before);
}

TEST_F(BrushFilesTest, ValuesFromAFileAreClampedToTheDialogRanges) {
  BrushPair odd;
  // These values are written raw, bypassing setBrushControl, so only clampBrushPair can bring them
  // into range on load.
  resetBrush(odd);
  odd.record.kind = 12;
  odd.record.penSize = 900;
  odd.record.spraySpacing = 0;
  odd.record.closeSize = 40;
  odd.kinds.k1Waves = 0;
  QByteArray bytes = QByteArray("odd") + QByteArray(27, ' ');
  std::array<std::uint8_t, kBrushRecordSize> record{};
  std::array<std::uint8_t, kKindRecordSize> kinds{};
  storeBrushRecord(odd.record, record);
  storeKindRecord(odd.kinds, kinds);
  bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
  bytes.append(reinterpret_cast<const char*>(kinds.data()), kinds.size());
  write(QStringLiteral("odd.QBR"), bytes);

  EXPECT_EQ(loadBrushFile(*app, pathOf(QStringLiteral("odd.QBR"))).trimmed(), "odd");
  const BrushPair& now = app->brush.current;
  // Kind 12 clamps to 7 and pen 900 to 200. Spray spacing 0 rises to 1, close size 40 falls to 9,
  // and zero waves become 1.
  EXPECT_EQ(now.record.kind, 7);
  EXPECT_EQ(now.record.penSize, 200);
  EXPECT_EQ(now.record.spraySpacing, 1);
  EXPECT_EQ(now.record.closeSize, 9);
  EXPECT_EQ(now.kinds.k1Waves, 1);
}

TEST_F(BrushFilesTest, SaveRunsTheUserSaveDialogInBrushMode) {
  // The scripted port runs this callback as the dialog's OK; it checks the brush mode and then
  // saves.
  port.acceptDialog(17, [](App& a) {
    EXPECT_EQ(a.shell.userSaveKind, kUserKindBrush);
    saveBrushFile(a, QStringLiteral("mine"), QStringLiteral("my brush"));
  });
  EXPECT_TRUE(runBrushSaveDialog(*app));
  EXPECT_EQ(brushFileDescriptions(*app),
            QStringList{QStringLiteral("my brush") + QString(22, ' ')});
}

TEST_F(BrushFilesTest, PanicAndCommand21) {
  editBrush();
  // The expected brush is reset from the edited one, so the comparison checks that panic wipes
  // every edit.
  BrushPair expected = app->brush.current;
  resetBrushFromDialog(expected);
  app->panicReset();
  EXPECT_TRUE(app->brush.current == expected);

  // Command 21 opens the brush window by its form name.
  app->settingsClick(21);
  EXPECT_EQ(port.modelessShown, std::vector<QString>{QStringLiteral("TBrushForm")});
}

TEST_F(BrushFilesTest, TheBrushPersistsThroughTheSettingsFile) {
  editBrush();
  const BrushPair edited = app->brush.current;
  ASSERT_TRUE(app->saveSettings());
  resetBrush(app->brush.current);
  app->loadSettings();
  BrushPair loaded = app->brush.current;
  // These three values have no settings key, so they keep their reset values and are copied over
  // before comparing.
  loaded.record.capacityVary = edited.record.capacityVary;  // not a stored value
  loaded.record.spraySpacing = edited.record.spraySpacing;
  loaded.kinds.k3Density = edited.kinds.k3Density;
  EXPECT_TRUE(loaded == edited);
}

}  // namespace
}  // namespace q24
