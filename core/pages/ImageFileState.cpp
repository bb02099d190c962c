#include "core/pages/ImageFileState.h"

#include <memory>

#include "core/settings/MiscSettings.h"
#include "core/settings/SettingsRegistry.h"

namespace q24 {

void registerImageFileKeys(SettingsRegistry& registry, ImageFileState& state,
                           const MiscSettings& misc) {
  const QString section = QStringLiteral("File_Formats");
  imagefiles::FormatParameters& p = state.formatParameters;
  registry.addInt(section, QStringLiteral("BMP_Compression"), &p.bmpCompression, 0, 1);
  registry.addInt(section, QStringLiteral("BMP_Version"), &p.bmpVersion, 0, 3);
  registry.addCustom(
      section, QStringLiteral("GIF_Version"), [&p] { return p.gifVersion; },
      [&p](const std::optional<QString>& text) {
        if (!text) return;
        // Only the two versions exist; anything else reads as the newer one.
        p.gifVersion = text->trimmed().compare(QLatin1String("GIF87a"), Qt::CaseInsensitive) == 0
                           ? QStringLiteral("GIF87a")
                           : QStringLiteral("GIF89a");
      });
  registry.addBool(section, QStringLiteral("GIF_Interlaced"), &p.gifInterlaced);
  registry.addBool(section, QStringLiteral("GIF_Transparent"), &p.gifTransparent);
  registry.addInt(section, QStringLiteral("JPEG_ColorSpace"), &p.jpegColorSpace, 0, 4);
  registry.addInt(section, QStringLiteral("JPEG_DCTMethod"), &p.jpegDctMethod, 0, 2);
  registry.addBool(section, QStringLiteral("JPEG_OptimalHuffman"), &p.jpegOptimalHuffman);
  registry.addBool(section, QStringLiteral("JPEG_Progressive"), &p.jpegProgressive);
  registry.addInt(section, QStringLiteral("JPEG_Quality"), &p.jpegQuality, 1, 100);
  registry.addInt(section, QStringLiteral("JPEG_Smooth"), &p.jpegSmooth, 0, 100);
  registry.addInt(section, QStringLiteral("PCX_Compression"), &p.pcxCompression, 0, 1);
  registry.addInt(section, QStringLiteral("PCX_Version"), &p.pcxVersion, 1, 5);
  registry.addInt(section, QStringLiteral("TIFF_Compression"), &p.tiffCompression, 0, 9);
  registry.addBool(section, QStringLiteral("PNG_Interlaced"), &p.pngInterlaced);
  registry.addInt(section, QStringLiteral("PNG_Compression"), &p.pngCompression, 0, 9);
  registry.addInt(section, QStringLiteral("PNG_Filter"), &p.pngFilter, 0, 5);

  // The list keeps RecentFiles::kMaxCapacity slots; unused ones are written
  // empty.
  const QString mru = QStringLiteral("MRU Items");
  auto loaded = std::make_shared<QStringList>();
  for (int i = 0; i < RecentFiles::kMaxCapacity; ++i) {
    registry.addCustom(
        mru, QStringLiteral("File%1").arg(i + 1),
        [&state, i] { return i < state.recent.count() ? state.recent.entries().at(i) : QString(); },
        [loaded, i](const std::optional<QString>& text) {
          if (i == 0) loaded->clear();
          if (text) loaded->append(*text);
        });
  }
  registry.addAfterLoad([&state, &misc, loaded] {
    state.recent.setCapacity(misc.recentFileCount);
    state.recent.setEntries(*loaded);
  });
}

}  // namespace q24
