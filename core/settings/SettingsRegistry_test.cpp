/*
 * Exercises SettingsRegistry through the Fields fixture, whose members hold the built-in defaults
 * and are bound to one registry in a fixed order. Because of that order, describe() and
 * report.outcomes index bindings the same way: Style 0, JPEG_Quality 1, CRed 2, VPTabs 3,
 * GIF_Version 4, Sizevary 5, FPick 6, ImageUser 7, Note 8. The tests load from IniFile objects,
 * raw bytes or temporary files. They then check field values, the written text and the load
 * report.
 */
#include "core/settings/SettingsRegistry.h"

#include "core/settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace q24 {
namespace {

// The table covers both int limits and one past each; "  " trims to nothing and "-" has no digit,
// so both give nullopt.
TEST(ParseSettingInt, AcceptsOnlyPlainDecimalIntegers) {
  const struct {
    const char* text;
    std::optional<int> expected;
  } cases[] = {
      {"42", 42},
      {"  -17 ", -17},
      {"+8", 8},
      {"007", 7},
      {"2147483647", std::numeric_limits<int>::max()},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"-", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"3.5", std::nullopt},
      {"0x1F", std::nullopt},
      {"$1F", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseSettingInt(QString::fromLatin1(c.text)), c.expected);
  }
}

// The built-in values a load starts from, bound to one registry.
struct Fields {
  int style = 1;     // 0..7
  int quality = 50;  // 0..100
  bool red = true;
  bool tabs = true;
  QString gifVersion = QStringLiteral("GIF89a");
  double sizeVary = 0;  // stored in percent, rounded up
  std::uint32_t colour = 0xFFFFFF;
  QString folder = QStringLiteral("/data/userdef");
  QString note;

  SettingsRegistry registry;

  Fields() {
    registry.addInt("Brushes", "Style", &style, 0, 7);
    registry.addInt("File_Formats", "JPEG_Quality", &quality, 0, 100);
    registry.addBool("Globals", "CRed", &red);
    registry.addBool("View", "VPTabs", &tabs);
    registry.addString("File_Formats", "GIF_Version", &gifVersion);
    // Stored as a percent rounded up: 0.333 writes ceil(33.3) = 34, and reading 34 gives 0.34, so
    // a round trip does not return the exact fraction.
    registry.addCustom(
        "Brushes", "Sizevary", SettingRange::integer(0, 100),
        [this] { return QString::number(std::ceil(sizeVary * 100)); },
        [this](const std::optional<QString>& text) {
          if (!text) return SettingRead::Missing;
          int percent = 0;
          const SettingRead read = SettingsRegistry::readInteger(*text, 0, 100, percent);
          // percent holds the clamped value unless the text was rejected, so sizeVary changes only
          // on Taken or Clamped.
          if (read != SettingRead::Rejected) sizeVary = percent / 100.0;
          return read;
        });
    registry.addColour(
        "Colors", "FPick", [this] { return colour; }, [this](std::uint32_t c) { colour = c; });
    registry.addString("Directory", "ImageUser", &folder, false);
    registry.addString("Misc", "Note", &note);
  }
};

// Builds an IniFile directly from section, key and value triples, with no parsing involved.
IniFile iniOf(std::initializer_list<std::array<const char*, 3>> values) {
  IniFile ini;
  for (const auto& [section, key, value] : values) ini.setValue(section, key, value);
  return ini;
}

TEST(SettingsRegistry, MissingAndMalformedValuesKeepTheDefaults) {
  Fields f;
  f.style = 3;  // the default is whatever the field holds before the load
  // "abc", "yes" and an empty text are not integers, so each is Rejected and its field keeps the
  // value it had.
  f.registry.load(iniOf({{"File_Formats", "JPEG_Quality", "abc"},
                         {"Globals", "CRed", "yes"},
                         {"View", "VPTabs", ""}}));
  EXPECT_EQ(f.style, 3);
  EXPECT_EQ(f.quality, 50);
  EXPECT_TRUE(f.red);
  EXPECT_TRUE(f.tabs);
  EXPECT_EQ(f.gifVersion, "GIF89a");
  EXPECT_EQ(f.sizeVary, 0);
}

