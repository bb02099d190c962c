/*
 * Loads and saves brush files through the user-files store. The registered block exposes two byte
 * buffers in BrushState: a save fills them from the current brush, and a load fills them from the
 * file. loadBrushFile then decodes, clamps and applies them as one whole pair.
 */
#include "core/paint/brush/BrushFiles.h"

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/paint/brush/BrushModel.h"

namespace q24 {
namespace {

constexpr int kInvalidFileMessage = 30;
const QString kBrushExtension = QStringLiteral(".QBR");

}  // namespace

void registerBrushFileBlock(UserFiles& files, BrushState& brush) {
  files.setBlock(kUserKindBrush, [&brush] {
    // Refreshed on every use: a save writes these bytes, a load overwrites them.
    storeBrushRecord(brush.current.record, brush.fileRecord);
    storeKindRecord(brush.current.kinds, brush.fileKinds);
    // The spans point into BrushState, so the brush must outlive this registration. The record
    // buffer comes before the kind buffer, which is their order in the file after the description.
    return std::vector<std::span<std::uint8_t>>{brush.fileRecord, brush.fileKinds};
  });
}

QStringList brushFileDescriptions(const App& app) {
  return app.userFiles.descriptions(kUserKindBrush);
}

QString loadBrushFile(App& app, const QString& path) {
  const QString description = app.userFiles.loadPath(path, true);
  // Both sentinel results return before the buffers are decoded, so a failed load leaves the
  // current brush untouched.
  if (description == QLatin1String(UserFiles::kMissing)) return description;
  if (description == QLatin1String(UserFiles::kInvalid)) {
    app.showMsg(kInvalidFileMessage);
    return description;
  }
  // Both records are decoded and clamped in a local pair and assigned in one step, so a partly
  // loaded brush never becomes current.
  BrushPair loaded{loadBrushRecord(app.brush.fileRecord), loadKindRecord(app.brush.fileKinds)};
  clampBrushPair(loaded);
  // The merge's working values belong to the running program, not to the file.
  loaded.record.bumpOffset = app.brush.current.record.bumpOffset;
  loaded.record.bumpStrength = app.brush.current.record.bumpStrength;
  app.brush.current = loaded;
  return description;
}

QString loadBrushFileAt(App& app, int index) {
  const QStringList paths = app.userFiles.files(kUserKindBrush);
  // An index outside the last scan's list gives an empty string and loads nothing.
  if (index < 0 || index >= paths.size()) return {};
  return loadBrushFile(app, paths[index]);
}

bool saveBrushFile(App& app, const QString& name, const QString& description) {
  const UserFiles::SaveResult result = app.userFiles.save(name, description, kBrushExtension);
  // The rescan runs whether or not the save succeeded, and only a Saved result counts as success.
  app.userFiles.scan();
  return result == UserFiles::SaveResult::Saved;
}

bool runBrushSaveDialog(App& app) {
  // The kind is set before the dialog opens so that its OK saves a brush file.
  app.shell.userSaveKind = kUserKindBrush;
  return app.showDialog(kUserSaveDialog);
}

}  // namespace q24
