#include "core/settings/SettingsRegistry.h"

#include "core/settings/IniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace q24 {
namespace {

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

  SettingsRegistry registry;

  Fields() {
    registry.addInt("Brushes", "Style", &style, 0, 7);
    registry.addInt("File_Formats", "JPEG_Quality", &quality, 0, 100);
    registry.addBool("Globals", "CRed", &red);
    registry.addBool("View", "VPTabs", &tabs);
    registry.addString("File_Formats", "GIF_Version", &gifVersion);
    registry.addCustom(
        "Brushes", "Sizevary", [this] { return QString::number(std::ceil(sizeVary * 100)); },
        [this](const std::optional<QString>& text) {
          if (const auto percent = text ? parseSettingInt(*text) : std::nullopt)
            sizeVary = *percent / 100.0;
        });
  }
};

IniFile iniOf(std::initializer_list<std::array<const char*, 3>> values) {
  IniFile ini;
  for (const auto& [section, key, value] : values) ini.setValue(section, key, value);
  return ini;
}

TEST(SettingsRegistry, MissingAndMalformedValuesKeepTheDefaults) {
  Fields f;
  f.style = 3;  // the default is whatever the field holds before the load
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

  EXPECT_EQ(ini.sectionNames(), QStringList({"Brushes", "File_Formats", "Globals", "View"}));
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
  ASSERT_TRUE(earlier.save(path));

  Fields f;
  f.registry.loadFile(path);
  EXPECT_EQ(f.style, 2);
  f.style = 6;
  ASSERT_TRUE(f.registry.saveFile(path));

  IniFile after;
  ASSERT_TRUE(after.load(path));
  EXPECT_EQ(after.value("MRU Items", "Item 1"), "/pictures/cat.png");
  EXPECT_EQ(after.value("Brushes", "Style"), "6");

  Fields firstRun;
  firstRun.registry.loadFile(tmp.filePath("none.ini"));
  EXPECT_EQ(firstRun.style, 1);
}

}  // namespace
}  // namespace q24
