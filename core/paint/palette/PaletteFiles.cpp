/*
 * Connects the palette to the user-files store and the reset groups, and loads and saves palette
 * files. Registration ties the palette kind to palette.fileBlock, which is refilled from the
 * records each time the block is asked for. It also makes the reset group restore the default
 * ramp, the Default choice and the Linear fall. Loading decodes that same block into the records,
 * but only after the store reports neither failure.
 */
#include "core/paint/palette/PaletteFiles.h"

#include "core/app/App.h"
#include "core/app/Dialogs.h"

namespace q24 {
namespace {

constexpr int kInvalidFileMessage = 30;
constexpr int kGradientResetGroup = kGradientDialog;
const QString kPaletteExtension = QStringLiteral(".QXP");

}  // namespace

void useDefaultPalette(PaletteState& palette) {
  fillDefaultPalette(palette.records);
  palette.choice = 0;
  // Clearing the path along with the choice leaves the palette naming no file.
  palette.chosenFile.clear();
}

void registerPaletteRecords(App& app) {
  PaletteState& palette = app.palette;
  app.userFiles.setBlock(kUserKindPalette, [&palette] {
    // Encoded at each call, so a save writes the records as they are at that moment.
    storePalette(palette.records, palette.fileBlock);
    return std::vector<std::span<std::uint8_t>>{palette.fileBlock};
  });
  app.resetGroups.registerGroup(kGradientResetGroup, [&palette] {
    useDefaultPalette(palette);
    palette.fall = PaletteFall::Linear;
  });
}

QStringList paletteFileDescriptions(const App& app) {
  return app.userFiles.descriptions(kUserKindPalette);
}

QString loadPaletteFile(App& app, const QString& path) {
  const QString description = app.userFiles.loadPath(path, true);
  // Both failure returns leave the records untouched; only the wrong-size case also shows message
  // 30.
  if (description == QLatin1String(UserFiles::kMissing)) return description;
  if (description == QLatin1String(UserFiles::kInvalid)) {
    app.showMsg(kInvalidFileMessage);
    return description;
  }
  PaletteRecords loaded = loadPalette(app.palette.fileBlock);
  // The top byte of each colour value is dropped, and set() rebuilds the record from the remaining
  // 24 bits.
  for (ColorRecord& color : loaded) color.set(color.windows & 0xFFFFFFu);
  // The whole array is assigned at once, after all 257 records are decoded.
  app.palette.records = loaded;
  return description;
}

bool savePaletteFile(App& app, const QString& name, const QString& description) {
  const UserFiles::SaveResult result = app.userFiles.save(name, description, kPaletteExtension);
  // The lists are rescanned even when the save failed, so they match the folder either way.
  app.userFiles.scan();
  return result == UserFiles::SaveResult::Saved;
}

bool runPaletteSaveDialog(App& app) {
  // The save dialog learns from the shell which kind of file it is writing.
  app.shell.userSaveKind = kUserKindPalette;
  return app.showDialog(kUserSaveDialog);
}

}  // namespace q24
