/*
 * Fills and applies the picker dialogs for background tiles and textures. The first time a picker
 * is activated, it lists the JPEG files of its folder as thumbnails. It keeps the selected row
 * across rescans by matching the file path. On close it replaces the palette's tile or texture
 * with the selected file, or clears it when nothing is selected or loading fails. runPicker fixes
 * the call order: activate, run the dialog, then close.
 */
#include "core/paint/palette/PatternPicker.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <new>

#include "core/app/App.h"
#include "core/pages/Thumbnails.h"
#include "core/pages/imagefiles/ImageIO.h"

namespace q24 {
namespace {

const QString kMaskTileItem = QStringLiteral("MaskTile");

// The "*.jpg" files of a folder, any case, ordered by name.
QFileInfoList jpegFilesOf(const QDir& dir) {
  QFileInfoList files;
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files))
    if (info.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0) files.append(info);
  // Names are ordered case-folded first, with a plain comparison only to break ties, so names that
  // differ only in case still sort the same way every time.
  std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
    const int folded = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a.fileName() < b.fileName();
  });
  return files;
}

void reportLeftOut(App& app, const QStringList& names, const QString& firstError) {
  if (names.isEmpty()) return;
  // One left-out file is named along with its error; several give the count and the names, without
  // errors.
  if (names.size() == 1)
    app.setStatus(0, QStringLiteral("\"%1\" left out: %2").arg(names.front(), firstError));
  else
    app.setStatus(0, QStringLiteral("%1 pictures left out: %2")
                         .arg(names.size())
                         .arg(names.join(QStringLiteral(", "))));
}

void runPicker(App& app, PatternPicker& picker) {
  picker.activate(app);
  app.ui().runPatternDialog(app, picker);
  picker.close(app);
}

}  // namespace

QString PatternPicker::caption() const {
  return kind_ == PatternKind::Tile ? QStringLiteral("Background Tiles...")
                                    : QStringLiteral("Textures...");
}

QString PatternPicker::folder(const App& app) const {
  return kind_ == PatternKind::Tile ? app.directories.tiles : app.directories.textures;
}

void PatternPicker::activate(App& app) {
  // Only the first activation scans; later openings show the same list until reload is called.
  if (!filled_) reload(app);
}

void PatternPicker::reload(App& app) {
  // Remembered by path so the same file is selected again if it is still readable after the
  // rescan.
  const QString chosenPath = selected_ == kNone ? QString() : entries_[std::size_t(selected_)].path;
  entries_.clear();
  // Cleared before the scan, so every early return leaves an empty list with nothing selected.
  selected_ = kNone;
  filled_ = true;

  const QString path = folder(app);
  const QDir dir(path);
  // An empty name would be the working folder.
  const QFileInfoList files = path.isEmpty() || !dir.exists() ? QFileInfoList() : jpegFilesOf(dir);
  if (files.isEmpty()) {
    app.showMsg(0);
    return;
  }
  app.setCursor(CursorKind::Busy);
  QStringList leftOut;
  QString firstError;
  for (const QFileInfo& info : files) {
    Thumbnail small = readThumbnail(info.absoluteFilePath(), kThumbnailSide);
    if (small.image.isNull()) {
      // Only the first failure's error is kept, for the single-file message.
      if (leftOut.isEmpty()) firstError = small.error;
      leftOut.append(info.fileName());
      continue;
    }
    entries_.push_back(PatternEntry{info.absoluteFilePath(), info.fileName(),
                                    std::move(small.image), small.width, small.height});
    // Matching by path restores the earlier choice even when files before it were added, removed
    // or left out.
    if (entries_.back().path == chosenPath) selected_ = int(entries_.size()) - 1;
  }
  app.setCursor(CursorKind::Default);
  reportLeftOut(app, leftOut, firstError);
}

void PatternPicker::select(int index) {
  // Any index outside the list, negative ones included, clears the selection.
  selected_ = index >= 0 && index < int(entries_.size()) ? index : kNone;
}

void PatternPicker::clear(App& app) {
  selected_ = kNone;
  if (kind_ == PatternKind::Tile) {
    app.palette.tile.clear();
    // With the tile gone, the MaskTile command is disabled.
    app.commands.setEnabled(kMaskTileItem, false);
  } else {
    app.palette.texture.clear();
  }
}

QString PatternPicker::widthText() const {
  return QString::number(selected_ == kNone ? 0 : entries_[std::size_t(selected_)].width);
}

QString PatternPicker::heightText() const {
  return QString::number(selected_ == kNone ? 0 : entries_[std::size_t(selected_)].height);
}

QString PatternPicker::indexText() const {
  return QString::number(selected_);
}

QImage PatternPicker::chosenPicture(int longSide) const {
  if (selected_ == kNone) return {};
  // Read again from the file at the requested size, not taken from the listed thumbnail.
  return readThumbnail(entries_[std::size_t(selected_)].path, longSide).image;
}

void PatternPicker::close(App& app) {
  PaletteState& palette = app.palette;
  const bool tile = kind_ == PatternKind::Tile;
  // Cleared before loading, so an unreadable file or no selection leaves no tile or texture.
  if (tile)
    palette.tile.clear();
  else
    palette.texture.clear();
  bool built = false;
  if (selected_ != kNone) {
    const PatternEntry& entry = entries_[std::size_t(selected_)];
    app.setCursor(CursorKind::Busy);
    imagefiles::LoadResult loaded = imagefiles::loadImageFile(entry.path);
    app.setCursor(CursorKind::Default);
    // A load with no picture or an empty image counts as unreadable: a status line plus message 6.
    if (!loaded.picture || loaded.picture->image.empty()) {
      app.setStatus(0,
                    QStringLiteral("\"%1\" could not be read: %2").arg(entry.name, loaded.error));
      app.showMsg(6);
    } else {
      try {
        // The tile is converted to grey, which may throw std::bad_alloc; the texture takes the
        // loaded image as it is.
        if (tile)
          palette.tile.set(greyTileOf(loaded.picture->image.view()));
        else
          palette.texture.set(std::move(loaded.picture->image));
        built = true;
      } catch (const std::bad_alloc&) {
        app.setStatus(0, QStringLiteral("Not enough memory for \"%1\"").arg(entry.name));
      }
    }
  }
  // Enabled exactly when a new tile was set; the texture side never touches the command.
  if (tile) app.commands.setEnabled(kMaskTileItem, built);
}

void chooseBackgroundTile(App& app) {
  runPicker(app, app.palette.tilePicker);
}

void chooseTexture(App& app) {
  runPicker(app, app.palette.texturePicker);
}

}  // namespace q24