TEST(SettingsRegistry, ReadsParsedValuesClampingIntegersIntoRange) {
  Fields f;
  f.tabs = false;
  // The lower-case names still find File_Formats and JPEG_Quality. -5 clamps to 0, 12 clamps to 7,
  // and 5 sets VPTabs true as a clamped flag.
  f.registry.load(iniOf({{"Brushes", "Style", "12"},
                         {"file_formats", "jpeg_quality", " -5 "},
                         {"Globals", "CRed", "0"},
                         {"View", "VPTabs", "5"},
                         {"File_Formats", "GIF_Version", "GIF87a"},
                         {"Brushes", "Sizevary", "34"}}));
  EXPECT_EQ(f.style, 7);
  EXPECT_EQ(f.quality, 0);
  EXPECT_FALSE(f.red);
  EXPECT_TRUE(f.tabs);
  EXPECT_EQ(f.gifVersion, "GIF87a");
  EXPECT_DOUBLE_EQ(f.sizeVary, 0.34);
}

TEST(SettingsRegistry, SaveWritesEveryRegisteredKeyAndLoadReadsItBack) {
  Fields f;
  f.style = 5;
  f.red = false;
  f.sizeVary = 0.333;
  IniFile ini;
  f.registry.save(ini);

  // Sections come out in the order their first key was registered, so Brushes holds both Style and
  // Sizevary.
  EXPECT_EQ(ini.sectionNames(), QStringList({"Brushes", "File_Formats", "Globals", "View", "Colors",
                                             "Directory", "Misc"}));
  EXPECT_EQ(ini.keys("Brushes"), QStringList({"Style", "Sizevary"}));
  EXPECT_EQ(ini.value("Brushes", "Style"), "5");
  EXPECT_EQ(ini.value("Globals", "CRed"), "0");
  EXPECT_EQ(ini.value("View", "VPTabs"), "1");
  EXPECT_EQ(ini.value("File_Formats", "GIF_Version"), "GIF89a");
  EXPECT_EQ(ini.value("Brushes", "Sizevary"), "34");

  Fields back;
  back.registry.load(IniFile::parse(ini.serialise()));
  EXPECT_EQ(back.style, 5);
  EXPECT_FALSE(back.red);
  EXPECT_DOUBLE_EQ(back.sizeVary, 0.34);
}

TEST(SettingsRegistry, AfterLoadHooksRunOnceAllKeysAreRead) {
  Fields f;
  std::vector<int> seen;
  // Hooks added after the bindings still run once every key is read, in their own order, so they
  // see 4 and 90.
  f.registry.addAfterLoad([&] { seen.push_back(f.style); });
  f.registry.addAfterLoad([&] { seen.push_back(f.quality); });
  f.registry.load(iniOf({{"Brushes", "Style", "4"}, {"File_Formats", "JPEG_Quality", "90"}}));
  EXPECT_EQ(seen, (std::vector<int>{4, 90}));
}

TEST(SettingsRegistry, FileSaveKeepsSectionsNobodyRegistered) {
  QTemporaryDir tmp;
  const QString path = tmp.filePath("cfg/Quorvia_24.ini");
  IniFile earlier;
  earlier.setValue("MRU Items", "Item 1", "/pictures/cat.png");
  earlier.setValue("Brushes", "Style", "2");
  // cfg does not exist in the temporary folder yet, and the save must still succeed.
  ASSERT_TRUE(earlier.save(path));

  Fields f;
  f.registry.loadFile(path);
  EXPECT_EQ(f.style, 2);
  f.style = 6;
  // saveFile reads the file again and replaces only bound keys, so MRU Items survives the save.
  ASSERT_TRUE(f.registry.saveFile(path));

  IniFile after;
  ASSERT_TRUE(after.load(path));
  EXPECT_EQ(after.value("MRU Items", "Item 1"), "/pictures/cat.png");
  EXPECT_EQ(after.value("Brushes", "Style"), "6");

  Fields firstRun;
  // With no file, Style keeps the constructor's 1.
  firstRun.registry.loadFile(tmp.filePath("none.ini"));
  EXPECT_EQ(firstRun.style, 1);
}

