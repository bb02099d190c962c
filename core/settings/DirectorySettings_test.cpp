/*
 * Loads and saves the folder settings through a real SettingsRegistry and IniFile to check the
 * defaults, the Browse fallback and the order of written keys.
 */
#include "core/settings/DirectorySettings.h"

#include "core/settings/IniFile.h"
#include "core/settings/SettingsRegistry.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

constexpr char kProgramFolder[] = "/home/u/.local/share/Quorvia_24/";

// Each load starts from fresh defaults and a new registry, so no values carry over between loads.
DirectorySettings loadDirectories(const IniFile& ini) {
  DirectorySettings dirs = defaultDirectories(kProgramFolder);
  SettingsRegistry registry;
  registerDirectoryKeys(registry, dirs);
  registry.load(ini);
  return dirs;
}

TEST(DirectorySettings, DefaultsHangBelowTheProgramFolder) {
  const DirectorySettings dirs = loadDirectories(IniFile{});
  const QString p = kProgramFolder;
  EXPECT_EQ(dirs.imageOpen, p);
  EXPECT_EQ(dirs.imageSave, p);
  EXPECT_EQ(dirs.imageUser, p + "userdef");
  EXPECT_EQ(dirs.tutorHtml, p + "htmtutor");
  EXPECT_EQ(dirs.tiles, p + "tiles");
  EXPECT_EQ(dirs.textures, p + "textures");
  EXPECT_EQ(dirs.browse, p);
  EXPECT_EQ(dirs.psPlugDir, p);
}

TEST(DirectorySettings, MissingBrowseTakesTheImageOpenJustRead) {
  IniFile ini;
  ini.setValue("Directory", "ImageOpen", "/photos");
  EXPECT_EQ(loadDirectories(ini).browse, "/photos");

  // Once Browse is present in the file, its own value wins over ImageOpen.
  ini.setValue("Directory", "Browse", "/slides");
  EXPECT_EQ(loadDirectories(ini).browse, "/slides");
}

TEST(DirectorySettings, WritesEveryFolderInItsOrder) {
  DirectorySettings dirs = defaultDirectories(kProgramFolder);
  dirs.browse = "/b";
  SettingsRegistry registry;
  registerDirectoryKeys(registry, dirs);
  IniFile ini;
  registry.save(ini);
  // Keys come out in registration order, with Browse before Psplugdir.
  EXPECT_EQ(ini.keys("Directory"), QStringList({"ImageOpen", "ImageSave", "ImageUser", "TutorHtml",
                                                "Tiles", "Textures", "Browse", "Psplugdir"}));
  EXPECT_EQ(ini.value("Directory", "Browse"), "/b");
}

}  // namespace
}  // namespace q24
