/*
 * Tests that read image-file settings from an IniFile through a fresh SettingsRegistry. They check
 * that defaults hold, that out-of-range or unreadable format values are brought into range, and
 * that the recent-file list round-trips through a save and is cut to RUF_Value. A last test covers
 * RecentFiles ordering and display names on their own.
 */
#include "core/pages/ImageFileState.h"

#include <gtest/gtest.h>

#include "core/settings/IniFile.h"
#include "core/settings/MiscSettings.h"
#include "core/settings/SettingsRegistry.h"

namespace q24 {
namespace {

struct Loaded {
  ImageFileState state;
  MiscSettings misc;
};

// Image-file keys are registered before misc keys. RUF_Value can still size the recent list
// because that list is installed in the after-load step rather than while keys are read.
std::unique_ptr<Loaded> load(const IniFile& ini) {
  auto loaded = std::make_unique<Loaded>();
  SettingsRegistry registry;
  registerImageFileKeys(registry, loaded->state, loaded->misc);
  registerMiscKeys(registry, loaded->misc);
  registry.load(ini);
  return loaded;
}

TEST(ImageFileState, FormatKeysKeepTheirDefaultsAndAreClamped) {
  const auto defaults = load(IniFile{});
  EXPECT_EQ(defaults->state.formatParameters, imagefiles::FormatParameters{});

  // Each row gives a stored text and the value the field must end with. "abc" keeps the default of
  // 50, and numbers outside a field's range land on the nearest bound, as 0 gives 1 for
  // JPEG_Quality.
  const struct {
    const char* key;
    const char* stored;
    int imagefiles::FormatParameters::*field;
    int expected;
  } cases[] = {
      {"JPEG_Quality", "abc", &imagefiles::FormatParameters::jpegQuality, 50},
      {"JPEG_Quality", "0", &imagefiles::FormatParameters::jpegQuality, 1},
      {"JPEG_Quality", "250", &imagefiles::FormatParameters::jpegQuality, 100},
      {"JPEG_ColorSpace", "9", &imagefiles::FormatParameters::jpegColorSpace, 4},
      {"BMP_Version", "-3", &imagefiles::FormatParameters::bmpVersion, 0},
      {"PCX_Version", "0", &imagefiles::FormatParameters::pcxVersion, 1},
      {"TIFF_Compression", "5", &imagefiles::FormatParameters::tiffCompression, 5},
      {"PNG_Compression", "12", &imagefiles::FormatParameters::pngCompression, 9},
      {"PNG_Filter", "7", &imagefiles::FormatParameters::pngFilter, 5},
  };
  // A fresh IniFile per case, so each load differs from the defaults in one key only.
  for (const auto& c : cases) {
    IniFile ini;
    ini.setValue("File_Formats", c.key, c.stored);
    EXPECT_EQ(load(ini)->state.formatParameters.*c.field, c.expected) << c.key << "=" << c.stored;
  }
  IniFile ini;
  // The lowercase spelling is matched without regard to case and stored as "GIF87a".
  ini.setValue("File_Formats", "GIF_Version", "gif87a");
  ini.setValue("File_Formats", "JPEG_Progressive", "1");
  const auto read = load(ini);
  EXPECT_EQ(read->state.formatParameters.gifVersion, "GIF87a");
  EXPECT_TRUE(read->state.formatParameters.jpegProgressive);
}

TEST(ImageFileState, RecentFilesSurviveASaveAndAreCutToRufValue) {
  IniFile written;
  {
    Loaded source;
    source.state.recent.setCapacity(10);
    // Six paths are added with capacity 10, newest first, so File1 holds /pictures/6.png.
    for (int i = 1; i <= 6; ++i) source.state.recent.add(QStringLiteral("/pictures/%1.png").arg(i));
    SettingsRegistry registry;
    registerImageFileKeys(registry, source.state, source.misc);
    registry.save(written);
  }
  EXPECT_EQ(written.value("MRU Items", "File1"), "/pictures/6.png");
  // RUF_Value 3 cuts the six loaded entries to the three newest.
  written.setValue("Misc_Params", "RUF_Value", "3");
  const auto read = load(written);
  EXPECT_EQ(read->state.recent.entries(),
            (QStringList{"/pictures/6.png", "/pictures/5.png", "/pictures/4.png"}));
}

TEST(RecentFiles, NewestFirstWithoutRepeatsAndShortNames) {
  RecentFiles recent;
  recent.setCapacity(2);
  recent.add("/a.png");
  recent.add("/b.png");
  // Adding /a.png again moves it to the front instead of keeping a second copy.
  recent.add("/a.png");
  EXPECT_EQ(recent.entries(), (QStringList{"/a.png", "/b.png"}));
  // With capacity 2, the new /c.png pushes out the oldest entry, /b.png.
  recent.add("/c.png");
  EXPECT_EQ(recent.entries(), (QStringList{"/c.png", "/a.png"}));
  const QString longName = QStringLiteral("/") + QString(80, QLatin1Char('x')) + ".png";
  recent.add(longName);
  // An 82-character path is shown by its first 50 characters. An index past the list, as 5 here,
  // gives an empty string.
  EXPECT_EQ(recent.displayName(0), longName.left(50));
  EXPECT_EQ(recent.displayName(5), QString());
}

}  // namespace
}  // namespace q24