// What each value was read as, and what the report says of it.
TEST(SettingsRegistry, ReportsEachValueNotUsedAsStoredWithItsText) {
  // One character over kMaxSettingText; its left(kMaxSettingText) is exactly at the limit and is
  // taken.
  const QByteArray longText(int(kMaxSettingText) + 1, 'x');
  // Colour -1 and 16777216 are Rejected rather than clamped, so 16777215 stays. CRed -3 is a
  // non-zero integer, so it reads true but counts as Clamped.
  const struct {
    const char* section;
    const char* key;
    QByteArray stored;
    SettingRead outcome;
    QString value;  // as written after the load
  } cases[] = {
      {"Brushes", "Style", "12", SettingRead::Clamped, "7"},
      {"Brushes", "Style", " 7 ", SettingRead::Taken, "7"},
      {"File_Formats", "JPEG_Quality", "abc", SettingRead::Rejected, "50"},
      {"File_Formats", "JPEG_Quality", "0x10", SettingRead::Rejected, "50"},
      {"File_Formats", "JPEG_Quality", "1e3", SettingRead::Rejected, "50"},
      {"File_Formats", "JPEG_Quality", "99999999999", SettingRead::Rejected, "50"},
      {"File_Formats", "JPEG_Quality", "", SettingRead::Rejected, "50"},
      {"Globals", "CRed", "0", SettingRead::Taken, "0"},
      {"Globals", "CRed", "-3", SettingRead::Clamped, "1"},
      {"Globals", "CRed", "on", SettingRead::Rejected, "1"},
      {"Colors", "FPick", "255", SettingRead::Taken, "255"},
      {"Colors", "FPick", "-1", SettingRead::Rejected, "16777215"},
      {"Colors", "FPick", "16777216", SettingRead::Rejected, "16777215"},
      {"Directory", "ImageUser", "/home/me/params", SettingRead::Taken, "/home/me/params"},
      {"Directory", "ImageUser", "", SettingRead::Rejected, "/data/userdef"},
      {"Misc", "Note", "", SettingRead::Taken, ""},
      {"Misc", "Note", "tab\there", SettingRead::Rejected, ""},
      {"Misc", "Note", "escaped line\\nbreak", SettingRead::Rejected, ""},
      {"Misc", "Note", "bell\x07", SettingRead::Rejected, ""},
      {"Misc", "Note",
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       SettingRead::Taken, QStringLiteral("Grüße")},
      {"Misc", "Note", "no \xC3 UTF-8", SettingRead::Rejected, ""},
      {"Misc", "Note", longText, SettingRead::Rejected, ""},
      {"Misc", "Note", longText.left(kMaxSettingText), SettingRead::Taken,
       QString(longText.left(kMaxSettingText))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.stored.left(40).toStdString());
    Fields f;
    // Each case is a one-key file, so every other binding reports Missing and at most one issue
    // appears.
    const QByteArray file = "[" + QByteArray(c.section) + "]\n" + c.key + "=" + c.stored + "\n";
    const SettingsLoadReport report = f.registry.loadBytes(file);
    const auto keys = f.registry.describe();
    const auto it = std::find_if(keys.begin(), keys.end(),
                                 [&](const SettingDescription& d) { return d.key == c.key; });
    ASSERT_NE(it, keys.end());
    EXPECT_EQ(it->value, c.value);
    EXPECT_EQ(report.outcomes[std::size_t(it - keys.begin())], c.outcome);
    if (c.outcome == SettingRead::Taken) {
      EXPECT_TRUE(report.issues.empty());
      continue;
    }
    ASSERT_EQ(report.issues.size(), 1u);
    EXPECT_EQ(report.issues[0].key, c.key);
    EXPECT_EQ(report.issues[0].outcome, c.outcome);
    // original holds the text as IniFile parses it, so it is compared with the parser's value, not
    // the raw bytes.
    EXPECT_EQ(report.issues[0].original, IniFile::parse(file).value(c.section, c.key));
    EXPECT_EQ(report.issues[0].used, c.value);
    // A single issue is enough to make a read file damaged.
    EXPECT_TRUE(report.damaged());
  }
}

