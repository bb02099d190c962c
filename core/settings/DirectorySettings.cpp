#include "core/settings/DirectorySettings.h"

#include "core/settings/SettingsRegistry.h"

namespace q24 {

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
  registry.addString(section, QStringLiteral("ImageOpen"), &dirs.imageOpen);
  registry.addString(section, QStringLiteral("ImageSave"), &dirs.imageSave);
  registry.addString(section, QStringLiteral("ImageUser"), &dirs.imageUser);
  registry.addString(section, QStringLiteral("TutorHtml"), &dirs.tutorHtml);
  registry.addString(section, QStringLiteral("Tiles"), &dirs.tiles);
  registry.addString(section, QStringLiteral("Textures"), &dirs.textures);
  registry.addCustom(
      section, QStringLiteral("Browse"), [&dirs] { return dirs.browse; },
      [&dirs](const std::optional<QString>& text) { dirs.browse = text.value_or(dirs.imageOpen); });
  registry.addString(section, QStringLiteral("Psplugdir"), &dirs.psPlugDir);
}

}  // namespace q24
