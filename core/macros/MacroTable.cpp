/*
 * Keeps the macro as a fixed byte table. Record 0 starts with the count of records in use, and
 * records 1 onward are steps, each with a category number in word 0 plus its encoded parameter
 * values. macroAdd, macroReplace, macroDelete, macroClear and macroSelect edit app.macros.table
 * and selectedStep. checkMacroTable screens a table read from a file: it copies only steps that
 * stepProblem passes into a fresh table and writes a note for each dropped one. macroGridRows
 * decodes each step into a ScratchBlock for display. macroPlay and macroShowStep decode into the
 * App's own category blocks, and macroPlay runs inside a PlayScope that restores what the run
 * changed.
 */
#include "core/macros/MacroTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/actions/ApplyPipeline.h"
#include "core/actions/Categories.h"
#include "core/actions/CategorySwitch.h"
#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/pages/undo/Undo.h"
#include "kernels/records/Latin1.h"
#include "kernels/records/LittleEndian.h"

namespace q24 {
namespace {

constexpr int kInvalidFileMessage = 30;
constexpr int kClearMessage = 34;

// Record 0 holds the count, so step n starts at byte n*kStepRecordBytes.
std::size_t recordOffset(int record) {
  return std::size_t(record) * kStepRecordBytes;
}

// The stored count includes record 0: a table of 3 steps stores 4, an empty one stores 0.
int recordsInUse(std::span<const std::uint8_t, kMacroTableBytes> table) {
  return loadLittleEndian<std::int32_t>(table.data());
}

// Zero steps store 0 rather than 1, so an empty table is the same as an all-zero one, as
// macroClear's fill(0) produces. Two steps store 3.
void setStepCount(MacroTableBytes& table, int steps) {
  storeLittleEndian<std::int32_t>(table.data(), steps > 0 ? steps + 1 : 0);
}

std::span<std::uint8_t, kStepRecordBytes> stepBytes(MacroTableBytes& table, int step) {
  return std::span(table).subspan(recordOffset(step)).first<kStepRecordBytes>();
}

// Word w is the little-endian int32 at byte 4*w of the record; word 0 is the step's category.
std::int32_t wordOf(std::span<const std::uint8_t, kStepRecordBytes> record, int word) {
  return loadLittleEndian<std::int32_t>(record.data() + std::size_t(word) * 4);
}

// Double k is the little-endian double at byte kStepDoubles + 8*k.
double doubleOf(std::span<const std::uint8_t, kStepRecordBytes> record, int k) {
  return loadLittleEndian<double>(record.data() + kStepDoubles + std::size_t(k) * 8);
}

// A category whose declaration says where its values go.
bool declared(int category) {
  // Both a block accessor and a parameter table are needed; without either, a step's values cannot
  // be decoded or shown.
  return actionCategory(category).block != nullptr && !categoryParams(category).empty();
}

// A zeroed stand-in for a category's block, large enough for every declared
// field, so that a record can be decoded without touching the App's blocks.
class ScratchBlock {
 public:
  // The size is the furthest byte any declared field reaches, counting at least one element,
  // rounded down to whole doubles plus one. For example, one 4-byte field at offset 20 ends at 24,
  // giving 24/8+1 = 4 doubles of zeroed storage.
  explicit ScratchBlock(std::span<const ParamDecl> table) {
    std::size_t end = 0;
    for (const ParamDecl& d : table)
      end = std::max(end, d.offset + paramElementSize(d.type) * std::size_t(std::max(d.count, 1)));
    storage_.assign(end / sizeof(double) + 1, 0.0);
  }
  void* data() { return storage_.data(); }

