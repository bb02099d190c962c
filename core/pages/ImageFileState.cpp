/*
 * Registers the image-file settings with a SettingsRegistry. Each entry of the format-setting
 * table becomes one "File_Formats" key, bound through a member pointer to a field of
 * state.formatParameters. A fixed run of "MRU Items" keys carries the recent-file list. Recent
 * entries read from the file go into a shared buffer, not straight into state.recent. An
 * after-load step then sizes the list from misc.recentFileCount and installs the buffered entries.
 * The lambdas keep references to state, misc and the parameters, so these must outlive the
 * registry's use of them.
 */
#include "core/pages/ImageFileState.h"

#include <memory>

#include "core/pages/imagefiles/FormatSettings.h"
#include "core/settings/MiscSettings.h"
#include "core/settings/SettingsRegistry.h"

namespace q24 {

void registerImageFileKeys(SettingsRegistry& registry, ImageFileState& state,
                           const MiscSettings& misc) {
  const QString section = QStringLiteral("File_Formats");
  imagefiles::FormatParameters& p = state.formatParameters;
  for (const imagefiles::FormatSetting& s : imagefiles::formatSettings()) {
    const QString key = QLatin1String(s.name);
    switch (s.kind) {
      case imagefiles::FormatSetting::Kind::Int:
        // The member pointer intField picks which int of p this key reads and writes. min and max
        // are handed over as its range; the tests show, for example, a stored 250 for JPEG_Quality
        // read as 100.
        registry.addInt(section, key, &(p.*s.intField), s.min, s.max);
        break;
      case imagefiles::FormatSetting::Kind::Bool:
        registry.addBool(section, key, &(p.*s.boolField));
        break;
      case imagefiles::FormatSetting::Kind::GifVersion:
        registry.addCustom(
            section, key,
            SettingRange::choice({QStringLiteral("GIF89a"), QStringLiteral("GIF87a")}),
            [&p] { return p.gifVersion; },
            [&p](const std::optional<QString>& text) {
              // A missing key leaves gifVersion at the value it already had.
              if (!text) return SettingRead::Missing;
              // Only the two versions exist; anything else reads as the newer one.
              p.gifVersion =
                  text->trimmed().compare(QLatin1String("GIF87a"), Qt::CaseInsensitive) == 0
                      ? QStringLiteral("GIF87a")
                      : QStringLiteral("GIF89a");
              // Clamped whenever the stored text is not the exact canonical spelling. For example,
              // "gif87a" sets "GIF87a" but reports Clamped.
              return *text == p.gifVersion ? SettingRead::Taken : SettingRead::Clamped;
            });
        break;
    }
  }

  // The list keeps RecentFiles::kMaxCapacity slots; unused ones are written
  // empty. A refused entry is left out.
  const QString mru = QStringLiteral("MRU Items");
  // Shared ownership keeps the buffer alive in both the read lambdas and the after-load step after
  // this function returns.
  auto loaded = std::make_shared<QStringList>();
  for (int i = 0; i < RecentFiles::kMaxCapacity; ++i) {
    registry.addCustom(
        mru, QStringLiteral("File%1").arg(i + 1), SettingRange::text(true),
        [&state, i] { return i < state.recent.count() ? state.recent.entries().at(i) : QString(); },
        [loaded](const std::optional<QString>& text) {
          if (!text) return SettingRead::Missing;
          // Texts are appended in the order the registry reads the keys, empty ones included, and
          // reach setEntries just as read.
          loaded->append(*text);
          return SettingRead::Taken;
        });
  }
  // Capacity is set before entries, so the list is cut to misc.recentFileCount. Clearing the
  // buffer lets a later load start from nothing.
  registry.addAfterLoad([&state, &misc, loaded] {
    state.recent.setCapacity(misc.recentFileCount);
    state.recent.setEntries(*loaded);
    loaded->clear();
  });
}

}  // namespace q24
