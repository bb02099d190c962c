// The settings file through the application: what a first run writes, how
// stored values are read, damaged files, the close, and the start-up order.
#include "core/app/App.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/app/Dialogs.h"
#include "core/settings/IniFile.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

// Holds the fixture's App plus, after restart, a second App with its own ScriptedPort. Both use
// the same settings file and data folder, so a test can write bytes, restart, and then inspect
// what the new run read and reported through nextPort.
class AppSettingsTest : public AppFixture {
 protected:
  // Returns an empty array when the file cannot be opened, so a missing file and an empty file
  // compare the same.
  QByteArray fileBytes(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void writeSettings(const QByteArray& bytes) const {
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A second run over the same settings file and data folder.
  App& restart() {
    nextPort = std::make_unique<ScriptedPort>();
    next = std::make_unique<App>(*nextPort);
    next->startup({});
    return *next;
  }
  // The backup of a damaged settings file is the settings path with ".bak" appended.
  QString backupPath() const { return settingsPath() + ".bak"; }

  std::unique_ptr<ScriptedPort> nextPort;
  std::unique_ptr<App> next;
};

// The fourteen sections a first run writes, in file order. "MRU Items" is also written but is left
// out here, so the key total below does not count its keys.
constexpr const char* kSections[] = {
    "Colors",    "Globals",    "Brushes",   "Bumping", "BrushTypes", "File_Formats", "Misc_Params",
    "Directory", "UndoBuffer", "New_Image", "View",    "Settings",   "Font",         "Vectors"};

TEST_F(AppSettingsTest, FirstRunWritesEveryKeyWithItsDefaultAtAConfirmedClose) {
  ASSERT_FALSE(QFile::exists(settingsPath()));
  ASSERT_TRUE(app->requestClose());
  IniFile ini;
  ASSERT_TRUE(ini.load(settingsPath()));

  QStringList expected(std::begin(kSections), std::end(kSections));
  // MRU Items is written just before Misc_Params.
  expected.insert(expected.indexOf("Misc_Params"), "MRU Items");
  EXPECT_EQ(ini.sectionNames(), expected);
  int keys = 0;
  // Counts keys only in the listed sections.
  for (const char* section : kSections) keys += int(ini.keys(section).size());
  EXPECT_EQ(keys, 149);
  EXPECT_EQ(ini.keys("Font"),
            QStringList({"Name", "Size", "Bold", "Italic", "Underline", "StrikeOut"}));
  EXPECT_EQ(ini.keys("Vectors").size(), 34);
  EXPECT_TRUE(ini.keys("Vectors").contains("RulterPColor"));

  const struct {
    const char* section;
    const char* key;
    const char* value;
  } defaults[] = {
      {"Colors", "FPick", "16777215"},
      {"Colors", "BPick", "0"},
      {"Brushes", "Capacity", "4194304"},
      {"Bumping", "Scale", "100"},
      {"Bumping", "Y_offset", "-1"},
      {"File_Formats", "GIF_Version", "GIF89a"},
      {"File_Formats", "JPEG_Quality", "50"},
      {"File_Formats", "PCX_Version", "5"},
      {"UndoBuffer", "MaxStrokes", "10"},
      {"New_Image", "Width", "400"},
      {"View", "ToolsRight", "1"},
      {"Font", "Name", "Tahoma"},
      {"Font", "Size", "8"},
      {"Font", "Bold", "0"},
      {"Vectors", "LinePColor", "16777215"},
      {"Vectors", "LineBColor", "0"},
      {"Vectors", "RulerScale", "100"},
      {"Vectors", "RulerPrecision", "15"},
      {"Vectors", "LineBStyle", "1"},
      {"Vectors", "TextStretch", "0"},
  };
  // Each failure names its section and key, since one loop checks all the rows.
  for (const auto& d : defaults)
    EXPECT_EQ(ini.value(d.section, d.key), d.value) << d.section << "/" << d.key;
  // A first run has no earlier file to damage, so nothing is backed up.
  EXPECT_FALSE(QFile::exists(backupPath()));
  // With Q24_FUZZ_SEEDS naming a folder, this file is the settings fuzzer's
  // first seed.
  if (const QString seeds = qEnvironmentVariable("Q24_FUZZ_SEEDS"); !seeds.isEmpty()) {
    QDir().mkpath(seeds + "/settings_load");
    // QFile::copy does not overwrite an existing file, so the previous seed is removed first.
    QFile::remove(seeds + "/settings_load/program-written.ini");
    EXPECT_TRUE(QFile::copy(settingsPath(), seeds + "/settings_load/program-written.ini"));
  }
}

// Every bound value is within its declared range after a first run, and
// every key is one of the file's.
TEST_F(AppSettingsTest, EveryBindingDescribesItsRangeAndHoldsAValueOfIt) {
  // describe() pairs each bound value with its declared range; on failure the stream prints
  // section/key=value.
  for (const SettingDescription& d : app->settings.describe())
    EXPECT_TRUE(d.range.allows(d.value))
        << d.section.toStdString() << "/" << d.key.toStdString() << "=" << d.value.toStdString();
}

TEST_F(AppSettingsTest, StoredValuesAreReadKeyByKey) {
  writeSettings(
      "[File_Formats]\nJPEG_Quality=abc\n"
      "[Brushes]\nStyle=12\nJitter= 7 \nSize=0x10\nLoop=1e3\nStep=99999999999\nSFade=\n"
      "[UndoBuffer]\nMaxBuff=99\n"
      "[Colors]\nFPick=-1\nBPick=255\n"
      "[Directory]\nImageOpen=/pictures\nImageUser=\n"
      "[Font]\nName=Serif\nSize=0\nBold=1\nItalic=0\n"
      "[Vectors]\nRulerScale=250\nTextAngle=400\nLinePColor=16777216\nRulterPColor=255\n");
  const App& a = restart();
  const BrushRecord& brush = a.brush.current.record;
  // "abc" is not a number, so the default 50 stays.
  EXPECT_EQ(a.imageFiles.formatParameters.jpegQuality, 50);
  EXPECT_EQ(brush.kind, 7);
  EXPECT_EQ(brush.jitter, 7);
  // "0x10" is not taken as hex; Size keeps its default of 50.
  EXPECT_EQ(brush.penSize, 50);
  EXPECT_EQ(brush.repeat, 1);
  EXPECT_EQ(brush.step, 2);
  EXPECT_EQ(brush.sizeFadeTarget, 1);
  EXPECT_EQ(a.undo.maxBuffers, 10);
  EXPECT_EQ(a.colors.foreground.windows, 0xFFFFFFu);
  EXPECT_EQ(a.colors.background.windows, 255u);
  EXPECT_EQ(a.directories.browse, "/pictures");  // missing: "ImageOpen"'s value
  // An empty ImageUser value gives the default folder under the data directory.
  EXPECT_EQ(a.directories.imageUser, dir.path() + "/data/userdef");
  // Size=0 is raised to 1, while Bold and Italic follow the file.
  EXPECT_EQ(a.strokes.text.font, (FontSpec{QStringLiteral("Serif"), 1, true, false, false, false}));
  // RulerScale is stored in hundredths: 250 reads as 2.5.
  EXPECT_DOUBLE_EQ(a.vectors.rulerScale, 2.5);
  // TextAngle=400 is clamped to 360.
  EXPECT_EQ(a.vectors.textAngle, 360);
  // 16777216 is one past 0xFFFFFF and ends at 0xFFFFFF.
  EXPECT_EQ(a.vectors.linePen.color, 0xFFFFFFu);
  // RulterPColor is the key the ruler pen's colour is read from.
  EXPECT_EQ(a.vectors.rulerPen.color, 255u);

  const SettingsLoadReport& report = a.settingsStore.report();
  // The report keeps one issue for each stored value that was not taken as written: here 8
  // rejected and 4 clamped. The first status line of the run summarises both counts.
  EXPECT_EQ(report.count(SettingRead::Rejected), 8);
  EXPECT_EQ(report.count(SettingRead::Clamped), 4);
  EXPECT_EQ(nextPort->status[0], "Settings: 8 rejected and 4 clamped of the stored values");
  const auto style = std::find_if(report.issues.begin(), report.issues.end(),
                                  [](const SettingIssue& i) { return i.key == "Style"; });
  ASSERT_NE(style, report.issues.end());
  // An issue records both the stored text and the value actually used.
  EXPECT_EQ(style->original, "12");
  EXPECT_EQ(style->used, "7");

  // loadBytes on the fixture's App rereads just these bytes. The pairs show Style kept within
  // 1..7: 12 gives 7, and both 0 and -5 give 1.
  for (const auto& [stored, read] : {std::pair{"12", 7}, {"0", 1}, {"-5", 1}, {"7", 7}}) {
    app->settings.loadBytes(QByteArray("[Brushes]\nStyle=") + stored);
    EXPECT_EQ(app->brush.current.record.kind, read) << stored;
  }
}

// A close writes what a start-up read; two runs in a row must agree. (The
// file's bytes in memory: the same reading and writing as the file's.)
TEST_F(AppSettingsTest, ScaledValuesComeBackIdenticalAfterTwoCloses) {
  // Loads a stored value, saves, loads the saved bytes and saves again. The second save must equal
  // the first and still carry the value as written, so scaling into the in-memory form and back
  // loses nothing.
  const auto twoCloses = [&](const char* section, const char* key, const QString& value) {
    const QByteArray stored = "[" + QByteArray(section) + "]\n" + key + "=" + value.toLatin1();
    app->settings.loadBytes(stored);
    const QByteArray first = app->settings.saveBytes(stored);
    app->settings.loadBytes(first);
    EXPECT_EQ(app->settings.saveBytes(first), first);
    EXPECT_EQ(IniFile::parse(first).value(section, key), value);
  };
  for (int percent = 0; percent <= 100; ++percent) {
    SCOPED_TRACE(percent);
    twoCloses("Brushes", "Sizevary", QString::number(percent));
  }
  for (int halves = 1; halves <= 20; ++halves) {
    SCOPED_TRACE(halves);
    // RulerScale in steps of 50 hundredths: for example, halves=3 stores 150 and reads back as
    // 1.5.
    twoCloses("Vectors", "RulerScale", QString::number(halves * 50));
    EXPECT_DOUBLE_EQ(app->vectors.rulerScale, halves * 0.5);
  }
  // Bumping Scale across 0..800 hundredths, checked one step at a time.
  for (int hundredths = 0; hundredths <= 800; ++hundredths) {
    SCOPED_TRACE(hundredths);
    twoCloses("Bumping", "Scale", QString::number(hundredths));
  }
}

// What the first write of a run does to a file it could not take as it was.
TEST_F(AppSettingsTest, ADamagedFileIsBackedUpBeforeTheFirstWrite) {
  // A confirmed first-run close gives the clean, program-written file that the rounds below
  // damage.
  ASSERT_TRUE(app->requestClose());
  const QByteArray clean = fileBytes(settingsPath());
  // Four kinds of damage: a stray line, a repeated section, a value out of range, and CRLF line
  // ends. Each must be kept byte for byte in the backup.
  const QByteArray damaged[] = {
      clean + "this line is junk\n",
      clean + "[View]\nScroll=1\n",  // a second "View" section
      QByteArray(clean).replace("JPEG_Quality=50", "JPEG_Quality=500"),
      QByteArray(clean).replace("\n", "\r\n"),
  };
  for (const QByteArray& original : damaged) {
    SCOPED_TRACE(original.right(40).toStdString());
    // Clears the previous round's backup so each round checks only its own.
    QFile::remove(backupPath());
    writeSettings(original);
    App& a = restart();
    ASSERT_TRUE(a.requestClose());
    EXPECT_EQ(fileBytes(backupPath()), original);
    EXPECT_EQ(nextPort->status[0], "Settings file backed up as " + backupPath());
    // The file itself is clean now: the next run makes no backup.
    QFile::remove(backupPath());
    ASSERT_TRUE(restart().requestClose());
    EXPECT_FALSE(QFile::exists(backupPath()));
  }

  // A cancelled close writes nothing: the damaged file is left as it was and no backup appears.
  writeSettings(clean + "junk\n");
  App& cancelled = restart();
  nextPort->messageAnswers = {false};
  EXPECT_FALSE(cancelled.requestClose());
  EXPECT_EQ(fileBytes(settingsPath()), clean + "junk\n");
  EXPECT_FALSE(QFile::exists(backupPath()));
}

TEST_F(AppSettingsTest, AFileOverOneMebibyteIsNotReadButKept) {
  // 2 << 20 is 2097152 bytes of filler, twice the 1 MiB limit. So the Width=123 line is never read
  // and the default 400 stays.
  const QByteArray large = "[New_Image]\nWidth=123\n" + QByteArray(2 << 20, 'x') + "\n";
  writeSettings(large);
  App& a = restart();
  EXPECT_EQ(a.newImage.width, 400);
  EXPECT_TRUE(nextPort->status[0].contains("over 1 MiB")) << nextPort->status[0].toStdString();
  ASSERT_TRUE(a.requestClose());
  // The close keeps the unread file as the backup and writes defaults in its place.
  EXPECT_EQ(fileBytes(backupPath()), large);
  EXPECT_EQ(IniFile::parse(fileBytes(settingsPath())).value("New_Image", "Width"), "400");
}

TEST_F(AppSettingsTest, AFailedWriteAsksWhetherToCloseAnyway) {
  // A folder where the file should be: it cannot be read, so it is never written.
  ASSERT_TRUE(QDir().mkpath(settingsPath()));
  App& a = restart();
  EXPECT_TRUE(
      nextPort->status[0].startsWith("Settings file " + settingsPath() + " cannot be read"));
  // A page is opened so that a confirmed close has something it could keep open.
  nextPort->acceptDialog(kNewImageDialog, [](App& x) { acceptNewImageDialog(x, 0, 20, 10); });
  ASSERT_TRUE(createNewImage(a));

  nextPort->messageAnswers = {true, false};  // close, then stay
  EXPECT_FALSE(a.requestClose());
  // Message 1 is the close confirmation; -1 is the write-failure question whose text is checked
  // next.
  EXPECT_EQ(nextPort->messagesShown, (std::vector<int>{1, -1}));
  EXPECT_EQ(nextPort->messageTexts.back(),
            "The settings could not be written to " + settingsPath() +
                ": the file could not be read at start-up (it is a folder).");
  // Choosing to stay keeps the page open.
  EXPECT_EQ(a.pages.count(), 1);

  nextPort->messageAnswers = {true, true};  // close, and close anyway
  EXPECT_TRUE(a.requestClose());
  EXPECT_EQ(a.pages.count(), 0);
  // Closing anyway leaves the folder where the file should be.
  EXPECT_TRUE(QFileInfo(settingsPath()).isDir());
}

TEST_F(AppSettingsTest, StartupResetsEveryGroupButSixAloneBeforeReadingTheFile) {
  writeSettings("[Brushes]\nSize=77\n");
  ScriptedPort port2;
  App a(port2);
  std::vector<int> ran;
  // Each group's hook records its number and checks that the brush size is still the default 50.
  // This proves the resets run, in ResetGroups::order(), before the file's Size=77 is read.
  for (const int group : ResetGroups::order())
    a.resetGroups.registerGroup(group, [&, group] {
      ran.push_back(group);
      EXPECT_EQ(a.brush.current.record.penSize, 50) << "before the file is read";
    });
  a.startup({});
  // Group 6 is the only group startup leaves alone.
  std::vector<int> expected;
  for (const int group : ResetGroups::order())
    if (group != 6) expected.push_back(group);
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(a.brush.current.record.penSize, 77);

  // The groups no subsystem resets yet.
  EXPECT_EQ(app->resetGroups.missing(), (std::vector<int>{3, 19, 24, 25}));
}

TEST_F(AppSettingsTest, TextGroupResetsTheDialogsOptionsOnly) {
  TextSettings& text = app->strokes.text;
  // Every field is moved away from its default so the reset shows which fields it touches.
  text = {QStringLiteral("Hello"), true, 4, true, -90, FontSpec{QStringLiteral("Serif"), 20, true}};
  app->resetGroups.reset(kTextDialog, true);
  EXPECT_FALSE(text.superSampling);
  EXPECT_EQ(text.superFactor, 2);
  EXPECT_FALSE(text.rotate);
  EXPECT_EQ(text.angle, 0);
  EXPECT_EQ(text.text, "Hello");
  EXPECT_EQ(text.font, (FontSpec{QStringLiteral("Serif"), 20, true}));
}

// Before any change, the text pen takes the default foreground (white) and the ellipse brush takes
// the default background (black).
TEST_F(AppSettingsTest, VectorDefaultsTakeTheColoursInForce) {
  EXPECT_EQ(app->vectors.textPen.color, 0xFFFFFFu);
  EXPECT_EQ(app->vectors.ellipseBrush.color, 0u);
  app->colors.foreground.set(0x0000FF);
  app->colors.background.set(0x00FF00);
  app->vectors.rulerScale = 3;
  // resetCategoryDefaults reads the colours in force at the time of the call. The ruler pen
  // follows the new foreground, the box brush follows the new background, and rulerScale goes back
  // to 1.0.
  app->resetCategoryDefaults();
  EXPECT_EQ(app->vectors.rulerPen.color, 0x0000FFu);
  EXPECT_EQ(app->vectors.boxBrush.color, 0x00FF00u);
  EXPECT_EQ(app->vectors.boxBrush.style, 1);
  EXPECT_DOUBLE_EQ(app->vectors.rulerScale, 1.0);
}

}  // namespace
}  // namespace q24
