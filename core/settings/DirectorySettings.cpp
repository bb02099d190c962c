/*
 * Gives the built-in folder defaults below the program's folder and binds each folder field to a
 * key of the "Directory" section, registered in the order in which they are written.
 */
#include "core/settings/DirectorySettings.h"

#include "core/settings/SettingsRegistry.h"

namespace q24 {

// Subfolder names are appended directly, so programFolder must end in '/'; a folder "/x/" gives
// "/x/tiles".
DirectorySettings defaultDirectories(const QString& programFolder) {
  const QString& p = programFolder;
  return {
      .imageOpen = p,
      .imageSave = p,
      .imageUser = p + QLatin1String("userdef"),
      .tutorHtml = p + QLatin1String("htmtutor"),
      .tiles = p + QLatin1String("tiles"),
      .textures = p + QLatin1String("textures"),
      .browse = p,
      .psPlugDir = p,
  };
}

void registerDirectoryKeys(SettingsRegistry& registry, DirectorySettings& dirs) {
  const QString section = QStringLiteral("Directory");
  // An empty folder would mean the working folder: it keeps the default.
  constexpr bool kMayBeEmpty = false;
  registry.addString(section, QStringLiteral("ImageOpen"), &dirs.imageOpen, kMayBeEmpty);
  registry.addString(section, QStringLiteral("ImageSave"), &dirs.imageSave, kMayBeEmpty);
  registry.addString(section, QStringLiteral("ImageUser"), &dirs.imageUser, kMayBeEmpty);
  registry.addString(section, QStringLiteral("TutorHtml"), &dirs.tutorHtml, kMayBeEmpty);
  registry.addString(section, QStringLiteral("Tiles"), &dirs.tiles, kMayBeEmpty);
  registry.addString(section, QStringLiteral("Textures"), &dirs.textures, kMayBeEmpty);
  // A custom reader, so that a missing Browse falls back to imageOpen as it stands at that moment;
  // ImageOpen is registered earlier and has already been read.
  registry.addCustom(
      section, QStringLiteral("Browse"), SettingRange::text(kMayBeEmpty),
      [&dirs] { return dirs.browse; },
      [&dirs](const std::optional<QString>& text) {
        dirs.browse = text.value_or(dirs.imageOpen);
        // Missing tells the registry that the key was absent from the file.
        return text ? SettingRead::Taken : SettingRead::Missing;
      });
  registry.addString(section, QStringLiteral("Psplugdir"), &dirs.psPlugDir, kMayBeEmpty);
}

}  // namespace q24
