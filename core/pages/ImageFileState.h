#pragma once

#include <QString>
#include <functional>

#include "core/pages/RecentFiles.h"
#include "core/pages/imagefiles/Codec.h"

namespace q24 {

class App;
class SettingsRegistry;
struct MiscSettings;

// What the image-file commands keep for the whole run.
struct ImageFileState {
  // The image writer's parameters as stored under "File_Formats" and edited
  // by the preferences: what "Save As..." and pages made in memory write with.
  imagefiles::FormatParameters formatParameters;
  RecentFiles recent;
  // The scanner "Select source..." chose (a SANE device name); empty means
  // the first one found.
  QString scannerDevice;
  // Multi-frame files (an AVI, a GIF or TIFF of several pictures) open as a
  // sequence through this, on a page whose planes are released: 0 when the
  // page took the file, below 0 when it cannot (the reason in status panel
  // 0). Unset, such a file opens its first frame as a plain page.
  std::function<int(App&, const QString& fileName)> openAsSequence;
};

// "File_Formats" (clamped to what each format allows) and the recent-file
// list ("MRU Items", sized by "RUF_Value" once it has been read).
void registerImageFileKeys(SettingsRegistry& registry, ImageFileState& state,
                           const MiscSettings& misc);

}  // namespace q24
