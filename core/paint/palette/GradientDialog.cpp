/*
 * Holds the state of the palette chooser over the app's palette state. Row 0 is the built-in
 * default, and each later row is a user palette file, with paths_ one row behind entries_.
 * Choosing a row or a colour changes the palette records at once, while the choice and the chosen
 * file change only in accept(). PaletteEditor edits its own copy of the colours, which reaches the
 * records only through copyBack.
 */
#include "core/paint/palette/GradientDialog.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

#include "core/app/App.h"
#include "core/paint/palette/PaletteFiles.h"

namespace q24 {
namespace {

const QString kDefaultEntry = QStringLiteral("Default");

}  // namespace

// With choice 0 the default palette is put in place first. Otherwise the row is the stored choice
// when no file path is kept, or else the row of that path. A row of 0 or one past the list gives
// kNoEntry.
GradientDialog::GradientDialog(App& app) : app_(app) {
  PaletteState& palette = app_.palette;
  if (palette.choice == 0) useDefaultPalette(palette);
  app_.userFiles.scan();
  refreshEntries();
  if (palette.choice == 0) {
    selected_ = 0;
  } else {
    const int row = palette.chosenFile.isEmpty() ? palette.choice : rowOfPath(palette.chosenFile);
    selected_ = row > 0 && row < int(entries_.size()) ? row : kNoEntry;
  }
}

void GradientDialog::refreshEntries() {
  paths_ = app_.userFiles.files(kUserKindPalette);
  // entries_[0] is the default entry, and paths_[i] belongs to row i + 1.
  entries_ = QStringList{kDefaultEntry} + paletteFileDescriptions(app_);
}

int GradientDialog::rowOfPath(const QString& path) const {
  const qsizetype at = paths_.indexOf(path);
  // The path at index 2 is row 3; a path that is not in the list gives kNoEntry.
  return at < 0 ? kNoEntry : int(at) + 1;
}

void GradientDialog::setIndex(int index) {
  // Any index is kept within 0..255, and current() indexes the records with it.
  index_ = std::clamp(index, 0, 255);
}

const ColorRecord& GradientDialog::current() const {
  return app_.palette.records[std::size_t(index_)];
}

QString GradientDialog::redText() const {
  return QStringLiteral("Red: %1").arg(current().red());
}

QString GradientDialog::greenText() const {
  return QStringLiteral("Green: %1").arg(current().green());
}

QString GradientDialog::blueText() const {
  return QStringLiteral("Blue: %1").arg(current().blue());
}

PaletteFall GradientDialog::fall() const {
  return app_.palette.fall;
}

void GradientDialog::setFall(PaletteFall fall) {
  app_.palette.fall = fall;
}

bool GradientDialog::pickColour() {
  const auto chosen = app_.ui().chooseColor(current());
  if (!chosen) return false;
  applyColour(*chosen);
  return true;
}

void GradientDialog::applyColour(const ColorRecord& colour) {
  PaletteState& palette = app_.palette;
  // Only the low 24 bits of the colour are kept. The entries below this index are then recomputed
  // with the current fall.
  palette.records[std::size_t(index_)].set(colour.windows & 0xFFFFFFu);
  regradientBelow(palette.records, index_, palette.fall);
}

bool GradientDialog::clickEntry(int row) {
  if (row < 0 || row >= int(entries_.size())) return false;
  if (row == 0) {
    fillDefaultPalette(app_.palette.records);
    // An empty picked path, unlike no pick at all, makes accept() set the choice to 0.
    picked_ = QString();
  } else {
    const QString& path = paths_[row - 1];
    const QString description = loadPaletteFile(app_, path);
    // When a file is missing or invalid, the selection and the pick stay as they were.
    if (description == QLatin1String(UserFiles::kMissing) ||
        description == QLatin1String(UserFiles::kInvalid))
      return false;
    picked_ = path;
  }
  selected_ = row;
  return true;
}

bool GradientDialog::savePalette() {
  // The list before the save dialog runs lets the new file be found. If no path is found,
  // rowOfPath("") gives kNoEntry and the pick is kept.
  const QStringList before = paths_;
  if (!runPaletteSaveDialog(app_)) return false;
  refreshEntries();
  // The saved file is the one new to the list or, when it replaced a file of
  // the same name, the one written last.
  QString saved;
  QDateTime newest;
  for (const QString& path : paths_) {
    if (!before.contains(path)) {
      saved = path;
      break;
    }
    const QDateTime written = QFileInfo(path).lastModified();
    if (saved.isEmpty() || written > newest) {
      saved = path;
      newest = written;
    }
  }
  selected_ = rowOfPath(saved);
  if (selected_ != kNoEntry) picked_ = saved;
  return true;
}

void GradientDialog::useDefault() {
  fillDefaultPalette(app_.palette.records);
  // With no row selected but an empty pick, accept() clears the chosen file and sets the choice to
  // 0.
  selected_ = kNoEntry;
  picked_ = QString();
}

void GradientDialog::accept() {
  PaletteState& palette = app_.palette;
  // A pick wins over the selection. Without a pick, only a file row (above 0) updates the choice,
  // and the chosen file is left alone.
  if (picked_) {
    palette.chosenFile = *picked_;
    palette.choice = picked_->isEmpty() ? 0 : rowOfPath(*picked_);
  } else if (selected_ > 0) {
    // The file chosen before, perhaps at another row since the last scan.
    palette.choice = selected_;
  }
}

PaletteEditor::PaletteEditor(const PaletteRecords& records) {
  // Colours are copied masked to 24 bits, so the records stay untouched until copyBack.
  for (std::size_t i = 0; i < kPaletteRampSize; ++i) colours_[i] = records[i].windows & 0xFFFFFFu;
}

void PaletteEditor::select(int index) {
  // An index out of range leaves the previous selection in place.
  if (index >= 0 && index < int(kPaletteRampSize)) selected_ = index;
}

QString PaletteEditor::indexText() const {
  return selected_ == kNone ? QString() : QStringLiteral("Color index: %1").arg(selected_);
}

QString PaletteEditor::rgbText() const {
  if (selected_ == kNone) return {};
  const ColorRecord c = ColorRecord::fromWindows(colourOf(selected_));
  return QStringLiteral("RGB: %1, %2, %3").arg(c.red()).arg(c.green()).arg(c.blue());
}

bool PaletteEditor::pickColour(App& app) {
  if (selected_ == kNone) return false;
  const auto chosen = app.ui().chooseColor(ColorRecord::fromWindows(colourOf(selected_)));
  if (!chosen) return false;
  // Only the editor's copy changes; the records do not.
  colours_[std::size_t(selected_)] = chosen->windows & 0xFFFFFFu;
  return true;
}

void PaletteEditor::copyBack(PaletteRecords& records) const {
  for (std::size_t i = 0; i < kPaletteRampSize; ++i) records[i].set(colours_[i]);
}

}  // namespace q24