 private:
  std::vector<double> storage_;
};

// The macro word of a declared parameter, for notes.
int wordOfParameter(int category, const char* name) {
  // A null or unknown name gives 0, which the note then reports as word 0.
  for (const ParamDecl& d : categoryParams(category))
    if (name && std::strcmp(d.name, name) == 0) return d.macro.index;
  return 0;
}

// Why a stored step cannot be played, or empty.
QString stepProblem(std::span<const std::uint8_t, kStepRecordBytes> record, int step) {
  // Checks run in order: category number and recordability, then the doubles, then list values
  // through decodeStep. Only the first problem found is reported.
  const std::int32_t c = wordOf(record, 0);
  if (c < 0 || c >= kActionCategoryCount || !macroRecordable(c))
    return QStringLiteral("Macro step %1 skipped: unknown action %2").arg(step).arg(c);
  if (!declared(c)) return {};
  for (const ParamDecl& d : categoryParams(c)) {
    if (d.macro.kind != MacroSlot::Double) continue;
    // Double indexes from 49 on are not read, even if a declaration's count reaches past them.
    for (int e = 0; e < d.count && d.macro.index + e < 49; ++e) {
      const double v = doubleOf(record, d.macro.index + e);
      // A double feeding a whole-number field must lie strictly between INT32_MIN-1 and
      // INT32_MAX+1: 2147483647.9 passes, but 2147483648.0 is refused. NaN and infinities are
      // refused for every type.
      const bool whole = d.type != ParamType::Double;
      if (!std::isfinite(v) ||
          (whole && (v <= double(INT32_MIN) - 1 || v >= double(INT32_MAX) + 1)))
        return QStringLiteral("Macro step %1 skipped: %2 (double %3) is not a usable number")
            .arg(step)
            .arg(QLatin1String(d.name))
            .arg(d.macro.index + e);
    }
  }
  ScratchBlock scratch(categoryParams(c));
  // Decoding into scratch storage means checking a step never changes the App's blocks.
  const StepFault fault = decodeStep(record, scratch.data());
  if (fault)
    return QStringLiteral("Macro step %1 skipped: %2=%3 (word %4) is not in its list")
        .arg(step)
        .arg(QLatin1String(fault.parameter))
        .arg(fault.value)
        .arg(wordOfParameter(c, fault.parameter));
  return {};
}

QString textOf(std::span<const std::uint8_t, kStepRecordBytes> record, std::size_t at,
               std::size_t size) {
  // Reads the fixed-size text slot at `at` and converts it from Latin-1.
  return QString::fromStdString(latin1ToUtf8(readFixedText(record.subspan(at, size), size)));
}

// A switch in words: the item of a two-item list, else the caption when on.
QString switchText(const ParamDecl& d, bool on) {
  // Tried in this order: a two-item list, then Complement/Normal, then wrap or blank, otherwise
  // the caption when on and blank when off.
  if (d.items.size() == 2) return QLatin1String(d.items[on ? 1 : 0]);
  const QString caption = d.caption ? QLatin1String(d.caption) : QLatin1String(d.name);
  if (caption == QLatin1String("Complement")) return on ? caption : QStringLiteral("Normal");
  if (caption == QLatin1String("Wrap")) return on ? QStringLiteral("wrap") : QString();
  return on ? caption : QString();
}

QString numberText(double v) {
  return QString::number(v, 'g', 10);
}

QString fieldText(const ParamDecl& d, const void* block) {
  // A multi-element field is shown as its size and sum: a nine-element k of ones reads "k[9] sum
  // 9".
  if (d.count > 1) {
    double sum = 0;
    for (int e = 0; e < d.count; ++e) sum += readParam(block, d, e);
    return QStringLiteral("k[%1] sum %2").arg(d.count).arg(numberText(sum));
  }
  const double v = readParam(block, d);
  switch (d.type) {
    case ParamType::Bool:
      return switchText(d, v != 0);
    case ParamType::Choice: {
      const auto i = std::size_t(v);
      // An index past the item list, such as a damaged value, shows as the bare number.
      return i < d.items.size() ? QLatin1String(d.items[i]) : numberText(v);
    }
    case ParamType::Colour:
      // Six upper-case hex digits: 255 gives "#0000FF".
      return QStringLiteral("#%1").arg(std::uint32_t(v), 6, 16, QLatin1Char('0')).toUpper();
    case ParamType::Int:
    case ParamType::Double:
      break;
  }
  return numberText(v);
}

// Word slots first, in word order, then the doubles.
int slotOrder(const MacroSlot& m) {
  // Words keep their index and doubles get 100 added, so word 12 sorts before double 0.
  return m.kind == MacroSlot::Word ? m.index : 100 + m.index;
}

MacroGridRow stepRow(std::span<const std::uint8_t, kStepRecordBytes> record) {
  MacroGridRow row;
  // An out-of-range category still gets a row, labelled "Action <n>", with no field cells.
  const std::int32_t c = wordOf(record, 0);
  const bool known = c >= 0 && c < kActionCategoryCount;
  row.cells << (known ? actionCategoryText(c) : QStringLiteral("Action %1").arg(c))
            << textOf(record, kStepTextA, kStepTextB - kStepTextA)
            << textOf(record, kStepTextB, kStepRecordBytes - kStepTextB);
  row.tips << QStringLiteral("Action") << QStringLiteral("Method") << QString();
  if (known && declared(c)) {
    std::vector<const ParamDecl*> fields;
    bool hasTextB = false;
    for (const ParamDecl& d : categoryParams(c)) {
      if (d.macro.text == MacroSlot::TextB) hasTextB = true;
      // Only fields with no text slot get cells of their own; text slots already show in the
      // Method columns.
      if (d.macro.kind != MacroSlot::None && d.macro.text == MacroSlot::NoText)
        fields.push_back(&d);
    }
    // The third column keeps text B only for categories that declare a TextB field; otherwise it
    // is blanked.
    if (hasTextB)
      row.tips[2] = QStringLiteral("Method 2");
    else
      row.cells[2].clear();
    // A stable sort keeps declaration order for fields with equal order.
    std::stable_sort(fields.begin(), fields.end(), [](const ParamDecl* a, const ParamDecl* b) {
      return slotOrder(a->macro) < slotOrder(b->macro);
    });
    ScratchBlock scratch(categoryParams(c));
    // A decode fault replaces all of the step's field cells with a single cell describing it.
    if (const StepFault fault = decodeStep(record, scratch.data())) {
      row.cells << stepFaultText(fault);
      row.tips << QString();
    } else {
      for (const ParamDecl* d : fields) {
        row.cells << fieldText(*d, scratch.data());
        row.tips << QLatin1String(d->caption ? d->caption : d->name);
      }
    }
  }
  // Padding gives every row the header's column count.
  while (row.cells.size() < kMacroGridColumns) {
    row.cells << QString();
    row.tips << QString();
  }
  // Fields past the last column share it.
  while (row.cells.size() > kMacroGridColumns) {
    // Two extra cells x and y after a last cell w leave "w, x, y" in the last column; the tips are
    // joined the same way.
    row.cells[kMacroGridColumns - 1] += QStringLiteral(", ") + row.cells.takeLast();
    row.tips[kMacroGridColumns - 1] += QStringLiteral(", ") + row.tips.takeLast();
  }
  return row;
}

StepRecord recordOfCurrentCategory(App& app) {
  const int c = app.actions.currentCategory;
  const ActionCategoryDecl& decl = actionCategory(c);
  // A category without a block accessor encodes from a null block.
  return encodeStep(c, decl.block ? decl.block(app) : nullptr, StepRecord{});
}

// The declared fields of every category's block, byte for byte, and the
// blocks kept in the action state: what a run may change and must give back.
class KeptBlocks {
 public:
  // Snapshots only the bytes of declared fields, each element size times the count (at least one),
  // per category with a block, plus a copy of app.actions.blocks.
  explicit KeptBlocks(App& app) : app_(app), actionBlocks_(app.actions.blocks) {
    for (int c = 0; c < kActionCategoryCount; ++c) {
      const ActionCategoryDecl& decl = actionCategory(c);
      if (!decl.block) continue;
      auto* base = static_cast<const std::uint8_t*>(decl.block(app));
      for (const ParamDecl& d : categoryParams(c)) {
        const std::size_t n = paramElementSize(d.type) * std::size_t(std::max(d.count, 1));
        fields_.push_back(
            {c, d.offset, std::vector<std::uint8_t>(base + d.offset, base + d.offset + n)});
      }
    }
  }
  // The kept action blocks go back first, then each field is copied back into whatever block(app_)
  // returns now.
  void restore() {
    app_.actions.blocks = actionBlocks_;
    for (const Field& f : fields_) {
      auto* base = static_cast<std::uint8_t*>(actionCategory(f.category).block(app_));
      std::memcpy(base + f.offset, f.bytes.data(), f.bytes.size());
    }
  }

