#pragma once

#include <QString>

namespace q24 {

class SettingsRegistry;

// The stored folders (section "Directory"). Folders use '/'.
struct DirectorySettings {
  QString imageOpen;  // initial folder of the open-image dialog
  QString imageSave;  // initial folder of the save-image dialog
  QString imageUser;  // user-defined parameter files
  QString tutorHtml;  // tutorial pages
  QString tiles;      // background tiles
  QString textures;
  QString browse;     // initial folder of the browser
  QString psPlugDir;  // filter plug-ins
};

// The built-in folders below the program's folder, given with its trailing '/'
// (dataHomeDir() in the program).
DirectorySettings defaultDirectories(const QString& programFolder);

// "Browse" missing from the file takes the "ImageOpen" just read. An empty
// folder keeps the default, as an empty one would mean the working folder.
void registerDirectoryKeys(SettingsRegistry& registry, DirectorySettings& dirs);

}  // namespace q24