TEST(SettingsRegistry, DescribesEveryBindingsRange) {
  Fields f;
  f.sizeVary = 0.2;
  const std::vector<SettingDescription> keys = f.registry.describe();
  ASSERT_EQ(keys.size(), f.registry.keyCount());
  // index is the registration position. The refused lists show that allows() wants the exact
  // written form, so " 7", "+7" and "07" fail although readInteger would take them.
  const struct {
    std::size_t index;
    const char* key;
    const char* range;
    const char* value;
    std::vector<const char*> allowed, refused;
  } rows[] = {
      {0, "Style", "0..7", "1", {"0", "7"}, {"8", "-1", " 7", "+7", "07", "x"}},
      {2, "CRed", "0 or 1", "1", {"0", "1"}, {"2", "true"}},
      {5, "Sizevary", "0..100", "20", {"100"}, {"101"}},
      {6, "FPick", "colour 0..16777215", "16777215", {"0"}, {"16777216", "-1"}},
      {7, "ImageUser", "text, not empty", "/data/userdef", {"x"}, {"", "a\nb"}},
      {8, "Note", "text", "", {"", "a b"}, {"a\x01"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    const SettingDescription& d = keys[row.index];
    EXPECT_EQ(d.key, row.key);
    EXPECT_EQ(d.range.describe(), row.range);
    EXPECT_EQ(d.value, row.value);
    // Whatever the writer gives now must pass its own range.
    EXPECT_TRUE(d.range.allows(d.value));
    for (const char* text : row.allowed)
      EXPECT_TRUE(d.range.allows(QString::fromUtf8(text))) << text;
    for (const char* text : row.refused)
      EXPECT_FALSE(d.range.allows(QString::fromUtf8(text))) << text;
  }
  const SettingRange gif = SettingRange::choice({"GIF89a", "GIF87a"});
  EXPECT_TRUE(gif.allows("GIF87a"));
  // Choice matching is case-sensitive.
  EXPECT_FALSE(gif.allows("gif87a"));
  EXPECT_EQ(gif.describe(), "GIF89a or GIF87a");
}

// Only what the writer itself gives back byte for byte is a clean file.
TEST(SettingsRegistry, TellsWhetherTheFileWritesBackUnchanged) {
  Fields written;
  written.style = 4;
  IniFile ini;
  written.registry.save(ini);
  const QByteArray clean = ini.serialise();
  EXPECT_TRUE(Fields().registry.loadBytes(clean).exact);
  EXPECT_FALSE(Fields().registry.loadBytes(clean).damaged());

  // Each variant keeps every value but changes bytes around them, so the report is neither exact
  // nor undamaged, yet lists no issue.
  const QByteArray changed[] = {
      "\xEF\xBB\xBF" + clean,         QByteArray(clean).replace("\n", "\r\n"),
      "; a comment\n" + clean,        clean + "junk line\n",
      clean + "[Brushes]\nStyle=5\n",  // a second section of the name
      "orphan=1\n" + clean,           QByteArray(clean).replace("Style=4", "Style = 4"),
  };
  for (const QByteArray& text : changed) {
    SCOPED_TRACE(text.left(60).toStdString());
    Fields f;
    const SettingsLoadReport report = f.registry.loadBytes(text);
    EXPECT_FALSE(report.exact);
    EXPECT_TRUE(report.damaged());
    EXPECT_TRUE(report.issues.empty());
    // Only the repeated-section variant holds Style=5, and its later value wins; every other
    // variant reads the written 4.
    EXPECT_EQ(f.style, text.contains("Style=5") ? 5 : 4);  // the last one counts
  }
}

TEST(SettingsRegistry, FilesThatCannotBeUsedKeepEveryDefault) {
  QTemporaryDir tmp;
  using State = SettingsLoadReport::FileState;

  const QString large = tmp.filePath("large.ini");
  QFile file(large);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The first key would fit, but the padding pushes the file past kMaxSettingsFileSize, so nothing
  // is parsed and Style stays 1.
  file.write("[Brushes]\nStyle=3\n" + QByteArray(kMaxSettingsFileSize, ';'));
  file.close();
  Fields big;
  const SettingsLoadReport tooLarge = big.registry.loadFile(large);
  EXPECT_EQ(tooLarge.file, State::TooLarge);
  EXPECT_TRUE(tooLarge.damaged());
  EXPECT_EQ(big.style, 1);

  const QString folder = tmp.filePath("folder.ini");
  // A folder named like the file reads as Unreadable. It is not damaged, and saveFile refuses to
  // write, so inside is left in place.
  ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
  Fields blocked;
  const SettingsLoadReport unreadable = blocked.registry.loadFile(folder);
  EXPECT_EQ(unreadable.file, State::Unreadable);
  EXPECT_FALSE(unreadable.error.isEmpty());
  EXPECT_FALSE(unreadable.damaged());
  QString error;
  EXPECT_FALSE(blocked.registry.saveFile(folder, &error));
  // The message is saveFile's own wording around the system's reason.
  EXPECT_TRUE(error.contains("cannot be read")) << error.toStdString();
  EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());

  Fields none;
  const SettingsLoadReport missing = none.registry.loadFile(tmp.filePath("none.ini"));
  EXPECT_EQ(missing.file, State::Missing);
  EXPECT_FALSE(missing.damaged());
  // With no file, every binding reports Missing, so the count equals keyCount().
  EXPECT_EQ(missing.count(SettingRead::Missing), int(none.registry.keyCount()));
}

}  // namespace
}  // namespace q24