 private:
  struct Field {
    int category;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
  };
  App& app_;
  ActionBlocks actionBlocks_;
  std::vector<Field> fields_;
};

// What a run changes, put back on every way out.
class PlayScope {
 public:
  // Takes its snapshot before the run changes anything. The destructor puts the values back on
  // every way out of the scope, including the break on a stopped pass.
  explicit PlayScope(App& app)
      : app_(app),
        category_(app.actions.currentCategory),
        blocks_(app),
        selectionPopup_(app.shell.selectionPopup),
        applyEnabled_(app.shell.applyEnabled),
        undoSaving_(undoSaving(app)) {}
  // The category goes back before the blocks, and undo saving is restored last.
  ~PlayScope() {
    app_.actions.currentCategory = category_;
    blocks_.restore();
    app_.shell.selectionPopup = selectionPopup_;
    app_.shell.applyEnabled = applyEnabled_;
    setUndoSaving(app_, undoSaving_);
  }
  PlayScope(const PlayScope&) = delete;
  PlayScope& operator=(const PlayScope&) = delete;

 private:
  App& app_;
  int category_;
  KeptBlocks blocks_;
  bool selectionPopup_;
  bool applyEnabled_;
  bool undoSaving_;
};

}  // namespace

// The categories listed are never recorded, and any number outside 0..kActionCategoryCount-1 is
// refused too.
bool macroRecordable(int category) {
  switch (category) {
    case 3:   // Masquerade
    case 4:   // Warp image
    case 7:   // Retouch
    case 13:  // Ornaments
    case 14:  // Cell painting
    case 15:  // Vectorial objects
      return false;
    default:
      return category >= 0 && category < kActionCategoryCount;
  }
}

int macroStepCount(const MacroTableBytes& table) {
  // The count is clamped: a stored 0 gives -1 and so 0 steps, and a damaged large count stops at
  // kMacroMaxSteps.
  return std::clamp(recordsInUse(table) - 1, 0, kMacroMaxSteps);
}

std::span<const std::uint8_t, kStepRecordBytes> macroStep(const MacroTableBytes& table, int step) {
  return std::span(table).subspan(recordOffset(step)).first<kStepRecordBytes>();
}

bool macroAdd(App& app) {
  // The new step goes in record steps+1: with 2 steps it lands in record 3, the count stores 4,
  // and step 3 is selected.
  if (!macroRecordable(app.actions.currentCategory)) return false;
  MacroState& m = app.macros;
  const int steps = macroStepCount(m.table);
  if (steps >= kMacroMaxSteps) {
    app.setStatus(0, QStringLiteral("The macro holds 63 steps, the most it can"));
    return false;
  }
  const StepRecord r = recordOfCurrentCategory(app);
  std::ranges::copy(r, stepBytes(m.table, steps + 1).begin());
  setStepCount(m.table, steps + 1);
  m.selectedStep = steps + 1;
  return true;
}

bool macroReplace(App& app) {
  if (!macroRecordable(app.actions.currentCategory)) return false;
  MacroState& m = app.macros;
  const int steps = macroStepCount(m.table);
  // On an empty table, replace acts as add. Otherwise it overwrites the selected step, clamped
  // into 1..steps, and leaves the count alone.
  if (steps == 0) return macroAdd(app);
  const int step = std::clamp(m.selectedStep, 1, steps);
  const StepRecord r = recordOfCurrentCategory(app);
  std::ranges::copy(r, stepBytes(m.table, step).begin());
  return true;
}

bool macroDelete(App& app) {
  MacroState& m = app.macros;
  const int steps = macroStepCount(m.table);
  if (steps == 0) return false;
  // With a single step the whole table is zeroed, which also stores a count of 0.
  if (steps == 1) {
    m.table.fill(0);
    m.selectedStep = 1;
    return true;
  }
  // Later records move down one record and the freed last record is zeroed. With 4 steps and step
  // 2 selected, records 3 and 4 move to 2 and 3, record 4 is zeroed, 4 is stored (3 steps), and
  // step 2 stays selected. Deleting step 4 selects step 3.
  const int step = std::clamp(m.selectedStep, 1, steps);
  const auto from = m.table.begin() + std::ptrdiff_t(recordOffset(step + 1));
  const auto end = m.table.begin() + std::ptrdiff_t(recordOffset(steps + 1));
  std::copy(from, end, m.table.begin() + std::ptrdiff_t(recordOffset(step)));
  std::fill(end - std::ptrdiff_t(kStepRecordBytes), end, std::uint8_t(0));
  setStepCount(m.table, steps - 1);
  m.selectedStep = std::min(step, steps - 1);
  return true;
}

bool macroClear(App& app) {
  // Asks first; on No or Cancel the table is left as it was.
  if (!app.showMsg(kClearMessage)) return false;
  app.macros.table.fill(0);
  app.macros.selectedStep = 1;
  return true;
}

void macroSelect(App& app, int step) {
  // Even an empty table keeps step 1 selected.
  app.macros.selectedStep = std::clamp(step, 1, std::max(1, macroStepCount(app.macros.table)));
}

QStringList macroGridHeader() {
  QStringList header{QStringLiteral("Action"), QStringLiteral("Method")};
  while (header.size() < kMacroGridColumns) header << QString();
  return header;
}

std::vector<MacroGridRow> macroGridRows(const MacroTableBytes& table) {
  std::vector<MacroGridRow> rows;
  const int steps = macroStepCount(table);
  // An empty table shows a single "Empty" row, so the grid never has zero rows.
  if (steps == 0) {
    MacroGridRow empty;
    empty.cells << QStringLiteral("Empty");
    while (empty.cells.size() < kMacroGridColumns) empty.cells << QString();
    empty.tips = QStringList(kMacroGridColumns, QString());
    rows.push_back(std::move(empty));
    return rows;
  }
  for (int step = 1; step <= steps; ++step) rows.push_back(stepRow(macroStep(table, step)));
  return rows;
}

QStringList macroFileDescriptions(App& app) {
  // Rescans the user files first, so the list matches what is on disk now.
  app.userFiles.scan();
  return app.userFiles.descriptions(kUserKindScript);
}

MacroFileCheck checkMacroTable(std::span<const std::uint8_t, kMacroTableBytes> bytes) {
  MacroFileCheck check;
  const std::int32_t records = recordsInUse(bytes);
  // A count outside 0..kMacroRecords makes the whole table invalid and leaves check.table zeroed.
  // Otherwise each step with a problem is dropped with a note and the rest are packed from step 1
  // in order. A count of 4 with step 2 bad keeps steps 1 and 3 as steps 1 and 2 and stores 3.
  if (records < 0 || records > kMacroRecords) return check;
  check.valid = true;
  int kept = 0;
  for (int step = 1; step < records; ++step) {
    const auto record = bytes.subspan(recordOffset(step)).first<kStepRecordBytes>();
    const QString problem = stepProblem(record, step);
    if (!problem.isEmpty()) {
      check.notes << problem;
      continue;
    }
    ++kept;
    std::memcpy(stepBytes(check.table, kept).data(), record.data(), kStepRecordBytes);
  }
  setStepCount(check.table, kept);
  return check;
}

bool macroLoad(App& app, int index) {
  const QStringList files = app.userFiles.files(kUserKindScript);
  if (index < 0 || index >= files.size()) return false;
  // The table is checked from app.macros.staging, the buffer registerMacroFiles hands to
  // userFiles, never from the current table.
  const QString description = app.userFiles.loadPath(files[index], true);
  if (description == QLatin1String(UserFiles::kMissing)) {
    app.setStatus(0, QStringLiteral("Cannot read %1").arg(files[index]));
    return false;
  }
  const MacroFileCheck check = description == QLatin1String(UserFiles::kInvalid)
                                   ? MacroFileCheck{}
                                   : checkMacroTable(app.macros.staging);
  // An invalid read shows the invalid-file message and leaves the current table unchanged; only a
  // valid check replaces it.
  if (!check.valid) {
    app.showMsg(kInvalidFileMessage);
    return false;
  }
  app.macros.table = check.table;
  app.macros.selectedStep = 1;
  if (!check.notes.isEmpty()) app.setStatus(0, check.notes.join(QStringLiteral("; ")));
  return true;
}

bool macroSave(App& app) {
  // The save dialog writes the kind set here, so it must be set before the dialog opens. The
  // rescan runs whether or not the user saved.
  app.shell.userSaveKind = kUserKindScript;
  const bool saved = app.showDialog(kUserSaveDialog);
  app.userFiles.scan();
  return saved;
}

void macroPlay(App& app, int tag) {
  const int steps = macroStepCount(app.macros.table);
  if (steps == 0) return;
  // The table may not change under a run; a copy keeps it whole.
  const MacroTableBytes table = app.macros.table;
  QStringList notes;
  {
    const PlayScope scope(app);
    // Apply is forced on for the run, and PlayScope restores the earlier value afterwards.
    app.shell.applyEnabled = true;
    bool ranOne = false;
    for (int step = 1; step <= steps; ++step) {
      const auto record = macroStep(table, step);
      const std::int32_t c = wordOf(record, 0);
      if (const QString problem = stepProblem(record, step); !problem.isEmpty()) {
        notes << problem;
        continue;
      }
      // A step whose category has no engine or no declaration is skipped with a note, and the run
      // goes on.
      if (!app.actions.engines[std::size_t(c)] || !declared(c)) {
        notes << QStringLiteral("Macro step %1 skipped: \"%2\" is not available yet")
                     .arg(step)
                     .arg(actionCategoryText(c));
        continue;
      }
      if (decodeStepInto(app, record)) continue;  // checked above
      app.actions.currentCategory = c;
      const std::uint64_t stoppedBefore = app.actions.passesStopped;
      // kMacroPlayImage applies each step to the image; any other tag is passed on to
      // appContureClick.
      if (tag == kMacroPlayImage)
        appImageClick(app);
      else
        appContureClick(app, tag);
      // The first step that ran made the run's undo step.
      if (!ranOne) setUndoSaving(app, false);
      ranOne = true;
      // A step's pass stopped with Esc raises passesStopped, which ends the run at that step.
      if (app.actions.passesStopped != stoppedBefore) {
        notes << QStringLiteral("Macro stopped at step %1 of %2").arg(step).arg(steps);
        break;
      }
    }
  }
  // Notes are shown after the scope has closed, that is, once the App's values have been restored.
  if (!notes.isEmpty()) app.setStatus(0, notes.join(QStringLiteral("; ")));
}

bool macroShowStep(App& app, int step) {
  // Only steps 1..count can be shown; anything else is refused without a message.
  if (step < 1 || step > macroStepCount(app.macros.table)) return false;
  const auto record = macroStep(app.macros.table, step);
  const std::int32_t c = wordOf(record, 0);
  if (const QString problem = stepProblem(record, step); !problem.isEmpty()) {
    app.setStatus(0, problem);
    return false;
  }
  if (!declared(c) || !app.actions.engines[std::size_t(c)]) {
    app.setStatus(0, QStringLiteral("Macro step %1: \"%2\" is not available yet")
                         .arg(step)
                         .arg(actionCategoryText(c)));
    return false;
  }
  if (decodeStepInto(app, record)) return false;  // checked above
  app.macros.selectedStep = step;
  // Unlike play, the decoded values stay in the category's block, and the category is switched so
  // it shows them.
  switchCategory(app, c, true);
  return true;
}

void openMacroWindow(App& app) {
  app.shell.macroOpen = true;
  app.ui().showModeless(QStringLiteral("TScriptForm"));
}

void registerMacroFiles(App& app) {
  MacroState& m = app.macros;
  // Each call copies the current table into staging and hands out staging as the only span. A file
  // written through it saves the table, and a file read lands in staging, where macroLoad checks
  // it.
  app.userFiles.setBlock(kUserKindScript, [&m] {
    m.staging = m.table;
    return std::vector<std::span<std::uint8_t>>{m.staging};
  });
}

}  // namespace q24
