#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/macros/StepRecord.h"

namespace q24 {

class App;

// The macro in its stored form: 64 records of 173 little-endian words. Word 0
// of record 0 is the number of records in use (the steps plus one; 0 and 1
// mean empty); records 1..63 are the steps in playing order. ".QST" files hold
// this table after their description.
inline constexpr int kMacroRecords = 64;
inline constexpr int kMacroMaxSteps = kMacroRecords - 1;
inline constexpr std::size_t kMacroTableBytes = kMacroRecords * kStepRecordBytes;
static_assert(kMacroTableBytes == 44288);

using MacroTableBytes = std::array<std::uint8_t, kMacroTableBytes>;

// The macro the main window keeps for the whole run (empty at start-up).
struct MacroState {
  MacroTableBytes table{};
  // What ".QST" files are written from and read into; a read is checked here
  // before anything reaches `table`.
  MacroTableBytes staging{};
  // The grid's selected step (1..steps); Replace and Delete act on it.
  int selectedStep = 1;
};

// The window's play buttons: "Image" (0), "Contour" (16), "Mask" (17).
inline constexpr int kMacroPlayImage = 0;
inline constexpr int kMacroPlayContour = 16;
inline constexpr int kMacroPlayMask = 17;

// Whether Add and Replace record steps of `category` (interactive
// categories and Ornaments are not recorded).
bool macroRecordable(int category);

// The number of steps (0..63).
int macroStepCount(const MacroTableBytes& table);
// Step 1..steps as stored.
std::span<const std::uint8_t, kStepRecordBytes> macroStep(const MacroTableBytes& table, int step);

// AddAct_btnClick, tags 0..3. Add appends the current category's step
// (refused at 63 steps with a status note); Replace overwrites the selected
// step (on an empty macro it adds the first). Both start from a zeroed record
// and do nothing for categories that are not recorded. Delete removes the
// selected step; Clear asks first (message 34). True when the macro changed.
bool macroAdd(App& app);
bool macroReplace(App& app);
bool macroDelete(App& app);
bool macroClear(App& app);
// The grid's selection (clamped to the steps).
void macroSelect(App& app, int step);

// One grid row: the cells from column 0 (category, text A, text B, then the
// fields in word order) and, for each cell, the name of what it shows.
struct MacroGridRow {
  QStringList cells;
  QStringList tips;
};
// The grid's rows below the header: one per step, or one row "Empty".
std::vector<MacroGridRow> macroGridRows(const MacroTableBytes& table);
// The header row ("Action", "Method", the rest blank).
QStringList macroGridHeader();
inline constexpr int kMacroGridColumns = 12;

// The ".QST" files' descriptions, after a fresh listing of the folder, in the
// order Load takes them.
QStringList macroFileDescriptions(App& app);

// What a ".QST" file held. `steps` lists the steps kept; `notes` one text per
// step dropped (also shown in status panel 0).
struct MacroFileCheck {
  bool valid = false;  // false: the step count is impossible, nothing is used
  MacroTableBytes table{};
  QStringList notes;
};
// The checks a read table passes before it becomes the macro: the count
// within 0..64; per step a recorded category, choices within their lists,
// finite doubles (whole-number ones within 32 bits). Steps failing are
// dropped, the rest close up in order. Steps of categories not built yet are
// kept as they are.
MacroFileCheck checkMacroTable(std::span<const std::uint8_t, kMacroTableBytes> bytes);

// ScriptLSClick tag 0: the file at `index` of the ".QST" list replaces the
// macro when it checks out (message 30 for a file of the wrong size or an
// impossible count). True when the macro was replaced.
bool macroLoad(App& app, int index);
// ScriptLSClick tag 1: the user-file save dialog for ".QST" files, then a
// fresh listing. True when saved.
bool macroSave(App& app);

// Execute_btnClick: every step in turn on the image (tag 0, through the view's
// selection when there is one), through the contour (16) or the mask (17), as
// one undo step. The current category, the blocks, the view popup, apply
// enabled and undo saving are as before afterwards. Esc in a step's progress
// line ends that step and the run.
void macroPlay(App& app, int tag);

// A double click on grid row `step`: its category becomes the current one
// and its panel shows the step's values (the image is untouched), so Replace
// then edits that step. False for a step that cannot be shown (a category not
// built yet or a record that does not decode).
bool macroShowStep(App& app, int step);

// Tag 204 "Macros...": shows the macro window (made when it does not exist).
void openMacroWindow(App& app);

// Registers the table as the ".QST" block of the user files.
void registerMacroFiles(App& app);

}  // namespace q24
