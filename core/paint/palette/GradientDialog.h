#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

#include "core/paint/palette/Palette.h"

namespace q24 {

class App;

// "Palette Settings...": the palette list, the record being edited and how a
// new colour bends the ramp. The records change at once; the choice only on OK.
//
// The list is "Default" followed by the palette files' descriptions. The
// choice names what the records came from: "Default" (entry or button) or a
// file, which is followed by its path whenever the list is rescanned.
class GradientDialog {
 public:
  static constexpr int kOpeningIndex = 127;
  static constexpr int kNoEntry = -1;

  // Opening: the list, the choice selected; the choice "Default" rebuilds the
  // default ramp, dropping any edits.
  explicit GradientDialog(App& app);

  const QStringList& entries() const { return entries_; }
  // The selected list row, or kNoEntry.
  int selectedEntry() const { return selected_; }

  // The record being edited, and the track position that shows it: the bar
  // has record 255 on its top row.
  int index() const { return index_; }
  int track() const { return 255 - index_; }
  void setIndex(int index);
  void setTrack(int track) { setIndex(255 - track); }
  const ColorRecord& current() const;
  QString redText() const;
  QString greenText() const;
  QString blueText() const;

  PaletteFall fall() const;
  void setFall(PaletteFall fall);

  // The swatch: the colour dialog, then the record at the index takes the
  // colour and the ramp bends to it. False on Cancel.
  bool pickColour();
  // The colour box's double click: the same with the box's colour.
  void applyColour(const ColorRecord& colour);

  // A list click: row 0 rebuilds the default, another row loads its file.
  // False when the file could not be loaded; the records and the selection
  // stay as they were.
  bool clickEntry(int row);
  // "Save Palette": the save dialog, then the list is rescanned and the saved
  // file selected. False when nothing was saved.
  bool savePalette();
  // "Default": the default ramp, no row selected; OK still makes it the choice.
  void useDefault();
  // "OK": what was picked in the dialog becomes the choice.
  void accept();

 private:
  void refreshEntries();
  int rowOfPath(const QString& path) const;

  App& app_;
  QStringList entries_;
  QStringList paths_;  // the files of rows 1.., as of the last scan
  int selected_ = kNoEntry;
  int index_ = kOpeningIndex;
  // Set by a list click, "Default" or a save: the choice OK stores, and the
  // file it names (empty for "Default").
  std::optional<QString> picked_;
};

// "Edit Palette": a copy of the colour values of records 0..255, changed one
// square at a time, copied back on OK only.
class PaletteEditor {
 public:
  static constexpr int kNone = -1;

  explicit PaletteEditor(const PaletteRecords& records);

  std::uint32_t colourOf(int index) const { return colours_[std::size_t(index)]; }
  int selected() const { return selected_; }
  void select(int index);
  // "Color index: n" and "RGB: r, g, b" of the selected square; empty while
  // none is selected.
  QString indexText() const;
  QString rgbText() const;

  // A double click: the colour dialog for the selected square. False on Cancel
  // or when nothing is selected.
  bool pickColour(App& app);
  // "OK": the colour values into records 0..255, their channel bytes rebuilt.
  void copyBack(PaletteRecords& records) const;

 private:
  std::array<std::uint32_t, kPaletteRampSize> colours_{};
  int selected_ = kNone;
};

}  // namespace q24
